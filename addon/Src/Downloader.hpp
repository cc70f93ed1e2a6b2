#pragma once
// Fetches one document from a web address into a file.
#include <cstddef>
#include <cstdio>
#include <string>

class Downloader {
public:
    Downloader() = delete;

    // True when the whole document arrived: no transfer error and no HTTP error status. On any
    // failure after the target was opened the target file is removed.
    static bool downloadFile(const std::string& url, const std::string& targetPath);
    // libcurl's write function: writes what arrived to the target unchanged.
    static std::size_t write_callback(void* data, std::size_t size, std::size_t count, FILE* target);
};
