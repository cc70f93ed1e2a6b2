// Menu item 1 through the real bundle, from the data folder to the final alert, with the data
// server's real name answered by a test server on this machine (see in-network-namespace.sh).
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Simulator.hpp"
#include "TestServer.hpp"
#include "HostTestSupport.hpp"

namespace {

namespace fs = std::filesystem;
using host::JournalEntry;
using testsupport::TempFolder;
using testsupport::TestServer;

const std::string BuildingMaterialsMessage = "There was an error while downloading the building material data file.";
const std::string CompositesMessage = "There was an error while downloading the composite data file.";
const std::string BuildingMaterialsPath = "/application-data/porix/buildingmaterials.json";
const std::string CompositesPath = "/application-data/porix/composites.json";
// Differs from the copies beside the add-on, so a test can tell which were read.
const std::string ServedBuildingMaterials = R"([{"Name": "Served Block", "Brand": "Kelto"}])";
const std::string ServedComposites = R"([{"Name": "Served Wall", "MaterialGuids": []}])";

#if HOST_HAS_GROUPED_FUNCTIONS
const std::string SpecialFolderFunction = "ACAPI_ProjectSettings_GetSpecFolder";
#else
const std::string SpecialFolderFunction = "ACAPI_Environment";
#endif

enum class Source { DataFolder, AddOnFolder, Nothing };

class CatalogueRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* why = std::getenv("PORIX_NAMESPACE_UNAVAILABLE"))
            GTEST_SKIP() << "needs a private network namespace: " << why;
        dataFolder = scratch / "user data";
    }

    void Load(const std::string& addOnFolder = testsupport::Bundle().addOnFolder)
    {
        hostsim::HostOptions options;
        options.dataFolder = dataFolder;
        host = std::make_unique<hostsim::Host>(options);
        const hostsim::LoadResult loaded = host->Load(addOnFolder);
        ASSERT_TRUE(loaded.loaded) << loaded.error;
    }

    void Import() { ASSERT_EQ(host->RunMenuCommand(32700, 1), NoError); }

    std::vector<std::string> Reports() const
    {
        std::vector<std::string> texts;
        for (const JournalEntry& report : host->GetJournal().OfKind(JournalEntry::Kind::Report)) {
            EXPECT_TRUE(report.alertFlag) << report.text;
            texts.push_back(report.text);
        }
        return texts;
    }

    // Where the two documents were read from.
    Source DocumentsRead() const
    {
        std::vector<std::string> opened;
        for (const JournalEntry& event : host->GetJournal().OfKind(JournalEntry::Kind::Event))
            if (event.name == "IO::File::Open")
                opened.push_back(event.text);
        const std::string dataPorix = dataFolder + "/ulbar/ApplicationData/Porix/";
        const std::string addOn = host->AddOns().front().bundlePath + "/../";
        const auto readFrom = [&](const std::string& folder) {
            return opened == std::vector<std::string>{folder + "buildingmaterials.json", folder + "composites.json"};
        };
        if (opened.empty())
            return Source::Nothing;
        if (readFrom(dataPorix))
            return Source::DataFolder;
        EXPECT_EQ(opened.size(), 2u);
        for (const std::string& path : opened)
            if (fs::path(path).parent_path() != fs::path(host->AddOns().front().bundlePath).parent_path())
                ADD_FAILURE() << "read " << path;
        return Source::AddOnFolder;
    }

    bool FinalAlertShown() const
    {
        const std::vector<JournalEntry> alerts = host->GetJournal().OfKind(JournalEntry::Kind::Alert);
        if (alerts.empty())
            return false;
        EXPECT_EQ(alerts.size(), 1u);
        const JournalEntry& alert = alerts.back();
        EXPECT_EQ(alert.alertKind, -3);
        EXPECT_EQ(alert.title, "Porix");
        EXPECT_EQ(alert.args, std::vector<std::string>{"OK"});
        const std::string resources = host->AddOns().front().bundlePath + "/Resources/" +
                                      host->AddOns().front().bundleName + ".rsrc";
        const GSResModule module = RSOpenModule(resources.c_str());
        GS::UniString expected;
        RSGetIndString_ParamAdapter(&expected, 32600, 13, module);
        RSCloseModule(module);
        EXPECT_EQ(alert.text, expected.ToUtf8());
        return true;
    }

    TempFolder scratch;
    std::string dataFolder;
    std::unique_ptr<hostsim::Host> host;
};

struct Downloads {
    std::string name;
    std::optional<TestServer::Answer> buildingMaterials;  // nullopt: no server at all
    TestServer::Answer composites;
    std::vector<std::string> expectedReports;
    Source expectedSource;
};

void PrintTo(const Downloads& downloads, std::ostream* out)
{
    *out << downloads.name;
}

class CatalogueDownloads : public CatalogueRoad, public ::testing::WithParamInterface<Downloads> {};

TEST_P(CatalogueDownloads, ReadBothDocumentsFromOnePlaceAndEndWithTheFinalAlert)
{
    const Downloads& downloads = GetParam();
    std::optional<TestServer> server;
    if (downloads.buildingMaterials) {
        server.emplace(80);
        server->Set(BuildingMaterialsPath, *downloads.buildingMaterials);
        server->Set(CompositesPath, downloads.composites);
    }
    Load();
    Import();
    EXPECT_EQ(Reports(), downloads.expectedReports);
    EXPECT_EQ(DocumentsRead(), downloads.expectedSource);
    EXPECT_TRUE(FinalAlertShown());
    if (server) {
        EXPECT_EQ(server->Requests(), (std::vector<std::string>{BuildingMaterialsPath, CompositesPath}));
    }
    if (downloads.expectedSource == Source::DataFolder) {
        EXPECT_EQ(testsupport::ReadFile(dataFolder + "/ulbar/ApplicationData/Porix/buildingmaterials.json"),
                  downloads.buildingMaterials->body);
    }
}

