#include "TextFile.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace hostsim {

// The text goes into a new file beside the target, which then takes the target's place: a write
// that fails halfway (a full disk) leaves the file that was there as it was.
bool WriteTextFile(const std::string& path, const std::string& text, const std::string& what, std::string* error)
{
    const auto fail = [&](int code) {
        if (error != nullptr)
            *error = "cannot write " + what + " " + path + ": " + std::strerror(code);
        return false;
    };
    std::string pattern = path + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int descriptor = ::mkstemp(name.data());
    if (descriptor < 0)
        return fail(errno);
    const std::string temporary(name.data());
    // mkstemp makes the file for its owner alone; a saved file gets what a new file gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    std::FILE* file = ::fdopen(descriptor, "wb");
    if (file == nullptr || ::fchmod(descriptor, 0666 & ~mask) != 0) {
        const int code = errno;
        if (file != nullptr)
            std::fclose(file);
        else
            ::close(descriptor);
        std::remove(temporary.c_str());
        return fail(code);
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const int writeError = written ? 0 : errno;
    const bool closed = std::fclose(file) == 0;
    const int closeError = closed ? 0 : errno;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int code = !written ? writeError : !closed ? closeError : errno;
        std::remove(temporary.c_str());
        return fail(code);
    }
    return true;
}

}  // namespace hostsim
