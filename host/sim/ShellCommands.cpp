// The C library's system, as every program that holds the simulated host sees it: a bundle's
// shell command is journaled (the run log's "shellCommands") and then run as the bundle asked.
// The program exports this definition (host/sim/CMakeLists.txt), so that a bundle loaded with
// dlopen binds its own undefined reference to it rather than to the C library's.
#include <dlfcn.h>

#include <cerrno>
#include <cstdlib>

#include "HostRuntime.hpp"

extern "C" int system(const char* command)
{
    using SystemFunction = int (*)(const char*);
    static const SystemFunction librarySystem = reinterpret_cast<SystemFunction>(::dlsym(RTLD_NEXT, "system"));
    // system(NULL) only asks whether there is a shell. A journal that cannot take the line does
    // not stop the command.
    try {
        if (command != nullptr)
            host::JournalEvent(host::JournalEntry::Kind::Shell, "system", command);
    } catch (...) {
    }
    if (librarySystem == nullptr) {
        errno = ENOSYS;
        return -1;
    }
    return librarySystem(command);
}
