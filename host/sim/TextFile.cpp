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
    std::error_code ignored;
    return std::filesystem::is_symlink(path, ignored) ? std::filesystem::weakly_canonical(path, ignored).string()
                                                      : path;
}

// The text goes into a new file beside the target, which then takes the target's place: a write
// that fails halfway (a full disk) leaves the file that was there as it was.
// A target given through a symbolic link is the file the link leads to, and one the user may not
// write is refused, as writing it in place would.
bool WriteTextFile(const std::string& path, const std::string& text, const std::string& what, std::string* error)
{
    const auto fail = [&](int code) {
        if (error != nullptr)
            *error = "cannot write " + what + " " + path + ": " + std::strerror(code);
        return false;
    };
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
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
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
