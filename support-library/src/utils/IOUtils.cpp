#include "utils/IOUtils.hpp"

#include <cstdlib>

#include "GS/Debug.hpp"
#include "IO/File.hpp"
#include "IO/Folder.hpp"
#include "utils/FolderManager.hpp"

namespace ulbar {

namespace {

constexpr unsigned long ApplicationsDirectory = 1;
constexpr unsigned long LocalDomainMask = 2;

constexpr const char* SizeUnits[] = {"B", "KB", "MB", "GB", "TB"};
constexpr int LargestUnit = 4;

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

}  // namespace ulbar
