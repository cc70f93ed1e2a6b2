#pragma once
// Small questions about the file system, answered through the host's file classes. Nothing here
// creates, opens or changes a file, keeps state or reports to the user. Every function that takes
// a path text makes a location of it and does what its location form does.
#include "GS/UniString.hpp"
#include "IO/Location.hpp"

namespace ulbar {

// The path of the local applications folder; empty when the desktop has none.
GS::UniString GetProgramsPath();
// TMPDIR as it is (also when empty), or "/tmp" when it is not set.
GS::UniString GetSystemTempPath();
// The name as it is when the host takes it as a file name, otherwise made legal by the host's rule.
GS::UniString ConvertToValidFilename(const GS::UniString& name);

// A byte count for a person: "%.2f %s" with the largest unit from B to TB that keeps the number at
// 1 or more, such as "1.50 KB".
GS::UniString FileSizeToStr(UInt64 bytes);
// The file's length in bytes; 0, with one line of debug output, when it cannot be learnt.
UInt64 GetFileSize(const IO::Location& location);
UInt64 GetFileSize(const GS::UniString& path);
GS::UniString GetFileSizeStr(const IO::Location& location);
GS::UniString GetFileSizeStr(const GS::UniString& path);

// The base with the name appended as one name, as display text. An empty base text gives the
// name unchanged.
GS::UniString AppendPath(const GS::UniString& base, const GS::UniString& name);
GS::UniString AppendPath(const IO::Location& base, const GS::UniString& name);
GS::UniString AppendPath(const IO::Location& base, const GS::UniString& firstName, const GS::UniString& secondName);

// Whether the location names an existing file (a folder is no file).
bool IsFileExist(const IO::Location& location);
bool IsFileExist(const GS::UniString& path);
// Whether the location names an existing folder.
bool IsFolderExist(const IO::Location& location);
bool IsFolderExist(const GS::UniString& path);

GS::UniString ToDisplayText(const IO::Location& location);

}  // namespace ulbar
