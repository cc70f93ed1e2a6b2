// The stand-ins for the desktop's services: who receives a web address that Launch Services
// opens, how the command-line host hands it to the desktop, and what a wrong release does.
#include <sys/wait.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoreFoundation/CoreFoundation.hpp"
#include "CoreServices/LaunchServices.hpp"
#include "DesktopOpener.hpp"
#include "HostPlatform.hpp"
#include "HostTestSupport.hpp"

namespace {

using testsupport::TempFolder;

// Builds a URL from UTF-16 text with no base URL, so the text must be a whole address. The caller
// owns the returned URL and must CFRelease it. The temporary string is released here, once the URL
// has been made from it.
CFURLRef MakeURL(const std::u16string& text)
{
    CFStringRef string =
        CFStringCreateWithCharacters(kCFAllocatorDefault, text.data(), static_cast<CFIndex>(text.size()));
    CFURLRef url = CFURLCreateWithString(kCFAllocatorDefault, string, nullptr);
    CFRelease(string);
    return url;
}

// The outcome of one open: the status LSOpenCFURLRef returned, the Browser entries in the journal,
// and each text that reached the opener the test installed.
struct Opened {
    OSStatus status = 0;
    std::vector<std::string> journaled;
    std::vector<std::string> handedOn;
};

// Opens the address with an opener that records what reaches it, which `reset` takes away again.
Opened OpenThroughLaunchServices(const std::u16string& address, bool reset)
{
    // Starting from a reset keeps an earlier test's opener and journal entries out of this result.
    host::ResetRuntime();
    Opened opened;
    // The lambda holds `opened` by reference. The closing ResetRuntime removes it before this
    // frame ends; the reset test below shows that a reset takes the opener away.
    host::SetWebAddressOpener([&opened](const std::string& text) { opened.handedOn.push_back(text); });
    if (reset)
        host::ResetRuntime();
    // The URL is released right after the open, so LSOpenCFURLRef has to finish with it within the
    // call.
    CFURLRef url = MakeURL(address);
    opened.status = LSOpenCFURLRef(url, nullptr);
    CFRelease(url);
    // Only Browser entries are gathered, and they are read before the closing reset.
    for (const host::JournalEntry& entry : host::TheJournal().OfKind(host::JournalEntry::Kind::Browser))
        opened.journaled.push_back(entry.text);
    host::ResetRuntime();
    return opened;
}

// With one address and one open, the journal and the opener each see that address exactly once.
TEST(LaunchServicesTest, JournalsTheAddressAndHandsItToTheOpenerTheHostSet)
{
    const Opened opened = OpenThroughLaunchServices(u"https://www.porix.example/download", false);
    EXPECT_EQ(opened.status, noErr);
    EXPECT_EQ(opened.journaled, std::vector<std::string>{"https://www.porix.example/download"});
    EXPECT_EQ(opened.handedOn, std::vector<std::string>{"https://www.porix.example/download"});
}

// The journal still holds the address while the opener gets nothing, so journaling does not depend
// on an opener being set.
TEST(LaunchServicesTest, AfterAResetNothingIsLaunched)
{
    const Opened opened = OpenThroughLaunchServices(u"https://www.porix.example/download", true);
    EXPECT_EQ(opened.journaled, std::vector<std::string>{"https://www.porix.example/download"});
    EXPECT_EQ(opened.handedOn, std::vector<std::string>{});
}

TEST(LaunchServicesTest, ANullURLIsAParameterError)
{
    host::ResetRuntime();
    int notAnURL = 0;
    // A non-null junk value lets the test see that the failing call writes nullptr into the out
    // parameter. It is never dereferenced.
    CFURLRef launched = reinterpret_cast<CFURLRef>(&notAnURL);
    EXPECT_EQ(LSOpenCFURLRef(nullptr, &launched), paramErr);
    EXPECT_EQ(launched, nullptr);
    EXPECT_TRUE(host::TheJournal().OfKind(host::JournalEntry::Kind::Browser).empty());
}

TEST(CoreFoundationDeathTest, ReleasingAnObjectTwiceStopsTheProcess)
{
    // The threadsafe style runs the death statement in a freshly started copy of the test binary,
    // not in a fork of the current process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The second CFRelease must end the process, and its error output must match this message.
    EXPECT_DEATH(
        {
            CFStringRef string = CFStringCreateWithCharacters(kCFAllocatorDefault, u"x", 1);
            CFRelease(string);
            CFRelease(string);
        },
        "CFRelease of a dead or unknown object");
}

// What the desktop's opener was called with, and whether anything else ran.
struct DesktopRun {
    // Stays -1 when OpenWithDesktop started no process.
    pid_t child = -1;
    // One inner vector per run of the recording program, holding that run's arguments.
    std::vector<std::vector<std::string>> calls;
    // A shell acting on the address would leave files such as `marker` in this folder.
    std::vector<std::string> leftInTheWorkingFolder;
};

DesktopRun OpenWithFakeDesktop(const std::string& address, bool withOpener)
{
    const TempFolder scratch;
    std::filesystem::create_directory(scratch.Path() / "bin");
    std::filesystem::create_directory(scratch.Path() / "work");
    if (withOpener)
        testsupport::WriteRecordingProgram(scratch.Path() / "bin", "xdg-open", scratch / "calls");
    // PATH is narrowed to `bin`, so the only `xdg-open` that can be found is the recording one.
    // These scoped objects are declared after `scratch`, so they are restored before the folder
    // goes away.
    const testsupport::ScopedVariable path("PATH", scratch / "bin");
    const testsupport::ScopedWorkingFolder working(scratch.Path() / "work");
    DesktopRun run;
    run.child = hostsim::OpenWithDesktop(address);
    int status = 0;
    // Waiting for a real child makes sure the recording program has written its calls before they
    // are read.
    if (run.child > 0)
        ::waitpid(run.child, &status, 0);
    run.calls = testsupport::RecordedCalls(scratch / "calls");
    run.leftInTheWorkingFolder = testsupport::FolderEntries(scratch.Path() / "work");
    return run;
}

TEST(DesktopOpenerTest, HandsTheAddressToXdgOpenAsOneArgumentWithoutAShell)
{
    // Every character here may stand in a URL, and a shell would act on several of them.
    const std::string address = "https://www.porix.example/a?b=$(touch+marker)&c='x';touch+marker2&d=`id`#e";
    const DesktopRun run = OpenWithFakeDesktop(address, true);
    EXPECT_GT(run.child, 0);
    // Exactly one call with exactly one argument, byte for byte the address, so no shell split or
    // expanded it.
    EXPECT_EQ(run.calls, std::vector<std::vector<std::string>>{{address}});
    EXPECT_EQ(run.leftInTheWorkingFolder, std::vector<std::string>{});
}

TEST(DesktopOpenerTest, WithoutXdgOpenNothingStarts)
{
    const DesktopRun run = OpenWithFakeDesktop("https://www.porix.example", false);
    // With no `xdg-open` on PATH, OpenWithDesktop returns -1 and nothing is recorded.
    EXPECT_EQ(run.child, -1);
    EXPECT_TRUE(run.calls.empty());
}

}  // namespace
