#include "TextFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace hostsim {

std::string FileWrittenFor(const std::string& path)
{
    // Followed link by link, as opening the path for writing would, so that a link that leads
    // nowhere yet still names the file it would make.
    std::string target = path;
    for (int links = 0; links < 40; ++links) {
        struct stat status {};
        if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return target;
        std::error_code error;
        const std::filesystem::path leadsTo = std::filesystem::read_symlink(target, error);
        if (error)
            return "";
        target = (leadsTo.is_absolute() ? leadsTo : std::filesystem::path(target).parent_path() / leadsTo).string();
    }
    return "";
}

namespace {

// Writes text into what `path` names as it is, as any tool would: a device or a FIFO is written,
// not replaced.
int WriteInPlace(const std::string& path, const std::string& text)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t count = ::write(descriptor, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            const int code = count < 0 ? errno : EIO;
            ::close(descriptor);
            return code;
        }
        done += static_cast<std::size_t>(count);
    }
    return ::close(descriptor) == 0 ? 0 : errno;
}

}  // namespace

// A regular file gets the text in a new file beside it, which then takes its place: a write that
// fails halfway (a full disk) leaves the file that was there as it was. Anything else that is
// there and is no folder (a device such as /dev/null, a FIFO) is written in place.
// A target given through a symbolic link is the file the link leads to, made when it is missing,
// and one the user may not write is refused, as writing it in place would.
bool WriteTextFile(const std::string& path, const std::string& text, const std::string& what, std::string* error)
{
    const auto fail = [&](int code) {
        if (error != nullptr)
            *error = "cannot write " + what + " " + path + ": " + std::strerror(code);
        return false;
    };
    // What the path leads to as opening it would find it: also through links that name nothing
    // readable, such as /dev/stdout onto a pipe.
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return fail(EISDIR);
    if (exists && !S_ISREG(existing.st_mode)) {
        const int code = WriteInPlace(path, text);
        return code == 0 || fail(code);
    }
    const std::string target = FileWrittenFor(path);
    if (target.empty())
        return fail(ELOOP);
    if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0)
        return fail(errno);
    std::string temporary;
    int descriptor = -1;
    for (int attempt = 0; descriptor < 0; ++attempt) {
        temporary = target + ".saving-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0 && (errno != EEXIST || attempt == 100))
            return fail(errno);
    }
    // A file that was there keeps its permissions.
    if (exists)
        ::fchmod(descriptor, existing.st_mode & 07777);
    std::FILE* file = ::fdopen(descriptor, "wb");
    if (file == nullptr) {
        const int code = errno;
        ::close(descriptor);
        std::remove(temporary.c_str());
        return fail(code);
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const int writeError = written ? 0 : errno;
    const bool closed = std::fclose(file) == 0;
    const int closeError = closed ? 0 : errno;
    if (!written || !closed || std::rename(temporary.c_str(), target.c_str()) != 0) {
        const int code = !written ? writeError : !closed ? closeError : errno;
        std::remove(temporary.c_str());
        return fail(code);
    }
    return true;
}

}  // namespace hostsim
