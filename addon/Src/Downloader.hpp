#pragma once
// Fetches one document from a web address into a file.
#include <cstddef>
#include <cstdio>
#include <string>

class Downloader {
public:
    Downloader() = delete;

    // True when the whole document arrived: no transfer error, no HTTP error status and no more
    // than 16 MiB; a larger one is stopped as soon as it passes that. On any failure after the
    // target was opened the target file is removed.
    static bool downloadFile(const std::string& url, const std::string& targetPath);
    // libcurl's write function: writes what arrived to the target unchanged, or nothing when the
    // target would then hold more than 16 MiB.
    static std::size_t write_callback(void* data, std::size_t size, std::size_t count, FILE* target);
};
