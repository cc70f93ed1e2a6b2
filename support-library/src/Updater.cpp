#include "Updater.hpp"

#include <cstdio>
#include <tuple>

#include <curl/curl.h>
#include <rapidjson/document.h>

#include "utils/RapidJsonParsers.hpp"

namespace ulbar {

namespace {

constexpr long TransferTimeLimitSeconds = 1;
constexpr long MaximumRedirects = 5;
// An answer is a small JSON object; one larger than this is no answer, whatever sent it.
constexpr std::size_t LargestAnswer = 64 * 1024;

// Sets the options of the request in `curl`; answers the first that libcurl refused, or CURLE_OK.
CURLcode SetOptions(CURL* curl, const std::string& url, std::string& response)
{
    // The host's process may not get signals from name resolution, and a redirect may lead only
    // to another web address, a few times at most.
    const CURLcode options[] = {
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str()),
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L),
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Updater::WriteCallback),
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response),
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, TransferTimeLimitSeconds),
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L),
#if LIBCURL_VERSION_NUM >= 0x075500
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"),
#else
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS)),
#endif
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, MaximumRedirects),
    };
    for (const CURLcode option : options)
        if (option != CURLE_OK)
            return option;
    return CURLE_OK;
}

}  // namespace

Updater& Updater::instance()
{
    static Updater updater;
    return updater;
}

void Updater::Setup(const std::string& address, const std::string& text, unsigned ownMajor, unsigned ownMinor,
                    unsigned ownPatch)
{
    url = address;
    extraText = text;
    major = ownMajor;
    minor = ownMinor;
    patch = ownPatch;
    configured = true;
}

std::size_t Updater::WriteCallback(void* data, std::size_t size, std::size_t count, void* target)
{
    const std::size_t bytes = size * count;
    std::string& answer = *static_cast<std::string*>(target);
    // Answering less than arrived stops the transfer as a failed one, before the answer grows
    // past its bound.
    if (answer.size() > LargestAnswer || bytes > LargestAnswer - answer.size())
        return 0;
    answer.append(static_cast<const char*>(data), bytes);
    return bytes;
}

Updater::UpdateInfo Updater::CheckUpdate()
{
    UpdateInfo result;
    if (!configured)
        return result;
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
        return result;
    // Each request is judged by its own answer alone.
    response.clear();
    CURLcode transfer = SetOptions(curl, url, response);
    if (transfer == CURLE_OK)
        transfer = curl_easy_perform(curl);
    if (transfer != CURLE_OK) {
        std::fprintf(stderr, "curl_easy_perform() failed: %s\n", curl_easy_strerror(transfer));
        curl_easy_cleanup(curl);
        return result;
    }
    // An HTTP error status is no transfer error: its body is read like any answer.
    result = ReadAnswer(response, major, minor, patch);
    curl_easy_cleanup(curl);
    return result;
}

Updater::UpdateInfo Updater::ReadAnswer(const std::string& answer, unsigned ownMajor, unsigned ownMinor,
                                        unsigned ownPatch)
{
    UpdateInfo result;
    rapidjson::Document document;
    // The iterative parse keeps its nesting on the heap: a deeply nested answer cannot overflow the
    // host's stack.
    document.Parse<rapidjson::kParseIterativeFlag>(answer.c_str(), answer.size());
    if (document.HasParseError() || !document.IsObject())
        return result;

    unsigned answeredMajor = 0;
    unsigned answeredMinor = 0;
    unsigned answeredPatch = 0;
    // Looked up, not indexed: a missing member must not reach RapidJSON's assertion.
    const rapidjson::Value::ConstMemberIterator version = document.FindMember("version");
    if (version != document.MemberEnd()) {
        RapidJsonParsers::ReadUIntFromJsonObj(version->value, "major", answeredMajor);
        RapidJsonParsers::ReadUIntFromJsonObj(version->value, "minor", answeredMinor);
        RapidJsonParsers::ReadUIntFromJsonObj(version->value, "patch", answeredPatch);
    }
    RapidJsonParsers::ReadStringFromJsonObj(document, "update_location", result.updateLocation);
    // The answer carries a change log; this version shows none of it.
    static_cast<void>(document.FindMember("changelog"));

    result.updateAvailable =
        std::tie(answeredMajor, answeredMinor, answeredPatch) > std::tie(ownMajor, ownMinor, ownPatch);
    return result;
}

}  // namespace ulbar
