#pragma once
// Writing the files the host produces (saved projects, run logs).
#include <string>

namespace hostsim {

// Writes text as the whole file. Answers false with "cannot write WHAT PATH: reason" when the
// file cannot be written completely; a file that was there then stays as it was.
bool WriteTextFile(const std::string& path, const std::string& text, const std::string& what, std::string* error);

// The file that WriteTextFile(path, ...) changes: the file a symbolic link leads to, otherwise path
// itself. Empty when the link leads nowhere that can be named.
std::string FileWrittenFor(const std::string& path);

}  // namespace hostsim
