// Opening a web address: only a complete URL reaches the desktop's handler, and nothing that the
// opener made stays alive.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BrowserUtils.hpp"
#include "HostPlatform.hpp"
#include "HostRuntime.hpp"
#include "TestSupport.hpp"

namespace {

struct AddressCase : testsupport::NamedCase {
    std::string address;
    bool opens;
};

struct OpenerRun {
    std::vector<std::string> journaled;  // the web addresses the journal shows opened
    std::vector<std::string> handedOn;   // what reached the desktop's handler
    long liveAfterwards = 0;             // string and URL objects still alive
};

// The runtime is reset before the open, so the journal and live counts hold this open alone, and
// reset again afterwards, so nothing carries into the next case.
OpenerRun OpenWithRecordingHandler(const std::string& address)
{
    host::ResetRuntime();
    OpenerRun run;
    // The handler only records, so no address leaves the process.
    host::SetWebAddressOpener([&run](const std::string& opened) { run.handedOn.push_back(opened); });
    ulbar::OpenBrowser(GS::UniString(address));
    // Only browser entries are kept; other entries the open journals are ignored.
    for (const host::JournalEntry& entry : host::TheJournal().OfKind(host::JournalEntry::Kind::Browser))
        run.journaled.push_back(entry.text);
    // Counted before the closing reset, which would otherwise clear them.
    run.liveAfterwards = host::CountLivePlatformObjects().Total();
    host::ResetRuntime();
    return run;
}

class OpenBrowserTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(OpenBrowserTest, OpensOnlyACompleteURLOnceAndKeepsNothingAlive)
{
    const std::string& address = GetParam().address;
    // A complete URL must appear exactly once in both lists; anything else in neither.
    const std::vector<std::string> expected =
        GetParam().opens ? std::vector<std::string>{address} : std::vector<std::string>{};
    const OpenerRun run = OpenWithRecordingHandler(address);
    EXPECT_EQ(run.journaled, expected);
    EXPECT_EQ(run.handedOn, expected);
    EXPECT_EQ(run.liveAfterwards, 0);
}

// Any scheme is taken if it starts with a letter, as "mailto" shows; a space, a quote, a non-ASCII
// character or a percent sign without two characters after it keeps an address from opening.
INSTANTIATE_TEST_SUITE_P(Table, OpenBrowserTest,
                         ::testing::ValuesIn(std::vector<AddressCase>{
                             {{"DownloadPage"}, "https://www.porix.example/download/?id=porix&version=1.0.3#mac", true},
                             {{"EscapedSpace"}, "https://www.porix.example/Porix%20Setup.dmg", true},
                             {{"OtherScheme"}, "mailto:info@porix.example", true},
                             // An update answer without a download page hands over the empty text.
                             {{"Empty"}, "", false},
                             {{"NoScheme"}, "www.porix.example/download", false},
                             {{"SchemeStartsWithADigit"}, "1https://www.porix.example", false},
                             {{"UnescapedSpace"}, "https://www.porix.example/Porix Setup.dmg", false},
                             {{"NonAscii"}, "https://www.porix.example/Größe", false},
                             {{"BrokenEscape"}, "https://www.porix.example/%2", false},
                             {{"Quote"}, "https://www.porix.example/\"x\"", false},
                         }),
                         testsupport::CaseName());

}  // namespace
