#include "utils/IOUtils.hpp"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "ACAPI.hpp"
#include "BM/Memory.hpp"
#include "GS/Debug.hpp"
#include "HostUtils.hpp"
#include "IO/File.hpp"
#include "IO/Folder.hpp"
#include "utils/FolderManager.hpp"

namespace ulbar {

namespace {

constexpr unsigned long ApplicationsDirectory = 1;
constexpr unsigned long LocalDomainMask = 2;

constexpr const char* SizeUnits[] = {"B", "KB", "MB", "GB", "TB"};
constexpr int LargestUnit = 4;

// Every open of the whole-file functions accepts a read-only file.
constexpr IO::File::AccessDeniedTreatment AccessTreatment = IO::File::AcceptReadOnly;

// The smallest length a reader refuses: the length must fit 32 bits, and the text reader's buffer,
// one byte longer, too.
constexpr UInt64 TooLongToRead = 0xFFFFFFFF;

// The location as the reports show it.
GS::UniString::CStr ReportPath(const IO::Location& location)
{
    return location.ToDisplayText().ToCStr();
}

GSErrCode ReportSizeError(const IO::Location& location, GSErrCode error)
{
    ACAPI_WriteReport("File size error: '%s' #%s", true, ReportPath(location).Get(), ErrToString(error));
    return error;
}

// The reader's steps up to the transfer: the file is opened for reading and not empty. Answers its
// length, which fits 32 bits, or reports and answers why it cannot be read.
GSErrCode OpenForReading(IO::File& file, const IO::Location& location, USize* length)
{
    if (!file.IsOpenable(IO::File::ReadMode)) {
        ACAPI_WriteReport("File is not openeable: '%s'", true, ReportPath(location).Get());
        return FileNotReadable;
    }
    if (const GSErrCode error = file.Open(IO::File::ReadMode, AccessTreatment); error != NoError) {
        ACAPI_WriteReport("File open error: '%s' #%s", true, ReportPath(location).Get(), ErrToString(error));
        return error;
    }
    UInt64 wideLength = 0;
    if (const GSErrCode error = file.GetDataLength(&wideLength); error != NoError)
        return ReportSizeError(location, error);
    if (wideLength >= TooLongToRead)
        return ReportSizeError(location, APIERR_MEMFULL);
    if (wideLength == 0) {
        ACAPI_WriteReport("File size is empty: '%s'", true, ReportPath(location).Get());
        return FileNotReadable;
    }
    *length = static_cast<USize>(wideLength);
    return NoError;
}

GSErrCode ReportReadError(const IO::Location& location, GSErrCode error)
{
    ACAPI_WriteReport("File read error: '%s' #%s", true, ReportPath(location).Get(), ErrToString(error));
    return error;
}

// The writer's steps before its file object is made: whatever file stood at the location is
// replaced by an empty one. Reports and answers the first error.
GSErrCode ReplaceWithEmptyFile(const IO::Location& location)
{
    // Only a file is deleted: a folder of that name stays, and its creation fails below.
    if (IsFileExist(location)) {
        if (const GSErrCode error = IO::fileSystem.Delete(location); error != NoError) {
            ACAPI_WriteReport("File delete error: '%s' #%s", true, ReportPath(location).Get(), ErrToString(error));
            return error;
        }
    }
    if (const GSErrCode error = IO::fileSystem.CreateFile(location); error != NoError) {
        ACAPI_WriteReport("File creation error: '%s' #%s", true, ReportPath(location).Get(), ErrToString(error));
        return error;
    }
    return NoError;
}

GSErrCode OpenForWriting(IO::File& file, const IO::Location& location)
{
    if (const GSErrCode error = file.Open(IO::File::WriteMode, AccessTreatment); error != NoError) {
        ACAPI_WriteReport("File open error: '%s' #%s", true, ReportPath(location).Get(), ErrToString(error));
        return error;
    }
    return NoError;
}

// The last step of every whole-file function.
GSErrCode CloseFile(IO::File& file, const IO::Location& location)
{
    if (const GSErrCode error = file.Close(); error != NoError) {
        ACAPI_WriteReport("File close error: '%s' #%s", true, ReportPath(location).Get(), ErrToString(error));
        return error;
    }
    return NoError;
}

struct HostMemoryRelease {
    void operator()(char* bytes) const { GS_free(bytes); }
};

}  // namespace

GS::UniString GetProgramsPath()
{
    // The pool owns the path: it is copied at once.
    const char* path = fm::FolderManager().pathForDirectory(ApplicationsDirectory, LocalDomainMask);
    return path == nullptr ? GS::UniString() : GS::UniString(path);
}

GS::UniString GetSystemTempPath()
{
    const char* temporary = std::getenv("TMPDIR");
    return temporary == nullptr ? GS::UniString("/tmp") : GS::UniString(temporary);
}

GS::UniString ConvertToValidFilename(const GS::UniString& name)
{
    IO::Name fileName(name);
    if (!fileName.IsLegal())
        fileName.MakeLegal();
    return fileName.ToString();
}

GS::UniString FileSizeToStr(UInt64 bytes)
{
    UInt64 count = bytes;
    int unit = 0;
    float value = static_cast<float>(count);
    if (count >= 1024) {
        UInt64 previous = 0;
        do {
            previous = count;
            count >>= 10;
            ++unit;
        } while (unit < LargestUnit && previous >= 1048576);
        // Only the last division's remainder shows, as a fraction of the unit.
        value = static_cast<float>(count) + static_cast<float>(previous % 1024) * (1.0f / 1024.0f);
    }
    return GS::UniString::Printf("%.2f %s", static_cast<double>(value), SizeUnits[unit]);
}

UInt64 GetFileSize(const IO::Location& location)
{
    UInt64 length = 0;
    // A missing file shows as a failed length query: the object's own status is not asked.
    const IO::File file(location, IO::File::Fail);
    if (file.GetDataLength(&length) != IO::NoError) {
        DBPrintf("Can't get file size: '%s'\n", location.ToDisplayText().ToCStr().Get());
        return 0;
    }
    return length;
}

UInt64 GetFileSize(const GS::UniString& path)
{
    return GetFileSize(IO::Location(path));
}

GS::UniString GetFileSizeStr(const IO::Location& location)
{
    return FileSizeToStr(GetFileSize(location));
}

GS::UniString GetFileSizeStr(const GS::UniString& path)
{
    return GetFileSizeStr(IO::Location(path));
}

GS::UniString AppendPath(const GS::UniString& base, const GS::UniString& name)
{
    if (base.IsEmpty())
        return name;
    return AppendPath(IO::Location(base), name);
}

GS::UniString AppendPath(const IO::Location& base, const GS::UniString& name)
{
    IO::Location path = base;
    path.AppendToLocal(IO::Name(name));
    return path.ToDisplayText();
}

GS::UniString AppendPath(const IO::Location& base, const GS::UniString& firstName, const GS::UniString& secondName)
{
    IO::Location path = base;
    path.AppendToLocal(IO::Name(firstName));
    path.AppendToLocal(IO::Name(secondName));
    return path.ToDisplayText();
}

bool IsFileExist(const IO::Location& location)
{
    return IO::File(location, IO::File::Fail).GetStatus() == IO::NoError;
}

bool IsFileExist(const GS::UniString& path)
{
    return IsFileExist(IO::Location(path));
}

bool IsFolderExist(const IO::Location& location)
{
    return IO::Folder(location, IO::Folder::Fail).GetStatus() == IO::NoError;
}

bool IsFolderExist(const GS::UniString& path)
{
    return IsFolderExist(IO::Location(path));
}

GS::UniString ToDisplayText(const IO::Location& location)
{
    return location.ToDisplayText();
}

// ---- Whole files ----

GSErrCode TextFileRead(const IO::Location& location, GS::UniString& out)
{
    IO::File file(location, IO::File::Fail);
    USize length = 0;
    if (const GSErrCode error = OpenForReading(file, location, &length); error != NoError)
        return error;
    // Zero-filled and one byte longer than the file, so that the text ends at the file's end.
    const std::size_t bufferSize = std::size_t{length} + 1;
    const std::unique_ptr<char, HostMemoryRelease> buffer(static_cast<char*>(GS_malloc(bufferSize)));
    if (buffer == nullptr)
        return ReportSizeError(location, APIERR_MEMFULL);
    std::memset(buffer.get(), 0, bufferSize);
    if (const GSErrCode error = file.ReadBin(buffer.get(), length); error != NoError)
        return ReportReadError(location, error);
    out = GS::UniString(buffer.get(), GS::CC_UTF8);
    return CloseFile(file, location);
}

GSErrCode TextFileWrite(const IO::Location& location, const char* text)
{
    if (const GSErrCode error = ReplaceWithEmptyFile(location); error != NoError)
        return error;
    IO::File file(location, IO::File::Create);
    if (const GSErrCode error = OpenForWriting(file, location); error != NoError)
        return error;
    const char* bytes = text != nullptr ? text : "";
    if (const GSErrCode error = file.WriteBin(bytes, static_cast<USize>(std::strlen(bytes))); error != NoError) {
        ACAPI_WriteReport("File write error: '%s' #%s", true, ReportPath(location).Get(), ErrToString(error));
        return error;
    }
    return CloseFile(file, location);
}

GSErrCode FileRead(const IO::Location& location, GS::Array<unsigned char>& out)
{
    IO::File file(location, IO::File::Fail);
    USize length = 0;
    if (const GSErrCode error = OpenForReading(file, location, &length); error != NoError)
        return error;
    // The room is had before out is touched, so that a refused allocation leaves it as it was.
    GS::Array<unsigned char> bytes;
    try {
        bytes.SetCapacity(length);
    } catch (const std::bad_alloc&) {
        return ReportSizeError(location, APIERR_MEMFULL);
    }
    out = std::move(bytes);
    IO::File::InputChannel input = file.GetInputChannel();
    for (USize index = 0; index < length; ++index) {
        char byte = 0;
        if (const GSErrCode error = input.Read(byte); error != NoError)
            return ReportReadError(location, error);
        out.Push(static_cast<unsigned char>(byte));
    }
    return CloseFile(file, location);
}

GSErrCode FileWrite(const IO::Location& location, const GS::Array<unsigned char>& data)
{
    if (const GSErrCode error = ReplaceWithEmptyFile(location); error != NoError)
        return error;
    IO::File file(location, IO::File::Create);
    if (const GSErrCode error = OpenForWriting(file, location); error != NoError)
        return error;
    IO::File::OutputChannel output = file.GetOutputChannel();
    for (const unsigned char byte : data) {
        if (const GSErrCode error = output.Write(static_cast<char>(byte)); error != NoError) {
            ACAPI_WriteReport("File read write: '%s' #%s", true, ReportPath(location).Get(), ErrToString(error));
            return error;
        }
    }
    return CloseFile(file, location);
}

}  // namespace ulbar
