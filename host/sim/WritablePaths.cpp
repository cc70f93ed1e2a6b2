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
