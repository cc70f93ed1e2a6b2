#pragma once
// The host's file object: made on a location, opened, read or written in blocks, closed.
#include <cstdio>

#include "IO/Location.hpp"

namespace IO {

class File {
public:
    enum OnNotFound { Fail, Create };
    enum OpenMode { ReadMode = 0, WriteMode = 1, ReadWriteMode = 2, WriteEmptyMode = 3 };
    enum AccessDeniedTreatment { Default = 0, Ignore = 1, AcceptReadOnly = 2 };

    File(const Location& location, OnNotFound onNotFound = Fail);
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // 0 when the object was made without error.
    GSErrCode GetStatus() const { return status_; }
    bool IsOpenable(OpenMode mode) const;
    GSErrCode Open(OpenMode mode, AccessDeniedTreatment treatment = Default);
    GSErrCode Close();
    GSErrCode GetDataLength(UInt64* length) const;
    GSErrCode GetDataLength(UInt32* length) const;
    // Reads exactly count bytes; reading past the end is an error unless bytesRead is asked for.
    GSErrCode ReadBin(char* buffer, USize count, USize* bytesRead = nullptr);
    GSErrCode WriteBin(const char* buffer, USize count, USize* bytesWritten = nullptr);

private:
    Location location_;
    GSErrCode status_ = NoError;
    std::FILE* stream_ = nullptr;
};

}  // namespace IO
