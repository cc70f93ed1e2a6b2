// The update checker against web servers on loopback: answered versions against the own 1.0.2,
// answers it cannot use, transfer errors, redirects, and a checker asked more than once.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestServer.hpp"
#include "TestSupport.hpp"
#include "Updater.hpp"

namespace {

using testsupport::TestServer;
using ulbar::Updater;

const std::string ServicePath = "/ulbar_update/ulbar_update.php";
const std::string ServiceTarget = ServicePath + "?id=porix";
const std::string DownloadPage = "https://porix.example/download";

// What one check answered, and what it wrote on standard error meanwhile.
struct Check {
    bool updateAvailable = false;
    std::string updateLocation;
    std::string errors;

    friend bool operator==(const Check& left, const Check& right)
    {
        return left.updateAvailable == right.updateAvailable && left.updateLocation == right.updateLocation &&
               left.errors == right.errors;
    }
};

std::ostream& operator<<(std::ostream& stream, const Check& check)
{
    return stream << (check.updateAvailable ? "update" : "no update") << " at \"" << check.updateLocation
                  << "\", errors \"" << check.errors << '"';
}

// Configures the process's one checker for `url` and the own version, and runs one check.
Check CheckAgainst(const std::string& url, unsigned major = 1, unsigned minor = 0, unsigned patch = 2)
{
    Updater& updater = Updater::instance();
    updater.Setup(url, "...", major, minor, patch);
    ::testing::internal::CaptureStderr();
    const Updater::UpdateInfo info = updater.CheckUpdate();
    return {info.updateAvailable, info.updateLocation, ::testing::internal::GetCapturedStderr()};
}

std::string Version(const std::string& major, const std::string& minor, const std::string& patch)
{
    return R"({"major": )" + major + R"(, "minor": )" + minor + R"(, "patch": )" + patch + "}";
}

// An answer with the version object and, unless told otherwise, a download page and a change log.
std::string Answer(const std::string& version,
                   const std::string& rest = R"(, "update_location": ")" + DownloadPage + R"(", "changelog": "Fixes")")
{
    return R"({"version": )" + version + rest + "}";
}

// The largest answer that is read.
constexpr std::size_t LargestAnswer = 64 * 1024;

// An answer of 2.0.0 with the download page whose change log pads it to exactly `length` bytes.
std::string AnswerOfLength(std::size_t length)
{
    const std::string start = R"({"version": )" + Version("2", "0", "0") + R"(, "update_location": ")" + DownloadPage +
                              R"(", "changelog": ")";
    const std::string end = "\"}";
    return start + std::string(length - start.size() - end.size(), 'x') + end;
}

// A port on loopback where nothing listens.
int ClosedPort()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(socket);
    return ntohs(address.sin_port);
}

// ---- Answers ----

struct ServiceAnswer : testsupport::NamedCase {
    std::string answer;
    bool expectedUpdate;
    std::string expectedLocation;
    int status = 200;
};

class UpdateAnswers : public ::testing::TestWithParam<ServiceAnswer> {};

TEST_P(UpdateAnswers, AreComparedWithTheOwnVersionAndReportNothing)
{
    const ServiceAnswer& test = GetParam();
    TestServer server;
    server.Set(ServicePath, {test.status, test.answer, ""});
    EXPECT_EQ(CheckAgainst(server.Url(ServiceTarget)), (Check{test.expectedUpdate, test.expectedLocation, ""}));
    EXPECT_EQ(server.Targets(), std::vector<std::string>{ServiceTarget}) << "the address is asked unchanged";
}

const std::string WithoutLocation = R"(, "changelog": "Fixes")";

