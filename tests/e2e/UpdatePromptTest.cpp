// The update step of the real bundle: the first menu command of a run asks the update service's
// real name over HTTPS, answered by a test server on this machine (see in-network-namespace.sh)
// whose certificate comes from an authority made for the test, which this process's mount
// namespace trusts in place of the system's.
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include "HostTestSupport.hpp"
#include "ImportingHost.hpp"
#include "TestServer.hpp"

#ifndef PORIX_UPDATE_SERVICE
#error "PORIX_UPDATE_SERVICE must name the update service the bundles are built for"
#endif

namespace {

using host::JournalEntry;
using testsupport::TempFolder;
using testsupport::TestServer;

const std::string ServicePath = "/ulbar_update/ulbar_update.php";
const std::string ServiceTarget = ServicePath + "?id=porix";
const std::string DownloadPage = "https://porix.example/download";
const std::string SystemAuthorities = "/etc/ssl/certs/ca-certificates.crt";

// The update service's host name and port, as the bundles are built to ask it.
struct ServiceAddress {
    std::string hostName;
    int port = 443;
};

ServiceAddress UpdateService()
{
    std::smatch parts;
    const std::string address = PORIX_UPDATE_SERVICE;
    if (!std::regex_search(address, parts, std::regex("^https://([^/:]+)(:([0-9]+))?")))
        return {};
    return {parts[1], parts[3].matched ? std::stoi(parts[3]) : 443};
}

// Whether this process runs in a mount namespace of its own, where replacing the system's
// certificate authorities changes nothing outside it.
bool InPrivateMountNamespace()
{
    char own[64] = {};
    char first[64] = {};
    if (std::getenv("PORIX_IN_NAMESPACE") == nullptr || std::string(std::getenv("PORIX_IN_NAMESPACE")) != "1")
        return false;
    if (::readlink("/proc/self/ns/mnt", own, sizeof own - 1) < 0)
        return false;
    // Only a process without rights over the first process cannot read its namespace: one in a
    // user namespace of its own, whose mounts stay its own too.
    return ::readlink("/proc/1/ns/mnt", first, sizeof first - 1) < 0 || std::string(own) != first;
}

// A certificate authority made for the test, a server certificate that it signed for the update
// service's host name, and that authority trusted by this process in place of the system's.
struct TestAuthority {
    TempFolder folder;
    std::string certificate = folder / "server.pem";
    std::string key = folder / "server.key";
    std::string error;  // why it could not be made or trusted; empty when it was
};

std::unique_ptr<TestAuthority> MakeTestAuthority(const std::string& hostName)
{
    auto authority = std::make_unique<TestAuthority>();
    const std::string in = "cd '" + authority->folder.Path().string() + "' && ";
    const std::string newKey = "openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes ";
    const testsupport::CommandResult made = testsupport::RunCommand(
        in + newKey + "-x509 -days 2 -subj '/CN=Porix test authority' -keyout ca.key -out ca.pem 2>&1 && " + newKey +
        "-subj '/CN=" + hostName + "' -addext 'subjectAltName=DNS:" + hostName +
        "' -keyout server.key -out server.csr 2>&1 && "
        "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -copy_extensions copy "
        "-out server.pem 2>&1");
    if (made.status != 0)
        authority->error = "openssl could not make the test authority: " + made.output;
    else if (::mount((authority->folder / "ca.pem").c_str(), SystemAuthorities.c_str(), nullptr, MS_BIND, nullptr) != 0)
        authority->error = "cannot put the test authority over " + SystemAuthorities;
    return authority;
}

// The events of a run that show the update step and what followed it, in order.
std::vector<std::string> Events(const host::Journal& journal)
{
    std::vector<std::string> events;
    for (const JournalEntry& entry : journal.Entries()) {
        switch (entry.kind) {
            case JournalEntry::Kind::Alert: {
                std::string buttons;
                for (const std::string& button : entry.args)
                    buttons += (buttons.empty() ? "" : "|") + button;
                events.push_back("alert " + std::to_string(entry.alertKind) + " " + entry.title + ": " + entry.text +
                                 " [" + buttons + "] -> " + std::to_string(entry.answer));
                break;
            }
            case JournalEntry::Kind::Browser: events.push_back("browser " + entry.text); break;
            case JournalEntry::Kind::KeepInMemory: events.push_back("keep in memory " + entry.text); break;
            case JournalEntry::Kind::UndoStep: events.push_back("undo step " + entry.name); break;
            default: break;
        }
    }
    return events;
}

std::string ResourceText(Int32 item)
{
    return testsupport::ResourceText(testsupport::Bundle().resources, 32600, item);
}

// The update alert as Events shows it, answered with `answer`.
std::string UpdateAlert(Int32 answer)
{
    return "alert -2 " + ResourceText(43) + ": " + ResourceText(44) + " [" + ResourceText(45) + "|" + ResourceText(46) +
           "] -> " + std::to_string(answer);
}

const std::string KeptInMemory = "keep in memory true";
const std::string UndoStep = "undo step Porix";

// Stands in for the alerts, whose texts come from the bundle's resources.
const std::string UpdateAlertAnswered1 = "{update alert -> 1}";
const std::string UpdateAlertAnswered2 = "{update alert -> 2}";
const std::string FinalAlert = "{final alert}";

std::vector<std::string> Expanded(std::vector<std::string> events)
{
    for (std::string& event : events) {
        if (event == UpdateAlertAnswered1)
            event = UpdateAlert(1);
        else if (event == UpdateAlertAnswered2)
            event = UpdateAlert(2);
        else if (event == FinalAlert)
            event = "alert -3 Porix: " + ResourceText(13) + " [OK] -> 1";
    }
    return events;
}

std::string Answer(const std::string& version, const std::string& location = DownloadPage)
{
    return R"({"version": )" + version + R"(, "update_location": ")" + location + R"(", "changelog": "Fixes"})";
}

class UpdatePrompt : public testsupport::ImportingHost {
protected:
    static void SetUpTestSuite()
    {
        if (std::getenv("PORIX_NAMESPACE_UNAVAILABLE") == nullptr && InPrivateMountNamespace())
            authority = MakeTestAuthority(UpdateService().hostName).release();
    }
    static void TearDownTestSuite()
    {
        delete authority;
        authority = nullptr;
    }

