#include "Downloader.hpp"

#include <curl/curl.h>

namespace {

constexpr long TransferTimeLimitSeconds = 1;
constexpr long MaximumRedirects = 5;
constexpr long FirstSuccessStatus = 200;
constexpr long LastSuccessStatus = 299;
// The largest document that counts: many times a full catalogue, and a bound on what an answer on
// the data server's plain-HTTP path can make the import read.
constexpr long LargestDocument = 16L * 1024 * 1024;

}  // namespace

std::size_t Downloader::write_callback(void* data, std::size_t size, std::size_t count, FILE* target)
{
    // A server need not announce the size, nor announce it truthfully: what was written counts.
    // Answering less than arrived stops the transfer.
    const long written = std::ftell(target);
    const std::size_t arrived = size * count;  // libcurl's size is always 1
    if (written < 0 || written > LargestDocument || arrived > static_cast<std::size_t>(LargestDocument - written))
        return 0;
    return std::fwrite(data, size, count, target);
}

bool Downloader::downloadFile(const std::string& url, const std::string& targetPath)
{
    FILE* target = std::fopen(targetPath.c_str(), "wb");
    if (target == nullptr)
        return false;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        std::fclose(target);
        return false;
    }
    // The host's process may not get signals from name resolution, and a redirect may lead
    // only to another web address, a few times at most. A libcurl that refuses any of these
    // options is not used at all.
    const CURLcode options[] = {
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str()),
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L),
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Downloader::write_callback),
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, target),
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, TransferTimeLimitSeconds),
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L),
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"),
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, MaximumRedirects),
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(LargestDocument)),
    };
    bool optionsSet = true;
    for (const CURLcode option : options)
        optionsSet = optionsSet && option == CURLE_OK;

    const CURLcode result = optionsSet ? curl_easy_perform(curl) : CURLE_FAILED_INIT;
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    const bool closed = std::fclose(target) == 0;

    // Only a successful answer carries the document: an error page or a redirect that could not
    // be followed counts as a failed transfer.
    if (result == CURLE_OK && closed && status >= FirstSuccessStatus && status <= LastSuccessStatus)
        return true;
    std::remove(targetPath.c_str());
    return false;
}
