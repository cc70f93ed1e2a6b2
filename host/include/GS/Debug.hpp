#pragma once
// The host's debug output: a printf-style line for developers, never shown to the user.

// Writes the formatted text to standard error as it is; nothing else is recorded.
void DBPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
