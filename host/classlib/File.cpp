/*
 * Implements a file object over C stdio. The constructor records a status that IsOpenable, Open
 * and GetDataLength check first. Open attaches a FILE stream, which the read, write and channel
 * methods use and which Close or the destructor releases. Every operation but the destructor asks
 * the fault plan, and an injected code returns before any system call; Close asks only after the
 * stream is closed. System errors become class-library codes through FileErrorFromErrno.
 */
#include "IO/File.hpp"

#include <cerrno>
#include <optional>
#include <string>
#include <sys/stat.h>

#include "FaultHook.hpp"
#include "FileErrors.hpp"

namespace IO {

namespace {

// Tells a missing or unreachable path, whose errno is mapped, apart from one that exists but is
// not a regular file, such as a folder, which gives plain Error.
bool IsRegularFile(const std::string& path, GSErrCode* error)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        *error = host::FileErrorFromErrno(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        *error = Error;
        return false;
    }
    return true;
}

}  // namespace

// Stream-based calls check only the stream, not the status set here.
File::File(const Location& location, OnNotFound onNotFound) : location_(location)
{
    if ((status_ = host::InjectedFault(host::Operation::OpenFileObject)) != NoError)
        return;
    if (location_.IsEmpty()) {
        status_ = Error;
        return;
    }
    GSErrCode error = NoError;
    if (IsRegularFile(location_.ToNativePath(), &error))
        return;
    // Only a missing file under a create policy falls through; any other stat failure, or a folder
    // at the path, becomes the status.
    if (error != FileNotFound || onNotFound == Fail) {
        status_ = error;
        return;
    }
    // wb creates an empty file, which is closed at once, so the object starts with no stream and
    // status NoError.
    std::FILE* created = std::fopen(location_.ToNativePath().c_str(), "wb");
    if (created == nullptr) {
        status_ = host::FileErrorFromErrno(errno);
        return;
    }
    std::fclose(created);
}

File::~File()
{
    // An object destroyed while open closes its stream here, with no journal entry and no fault
    // check.
    if (stream_ != nullptr)
        std::fclose(stream_);
}

bool File::IsOpenable(OpenMode mode) const
{
    if (status_ != NoError || host::InjectedFault(host::Operation::FileIsOpenable) != NoError)
        return false;
    // r+b tests write access without truncating, unlike the wb that Open uses for WriteEmptyMode.
    std::FILE* probe = std::fopen(location_.ToNativePath().c_str(), mode == ReadMode ? "rb" : "r+b");
    if (probe == nullptr)
        return false;
    std::fclose(probe);
    return true;
}

GSErrCode File::Open(OpenMode mode, AccessDeniedTreatment /*treatment*/)
{
    if (status_ != NoError)
        return status_;
    if (GSErrCode injected = host::InjectedFault(host::Operation::FileOpen))
        return injected;
    // A second Open is refused so the first stream is not lost.
    if (stream_ != nullptr)
        return Error;
    // ReadMode and any unlisted mode read only; WriteMode and ReadWriteMode update an existing
    // file; WriteEmptyMode truncates the file or creates it.
    const char* modeText = "rb";
    if (mode == WriteMode || mode == ReadWriteMode)
        modeText = "r+b";
    else if (mode == WriteEmptyMode)
        modeText = "wb";
    stream_ = std::fopen(location_.ToNativePath().c_str(), modeText);
    if (stream_ == nullptr)
        return host::FileErrorFromErrno(errno);
    // Which files were opened is part of what the host saw the add-on do.
    host::JournalEvent(host::JournalEntry::Kind::Event, "IO::File::Open", location_.ToNativePath());
    return NoError;
}

GSErrCode File::Close()
{
    if (stream_ == nullptr)
        return NotOpened;
    const int result = std::fclose(stream_);
    // The stream is dropped before the fault check, so an injected Close fault still leaves the
    // file closed and a later Open possible.
    stream_ = nullptr;
    if (GSErrCode injected = host::InjectedFault(host::Operation::FileClose))
        return injected;
    return result == 0 ? NoError : Error;
}

GSErrCode File::GetDataLength(UInt64* length) const
{
    if (length == nullptr)
        return Error;
    if (status_ != NoError)
        return status_;
    if (GSErrCode injected = host::InjectedFault(host::Operation::FileGetDataLength))
        return injected;
    const std::string path = location_.ToNativePath();
    // A length the fault plan claims for this path wins over the real size on disk.
    if (const std::optional<UInt64> claimed = host::TheFaultPlan().ClaimedFileLength(path)) {
        *length = *claimed;
        return NoError;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return host::FileErrorFromErrno(errno);
    *length = static_cast<UInt64>(info.st_size);
    return NoError;
}

GSErrCode File::GetDataLength(UInt32* length) const
{
    if (length == nullptr)
        return Error;
    UInt64 wide = 0;
    if (GSErrCode error = GetDataLength(&wide))
        return error;
    // Sizes beyond 32 bits fail rather than truncate: 4294967296 bytes gives Error, 4294967295
    // passes.
    if (wide > 0xFFFFFFFFull)
        return Error;
    *length = static_cast<UInt32>(wide);
    return NoError;
}

GSErrCode File::ReadBin(char* buffer, USize count, USize* bytesRead)
{
    if (stream_ == nullptr)
        return NotOpened;
    if (GSErrCode injected = host::InjectedFault(host::Operation::FileReadBin))
        return injected;
    const std::size_t read = std::fread(buffer, 1, count, stream_);
    if (bytesRead != nullptr)
        *bytesRead = static_cast<USize>(read);
    if (std::ferror(stream_))
        return Error;
    // With a bytesRead pointer, a short read at end of file is success and the caller checks the
    // count; without one, fewer than count bytes is Error.
    return read == count || bytesRead != nullptr ? NoError : Error;
}

GSErrCode File::WriteBin(const char* buffer, USize count, USize* bytesWritten)
{
    if (stream_ == nullptr)
        return NotOpened;
    if (GSErrCode injected = host::InjectedFault(host::Operation::FileWriteBin))
        return injected;
    const std::size_t written = std::fwrite(buffer, 1, count, stream_);
    if (bytesWritten != nullptr)
        *bytesWritten = static_cast<USize>(written);
    // Any short write is Error, whether or not bytesWritten is given.
    return written == count ? NoError : Error;
}

GSErrCode File::InputChannel::Read(char& byte)
{
    if (file_->stream_ == nullptr)
        return NotOpened;
    if (GSErrCode injected = host::InjectedFault(host::Operation::FileReadByte))
        return injected;
    const int read = std::fgetc(file_->stream_);
    // End of file and a read error both give Error.
    if (read == EOF)
        return Error;
    byte = static_cast<char>(read);
    return NoError;
}

GSErrCode File::OutputChannel::Write(char byte)
{
    if (file_->stream_ == nullptr)
        return NotOpened;
    if (GSErrCode injected = host::InjectedFault(host::Operation::FileWriteByte))
        return injected;
    // fputc returns the byte it wrote on success, so only a write error yields EOF.
    return std::fputc(static_cast<unsigned char>(byte), file_->stream_) == EOF ? Error : NoError;
}

}  // namespace IO
