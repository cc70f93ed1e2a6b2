#pragma once
// Writing the files the host produces (saved projects, run logs).
#include <string>

namespace hostsim {

// Writes text as the whole file. Answers false with "cannot write WHAT PATH: reason" when the
// file cannot be written completely.
bool WriteTextFile(const std::string& path, const std::string& text, const std::string& what, std::string* error);

}  // namespace hostsim
