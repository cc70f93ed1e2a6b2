/*
 * Spawns the opener through posix_spawnp, which looks it up on PATH. A file-action list reopens
 * descriptor 0 from /dev/null, and the caller's environment is passed on.
 */
#include "DesktopOpener.hpp"

#include <fcntl.h>
#include <spawn.h>

extern char** environ;

namespace hostsim {

pid_t OpenWithDesktop(const std::string& address)
{
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0)
        return -1;
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::string program = "xdg-open";
    std::string argument = address;
    // posix_spawnp takes non-const argument strings, so both are local copies whose data() stays
    // valid until the spawn returns.
    char* const arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = -1;
    const int error = ::posix_spawnp(&child, program.c_str(), &actions, nullptr, arguments, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? child : -1;
}

}  // namespace hostsim