    void SetUp() override
    {
        ImportingHost::SetUp();
        if (IsSkipped())
            return;
        if (authority == nullptr)
            GTEST_SKIP() << "the system's certificate authorities are replaced only in a private mount namespace";
        ASSERT_EQ(authority->error, "");
        ASSERT_FALSE(UpdateService().hostName.empty()) << PORIX_UPDATE_SERVICE << " is no https:// address";
    }

    // Starts the update service, answering `answer` with `status`.
    void Serve(const std::string& answer, int status = 200)
    {
        service = std::make_unique<TestServer>(authority->certificate, authority->key, UpdateService().port);
        service->Set(ServicePath, {status, answer, ""});
    }

    std::vector<std::string> Requests() const { return service ? service->Targets() : std::vector<std::string>{}; }

    static TestAuthority* authority;
    std::unique_ptr<TestServer> service;
};

TestAuthority* UpdatePrompt::authority = nullptr;

struct FirstCommand : testsupport::NamedCase {
    std::string answer;
    Int32 item;
    Int32 button;  // what the user picks in the update alert, if one comes
    std::vector<std::string> expectedEvents;
};

class UpdateOnTheFirstCommand : public UpdatePrompt, public ::testing::WithParamInterface<FirstCommand> {};

TEST_P(UpdateOnTheFirstCommand, AsksOnceOffersANewerVersionAndThenRunsTheItem)
{
    const FirstCommand& test = GetParam();
    Serve(test.answer);
    ASSERT_EQ(Load(), "");
    host->GetAlertAnswers().Push(test.button);
    EXPECT_EQ(host->RunMenuCommand(32700, test.item), NoError);
    EXPECT_EQ(Events(host->GetJournal()), Expanded(test.expectedEvents));
    EXPECT_EQ(Requests(), std::vector<std::string>{ServiceTarget});
}

const Int32 ImportItem = 1;
const Int32 ManualItem = 2;

INSTANTIATE_TEST_SUITE_P(
    UpdatePrompt, UpdateOnTheFirstCommand,
    ::testing::ValuesIn(std::vector<FirstCommand>{
        {{"DownloadThenImport"},
         Answer(R"({"major": 1, "minor": 0, "patch": 3})"),
         ImportItem,
         1,
         {UpdateAlertAnswered1, "browser " + DownloadPage, KeptInMemory, FinalAlert, UndoStep}},
        {{"LaterThenImport"},
         Answer(R"({"major": 1, "minor": 0, "patch": 3})"),
         ImportItem,
         2,
         {UpdateAlertAnswered2, KeptInMemory, FinalAlert, UndoStep}},
        {{"DownloadThenManual"},
         Answer(R"({"major": 1, "minor": 0, "patch": 3})"),
         ManualItem,
         1,
         {UpdateAlertAnswered1, "browser " + DownloadPage, KeptInMemory, UndoStep}},
        {{"NewerPatchComparedAsANumber"},
         Answer(R"({"major": 1, "minor": 0, "patch": 10})"),
         ManualItem,
         2,
         {UpdateAlertAnswered2, KeptInMemory, UndoStep}},
        {{"SameVersion"}, Answer(R"({"major": 1, "minor": 0, "patch": 2})"), ManualItem, 1, {KeptInMemory, UndoStep}},
        {{"OlderVersion"},
         Answer(R"({"major": 0, "minor": 99, "patch": 99})"),
         ManualItem,
         1,
         {KeptInMemory, UndoStep}},
        {{"NoVersion"}, R"({"update_location": ")" + DownloadPage + R"("})", ManualItem, 1, {KeptInMemory, UndoStep}},
        // Only a web address reaches the browser; in place of anything else it gets the empty text, which
        // is no address: nothing opens.
        {{"WebAddressInCapitals"},
         Answer(R"({"major": 2, "minor": 0, "patch": 0})", "HTTP://PORIX.EXAMPLE/Download"),
         ManualItem,
         1,
         {UpdateAlertAnswered1, "browser HTTP://PORIX.EXAMPLE/Download", KeptInMemory, UndoStep}},
        {{"FileAddress"},
         Answer(R"({"major": 2, "minor": 0, "patch": 0})", "file:///etc/passwd"),
         ManualItem,
         1,
         {UpdateAlertAnswered1, KeptInMemory, UndoStep}},
        {{"WebAddressNotAtTheStart"},
         Answer(R"({"major": 2, "minor": 0, "patch": 0})", "javascript:open('https://porix.example')"),
         ManualItem,
         1,
         {UpdateAlertAnswered1, KeptInMemory, UndoStep}},
        {{"NoDownloadPage"},
         R"({"version": {"major": 2, "minor": 0, "patch": 0}})",
         ManualItem,
         1,
         {UpdateAlertAnswered1, KeptInMemory, UndoStep}},
    }),
    testsupport::CaseName());

TEST_F(UpdatePrompt, LaterCommandsAskNothingAndOnlyAskToStayLoaded)
{
    Serve(Answer(R"({"major": 1, "minor": 0, "patch": 3})"));
    ASSERT_EQ(Load(), "");
    host->GetAlertAnswers().Push(2);
    EXPECT_EQ(host->RunMenuCommand(32700, ManualItem), NoError);
    EXPECT_EQ(host->RunMenuCommand(32700, ManualItem), NoError);
    EXPECT_EQ(host->RunMenuCommand(32700, 3), NoError);
    EXPECT_EQ(Events(host->GetJournal()),
              Expanded({UpdateAlertAnswered2, KeptInMemory, UndoStep, KeptInMemory, UndoStep, KeptInMemory, UndoStep}));
    EXPECT_EQ(Requests(), std::vector<std::string>{ServiceTarget});
}

TEST_F(UpdatePrompt, AnUnreachableServiceIsOneLineOnStandardErrorAndNotAskedAgain)
{
    ASSERT_EQ(Load(), "");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(host->RunMenuCommand(32700, ManualItem), NoError);
    EXPECT_EQ(host->RunMenuCommand(32700, ManualItem), NoError);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "curl_easy_perform() failed: Couldn't connect to server\n");
    EXPECT_EQ(Events(host->GetJournal()), (std::vector<std::string>{KeptInMemory, UndoStep, KeptInMemory, UndoStep}));
}

