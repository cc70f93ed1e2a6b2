#pragma once
// The host's file object: made on a location, opened, read or written in blocks or byte by byte
// through its channels, closed. The object closes its file when it goes.
#include <cstdio>

#include "IO/Location.hpp"

namespace IO {

class File {
public:
    enum OnNotFound { Fail, Create };
    enum OpenMode { ReadMode = 0, WriteMode = 1, ReadWriteMode = 2, WriteEmptyMode = 3 };
    enum AccessDeniedTreatment { Default = 0, Ignore = 1, AcceptReadOnly = 2 };

    // The open file as a stream of single bytes, from where the last transfer ended.
    class InputChannel {
    public:
        // Reading past the end is an error.
        GSErrCode Read(char& byte);

    private:
        friend class File;
        explicit InputChannel(File& file) : file_(&file) {}
        File* file_;
    };

    class OutputChannel {
    public:
        GSErrCode Write(char byte);

    private:
        friend class File;
        explicit OutputChannel(File& file) : file_(&file) {}
        File* file_;
    };

    // With Create, a missing file is made empty (its folder must exist).
    File(const Location& location, OnNotFound onNotFound = Fail);
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // 0 when the object was made without error.
    GSErrCode GetStatus() const { return status_; }
    bool IsOpenable(OpenMode mode) const;
    // WriteEmptyMode empties the file (or makes it) before writing.
    GSErrCode Open(OpenMode mode, AccessDeniedTreatment treatment = Default);
    GSErrCode Close();
    GSErrCode GetDataLength(UInt64* length) const;
    // A length beyond 32 bits is an error.
    GSErrCode GetDataLength(UInt32* length) const;
    // Reads exactly count bytes; reading past the end is an error unless bytesRead is asked for.
    GSErrCode ReadBin(char* buffer, USize count, USize* bytesRead = nullptr);
    GSErrCode WriteBin(const char* buffer, USize count, USize* bytesWritten = nullptr);
    InputChannel GetInputChannel() { return InputChannel(*this); }
    OutputChannel GetOutputChannel() { return OutputChannel(*this); }

private:
    Location location_;
    GSErrCode status_ = NoError;
    std::FILE* stream_ = nullptr;
};

}  // namespace IO
