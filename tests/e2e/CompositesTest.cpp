// Menu item 1 through the real bundle, as far as the composites go: a wall of its own for each block
// but those of the second brand, and the catalogue's wall structures, one skin per block they name.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "HostTestSupport.hpp"
#include "ImportingHost.hpp"
#include "Simulator.hpp"
#include "TestServer.hpp"

namespace {

using testsupport::TestServer;

// A composite as the project holds it: its skins as "NAME THICKNESS" (the building material's name
// and the thickness in millimetres), its total thickness in millimetres and its contour lines.
struct Wall {
    // One entry per skin in the order the composite holds them, so two walls with the same skins
    // in another order compare unequal.
    std::vector<std::string> skins;
    // Whole millimetres after rounding, for example 0.24 m gives 240.
    long totalThickness = 0;
    // Only the count of contour lines; their pens and types are checked through Drawing instead.
    size_t lines = 0;
    // Folder names from the root down; empty where the host has no attribute folders.
    std::vector<std::string> folder;

    // Compares all four fields, so EXPECT_EQ on maps of walls fails on any difference in skins,
    // thickness, line count or folder.
    bool operator==(const Wall& other) const
    {
        return skins == other.skins && totalThickness == other.totalThickness && lines == other.lines &&
               folder == other.folder;
    }
};

// gtest finds this overload to print a Wall in failure messages, for example {A 100; total 100, 2
// lines, in /Porix/Kelto/}.
void PrintTo(const Wall& wall, std::ostream* out)
{
    *out << "{";
    for (const std::string& skin : wall.skins)
        *out << skin << "; ";
    *out << "total " << wall.totalThickness << ", " << wall.lines << " lines, in /";
    for (const std::string& name : wall.folder)
        *out << name << "/";
    *out << "}";
}

// Rounds to the nearest millimetre so that floating error such as 100.00000000000001 still yields
// 100; std::lround rounds halves away from zero.
long Millimetres(double metres)
{
    return std::lround(metres * 1000.0);
}

// Fixture that runs the import and reads its results back from the simulated project, so each test
// compares plain strings and numbers rather than host structures.
class Composites : public testsupport::ImportingHost {
protected:
    // Every composite of the project by name.
    std::map<std::string, Wall> Walls()
    {
        // Skins refer to their building material by index, so the index-to-name map is built
        // first; operator[] gives an empty name for an index with no material.
        hostsim::Project& project = host->GetProject();
        std::map<int, std::string> buildingMaterials;
        for (const hostsim::Attribute& material : project.attributes["buildingMaterials"])
            buildingMaterials[material.index] = material.name;
        std::map<std::string, Wall> walls;
        for (const hostsim::Attribute& composite : project.attributes["composites"]) {
            Wall wall;
            // std::get throws std::bad_variant_access if a composite's fields hold another
            // alternative, which would end the test with an exception.
            const hostsim::CompositeFields& fields = std::get<hostsim::CompositeFields>(composite.fields);
            for (const hostsim::CompositeSkin& skin : fields.skins)
                wall.skins.push_back(buildingMaterials[skin.buildingMaterial] + " " +
                                     std::to_string(Millimetres(skin.thickness)));
            wall.totalThickness = Millimetres(fields.totalThickness);
            wall.lines = fields.lines.size();
            wall.folder = composite.folder;
            // Keyed by name, so a second composite of the same name would replace the first here;
            // the duplicate check later counts the project's attributes directly.
            walls[composite.name] = wall;
        }
        return walls;
    }

    // How the skins and contour lines of every composite are drawn, each way once.
    std::set<std::string> Drawing()
    {
        // A set keeps each combination once, so the expected value says which pen and flag
        // combinations occur, not how often.
        std::set<std::string> drawing;
        for (const hostsim::Attribute& composite : host->GetProject().attributes["composites"]) {
            const hostsim::CompositeFields& fields = std::get<hostsim::CompositeFields>(composite.fields);
            for (const hostsim::CompositeSkin& skin : fields.skins)
                drawing.insert("skin: frame pen " + std::to_string(skin.framePen) + ", flags " +
                               std::to_string(skin.flags));
            for (const hostsim::CompositeLine& line : fields.lines)
                drawing.insert("line: type " + std::to_string(line.lineType) + ", pen " + std::to_string(line.pen));
        }
        return drawing;
    }

    std::vector<std::string> Reports() const
    {
        std::vector<std::string> reports;
        // Drops every report that mentions downloading, so the comparisons hold only the outcome
        // of the import.
        for (const std::string& report : testsupport::ReportTexts(host->GetJournal()))
            if (report.find("downloading") == std::string::npos)
                reports.push_back(report);
        return reports;
    }

