#pragma once
// Writing the files the host produces (saved projects, run logs).
#include <string>

namespace hostsim {

// Writes text as the whole file. Answers false with "cannot write WHAT PATH: reason" when the
// file cannot be written completely; a regular file that was there then stays as it was. What is
// there and is neither a regular file nor a folder (a device, a FIFO) is written in place, and a
// descriptor the process holds (/dev/stdout) through that descriptor.
bool WriteTextFile(const std::string& path, const std::string& text, const std::string& what, std::string* error);

// Makes SIGINT, SIGTERM and SIGHUP remove the temporary file that WriteTextFile is writing, if any,
// before they end the process as they otherwise would: an interrupted save leaves nothing beside
// its target. A signal the process ignores stays ignored. For programs, not for tests that share
// a process.
void RemoveUnfinishedFilesWhenEnded();

// The file that WriteTextFile(path, ...) changes: the file a symbolic link leads to, link after
// link, whether it exists or not; otherwise path itself. Empty when the links go round in a circle
// or cannot be read.
std::string FileWrittenFor(const std::string& path);

// The number of the process's own descriptor that path leads to (/dev/stdout, /dev/fd/3,
// /proc/self/fd/2), which WriteTextFile writes through; -1 for any other path.
int HeldDescriptorNamed(const std::string& path);

}  // namespace hostsim
