// Fetching one document into a file, against a web server on loopback.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Downloader.hpp"
#include "TestServer.hpp"
#include "TestSupport.hpp"

namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;
using testsupport::TestServer;

// The file's contents, or nothing when there is no file.
std::optional<std::string> FileContents(const std::string& path)
{
    return fs::exists(path) ? std::optional<std::string>(testsupport::ReadFile(path)) : std::nullopt;
}

struct Transfer : testsupport::NamedCase {
    TestServer::Answer answer;
    bool expectedResult;
    std::optional<std::string> expectedFile;  // nothing: the target is removed
};

class DownloaderTransfer : public ::testing::TestWithParam<Transfer> {};

TEST_P(DownloaderTransfer, KeepsTheBodyOnlyOfASuccessfulAnswer)
{
    const Transfer& transfer = GetParam();
    TestServer server;
    server.Set("/doc.json", transfer.answer);
    TempFolder folder;
    const std::string target = folder / "doc.json";
    testsupport::WriteFile(target, "an older download");

    EXPECT_EQ(Downloader::downloadFile(server.Url("/doc.json"), target), transfer.expectedResult);
    EXPECT_EQ(FileContents(target), transfer.expectedFile);
}

const std::string Document = R"([{"Name": "Kelto Thermo 36.5"}])";

INSTANTIATE_TEST_SUITE_P(
    Downloader, DownloaderTransfer,
    ::testing::ValuesIn(std::vector<Transfer>{
        {"Document", {200, Document, ""}, true, Document},
        {"EmptyBody", {200, "", ""}, true, ""},
        {"NotFoundPage", {404, "<html>not found</html>", ""}, false, std::nullopt},
        {"ServerError", {500, "<html>broken</html>", ""}, false, std::nullopt},
        // The whole transfer has one second.
        {"AnswerWithinTheLimit", {200, Document, "", std::nullopt, std::chrono::milliseconds(250)}, true, Document},
        {"AnswerAfterTheLimit", {200, Document, "", std::nullopt, std::chrono::seconds(2)}, false, std::nullopt},
    }),
    testsupport::CaseName());

// ---- Documents around the largest that counts ----

constexpr std::size_t LargestDocument = 16 * 1024 * 1024;

struct SizedAnswer : testsupport::NamedCase {
    TestServer::Stream stream;
    bool expectedResult;   // and with it a file of the whole document; without it no file
    std::size_t mostSent;  // for a refused document: how much of it the server may send at most
};

class DownloaderDocumentSize : public ::testing::TestWithParam<SizedAnswer> {};

TEST_P(DownloaderDocumentSize, CountsOnlyUpTo16MiBAndStopsALargerTransferEarly)
{
    const SizedAnswer& answer = GetParam();
    TestServer server;
    server.Set("/doc.json", {200, "", "", answer.stream});
    TempFolder folder;
    const std::string target = folder / "doc.json";

    EXPECT_EQ(Downloader::downloadFile(server.Url("/doc.json"), target), answer.expectedResult);
    if (answer.expectedResult) {
        ASSERT_TRUE(fs::exists(target));
        const std::string contents = testsupport::ReadFile(target);
        EXPECT_EQ(contents.size(), answer.stream.length);
        EXPECT_TRUE(std::all_of(contents.begin(), contents.end(), [&](char c) { return c == answer.stream.byte; }));
    } else {
        EXPECT_FALSE(fs::exists(target));
        // Left to run, a transfer would go on to its end or the time limit; stopped, what is sent
        // beyond the point where it stopped is what the sockets' buffers take.
        EXPECT_LT(server.StreamedBytes(), answer.mostSent);
    }
}