    // Serves a catalogue of the given blocks and composites (JSON objects).
    static std::unique_ptr<TestServer> Serve(const std::vector<std::string>& blocks,
                                             const std::vector<std::string>& composites)
    {
        // Joins the objects with commas, adding none before the first because text is then just
        // "[": {"{a}","{b}"} gives "[{a},{b}]", and an empty list gives "[]".
        const auto array = [](const std::vector<std::string>& objects) {
            std::string text = "[";
            for (const std::string& object : objects)
                text += (text.size() > 1 ? "," : "") + object;
            return text + "]";
        };
        // Each path answers status 200 with the array as its body; the server lives as long as the
        // returned pointer.
        auto server = std::make_unique<TestServer>(80);
        server->Set("/application-data/porix/buildingmaterials.json", {200, array(blocks), ""});
        server->Set("/application-data/porix/composites.json", {200, array(composites), ""});
        return server;
    }
};

// The folder a new composite of `brand` lies in: none where the host has no folders.
std::vector<std::string> FolderOf(const std::string& brand)
{
#if HOST_HAS_ATTRIBUTE_FOLDERS
    // A block without a brand, passed as "", goes in the add-on's own folder; otherwise it goes in
    // a subfolder named for its brand.
    return brand.empty() ? std::vector<std::string>{"Porix"} : std::vector<std::string>{"Porix", brand};
#else
    (void)brand;
    return {};
#endif
}

// The expectation is built from the bundle's own JSON files, so the test follows whatever
// catalogue is shipped.
TEST_F(Composites, TheShippedCatalogueGivesAWallPerBlockButTheSecondBrandsAndEveryCatalogueWall)
{
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(Import(), NoError);
    EXPECT_EQ(Reports(), std::vector<std::string>{});

    rapidjson::Document blocks;
    // Both files are parsed without an error check; a malformed file makes the GetArray calls
    // below fail.
    blocks.Parse(testsupport::ReadFile(testsupport::Bundle().addOnFolder + "/buildingmaterials.json").c_str());
    rapidjson::Document composites;
    composites.Parse(testsupport::ReadFile(testsupport::Bundle().addOnFolder + "/composites.json").c_str());
    std::map<std::string, Wall> expected;
    // GUIDs are keyed by their normalised text, so catalogue walls find their blocks whatever the
    // letter case of either GUID.
    std::map<std::string, const rapidjson::Value*> byGuid;
    for (const rapidjson::Value& block : blocks.GetArray()) {
        const std::string name = block["Name"].GetString();
        const std::string brand = block["Brand"].GetString();
        // A block's wall is one skin as deep as the block, two contour lines, and its brand's
        // folder; only the exact brand "Venthora" is left out.
        const long depth = std::lround(block["Depth"].GetDouble());
        byGuid[GS::Guid(block["Guid"].GetString()).ToUniString().ToUtf8()] = &block;
        if (brand != "Venthora")
            expected[name] = Wall{{name + " " + std::to_string(depth)}, depth, 2, FolderOf(brand)};
    }
    for (const rapidjson::Value& composite : composites.GetArray()) {
        // Catalogue walls always lie in the add-on's own folder, whatever brands their blocks
        // have.
        Wall wall{{}, 0, 0, FolderOf("")};
        for (const rapidjson::Value& guid : composite["MaterialGuids"].GetArray()) {
            // at() throws when a wall names a GUID that no block has, which fails the test.
            const rapidjson::Value& block = *byGuid.at(GS::Guid(guid.GetString()).ToUniString().ToUtf8());
            const long depth = std::lround(block["Depth"].GetDouble());
            wall.skins.push_back(std::string(block["Name"].GetString()) + " " + std::to_string(depth));
            wall.totalThickness += depth;
        }
        // One more line than skins, for example three skins give four lines; a one-skin block wall
        // has two.
        wall.lines = wall.skins.size() + 1;
        expected[composite["Name"].GetString()] = wall;
    }
    EXPECT_EQ(Walls(), expected);
    // Every skin and every line of every composite is drawn with pen 1 and type or flags 1.
    EXPECT_EQ(Drawing(), (std::set<std::string>{"line: type 1, pen 1", "skin: frame pen 1, flags 1"}));
}

TEST_F(Composites, ASecondImportChangesTheWallsInPlaceAndUndoGivesBackTheProject)
{
    // Snapshot taken before the bundle is loaded, so the final comparison covers everything the
    // add-on did.
    const std::string before = hostsim::ProjectToJson(host->GetProject());
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(Import(), NoError);
    const std::string first = hostsim::ProjectToJson(host->GetProject());
    const std::map<std::string, Wall> walls = Walls();
    ASSERT_EQ(Import(), NoError);
    EXPECT_EQ(Walls(), walls);
    // Walls() would merge composites sharing a name, so the project's own attribute count is what
    // shows that nothing was added twice.
    EXPECT_EQ(host->GetProject().attributes["composites"].size(), walls.size()) << "nothing is duplicated";
    EXPECT_EQ(Reports(), std::vector<std::string>{});

    // Each import must be a single undo step: the first undo returns to the state after the first
    // import, the second to the snapshot before loading.
    ASSERT_EQ(host->Undo(), NoError);
    EXPECT_EQ(hostsim::ProjectToJson(host->GetProject()), first);
    ASSERT_EQ(host->Undo(), NoError);
    EXPECT_EQ(hostsim::ProjectToJson(host->GetProject()), before);
}

// A's GUID is lowercase in the block and uppercase in GuidA, and B's the other way round, so
// matching must ignore case in both directions.
const std::string A =
    R"({"Name": "A", "Brand": "Kelto", "Depth": 100, "Guid": "aaaaaaaa-0000-4000-8000-000000000001"})";
const std::string B =
    R"({"Name": "B", "Brand": "Kelto", "Depth": 200, "Guid": "BBBBBBBB-0000-4000-8000-000000000002"})";
const std::string GuidA = R"("AAAAAAAA-0000-4000-8000-000000000001")";
const std::string GuidB = R"("bbbbbbbb-0000-4000-8000-000000000002")";

struct CompositeCase : testsupport::NamedCase {
    std::vector<std::string> blocks;
    std::vector<std::string> composites;
    std::vector<std::string> expectedReports;
    // Includes the block walls as well as the catalogue walls, since Walls() returns every
    // composite.
    std::map<std::string, std::vector<std::string>> expectedSkins;  // of every composite
};

class CompositeCases : public Composites, public ::testing::WithParamInterface<CompositeCase> {};

TEST_P(CompositeCases, AreMadeFromTheBlocksTheyName)
{
    const CompositeCase& row = GetParam();
    // The server must outlive Load and Import; the unique_ptr holds it to the end of the test.
    const std::unique_ptr<TestServer> server = Serve(row.blocks, row.composites);
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(Import(), NoError);
    EXPECT_EQ(Reports(), row.expectedReports);
    std::map<std::string, std::vector<std::string>> skins;
    // Only the skins are compared in these cases; folders, thickness and lines are covered by the
    // other tests.
    for (const auto& [name, wall] : Walls())
        skins[name] = wall.skins;
    EXPECT_EQ(skins, row.expectedSkins);
}

// Each case's first field gives its name, used through CaseName for the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Composites, CompositeCases,
    ::testing::Values(
        // GUIDs match whatever their letter case.
        CompositeCase{{"ABA"},
                      {A, B},
                      {R"({"Name": "W", "MaterialGuids": [)" + GuidA + "," + GuidB + "," + GuidA + "]}"},
                      {},
                      {{"A", {"A 100"}}, {"B", {"B 200"}}, {"W", {"A 100", "B 200", "A 100"}}}},
        // A wall never loses a layer: one whose GUID names no block is not made.
        CompositeCase{{"NoBlockOfThatGuid"},
                      {A},
                      {R"({"Name": "W", "MaterialGuids": [)" + GuidA + R"(, "00000000-0000-4000-8000-0000000000FF"]})",
                       R"({"Name": "Next", "MaterialGuids": [)" + GuidA + "]}"},
                      {"Error while creating/updating Composite: W"},
                      {{"A", {"A 100"}}, {"Next", {"A 100"}}}},
        CompositeCase{{"NoGuids"},
                      {A},
                      {R"({"Name": "W", "MaterialGuids": []})"},
                      {"Error while creating/updating Composite: W"},
                      {{"A", {"A 100"}}}},
        // A block the loop skipped has no building material to be a skin.
        CompositeCase{{"ABlockTheLoopSkipped"},
                      {A, R"({"Name": "", "Brand": "Kelto", "Depth": 10})", B},
                      {R"({"Name": "W", "MaterialGuids": [)" + GuidB + "]}"},
                      {"Error while creating/updating Building Material: ",
                       "Building material with the given name could not be found (B)!"},
                      {{"A", {"A 100"}}}},
        // Without a depth a block has no thickness to give a skin.
        CompositeCase{{"ABlockWithoutDepth"},
                      {B, R"({"Name": "D", "Brand": "Kelto", "Guid": "dddddddd-0000-4000-8000-000000000004"})"},
                      {R"({"Name": "W", "MaterialGuids": ["dddddddd-0000-4000-8000-000000000004"]})",
                       R"({"Name": "Next", "MaterialGuids": [)" + GuidB + "]}"},
                      {"Error while creating/updating Composite: D", "Error while creating/updating Composite: W"},
                      {{"B", {"B 200"}}, {"Next", {"B 200"}}}},
        CompositeCase{{"SecondBrandGetsNoWallOfItsOwn"},
                      {R"({"Name": "V", "Brand": "Venthora", "Depth": 300})",
                       R"({"Name": "v", "Brand": "venthora", "Depth": 300})"},
                      {},
                      {},
                      {{"v", {"v 300"}}}}),
    testsupport::CaseName());