TEST_F(UpdatePrompt, AServiceThatAnswersAnErrorStatusIsReadAllTheSame)
{
    Serve(Answer(R"({"major": 1, "minor": 1, "patch": 0})"), 503);
    ASSERT_EQ(Load(), "");
    host->GetAlertAnswers().Push(2);
    EXPECT_EQ(host->RunMenuCommand(32700, ManualItem), NoError);
    EXPECT_EQ(Events(host->GetJournal()), Expanded({UpdateAlertAnswered2, KeptInMemory, UndoStep}));
}

TEST_F(UpdatePrompt, ACommandLineRunShowsTheAlertAndOpensTheDownloadPage)
{
    Serve(Answer(R"({"major": 1, "minor": 0, "patch": 3})"));
    const testsupport::HostRun run = testsupport::RunProgram(
        testsupport::HostProgram(),
        {"--answer", "1", "--log", scratch / "log.json", testsupport::Bundle().addOnFolder, "menu:32700:2"}, scratch);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_NE(run.output.find("\nbrowser: " + DownloadPage + "\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\nalert (warning) \"" + ResourceText(43) + "\": "), std::string::npos) << run.output;

    rapidjson::Document log;
    log.Parse(testsupport::ReadFile(scratch / "log.json").c_str());
    ASSERT_TRUE(log.IsObject());
    ASSERT_EQ(log["alerts"].Size(), 1u);
    EXPECT_EQ(log["alerts"][0]["kind"].GetInt(), -2);
    EXPECT_STREQ(log["alerts"][0]["kindName"].GetString(), "warning");
    EXPECT_EQ(log["alerts"][0]["title"].GetString(), ResourceText(43));
    EXPECT_EQ(log["alerts"][0]["answer"].GetInt(), 1);
    ASSERT_EQ(log["browserOpens"].Size(), 1u);
    EXPECT_EQ(log["browserOpens"][0].GetString(), DownloadPage);
    EXPECT_EQ(Requests(), std::vector<std::string>{ServiceTarget});
}

}  // namespace
