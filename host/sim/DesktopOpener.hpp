#pragma once
// How the command-line host hands a web address to the desktop, as Launch Services would.
#include <string>

#include <sys/types.h>

namespace hostsim {

// Starts the desktop's opener ("xdg-open", found on PATH) with the address as its one argument,
// directly and never through a shell, and does not wait for it. Standard input is /dev/null.
// Answers the opener's process id, or -1 when it could not be started.
pid_t OpenWithDesktop(const std::string& address);

}  // namespace hostsim