TEST_F(Composites, TheWallOfABlockWithoutBrandLiesInTheAddOnsOwnFolder)
{
    const std::unique_ptr<TestServer> server = Serve({R"({"Name": "A", "Depth": 100})"}, {});
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(Import(), NoError);
    const std::map<std::string, Wall> walls = Walls();
    ASSERT_EQ(walls.count("A"), 1u);
    EXPECT_EQ(walls.at("A").folder, FolderOf(""));
}

TEST_F(Composites, AWallOfMoreSkinsThanTheCountHoldsIsRefusedAndTheNextIsMade)
{
    // The string holds 32768 GUIDs, the first plus 32767 appended, which is one past 32767, the
    // largest signed 16-bit value.
    std::string guids = GuidA;
    for (int i = 1; i < 32768; ++i)
        guids += "," + GuidA;
    const std::unique_ptr<TestServer> server = Serve({A}, {R"({"Name": "Huge", "MaterialGuids": [)" + guids + "]}",
                                                           R"({"Name": "Next", "MaterialGuids": [)" + GuidA + "]}"});
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(Import(), NoError);
    EXPECT_EQ(Reports(), std::vector<std::string>{"Error while creating/updating Composite: Huge"});
    // The refused wall must not stop the loop: the wall after it is still made.
    EXPECT_EQ(Walls().count("Next"), 1u);
    EXPECT_EQ(Walls().count("Huge"), 0u);
}

