// Menu item 1 through the real bundle, from the data folder to the final alert, with the data
// server's real name answered by a test server on this machine (see in-network-namespace.sh).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "OversizedDocuments.hpp"
#include "Simulator.hpp"
#include "TestServer.hpp"
#include "HostTestSupport.hpp"

namespace {

namespace fs = std::filesystem;
using host::JournalEntry;
using testsupport::TempFolder;
using testsupport::TestServer;

// Each parameterised case compares the whole report list with these texts, so any change to the
// add-on's wording fails every case that expects a failed download.
const std::string BuildingMaterialsMessage = "There was an error while downloading the building material data file.";
const std::string CompositesMessage = "There was an error while downloading the composite data file.";
// The server answers by request path, and the requests it records are compared in order with this
// path and CompositesPath.
const std::string BuildingMaterialsPath = "/application-data/porix/buildingmaterials.json";
const std::string CompositesPath = "/application-data/porix/composites.json";
// Differs from the copies beside the add-on, so a test can tell which were read.
const std::string ServedBuildingMaterials =
    R"([{"Name": "Served Block", "Brand": "Kelto", "Depth": 240, "Guid": "33333333-0000-4000-8000-000000000001"}])";
// The served wall names the served block by its Guid, so the two served documents only make sense
// together.
const std::string ServedComposites =
    R"([{"Name": "Served Wall", "MaterialGuids": ["33333333-0000-4000-8000-000000000001"]}])";

#if HOST_HAS_GROUPED_FUNCTIONS
// The host function that the fault plan fails in
// WithoutTheHostsDataFolderNothingIsMadeOrDownloaded; hosts with grouped functions name it
// differently.
const std::string SpecialFolderFunction = "ACAPI_ProjectSettings_GetSpecFolder";
#else
const std::string SpecialFolderFunction = "ACAPI_Environment";
#endif

// Names the folder both catalogue documents were read from; Documents turns it into the two
// expected paths.
enum class Source { DataFolder, AddOnFolder };

class CatalogueRoad : public ::testing::Test {
protected:
    // Runs before each test; the data folder lies in scratch and has a space in its name, and
    // porixDataFolder is the deepest of the three levels the add-on makes below it.
    void SetUp() override
    {
        // Skipping here also skips the test body, so no test runs without the namespace that
        // answers the data server's name locally.
        if (const char* why = std::getenv("PORIX_NAMESPACE_UNAVAILABLE"))
            GTEST_SKIP() << "needs a private network namespace: " << why;
        dataFolder = scratch / "user data";
        porixDataFolder = dataFolder + "/ulbar/ApplicationData/Porix";
    }

    // Starts a host on the scratch data folder and loads the bundles of `addOnFolder`; answers why
    // they did not load, or "" when they did.
    std::string Load(const std::string& addOnFolder = testsupport::Bundle().addOnFolder)
    {
        // Each call builds a new host, so whatever an earlier Load had is dropped with the old
        // one.
        hostsim::HostOptions options;
        options.dataFolder = dataFolder;
        host = std::make_unique<hostsim::Host>(options);
        // Kept so that Documents and the shipped-copy reader can find the add-on's own copies even
        // when a test loads a copied bundle.
        loadedFrom = addOnFolder;
        const hostsim::LoadResult loaded = host->Load(addOnFolder);
        return loaded.loaded ? "" : loaded.error;
    }

    // Runs item 1 of menu 32700 and returns the handler's error code; every test expects NoError,
    // even when the import ends early.
    GSErrCode Import() { return host->RunMenuCommand(32700, 1); }

    std::vector<std::string> Reports() const { return testsupport::ReportTexts(host->GetJournal()); }