INSTANTIATE_TEST_SUITE_P(
    Updater, UpdateAnswers,
    ::testing::ValuesIn(std::vector<ServiceAnswer>{
        {{"NewerPatch"}, Answer(Version("1", "0", "3")), true, DownloadPage},
        {{"NewerMinor"}, Answer(Version("1", "1", "0")), true, DownloadPage},
        {{"NewerMajor"}, Answer(Version("2", "0", "0")), true, DownloadPage},
        {{"NewerPatchComparedAsANumber"}, Answer(Version("1", "0", "10")), true, DownloadPage},
        {{"SameVersion"}, Answer(Version("1", "0", "2")), false, DownloadPage},
        {{"OlderPatch"}, Answer(Version("1", "0", "1")), false, DownloadPage},
        {{"OlderMinor"}, Answer(Version("0", "9", "9")), false, DownloadPage},
        {{"OlderMajorWithLargerParts"}, Answer(Version("0", "99", "99")), false, DownloadPage},
        // 1.1.1 would be newer; with the minor counted as 0 it is 1.0.1.
        {{"RealMinorCountsAsZero"}, Answer(Version("1", "1.0", "1")), false, DownloadPage},
        {{"NegativeMinorCountsAsZero"}, Answer(Version("1", "-1", "1")), false, DownloadPage},
        {{"MajorBeyond32BitsCountsAsZero"}, Answer(Version("4294967298", "0", "0")), false, DownloadPage},
        {{"MajorAsTextCountsAsZero"}, Answer(Version(R"("2")", "0", "0")), false, DownloadPage},
        {{"MissingPartsCountAsZero"}, Answer(R"({"major": 2})"), true, DownloadPage},
        {{"NewerWithoutUpdateLocation"}, Answer(Version("2", "0", "0"), WithoutLocation), true, ""},
        {{"UpdateLocationNotAText"},
         Answer(Version("2", "0", "0"), R"(, "update_location": 5, "changelog": "")"),
         true,
         ""},
        {{"NewerWithoutChangelog"},
         Answer(Version("2", "0", "0"), R"(, "update_location": ")" + DownloadPage + "\""),
         true,
         DownloadPage},
        {{"WithoutVersion"},
         R"({"update_location": ")" + DownloadPage + R"(", "changelog": "Fixes"})",
         false,
         DownloadPage},
        {{"VersionAsText"}, Answer(R"("2.0.0")"), false, DownloadPage},
        {{"VersionAsArray"}, Answer("[2, 0, 0]"), false, DownloadPage},
        {{"EmptyObject"}, "{}", false, ""},
        {{"NotJson"}, "<html>update</html>", false, ""},
        {{"EmptyBody"}, "", false, ""},
        {{"RootIsAnArray"}, "[" + Answer(Version("2", "0", "0")) + "]", false, ""},
        {{"TextAfterTheObject"}, Answer(Version("2", "0", "0")) + " and more", false, ""},
        {{"ErrorStatusWithAnAnswer"}, Answer(Version("2", "0", "0")), true, DownloadPage, 500},
        // Nested deeper than a small stack holds: no update, and the host goes on.
        {{"DeeplyNested"}, "{\"changelog\": " + std::string(65000, '[') + "}", false, ""},
        // Arrives in many pieces, all of which count.
        {{"LongChangelog"},
         Answer(Version("1", "0", "3"),
                R"(, "changelog": ")" + std::string(60000, 'x') + R"(", "update_location": ")" + DownloadPage + "\""),
         true,
         DownloadPage},
        {{"LargestThatIsRead"}, AnswerOfLength(LargestAnswer), true, DownloadPage},
    }),
    testsupport::CaseName());

// ---- Transfers ----

struct TransferFailure : testsupport::NamedCase {
    std::function<std::string()> url;  // where the service is asked
    std::string expectedError;
};

class UpdateTransferFailures : public ::testing::TestWithParam<TransferFailure> {};

TEST_P(UpdateTransferFailures, WriteOneLineOnStandardErrorAndAreNoUpdate)
{
    EXPECT_EQ(CheckAgainst(GetParam().url()), (Check{false, "", GetParam().expectedError}));
}

// A listening socket that never accepts: the connection is made, no answer ever comes. It stays
// open for the whole program.
std::string ServerThatNeverAnswers()
{
    static const int listener = [] {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(socket, 1);
        return socket;
    }();
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + ServiceTarget;
}

INSTANTIATE_TEST_SUITE_P(
    Updater, UpdateTransferFailures,
    ::testing::ValuesIn(std::vector<TransferFailure>{
        {{"Unreachable"},
         [] { return "http://127.0.0.1:" + std::to_string(ClosedPort()) + ServiceTarget; },
         "curl_easy_perform() failed: Couldn't connect to server\n"},
        // Without the one-second limit this would wait for ever.
        {{"NoAnswer"}, &ServerThatNeverAnswers, "curl_easy_perform() failed: Timeout was reached\n"},
    }),
    testsupport::CaseName());

// An answer longer than any the service gives is stopped as soon as it passes the largest that is
// read, and fails like any transfer.
struct OversizedAnswer : testsupport::NamedCase {
    TestServer::Answer answer;
};

class UpdateOversizedAnswers : public ::testing::TestWithParam<OversizedAnswer> {};

TEST_P(UpdateOversizedAnswers, FailTheCheckWithoutReadingOn)
{
    TestServer server;
    server.Set(ServicePath, GetParam().answer);
    EXPECT_EQ(CheckAgainst(server.Url(ServicePath)),
              (Check{false, "", "curl_easy_perform() failed: Failed writing received data to disk/application\n"}));
    // Read to its end, a streamed answer would be sent whole; what is sent past the limit is what
    // the sockets' buffers take.
    EXPECT_LT(server.StreamedBytes(), std::size_t{32} << 20);
}

