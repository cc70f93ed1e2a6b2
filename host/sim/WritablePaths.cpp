#include "WritablePaths.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "TextFile.hpp"

namespace hostsim {

namespace fs = std::filesystem;

namespace {

// As root, permission bits never refuse; access() still answers for a read-only file system.
std::string WhyNotWritableFolder(const std::string& folder)
{
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        const int code = errno;
        return code == ENOENT ? "the folder " + folder + " does not exist" : folder + ": " + std::strerror(code);
    }
    if (!S_ISDIR(status.st_mode))
        return folder + " is not a folder";
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        const char* reason = std::strerror(errno);
        return "the folder " + folder + " cannot be written: " + reason;
    }
    return "";
}

// Where a write of `path` lands, to tell whether two writes land in one place: the file as it is
// (through the process's own descriptor for /dev/stdout and its kind), or, for a file yet to be
// made, its full path without links.
struct Destination {
    int held = -1;
    bool exists = false;
    struct stat status {};
    std::string path;
};

Destination DestinationOf(const std::string& path)
{
    Destination destination;
    destination.held = HeldDescriptorNamed(path);
    if (destination.held >= 0) {
        destination.exists = ::fstat(destination.held, &destination.status) == 0;
        return destination;
    }
    destination.exists = ::stat(path.c_str(), &destination.status) == 0;
    const std::string target = destination.exists ? "" : FileWrittenFor(path);
    if (!target.empty()) {
        std::error_code error;
        const fs::path full = fs::absolute(target, error);
        const fs::path canonical = error ? fs::path() : fs::weakly_canonical(full, error);
        destination.path = error ? "" : canonical.string();
    }
    return destination;
}

// Whether two of the process's descriptors open on one file write one after the other, the second
// after what the first wrote: they share one position (2>&1), or both append (>>). Two openings
// of their own (> out 3> out) would each write from where they stand, over each other.
bool WriteOneAfterTheOther(int first, int second)
{
    const int firstFlags = ::fcntl(first, F_GETFL);
    const int secondFlags = ::fcntl(second, F_GETFL);
    if (firstFlags >= 0 && secondFlags >= 0 && (firstFlags & O_APPEND) != 0 && (secondFlags & O_APPEND) != 0)
        return true;
    // One position: moving the first moves the second. The first is put back.
    const off_t at = ::lseek(first, 0, SEEK_CUR);
    if (at < 0 || ::lseek(second, 0, SEEK_CUR) != at)
        return false;
    const bool shared = ::lseek(first, at + 1, SEEK_SET) == at + 1 && ::lseek(second, 0, SEEK_CUR) == at + 1;
    ::lseek(first, at, SEEK_SET);
    return shared;
}

std::string FolderOf(const std::string& path)
{
    fs::path normal = fs::path(path).lexically_normal();
    if (!normal.has_filename())  // "data/"
        normal = normal.parent_path();
    const fs::path parent = normal.parent_path();
    return parent.empty() ? "." : parent.string();
}

}  // namespace

std::string WhyFileCannotBeWritten(const std::string& path)
{
    if (const int held = HeldDescriptorNamed(path); held >= 0) {
        const int flags = ::fcntl(held, F_GETFL);
        if (flags < 0)
            return std::strerror(errno);
        return (flags & O_ACCMODE) == O_RDONLY ? "it is open for reading only" : "";
    }
    // A device or a FIFO is written in place, wherever the links to it lie.
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode))
        return ::access(path.c_str(), W_OK) == 0 ? "" : std::strerror(errno);
    const std::string target = FileWrittenFor(path);
    if (target.empty())
        return std::strerror(ELOOP);
    if (!fs::path(target).has_filename())
        return "it names a folder";
    std::string why = WhyNotWritableFolder(FolderOf(target));
    if (!why.empty())
        return why;
    struct stat status {};
    if (::stat(target.c_str(), &status) != 0)
        return errno == ENOENT ? "" : std::strerror(errno);
    if (S_ISDIR(status.st_mode))
        return "it is a folder";
    if (::access(target.c_str(), W_OK) != 0)
        return std::strerror(errno);
    return "";
}

bool LeadToOneFile(const std::string& first, const std::string& second)
{
    const Destination one = DestinationOf(first);
    const Destination other = DestinationOf(second);
    if (one.exists != other.exists)
        return false;
    if (!one.exists)
        return !one.path.empty() && one.path == other.path;
    if (one.status.st_dev != other.status.st_dev || one.status.st_ino != other.status.st_ino)
        return false;
    if (S_ISCHR(one.status.st_mode))
        return false;
    // Through descriptors, only a file with positions can be written over: not a pipe or a socket.
    if (one.held >= 0 && other.held >= 0)
        return (S_ISREG(one.status.st_mode) || S_ISBLK(one.status.st_mode)) &&
               !WriteOneAfterTheOther(one.held, other.held);
    return true;
}

std::string WhyFolderCannotBeMade(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0)
        return WhyFolderCannotBeWritten(path);
    if (errno != ENOENT && errno != ENOTDIR)
        return std::strerror(errno);
    return WhyNotWritableFolder(FolderOf(path));
}

std::string WhyFolderCannotBeWritten(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::strerror(errno);
    if (!S_ISDIR(status.st_mode))
        return "it is not a folder";
    if (::access(path.c_str(), W_OK | X_OK) != 0)
        return std::strerror(errno);
    return "";
}

}  // namespace hostsim
