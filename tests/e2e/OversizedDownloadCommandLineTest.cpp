// The command-line host of the newest version importing while the data server answers documents
// far larger than a catalogue: the import falls back to the shipped copies and the host's memory
// stays bounded. The limits have no host-version switch, so this runs with the newest bundle only.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostTestSupport.hpp"
#include "OversizedDocuments.hpp"
#include "TestServer.hpp"

namespace {

using testsupport::TestServer;

// Without the limits either document takes the host well beyond this; with them it stays far
// below, under AddressSanitizer too.
constexpr long MostKilobytes = 300 * 1024;

struct ServedDocument : testsupport::NamedCase {
    TestServer::Answer answer;  // for both documents
};

class OversizedDownloadFromTheCommandLine : public ::testing::TestWithParam<ServedDocument> {
protected:
    void SetUp() override
    {
        if (const char* why = std::getenv("PORIX_NAMESPACE_UNAVAILABLE"))
            GTEST_SKIP() << "needs a private network namespace: " << why;
    }

    testsupport::TempFolder scratch;
};

// The child's peak counts what it shared with this process when it was started, so the served
// documents are made while they are sent or stay small here.
TEST_P(OversizedDownloadFromTheCommandLine, ImportsTheShippedCopiesWithinBoundedMemory)
{
    TestServer server(80);
    server.Set("/application-data/porix/buildingmaterials.json", GetParam().answer);
    server.Set("/application-data/porix/composites.json", GetParam().answer);
    const testsupport::HostRun run = testsupport::RunProgram(
        testsupport::HostProgram(), {"--data-dir", scratch / "data", testsupport::Bundle().addOnFolder, "menu:32700:1"},
        scratch);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.output.find("There was an error while downloading the building material data file.\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("There was an error while downloading the composite data file.\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("The Porix catalogue has been imported."), std::string::npos) << run.output;
    EXPECT_LT(run.peakResidentKilobytes, MostKilobytes);
}

INSTANTIATE_TEST_SUITE_P(CommandLineRun, OversizedDownloadFromTheCommandLine,
                         ::testing::ValuesIn(std::vector<ServedDocument>{
                             {{"FortyMegabytesChunked"}, {200, "", "", testsupport::FortyMegabyteCatalogue(false)}},
                             {{"MillionEmptyRecords"}, {200, testsupport::MillionEmptyRecords(), "", std::nullopt}},
                         }),
                         testsupport::CaseName());

}  // namespace