INSTANTIATE_TEST_SUITE_P(
    Updater, UpdateOversizedAnswers,
    ::testing::ValuesIn(std::vector<OversizedAnswer>{
        {{"OneByteTooLong"}, {200, AnswerOfLength(LargestAnswer + 1), "", std::nullopt}},
        {{"HundredMegabytesChunked"}, {200, "", "", TestServer::Stream{std::size_t{100} << 20, '[', false}}},
        {{"HundredMegabytesAnnounced"}, {200, "", "", TestServer::Stream{std::size_t{100} << 20, '[', true}}},
    }),
    testsupport::CaseName());

// Whatever length reaches the reader, its nesting cannot exhaust the stack.
TEST(Updater, ReadsADeeplyNestedAnswerAsNoUpdate)
{
    const Updater::UpdateInfo info = Updater::ReadAnswer("{\"changelog\": " + std::string(1000000, '[') + "}", 1, 0, 2);
    EXPECT_FALSE(info.updateAvailable);
    EXPECT_EQ(info.updateLocation, "");
}

struct Redirect : testsupport::NamedCase {
    std::function<void(TestServer&)> serve;
    Check expected;
    std::vector<std::string> expectedRequests;
};

class UpdateRedirects : public ::testing::TestWithParam<Redirect> {};

TEST_P(UpdateRedirects, AreFollowedOnlyToWebAddressesAndOnlyFiveTimes)
{
    TestServer server;
    GetParam().serve(server);
    EXPECT_EQ(CheckAgainst(server.Url(ServicePath)), GetParam().expected);
    EXPECT_EQ(server.Requests(), GetParam().expectedRequests);
}

void ServeHops(TestServer& server, int hops)
{
    server.Set(ServicePath, {302, "", "/hop1"});
    for (int hop = 1; hop < hops; ++hop)
        server.Set("/hop" + std::to_string(hop), {302, "", "/hop" + std::to_string(hop + 1)});
    server.Set("/hop" + std::to_string(hops), {200, Answer(Version("2", "0", "0")), ""});
}

INSTANTIATE_TEST_SUITE_P(Updater, UpdateRedirects,
                         ::testing::ValuesIn(std::vector<Redirect>{
                             {{"FiveRedirects"},
                              [](TestServer& server) { ServeHops(server, 5); },
                              {true, DownloadPage, ""},
                              {ServicePath, "/hop1", "/hop2", "/hop3", "/hop4", "/hop5"}},
                             {{"SixRedirects"},
                              [](TestServer& server) { ServeHops(server, 6); },
                              {false, "", "curl_easy_perform() failed: Number of redirects hit maximum amount\n"},
                              {ServicePath, "/hop1", "/hop2", "/hop3", "/hop4", "/hop5"}},
                             // libcurl would otherwise follow a redirect to FTP.
                             {{"ToFtp"},
                              [](TestServer& server) {
                                  server.Set(ServicePath, {302, "",
                                                           "ftp://127.0.0.1:" + std::to_string(server.Port()) +
                                                               "/ulbar_update.json"});
                              },
                              {false, "", "curl_easy_perform() failed: Unsupported protocol\n"},
                              {ServicePath}},
                         }),
                         testsupport::CaseName());

// ---- The checker asked more than once ----

TEST(Updater, EachCheckReadsItsOwnAnswerWithTheLatestSetup)
{
    TestServer server;
    server.Set(ServicePath, {200, Answer(Version("1", "0", "2")), ""});
    EXPECT_EQ(CheckAgainst(server.Url(ServicePath)), (Check{false, DownloadPage, ""}));
    server.Set(ServicePath, {200, Answer(Version("2", "0", "0")), ""});
    EXPECT_EQ(CheckAgainst(server.Url(ServicePath)), (Check{true, DownloadPage, ""}));
    // A new setup replaces the address and the own version.
    server.Set("/other", {200, Answer(Version("2", "0", "0"), WithoutLocation), ""});
    EXPECT_EQ(CheckAgainst(server.Url("/other"), 2, 0, 0), (Check{false, "", ""}));
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{ServicePath, ServicePath, "/other"}));
}

// The checker is made on first use; a fresh process has one that was never set up.
TEST(Updater, WithoutSetupAsksNothingAndAnswersNoUpdate)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const Updater::UpdateInfo info = Updater::instance().CheckUpdate();
            std::exit(!info.updateAvailable && info.updateLocation.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^$");
}

}  // namespace
