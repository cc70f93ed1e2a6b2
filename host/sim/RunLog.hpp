#pragma once
// The run log: what a run showed and did, as JSON, for tests and for the user to read back.
#include <string>
#include <vector>

#include "HostRuntime.hpp"

namespace hostsim {

// Top level: "reports", "alerts", "undoSteps", "undone", "shellCommands", "browserOpens" and
// "calls", each in the order the entries were journaled. Beside a number the host has a name for,
// the name: an alert's "kindName", a call's "resultName" (null where there is none). A report
// names the add-on that wrote it ("addOn", its bundle name).
std::string RunLogToJson(const std::vector<host::JournalEntry>& entries);
// Writes the run log. Answers false with a one-line reason when the file cannot be written.
bool WriteRunLog(const std::vector<host::JournalEntry>& entries, const std::string& path, std::string* error);

}  // namespace hostsim