const TestServer::Answer Served{200, ServedComposites, ""};

INSTANTIATE_TEST_SUITE_P(
    CatalogueRoad, CatalogueDownloads,
    ::testing::Values(
        Downloads{"NoNetwork", std::nullopt, {}, {BuildingMaterialsMessage, CompositesMessage}, Source::AddOnFolder},
        Downloads{"BuildingMaterialsNotFound", TestServer::Answer{404, "<html>gone</html>", ""}, Served,
                  {BuildingMaterialsMessage}, Source::AddOnFolder},
        Downloads{"BuildingMaterialsEmpty", TestServer::Answer{200, "", ""}, Served, {BuildingMaterialsMessage},
                  Source::AddOnFolder},
        Downloads{"CompositesServerError", TestServer::Answer{200, ServedBuildingMaterials, ""},
                  {500, "<html>broken</html>", ""}, {CompositesMessage}, Source::AddOnFolder},
        Downloads{"BothServed", TestServer::Answer{200, ServedBuildingMaterials, ""}, Served, {}, Source::DataFolder},
        Downloads{"PageThatIsNoCatalogue", TestServer::Answer{200, "<html>maintenance</html>", ""}, Served, {},
                  Source::DataFolder}),
    [](const auto& test) { return test.param.name; });

TEST_F(CatalogueRoad, AFileWhereTheDataFolderBelongsGivesEveryLevelsMessageAndNoDownload)
{
    TestServer server(80);
    server.Set(BuildingMaterialsPath, {200, ServedBuildingMaterials, ""});
    server.Set(CompositesPath, {200, ServedComposites, ""});
    fs::create_directories(dataFolder);
    testsupport::WriteFile(dataFolder + "/ulbar", "not a folder");
    Load();
    Import();
    EXPECT_EQ(Reports(), (std::vector<std::string>{
                             "Could not create " + dataFolder + "/ulbar folder",
                             "Could not create " + dataFolder + "/ulbar/ApplicationData folder",
                             "Could not create " + dataFolder + "/ulbar/ApplicationData/Porix folder",
                         }));
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(DocumentsRead(), Source::AddOnFolder);
    EXPECT_TRUE(FinalAlertShown());
}

TEST_F(CatalogueRoad, WithoutTheHostsDataFolderNothingIsMadeOrDownloaded)
{
    TestServer server(80);
    Load();
    host->GetFaultPlan().Fail(SpecialFolderFunction, APIERR_BADPARS);
    Import();
    EXPECT_EQ(Reports(), std::vector<std::string>{"Could not create ulbar folder"});
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(fs::is_empty(dataFolder));
    EXPECT_EQ(DocumentsRead(), Source::AddOnFolder);
    EXPECT_TRUE(FinalAlertShown());
}

struct MissingDocument {
    std::string fileName;
    std::string expectedMessage;
};

void PrintTo(const MissingDocument& missing, std::ostream* out)
{
    *out << missing.fileName;
}

class MissingShippedDocument : public CatalogueRoad, public ::testing::WithParamInterface<MissingDocument> {};

TEST_P(MissingShippedDocument, EndsTheImportWithItsMessageAndNoFinalAlert)
{
    const fs::path addOns = scratch.Path() / "AddOns";
    fs::copy(testsupport::Bundle().addOnFolder, addOns, fs::copy_options::recursive);
    fs::remove(addOns / GetParam().fileName);
    Load(addOns.string());
    Import();
    EXPECT_EQ(Reports(), (std::vector<std::string>{BuildingMaterialsMessage, CompositesMessage,
                                                   GetParam().expectedMessage}));
    EXPECT_FALSE(FinalAlertShown());
    ASSERT_EQ(host->UndoSteps().size(), 1u) << "the command itself still succeeds";
}

INSTANTIATE_TEST_SUITE_P(
    CatalogueRoad, MissingShippedDocument,
    ::testing::Values(MissingDocument{"buildingmaterials.json", "Building materials data file could not be found"},
                      MissingDocument{"composites.json", "Composites data file could not be found"}),
    [](const auto& test) { return test.param.fileName.substr(0, test.param.fileName.find('.')); });

class UnreadableDocument : public CatalogueRoad, public ::testing::WithParamInterface<std::string> {};

TEST_P(UnreadableDocument, EndsTheImportWithoutAMessageOrTheFinalAlert)
{
    Load();
    host->GetFaultPlan().Fail(GetParam(), IO::Error);
    Import();
    EXPECT_EQ(Reports(), (std::vector<std::string>{BuildingMaterialsMessage, CompositesMessage}));
    EXPECT_FALSE(FinalAlertShown());
}

INSTANTIATE_TEST_SUITE_P(CatalogueRoad, UnreadableDocument,
                         ::testing::Values("IO::File::GetDataLength", "IO::File::Open", "IO::File::ReadBin"),
                         [](const auto& test) { return test.param.substr(test.param.rfind(':') + 1); });

}  // namespace