// A document of many records that each fail shows the first few failures as alerts and writes
// every one to the report, so that the user is not buried in dialogs; the closing alert still
// comes, and each import counts its alerts afresh.
TEST_F(Composites, ManyFailingWallsAlertOnlyTheFirstTenAndReportEveryOne)
{
    // Each empty object fails with an empty name, so every report has the same text.
    const std::size_t failing = 100000;
    const std::unique_ptr<TestServer> server = Serve({A}, std::vector<std::string>(failing, "{}"));
    ASSERT_EQ(Load(), "");
    for (int import = 1; import <= 2; ++import) {
        SCOPED_TRACE("import " + std::to_string(import));
        // Clearing the journal before each import makes the counts below belong to that import
        // alone.
        host->GetJournal().Clear();
        ASSERT_EQ(Import(), NoError);
        const std::vector<std::string> reports = Reports();
        ASSERT_EQ(reports.size(), failing);
        const std::string report = "Error while creating/updating Composite: ";
        // Of 100000 reports, exactly ten carry no prefix, and the other 99990 are marked "[no
        // alert] ".
        EXPECT_EQ(std::count(reports.begin(), reports.end(), report), 10);
        EXPECT_EQ(std::count(reports.begin(), reports.end(), "[no alert] " + report),
                  static_cast<std::ptrdiff_t>(failing - 10));
        // The tenth report, at index 9, still has its alert, so the cut comes after the first ten
        // and not before.
        EXPECT_EQ(reports[9], report) << "the first ten keep their alert";
        // With ten alerts recorded as reports, AlertTexts holds only the closing alert.
        EXPECT_EQ(testsupport::AlertTexts(host->GetJournal()).size(), 1u) << "the closing alert";
    }
}

struct AllocationCase : testsupport::NamedCase {
    // One-based count of BMAllocateHandle calls; the call with this number fails.
    Int32 nth;  // which handle allocation fails
    std::string expectedReport;
};

class CompositeAllocation : public Composites, public ::testing::WithParamInterface<AllocationCase> {};

TEST_P(CompositeAllocation, ThatFailsEndsTheLoopWithItsMessage)
{
    // The one block has no surface, so the composite's two lists are the only handles.
    host->GetFaultPlan().Fail("BMAllocateHandle", APIERR_MEMFULL, GetParam().nth);
    const std::unique_ptr<TestServer> server =
        Serve({R"({"Name": "A", "Depth": 100})", R"({"Name": "Later", "Depth": 100})"}, {});
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(Import(), NoError);
    EXPECT_EQ(Reports(), std::vector<std::string>{GetParam().expectedReport});
    EXPECT_EQ(Walls().size(), 0u);
}

// The skins list is allocated first and the lines list second, so failing call 1 or 2 picks which
// message is reported.
INSTANTIATE_TEST_SUITE_P(Composites, CompositeAllocation,
                         ::testing::Values(AllocationCase{{"Skins"}, 1, "Error creating composite fills!"},
                                           AllocationCase{{"Lines"}, 2, "Error creating composite lines!"}),
                         testsupport::CaseName());

}  // namespace
