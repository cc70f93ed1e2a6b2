#include "TextFile.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace hostsim {

bool WriteTextFile(const std::string& path, const std::string& text, const std::string& what, std::string* error)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        if (error != nullptr)
            *error = "cannot write " + what + " " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const int writeError = written ? 0 : errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        if (error != nullptr)
            *error = "cannot write " + what + " " + path + ": " + std::strerror(written ? errno : writeError);
        return false;
    }
    return true;
}

}  // namespace hostsim