INSTANTIATE_TEST_SUITE_P(Downloader, DownloaderDocumentSize,
                         ::testing::ValuesIn(std::vector<SizedAnswer>{
                             {{"Exactly16MiB"}, {LargestDocument, '0', true}, true, 0},
                             // An announced length stops the transfer before its body is read.
                             {{"OneByteMoreAnnounced"}, {LargestDocument + 1, '0', true}, false, LargestDocument},
                             {{"OneByteMoreChunked"}, {LargestDocument + 1, '0', false}, false, 2 * LargestDocument},
                             {{"FourGiBChunked"}, {std::size_t{4} << 30, '{', false}, false, 2 * LargestDocument},
                         }),
                         testsupport::CaseName());

// The write function counts what it wrote, whatever libcurl knows of the length: a file at the
// bound takes nothing more, and one a byte short takes that byte.
TEST(Downloader, TheWriteFunctionTakesNothingBeyond16MiB)
{
    TempFolder folder;
    std::FILE* target = std::fopen((folder / "doc.json").c_str(), "wb");
    ASSERT_NE(target, nullptr);
    std::vector<char> data(LargestDocument - 1, '0');
    EXPECT_EQ(Downloader::write_callback(data.data(), 1, data.size(), target), data.size());
    EXPECT_EQ(Downloader::write_callback(data.data(), 1, 2, target), 0u) << "two bytes pass the bound";
    EXPECT_EQ(Downloader::write_callback(data.data(), 1, 1, target), 1u) << "one byte reaches it";
    EXPECT_EQ(Downloader::write_callback(data.data(), 1, 1, target), 0u);
    EXPECT_EQ(Downloader::write_callback(data.data(), 1, 0, target), 0u);
    std::fclose(target);
    EXPECT_EQ(fs::file_size(folder / "doc.json"), LargestDocument);
}

TEST(Downloader, FollowsARedirectAndKeepsTheFinalBody)
{
    TestServer server;
    server.Set("/old.json", {302, "", "/new.json"});
    server.Set("/new.json", {200, "[1, 2, 3]", ""});
    TempFolder folder;
    EXPECT_TRUE(Downloader::downloadFile(server.Url("/old.json"), folder / "doc.json"));
    EXPECT_EQ(testsupport::ReadFile(folder / "doc.json"), "[1, 2, 3]");
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{"/old.json", "/new.json"}));
}

TEST(Downloader, RefusesRedirectsToOtherSchemesAndEndlessChains)
{
    TestServer server;
    TempFolder folder;
    testsupport::WriteFile(folder / "secret.txt", "local file");
    server.Set("/to-file.json", {302, "", "file://" + (folder / "secret.txt")});
    for (int hop = 0; hop < 6; ++hop)
        server.Set("/hop" + std::to_string(hop), {302, "", "/hop" + std::to_string(hop + 1)});
    server.Set("/hop6", {200, "[]", ""});
    server.Set("/no-location.json", {302, "moved", ""});

    for (const std::string path : {"/to-file.json", "/hop0", "/no-location.json"}) {
        EXPECT_FALSE(Downloader::downloadFile(server.Url(path), folder / "doc.json")) << path;
        EXPECT_FALSE(fs::exists(folder / "doc.json")) << path;
    }
    EXPECT_TRUE(Downloader::downloadFile(server.Url("/hop1"), folder / "doc.json")) << "five redirects are followed";
}

TEST(Downloader, GivesUpOnAServerThatNeverAnswersAndLeavesNoFile)
{
    // A listening socket that never accepts: the connection is made, no answer ever comes.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/doc.json";

    TempFolder folder;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Downloader::downloadFile(url, folder / "doc.json"));
    const auto waited = std::chrono::steady_clock::now() - start;
    ::close(listener);
    EXPECT_FALSE(fs::exists(folder / "doc.json"));
    // Without a limit on the transfer this would wait for ever; the bound is loose on purpose.
    EXPECT_LT(waited, std::chrono::seconds(10));
}

TEST(Downloader, ATargetInAMissingFolderFailsWithoutATransfer)
{
    TestServer server;
    server.Set("/doc.json", {200, "[]", ""});
    TempFolder folder;
    EXPECT_FALSE(Downloader::downloadFile(server.Url("/doc.json"), folder / "missing/doc.json"));
    EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