    // The catalogue documents the import read its records from: the last two it opened (a download
    // is opened once before, to see that it is a catalogue).
    std::vector<std::string> OpenedFiles() const
    {
        std::vector<std::string> opened;
        // Only .json opens count, so the calculation definitions and other files are left out;
        // paths are normalised so they compare equal to those Documents builds.
        for (const JournalEntry& event : host->GetJournal().OfKind(JournalEntry::Kind::Event))
            if (event.name == "IO::File::Open" && fs::path(event.text).extension() == ".json")
                opened.push_back(fs::path(event.text).lexically_normal().string());
        // Keeps the last two opens; min stops the subtraction from going before begin. For
        // example, 4 opens (a download checked, then two saved documents read...) erase the first
        // 2; a single open erases nothing.
        opened.erase(opened.begin(), opened.end() - std::min<std::ptrdiff_t>(2, opened.size()));
        return opened;
    }

    // The two documents as read from one place.
    std::vector<std::string> Documents(Source source) const
    {
        // DataFolder means the downloaded copies under porixDataFolder, AddOnFolder the copies in
        // the folder the bundle was loaded from.
        const fs::path folder = source == Source::DataFolder ? fs::path(porixDataFolder) : fs::path(loadedFrom);
        // Building materials come first and composites second, the order in which the import opens
        // them.
        return {(folder / "buildingmaterials.json").lexically_normal().string(),
                (folder / "composites.json").lexically_normal().string()};
    }

    std::vector<std::string> Alerts() const { return testsupport::AlertTexts(host->GetJournal()); }

    // The one alert that ends a finished import.
    std::vector<std::string> FinalAlert() const
    {
        // The text comes from the bundle's own resources, so the expected alert follows the bundle
        // rather than a copy written here.
        const std::string text = testsupport::ResourceText(testsupport::Bundle().resources, 32600, 13);
        // The journal form of an alert: kind, title, text, buttons and the answer it got, here
        // button 1.
        return {"-3 Porix: " + text + " [OK] -> 1"};
    }

    // The building-material document in the data folder, or nullopt when there is none.
    std::optional<std::string> SavedBuildingMaterials() const
    {
        // An empty file yields "" rather than nullopt, which lets BuildingMaterialsEmpty tell an
        // empty saved answer from no file at all.
        const std::string path = porixDataFolder + "/buildingmaterials.json";
        return fs::exists(path) ? std::optional<std::string>(testsupport::ReadFile(path)) : std::nullopt;
    }

