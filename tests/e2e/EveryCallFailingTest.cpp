// The import with each host call it makes failing once, into a new project and into one it already
// filled: whatever fails, the host survives, nothing the add-on was handed is left behind, and undo
// gives back the project byte for byte.
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "HostMemory.hpp"
#include "ImportingHost.hpp"
#include "Simulator.hpp"
#include "TestServer.hpp"

namespace {

using testsupport::TestServer;

// A catalogue that takes every road of the import once: a block of each brand, one with its
// texture and one without, and a wall of two of them.
const std::string Blocks = R"([
  {"Name": "K", "Brand": "Kelto", "Depth": 240, "TextureWidth": 599, "TextureHeight": 199, "Red": 200,
   "Density": 350, "Guid": "44444444-0000-4000-8000-000000000001"},
  {"Name": "V", "Brand": "Venthora", "Depth": 100, "TextureWidth": 499, "TextureHeight": 249,
   "Guid": "44444444-0000-4000-8000-000000000002"},
  {"Name": "M", "Brand": "Marlo", "Depth": 300, "Guid": "44444444-0000-4000-8000-000000000003"}])";
const std::string Walls = R"([{"Name": "KM", "MaterialGuids": ["44444444-0000-4000-8000-000000000001",
                                                              "44444444-0000-4000-8000-000000000003"]}])";

struct Start : testsupport::NamedCase {
    bool imported;  // the project already holds the catalogue
};

class EveryCallFailing : public testsupport::ImportingHost, public ::testing::WithParamInterface<Start> {
protected:
    void SetUp() override
    {
        ImportingHost::SetUp();
        if (IsSkipped())
            return;
        server_ = std::make_unique<TestServer>(80);
        server_->Set("/application-data/porix/buildingmaterials.json", {200, Blocks, ""});
        server_->Set("/application-data/porix/composites.json", {200, Walls, ""});
        // A few pens are as good as a palette for the nearest pen, and make far fewer calls.
        host->GetProject().pens.resize(3);
    }

    // Runs the import, whatever the menu command answers; answers whether it left an undo step.
    bool ImportStep()
    {
        const std::size_t steps = host->UndoSteps().size();
        Import();
        return host->UndoSteps().size() > steps;
    }

private:
    std::unique_ptr<TestServer> server_;
};

TEST_P(EveryCallFailing, LeavesNothingBehindAndIsUndoneWhole)
{
    ASSERT_EQ(Load(), "");
    // The run's first command also asks for updates; the import itself is what follows.
    ASSERT_TRUE(ImportStep());
    if (!GetParam().imported) {
        ASSERT_EQ(host->Undo(), NoError);
    }
    const std::string before = hostsim::ProjectToJson(host->GetProject());

    // Every call the import makes, and how often, from a run without faults.
    host->GetFaultPlan().Clear();
    ASSERT_TRUE(ImportStep());
    const std::map<std::string, Int32> calls = host->GetFaultPlan().CallCounts();
    ASSERT_EQ(host->Undo(), NoError);
    ASSERT_GT(calls.size(), 10u);

    for (const auto& [name, count] : calls) {
        for (Int32 nth = 1; nth <= count; ++nth) {
            SCOPED_TRACE(name + " failing on call " + std::to_string(nth) + " of " + std::to_string(count));
            host->GetFaultPlan().Clear();
            host->GetFaultPlan().Fail(name, APIERR_GENERAL, nth);
            const Int32 blocks = BMLiveBlockCount();
            const Int32 locations = IOLiveLocationCount();
            if (ImportStep()) {
                ASSERT_EQ(host->Undo(), NoError);
            }
            EXPECT_EQ(BMLiveBlockCount(), blocks) << "host memory left behind";
            EXPECT_EQ(IOLiveLocationCount(), locations) << "locations left behind";
            ASSERT_EQ(hostsim::ProjectToJson(host->GetProject()), before);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Import, EveryCallFailing,
                         ::testing::Values(Start{{"IntoANewProject"}, false}, Start{{"IntoAnImportedProject"}, true}),
                         testsupport::CaseName());

}  // namespace
