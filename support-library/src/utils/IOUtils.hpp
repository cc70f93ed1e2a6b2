#pragma once
// The file utilities, through the host's file classes.
//
// Paths and file tests: small questions about the file system. They create, open or change no
// file, keep no state and report nothing to the user. Every function that takes a path text makes
// a location of it and does what its location form does.
//
// Whole files: read a whole file into memory or replace a whole file with new content. Each walks
// the host's file operations in a fixed order, reports the first failure to the host's report
// window, with an alert, the file's display path and the error's name, and answers its code.
#include "GS/Array.hpp"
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

// ---- Whole files ----

// The library's own code for a file that cannot be opened for reading or that is empty.
constexpr GSErrCode FileNotReadable = -7003;

// Reads the whole file, taken as UTF-8, into `out`. A file of 0xFFFFFFFF bytes or more, or one whose
// buffer cannot be had, fails with APIERR_MEMFULL. `out` changes only once the file's bytes are in;
// a failing close leaves the text in it.
GSErrCode TextFileRead(const IO::Location& location, GS::UniString& out);
// Replaces the file with the text's bytes up to its terminating zero, as they are; a null text is
// the empty text. An existing file is deleted first; a folder in the way is left alone.
GSErrCode TextFileWrite(const IO::Location& location, const char* text);
// Reads the whole file into `out`, one byte at a time. `out` is replaced once its room is had: a
// failing read leaves the bytes read before it, a failing close all of them.
GSErrCode FileRead(const IO::Location& location, GS::Array<unsigned char>& out);
// Replaces the file with the bytes, one byte at a time, as TextFileWrite does.
GSErrCode FileWrite(const IO::Location& location, const GS::Array<unsigned char>& data);

}  // namespace ulbar