    // Members are destroyed in reverse order, so host, declared last, goes before the scratch
    // folder it works in.
    TempFolder scratch;
    std::string dataFolder;
    std::string porixDataFolder;
    std::string loadedFrom;
    // Null until Load runs; every helper that reads the journal or the project needs Load to have
    // been called first.
    std::unique_ptr<hostsim::Host> host;
};

// One row per way the data server can answer the two downloads.
struct Downloads : testsupport::NamedCase {
    std::optional<TestServer::Answer> buildingMaterials;  // nullopt: no server at all
    // Only used when buildingMaterials is set; with no server it is never served.
    TestServer::Answer composites;
    std::vector<std::string> expectedReports;
    Source expectedSource;
    std::optional<std::string> expectedSaved;  // the building-material document left in the data folder
};

// A server that answers the two documents as `downloads` says, or none.
std::unique_ptr<TestServer> Serve(const Downloads& downloads)
{
    // A null server means nothing listens, which stands for no network at all.
    if (!downloads.buildingMaterials)
        return nullptr;
    // Port 80, the plain-HTTP port that the data server's real name reaches on this machine.
    auto server = std::make_unique<TestServer>(80);
    server->Set(BuildingMaterialsPath, *downloads.buildingMaterials);
    server->Set(CompositesPath, downloads.composites);
    return server;
}

// What the server was asked for; nothing when there was no server.
std::vector<std::string> Requests(const std::unique_ptr<TestServer>& server)
{
    // An empty list for no server, so callers can compare both cases the same way.
    return server ? server->Requests() : std::vector<std::string>{};
}

class CatalogueDownloads : public CatalogueRoad, public ::testing::WithParamInterface<Downloads> {};

TEST_P(CatalogueDownloads, ReadBothDocumentsFromOnePlaceAndEndWithTheFinalAlert)
{
    const Downloads& downloads = GetParam();
    // The server starts before the host loads and lives to the end of the test, so it answers
    // during the import.
    const std::unique_ptr<TestServer> server = Serve(downloads);
    ASSERT_EQ(Load(), "");
    EXPECT_EQ(Import(), NoError);
    EXPECT_EQ(Reports(), downloads.expectedReports);
    // Both documents must come from the same folder: a mixed pair or a third document read last
    // fails here.
    EXPECT_EQ(OpenedFiles(), Documents(downloads.expectedSource));
    EXPECT_EQ(Alerts(), FinalAlert());
    const std::vector<std::string> asked = {BuildingMaterialsPath, CompositesPath};
    // Both paths are still asked for even when the first download fails, as in
    // BuildingMaterialsNotFound.
    EXPECT_EQ(Requests(server), server ? asked : std::vector<std::string>{});
    // Across the cases, any 200 answer is saved as received, even when empty, not a catalogue or
    // kept unread; a 404 or no server leaves no file.
    EXPECT_EQ(SavedBuildingMaterials(), downloads.expectedSaved);
}

// A good composites answer shared by the cases that only vary the building-material answer.
const TestServer::Answer Served{200, ServedComposites, ""};

// Only BothServed and ByteOrderMark read from the data folder; every other case has one failed
// download and reads both documents beside the add-on.
INSTANTIATE_TEST_SUITE_P(CatalogueRoad, CatalogueDownloads,
                         ::testing::Values(Downloads{{"NoNetwork"},
                                                     std::nullopt,
                                                     {},
                                                     {BuildingMaterialsMessage, CompositesMessage},
                                                     Source::AddOnFolder,
                                                     std::nullopt},
                                           Downloads{{"BuildingMaterialsNotFound"},
                                                     TestServer::Answer{404, "<html>gone</html>", ""},
                                                     Served,
                                                     {BuildingMaterialsMessage},
                                                     Source::AddOnFolder,
                                                     std::nullopt},
                                           // An empty answer is saved, but not read.
                                           Downloads{{"BuildingMaterialsEmpty"},
                                                     TestServer::Answer{200, "", ""},
                                                     Served,
                                                     {BuildingMaterialsMessage},
                                                     Source::AddOnFolder,
                                                     ""},
                                           // Both documents come from one place: the downloaded one stays unread.
                                           Downloads{{"CompositesServerError"},
                                                     TestServer::Answer{200, ServedBuildingMaterials, ""},
                                                     {500, "<html>broken</html>", ""},
                                                     {CompositesMessage},
                                                     Source::AddOnFolder,
                                                     ServedBuildingMaterials},
                                           Downloads{{"BothServed"},
                                                     TestServer::Answer{200, ServedBuildingMaterials, ""},
                                                     Served,
                                                     {},
                                                     Source::DataFolder,
                                                     ServedBuildingMaterials},
                                           // A page that is no catalogue (a captive portal's, say) is
                                           // no download: the copies beside the add-on are read.
                                           Downloads{{"PageThatIsNoCatalogue"},
                                                     TestServer::Answer{200, "<html>maintenance</html>", ""},
                                                     Served,
                                                     {BuildingMaterialsMessage},
                                                     Source::AddOnFolder,
                                                     "<html>maintenance</html>"},
                                           Downloads{{"CompositesCutOff"},
                                                     TestServer::Answer{200, ServedBuildingMaterials, ""},
                                                     {200, R"([{"Name": "Served Wall", "MaterialGuids": [)", ""},
                                                     {CompositesMessage},
                                                     Source::AddOnFolder,
                                                     ServedBuildingMaterials},
                                           Downloads{{"NestedDeeperThanACatalogue"},
                                                     TestServer::Answer{200, std::string(100000, '['), ""},
                                                     Served,
                                                     {BuildingMaterialsMessage},
                                                     Source::AddOnFolder,
                                                     std::string(100000, '[')},
                                           Downloads{
                                               {"ByteOrderMark"},
                                               TestServer::Answer{200, "\xEF\xBB\xBF" + ServedBuildingMaterials, ""},
                                               Served,
                                               {},
                                               Source::DataFolder,
                                               "\xEF\xBB\xBF" + ServedBuildingMaterials}),
                         testsupport::CaseName());

// A plain file named ulbar takes the place of the first level, so each of the three levels fails
// and the import goes on without downloading.
TEST_F(CatalogueRoad, AFileWhereTheDataFolderBelongsGivesEveryLevelsMessageAndNoDownload)
{
    // The server answers both documents well, so an empty request list shows the download was
    // skipped, not failed.
    TestServer server(80);
    server.Set(BuildingMaterialsPath, {200, ServedBuildingMaterials, ""});
    server.Set(CompositesPath, {200, ServedComposites, ""});
    fs::create_directories(dataFolder);
    testsupport::WriteFile(dataFolder + "/ulbar", "not a folder");
    ASSERT_EQ(Load(), "");
    EXPECT_EQ(Import(), NoError);
    // One report for each level, each with its full path, in order from the top level down.
    EXPECT_EQ(Reports(), (std::vector<std::string>{
                             "Could not create " + dataFolder + "/ulbar folder",
                             "Could not create " + dataFolder + "/ulbar/ApplicationData folder",
                             "Could not create " + dataFolder + "/ulbar/ApplicationData/Porix folder",
                         }));
    EXPECT_TRUE(server.Requests().empty());
    // With no folder to save into, the shipped copies are read and the final alert still ends the
    // import.
    EXPECT_EQ(OpenedFiles(), Documents(Source::AddOnFolder));
    EXPECT_EQ(Alerts(), FinalAlert());
}

TEST_F(CatalogueRoad, WithoutTheHostsDataFolderNothingIsMadeOrDownloaded)
{
    TestServer server(80);
    ASSERT_EQ(Load(), "");
    // Set after Load, so only the calls the import makes see the failure.
    host->GetFaultPlan().Fail(SpecialFolderFunction, APIERR_BADPARS);
    EXPECT_EQ(Import(), NoError);
    // With no host data folder known, the report names only the first level, without a path before
    // it.
    EXPECT_EQ(Reports(), std::vector<std::string>{"Could not create ulbar folder"});
    EXPECT_TRUE(server.Requests().empty());
    // The data folder is expected to exist but stay empty: the add-on made no level inside it.
    EXPECT_TRUE(fs::is_empty(dataFolder));
    EXPECT_EQ(OpenedFiles(), Documents(Source::AddOnFolder));
    EXPECT_EQ(Alerts(), FinalAlert());
}

// A shipped document that is gone or holds something unreadable, with the report that ends the
// import.
struct MissingDocument : testsupport::NamedCase {
    std::string fileName;
    // Written in place of the removed file when set, so the same row kind covers both a missing
    // and a broken copy.
    std::optional<std::string> contents;  // what the shipped copy holds instead; nullopt: it is gone
    std::string expectedMessage;
};

class MissingShippedDocument : public CatalogueRoad, public ::testing::WithParamInterface<MissingDocument> {};

TEST_P(MissingShippedDocument, EndsTheImportWithItsMessageAndNoFinalAlert)
{
    // A copy of the bundle in scratch, so removing a document never touches the real bundle.
    const fs::path addOns = scratch.Path() / "AddOns";
    fs::copy(testsupport::Bundle().addOnFolder, addOns, fs::copy_options::recursive);
    fs::remove(addOns / GetParam().fileName);
    if (GetParam().contents)
        testsupport::WriteFile((addOns / GetParam().fileName).string(), *GetParam().contents);
    ASSERT_EQ(Load(addOns.string()), "");
    EXPECT_EQ(Import(), NoError);
    // No server runs here, so both download reports come first and the document's own report last.
    EXPECT_EQ(Reports(),
              (std::vector<std::string>{BuildingMaterialsMessage, CompositesMessage, GetParam().expectedMessage}));
    // No final alert: the import stops before it.
    EXPECT_EQ(Alerts(), std::vector<std::string>{});
    // One undo step shows that the menu command ran to its end even though the import stopped.
    ASSERT_EQ(host->UndoSteps().size(), 1u) << "the command itself still succeeds";
}

INSTANTIATE_TEST_SUITE_P(
    CatalogueRoad, MissingShippedDocument,
    ::testing::Values(MissingDocument{{"buildingmaterials"},
                                      "buildingmaterials.json",
                                      std::nullopt,
                                      "Building materials data file could not be found"},
                      MissingDocument{
                          {"composites"}, "composites.json", std::nullopt, "Composites data file could not be found"},
                      MissingDocument{{"BuildingMaterialsNoCatalogue"},
                                      "buildingmaterials.json",
                                      "<html>",
                                      "The building material data file could not be read."},
                      MissingDocument{{"CompositesCutOff"},
                                      "composites.json",
                                      R"([{"Name": "Wall", "MaterialGuids": [)",
                                      "The composite data file could not be read."}),
    testsupport::CaseName());

// Answers far larger than a catalogue, as a server on the plain-HTTP path could send them: the
// download stops at its limit, or the reader at its most records, and the import goes on with the
// copies beside the add-on.
struct OversizedDocument : testsupport::NamedCase {
    // The same answer is set for both paths, so both downloads fail the same way.
    TestServer::Answer answer;  // for both documents
    // True only where the download finished and the reader then refused it.
    bool expectedSaved;         // whether the downloaded building-material document stays in the data folder
};

class OversizedDownload : public CatalogueRoad, public ::testing::WithParamInterface<OversizedDocument> {};

TEST_P(OversizedDownload, CountsAsAFailedDownloadAndTheShippedCopiesAreImported)
{
    // Both paths share one answer from the row.
    TestServer server(80);
    server.Set(BuildingMaterialsPath, GetParam().answer);
    server.Set(CompositesPath, GetParam().answer);
    ASSERT_EQ(Load(), "");
    EXPECT_EQ(Import(), NoError);
    EXPECT_EQ(Reports(), (std::vector<std::string>{BuildingMaterialsMessage, CompositesMessage}));
    EXPECT_EQ(OpenedFiles(), Documents(Source::AddOnFolder));
    EXPECT_EQ(Alerts(), FinalAlert());
    // The file is only left behind when the whole answer was received.
    EXPECT_EQ(fs::exists(porixDataFolder + "/buildingmaterials.json"), GetParam().expectedSaved);
    std::vector<std::string> blocks;
    // The imported blocks by name; the shipped block must appear exactly once, neither missing nor
    // added twice.
    for (const hostsim::Attribute& attribute : host->GetProject().attributes["buildingMaterials"])
        blocks.push_back(attribute.name);
    EXPECT_EQ(std::count(blocks.begin(), blocks.end(), "Kelto Thermo 30"), 1) << "a shipped block";
}

// The limits on downloads have no host-version switch: they are tested with the newest host only.
std::vector<OversizedDocument> OversizedDocuments()
{
    // An empty list makes no cases, which the line below allows.
    if (HostVersion != PORIX_NEWEST_HOST_VERSION)
        return {};
    // Announced and chunked forty-megabyte answers stop at the download limit and leave no file;
    // the million empty records finish downloading, are saved, and stop the reader.
    return {
        {{"FortyMegabytesAnnounced"}, {200, "", "", testsupport::FortyMegabyteCatalogue(true)}, false},
        {{"FortyMegabytesChunked"}, {200, "", "", testsupport::FortyMegabyteCatalogue(false)}, false},
        {{"MillionEmptyRecords"}, {200, testsupport::MillionEmptyRecords(), "", std::nullopt}, true},
    };
}

// Without this, an empty case list on older hosts would make GoogleTest report the suite as never
// instantiated.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(OversizedDownload);
INSTANTIATE_TEST_SUITE_P(CatalogueRoad, OversizedDownload, ::testing::ValuesIn(OversizedDocuments()),
                         testsupport::CaseName());

// A catalogue document that cannot be read: the failure is made to hit the nth call of a file
// operation, so that the calculation definitions before it are read.
struct Unreadable : testsupport::NamedCase {
    // The fault plan's name for the file operation to fail.
    std::string operation;
    // Calls are counted from 1 per operation; for Open, call 1 is the calculation definitions, 2
    // building materials and 3 composites.
    Int32 nth;                                // 0: every call
    // File names of the opens that succeeded; a failed open leaves no event, so the Open row with
    // nth 0 expects none.
    std::vector<std::string> expectedOpened;  // the files opened before the import ended
    bool expectedBuildingMaterials;           // whether the blocks were imported before it ended
};

// The calculation definitions, the first file the import opens.
const std::string Calculations = "PorixCalc.xml";
const std::string BuildingMaterialsFile = "buildingmaterials.json";

class UnreadableDocument : public CatalogueRoad, public ::testing::WithParamInterface<Unreadable> {};

TEST_P(UnreadableDocument, EndsTheImportWithoutAMessageOrTheFinalAlert)
{
    const Unreadable& row = GetParam();
    ASSERT_EQ(Load(), "");
    // Set after Load so loading the bundle is not hit by the failure.
    host->GetFaultPlan().Fail(row.operation, IO::Error, row.nth);
    EXPECT_EQ(Import(), NoError);
    // No server runs, so both download reports appear; the unreadable document itself adds no
    // report.
    EXPECT_EQ(Reports(), (std::vector<std::string>{BuildingMaterialsMessage, CompositesMessage}));
    EXPECT_EQ(Alerts(), std::vector<std::string>{});

    std::vector<std::string> opened;
    // Every open counts here, not just .json ones, so a failure that hits the calculation
    // definitions shows.
    for (const JournalEntry& event : host->GetJournal().OfKind(JournalEntry::Kind::Event))
        if (event.name == "IO::File::Open")
            opened.push_back(fs::path(event.text).filename().string());
    EXPECT_EQ(opened, row.expectedOpened) << "the failure hit another file";

    hostsim::Project& project = host->GetProject();
    // Names of the records in the add-on's shipped copy, used as the expected content of the
    // project.
    const auto shipped = [&](const std::string& fileName) {
        rapidjson::Document document;
        document.Parse(testsupport::ReadFile(loadedFrom + "/" + fileName).c_str());
        std::set<std::string> names;
        for (const rapidjson::Value& record : document.GetArray())
            names.insert(record["Name"].GetString());
        return names;
    };
    // Blocks are imported all together or not at all: the full shipped count, or zero.
    EXPECT_EQ(project.attributes["buildingMaterials"].size(),
              row.expectedBuildingMaterials ? shipped(BuildingMaterialsFile).size() : 0u);
    // Only the blocks' own walls: none of the composite document's.
    const std::set<std::string> catalogueWalls = shipped("composites.json");
    // A non-empty set keeps the check below from passing with nothing to compare.
    ASSERT_FALSE(catalogueWalls.empty());
    std::size_t walls = 0;
    // Any composite the project holds must not be one of the catalogue's walls; each is counted
    // for the check below.
    for (const hostsim::Attribute& composite : project.attributes["composites"]) {
        EXPECT_EQ(catalogueWalls.count(composite.name), 0u) << composite.name;
        ++walls;
    }
    // With no blocks imported there is no composite of any kind.
    if (!row.expectedBuildingMaterials) {
        EXPECT_EQ(walls, 0u);
    }
}

// The ReadBin rows with nth 2 and 3 open their file and fail reading it, so that file is listed as
// opened; only composites failing leaves the blocks imported.
INSTANTIATE_TEST_SUITE_P(
    CatalogueRoad, UnreadableDocument,
    ::testing::ValuesIn(std::vector<Unreadable>{
        {{"GetDataLength"}, "IO::File::GetDataLength", 0, {}, false},
        {{"Open"}, "IO::File::Open", 0, {}, false},
        {{"ReadBin"}, "IO::File::ReadBin", 0, {Calculations}, false},
        // Without the network the calculation definitions are the only file read before them.
        {{"OpenBuildingMaterials"}, "IO::File::Open", 2, {Calculations}, false},
        {{"ReadBinBuildingMaterials"}, "IO::File::ReadBin", 2, {Calculations, BuildingMaterialsFile}, false},
        {{"OpenComposites"}, "IO::File::Open", 3, {Calculations, BuildingMaterialsFile}, true},
        {{"ReadBinComposites"}, "IO::File::ReadBin", 3, {Calculations, BuildingMaterialsFile, "composites.json"}, true},
    }),
    testsupport::CaseName());

}  // namespace
