/*
 * Implements folder objects and the file-system helper over POSIX stat, mkdir and stdio. A Folder
 * records its status at construction, making the folder when it is missing and asked to, and
 * Contains looks up entries only while that status is NoError. FileSystem's create and delete
 * methods ask the fault plan first, then reject an empty location before touching the disk.
 */
#include "IO/Folder.hpp"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "FaultHook.hpp"

namespace IO {

namespace {

// A path through a non-folder component gives NotAFolder, as does a file at the path itself.
GSErrCode StatusOfFolder(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? FileNotFound : (errno == ENOTDIR ? NotAFolder : Error);
    return S_ISDIR(info.st_mode) ? NoError : NotAFolder;
}

// Makes one level only, so a missing parent gives FileNotFound.
GSErrCode MakeFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0777) == 0)
        return NoError;
    switch (errno) {
        case EEXIST: return AlreadyExists;
        case ENOENT: return FileNotFound;
        case ENOTDIR: return NotAFolder;
        case EACCES:
        case EPERM: return AccessDenied;
        default: return Error;
    }
}

}  // namespace

const FileSystem fileSystem;

Folder::Folder(const Location& location, OnNotFound onNotFound) : location_(location)
{
    if ((status_ = host::InjectedFault(host::Operation::OpenFolder)) != NoError)
        return;
    if (location_.IsEmpty()) {
        status_ = Error;
        return;
    }
    status_ = StatusOfFolder(location_.ToNativePath());
    // Creation is tried only for a missing folder, and its result becomes the status.
    if (status_ == FileNotFound && onNotFound == Create)
        status_ = MakeFolder(location_.ToNativePath());
}

bool Folder::Contains(const Name& name) const
{
    if (status_ != NoError || !name.IsLegal())
        return false;
    Location entry = location_;
    entry.AppendToLocal(name);
    struct stat info {};
    // lstat counts a symbolic link as present even when its target is missing.
    return ::lstat(entry.ToNativePath().c_str(), &info) == 0;
}

GSErrCode FileSystem::CreateFolder(const Location& location, File::AccessDeniedTreatment /*treatment*/) const
{
    if (GSErrCode injected = host::InjectedFault(host::Operation::CreateFolder))
        return injected;
    return location.IsEmpty() ? Error : MakeFolder(location.ToNativePath());
}

GSErrCode FileSystem::CreateFile(const Location& location) const
{
    if (GSErrCode injected = host::InjectedFault(host::Operation::CreateFile))
        return injected;
    if (location.IsEmpty())
        return Error;
    // An existing entry of any kind, a folder included, gives AlreadyExists instead of being
    // truncated by wb.
    if (Contains(location))
        return AlreadyExists;
    std::FILE* created = std::fopen(location.ToNativePath().c_str(), "wb");
    if (created == nullptr)
        return errno == ENOENT ? FileNotFound : Error;
    std::fclose(created);
    return NoError;
}

GSErrCode FileSystem::Delete(const Location& location) const
{
    if (GSErrCode injected = host::InjectedFault(host::Operation::Delete))
        return injected;
    if (location.IsEmpty())
        return Error;
    // std::remove deletes a file or, on POSIX, an empty folder.
    if (std::remove(location.ToNativePath().c_str()) == 0)
        return NoError;
    return errno == ENOENT ? FileNotFound : Error;
}

bool FileSystem::Contains(const Location& location) const
{
    struct stat info {};
    return !location.IsEmpty() && ::lstat(location.ToNativePath().c_str(), &info) == 0;
}

}  // namespace IO
