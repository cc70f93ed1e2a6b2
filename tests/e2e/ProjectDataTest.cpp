// Menu item 1 through the real bundle, as far as the project's own data goes: the classification
// system with its brand items, the property group with the add-on's definitions, and the
// calculation group whose material lists name the imported blocks.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "HostTestSupport.hpp"
#include "ImportingHost.hpp"
#include "Simulator.hpp"

namespace {

using host::JournalEntry;

// The GUIDs the import is expected to give the classification system, its three brand root items,
// the walls item and the property group, written in the text form GuidText produces so they
// compare as strings.
const std::string SystemGuid = "FBBE1A2E-64D2-412F-A61E-646CC66664FC";
const std::string KeltoGuid = "1710E6E4-2982-429A-8538-36122F97B1D1";
const std::string VenthoraGuid = "BD3A1EF5-11B5-4EF0-9211-AF2A835C122F";
const std::string MarloGuid = "8F6733EB-CCA0-4F1F-A51B-43D89C1D7EC6";
const std::string WallsGuid = "B2DD61AC-3C16-45C5-A1D1-53D7A09C275C";
const std::string GroupGuid = "3C7997A3-1D47-4B74-87FD-00BAFD60BE0B";

// The list and item numbers of the bundle's own texts; the tests look names up through Text, so
// they follow the bundle's wording rather than copies of it.
constexpr short TextsList = 32600;
constexpr short SystemNameItem = 12;
constexpr short GroupNameItem = 11;
constexpr short CalculationGroupItem = 38;
constexpr short MasonryListItem = 36;
constexpr short VenthoraListItem = 37;

// Every read below goes through the simulator's function table, the same entry points the loaded
// add-on calls, so the tests see the project as the add-on left it.
const HostFunctionTable& Table()
{
    return hostsim::Host::FunctionTable();
}

// Converts through GS::Guid to its UTF-8 text, the form the string constants above are compared
// against.
std::string GuidText(const API_Guid& guid)
{
    return APIGuid2GSGuid(guid).ToUniString().ToUtf8();
}

std::string Text(short item)
{
    // Reads item `item` of texts list 32600 from the resources of the built bundle; each call
    // makes a fresh Bundle.
    return testsupport::ResourceText(testsupport::Bundle().resources, TextsList, item);
}

// What the host holds, read through its own interface.
std::vector<API_ClassificationSystem> Systems()
{
    // The returned error code is not checked; the answer is whatever the call left in the array.
    GS::Array<API_ClassificationSystem> systems;
    Table().ACAPI_Classification_GetClassificationSystems(systems);
    return {systems.begin(), systems.end()};
}

std::vector<API_ClassificationItem> RootItems(const API_Guid& system)
{
    GS::Array<API_ClassificationItem> items;
    Table().ACAPI_Classification_GetClassificationSystemRootItems(system, items);
    return {items.begin(), items.end()};
}

std::vector<API_PropertyGroup> Groups()
{
    GS::Array<API_PropertyGroup> groups;
    Table().ACAPI_Property_GetPropertyGroups(groups);
    return {groups.begin(), groups.end()};
}

std::optional<API_PropertyGroup> GroupNamed(const std::string& name)
{
    for (const API_PropertyGroup& group : Groups())
        if (group.name.ToUtf8() == name)
            return group;
    return std::nullopt;
}

std::vector<API_PropertyDefinition> Definitions(const API_Guid& group)
{
    GS::Array<API_PropertyDefinition> definitions;
    Table().ACAPI_Property_GetPropertyDefinitions(group, definitions);
    return {definitions.begin(), definitions.end()};
}

// One "ID GUID" string per root item, in the order the host returns them, so an order change fails
// the comparison.
std::vector<std::string> RootItemsOf(const API_Guid& system)
{
    std::vector<std::string> items;
    for (const API_ClassificationItem& item : RootItems(system))
        items.push_back(item.id.ToUtf8() + " " + GuidText(item.guid));
    return items;
}

// A definition as "NAME: FORM for BRANDS", where FORM is text, real or length.
std::string Described(const API_PropertyDefinition& definition)
{
    // The form stays "?" unless the definition matches one shape exactly: single-valued string
    // with default measure and an empty default is "text"; single-valued real with default 0.0 is
    // "length" or "real" by its measure type.
    const API_Variant& defaultValue = definition.defaultValue.basicValue.singleVariant.variant;
    std::string form = "?";
    if (definition.collectionType == API_PropertySingleCollectionType &&
        definition.valueType == API_PropertyStringValueType &&
        definition.measureType == API_PropertyDefaultMeasureType && defaultValue.type == API_PropertyStringValueType &&
        defaultValue.uniStringValue.IsEmpty())
        form = "text";
    if (definition.collectionType == API_PropertySingleCollectionType &&
        definition.valueType == API_PropertyRealValueType && defaultValue.type == API_PropertyRealValueType &&
        defaultValue.doubleValue == 0.0)
        form = definition.measureType == API_PropertyLengthMeasureType    ? "length"
               : definition.measureType == API_PropertyDefaultMeasureType ? "real"
                                                                          : "?";
    // Availability GUIDs are shown as brand names; a GUID outside these three appears as its own
    // text, so an unexpected brand shows in the failure message.
    const std::map<std::string, std::string> brands = {
        {KeltoGuid, "Kelto"}, {VenthoraGuid, "Venthora"}, {MarloGuid, "Marlo"}};
    std::string offered;
    for (const API_Guid& item : definition.availability) {
        const auto brand = brands.find(GuidText(item));
        // Each entry adds a leading space, so three brands give "for Kelto Venthora Marlo", the
        // same text ExpectedDefinitions builds; an empty availability ends the text in "for" and
        // matches no row.
        offered += " " + (brand == brands.end() ? GuidText(item) : brand->second);
    }
    return definition.name.ToUtf8() + ": " + form + " for" + offered;
}

// One expected definition: the texts item of its name, the form Described gives it, and which
// brands offer it.
struct ExpectedDefinition {
    short nameItem;
    const char* form;
    // Rows with false expect exactly "Kelto Marlo", so Venthora must be left out of their
    // availability.
    bool allBrands;  // otherwise Kelto and Marlo
};

// The add-on's definitions as a user finds them in the project.
std::vector<std::string> ExpectedDefinitions()
{
    // 25 rows, in the order the host lists the group's definitions, since the vectors are compared
    // as wholes; the count matches the 25 definitions checked in the later tests.
    const ExpectedDefinition rows[] = {
        {14, "text", true},   {15, "text", true},   {16, "text", true},  {17, "text", true},  {18, "real", true},
        {19, "real", true},   {20, "real", true},   {21, "real", true},  {22, "real", true},  {23, "real", true},
        {24, "real", true},   {25, "real", true},   {26, "real", true},  {27, "real", true},  {28, "length", true},
        {29, "length", true}, {30, "length", true}, {31, "text", false}, {32, "real", false}, {33, "text", false},
        {34, "text", false},  {35, "text", true},   {40, "text", true},  {41, "real", true},  {42, "real", true},
    };
    std::vector<std::string> expected;
    for (const ExpectedDefinition& row : rows)
        expected.push_back(Text(row.nameItem) + ": " + row.form + " for " +
                           (row.allBrands ? "Kelto Venthora Marlo" : "Kelto Marlo"));
    return expected;
}

// The GUIDs of the list named by `item`, in order.
std::vector<std::string> ListKeys(const API_Guid& calculationGroup, short item)
{
    // Keys of every definition whose name equals the text of `item` are collected; no matching
    // definition gives an empty list, and two of the same name would run their keys together.
    std::vector<std::string> keys;
    for (const API_PropertyDefinition& definition : Definitions(calculationGroup))
        if (definition.name.ToUtf8() == Text(item))
            for (const API_SingleEnumerationVariant& value : definition.possibleEnumValues)
                keys.push_back(GuidText(value.keyVariant.guidValue));
    return keys;
}

// The catalogue GUIDs of the shipped blocks of the second brand (`venthora`) or of the others.
std::vector<std::string> ShippedBlocks(bool venthora)
{
    // Parses the shipped catalogue beside the add-on without checking for parse errors; the test
    // relies on the file being a well-formed array.
    rapidjson::Document document;
    document.Parse(testsupport::ReadFile(testsupport::Bundle().addOnFolder + "/buildingmaterials.json").c_str());
    std::vector<std::string> guids;
    // The comparison with `venthora` selects Venthora blocks when true and every other brand when
    // false, keeping the file's order.
    for (const rapidjson::Value& block : document.GetArray())
        if ((std::string(block["Brand"].GetString()) == "Venthora") == venthora)
            guids.push_back(GS::Guid(block["Guid"].GetString()).ToUniString().ToUtf8());
    return guids;
}

// Adds to the importing host fixture the report and alert checks that every test here uses after
// Load and Import.
class ProjectData : public testsupport::ImportingHost {
protected:
    // The reports after the two download failures that every run here starts with, but for those of
    // the composites, which follow from blocks a failure left out.
    std::vector<std::string> ReportsAfterTheDownloads() const
    {
        // Every run begins with the two download-failure reports; they are dropped from the front,
        // and min keeps this from running past the end. Example: [building material download,
        // composite download, X] leaves [X].
        std::vector<std::string> reports = testsupport::ReportTexts(host->GetJournal());
        reports.erase(reports.begin(), reports.begin() + std::min<std::size_t>(2, reports.size()));
        // Composite reports about missing building materials are removed wherever they appear,
        // since they follow from blocks left out rather than from the step under test.
        reports.erase(std::remove_if(reports.begin(), reports.end(),
                                     [](const std::string& report) {
                                         return report.find("Building material with the given name") !=
                                                std::string::npos;
                                     }),
                      reports.end());
        return reports;
    }

    // Any alert at all in the journal counts as the final alert.
    bool FinalAlertShown() const { return !testsupport::AlertTexts(host->GetJournal()).empty(); }
};

TEST_F(ProjectData, AnEmptyProjectGetsTheSystemTheDefinitionsAndTheMaterialLists)
{
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(Import(), NoError);
    // Nothing but the download failures and composite follow-ups was reported.
    EXPECT_EQ(ReportsAfterTheDownloads(), std::vector<std::string>{});
    EXPECT_TRUE(FinalAlertShown());

    const std::vector<API_ClassificationSystem> systems = Systems();
    ASSERT_EQ(systems.size(), 1u);
    const API_ClassificationSystem& system = systems[0];
    EXPECT_EQ(GuidText(system.guid), SystemGuid);
    EXPECT_EQ(system.name.ToUtf8(), Text(SystemNameItem));
    EXPECT_EQ(system.editionVersion.ToUtf8(), "v 1.0");
    // Edition date compared as year, month, day in one vector so a failure shows all three.
    EXPECT_EQ((std::vector<int>{system.editionDate.year, system.editionDate.month, system.editionDate.day}),
              (std::vector<int>{2024, 4, 2}));
    EXPECT_FALSE(system.source.IsEmpty());
    // Root items in a fixed order: the three brands from texts items 7 to 9, then the walls item
    // from item 10.
    EXPECT_EQ(RootItemsOf(system.guid),
              (std::vector<std::string>{Text(7) + " " + KeltoGuid, Text(8) + " " + VenthoraGuid,
                                        Text(9) + " " + MarloGuid, Text(10) + " " + WallsGuid}));

    // The group is found by its name, so its GUID and type are checked separately afterwards.
    const std::optional<API_PropertyGroup> group = GroupNamed(Text(GroupNameItem));
    ASSERT_TRUE(group.has_value());
    EXPECT_EQ(GuidText(group->guid), GroupGuid);
    EXPECT_EQ(group->groupType, API_PropertyCustomGroupType);
    std::vector<std::string> definitions;
    for (const API_PropertyDefinition& definition : Definitions(group->guid))
        definitions.push_back(Described(definition));
    EXPECT_EQ(definitions, ExpectedDefinitions());

    // Every shipped block is listed once, in the list of its brand.
    const std::optional<API_PropertyGroup> calculation = GroupNamed(Text(CalculationGroupItem));
    ASSERT_TRUE(calculation.has_value());
    // Both lists are compared in order with the shipped file, which checks that each block is
    // listed once and only in its brand's list.
    EXPECT_EQ(ListKeys(calculation->guid, VenthoraListItem), ShippedBlocks(true));
    EXPECT_EQ(ListKeys(calculation->guid, MasonryListItem), ShippedBlocks(false));
}

// The project file's text of the classification systems and property groups.
std::string ClassificationAndProperties(const hostsim::Project& project)
{
    // Serializes just the two members of the project's JSON, compactly, and concatenates them, so
    // any change to systems, groups or their definitions between two imports alters the text.
    rapidjson::Document document;
    document.Parse(hostsim::ProjectToJson(project).c_str());
    std::string text;
    for (const char* member : {"classificationSystems", "propertyGroups"}) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        document[member].Accept(writer);
        text += buffer.GetString();
    }
    return text;
}

TEST_F(ProjectData, ASecondImportChangesNothing)
{
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(Import(), NoError);
    // Taken after the first import, to be compared after the second.
    const std::string first = ClassificationAndProperties(host->GetProject());
    ASSERT_EQ(Import(), NoError);
    EXPECT_EQ(ClassificationAndProperties(host->GetProject()), first);
    // The second run's downloads fail as well, so after dropping the first run's two failures
    // exactly the second run's two remain, and neither run reported anything else.
    EXPECT_EQ(ReportsAfterTheDownloads(),
              (std::vector<std::string>{"There was an error while downloading the building material data file.",
                                        "There was an error while downloading the composite data file."}))
        << "only the second run's download failures";
}

TEST_F(ProjectData, ASystemAndAGroupOfTheirNamesAreUsedWhateverTheirGuids)
{
    // A system and a group carrying the add-on's names are made before the add-on loads; the host
    // gives them GUIDs of its own.
    API_ClassificationSystem system;
    system.name = Text(SystemNameItem).c_str();
    API_PropertyGroup group;
    group.name = Text(GroupNameItem).c_str();
    ASSERT_EQ(BeforeTheImport([&] {
                  const GSErrCode made = Table().ACAPI_Classification_CreateClassificationSystem(system);
                  return made != NoError ? made : Table().ACAPI_Property_CreatePropertyGroup(group);
              }),
              NoError);
    // Guards that the host did not happen to choose the add-on's GUIDs, which would make the test
    // prove nothing.
    ASSERT_NE(GuidText(system.guid), SystemGuid);
    ASSERT_NE(GuidText(group.guid), GroupGuid);

    ASSERT_EQ(Load(), "");
    ASSERT_EQ(Import(), NoError);
    const std::vector<API_ClassificationSystem> systems = Systems();
    ASSERT_EQ(systems.size(), 1u);
    // The import reuses the existing system and fills the existing group instead of making ones
    // with the add-on's GUIDs.
    EXPECT_EQ(GuidText(systems[0].guid), GuidText(system.guid));
    EXPECT_EQ(RootItemsOf(system.guid).size(), 4u);
    EXPECT_EQ(Definitions(group.guid).size(), 25u);
    EXPECT_EQ(GroupNamed(Text(GroupNameItem))->guid, group.guid);
}

// A host call that fails on the way: the reports after the downloads, and how many times the
// calls of the later steps were made.
struct FailingCall : testsupport::NamedCase {
    // The host function to fail, as the journal names it.
    std::string function;
    GSErrCode code;
    // Otherwise the 1-based call that fails. Example: SecondItemCannotBeMade fails the second item
    // call, and the journal still records 2 calls, the failing one included.
    Int32 nth;  // 0: every call
    std::vector<std::string> expectedReports;
    // Journal call counts per function; only the functions named here are checked.
    std::map<std::string, size_t> expectedCalls;
    // Whether the import reached its closing alert.
    bool expectedFinalAlert;
};

class FailingCalls : public ProjectData, public ::testing::WithParamInterface<FailingCall> {};

TEST_P(FailingCalls, EndTheImportWithTheirMessageOrGoOn)
{
    const FailingCall& row = GetParam();
    ASSERT_EQ(Load(), "");
    // The fault is planned after Load, so only calls made by the import are affected.
    host->GetFaultPlan().Fail(row.function, row.code, row.nth);
    // A failed host call ends or alters the import with a report; the menu command itself still
    // answers NoError.
    ASSERT_EQ(Import(), NoError);
    EXPECT_EQ(ReportsAfterTheDownloads(), row.expectedReports);
    std::map<std::string, size_t> calls;
    // Counts are read only for the functions the row names, so the map compares equal only when
    // each named count matches.
    for (const auto& [function, count] : row.expectedCalls)
        calls[function] = host->GetJournal().CallsOf(function).size();
    EXPECT_EQ(calls, row.expectedCalls);
    EXPECT_EQ(FinalAlertShown(), row.expectedFinalAlert);
}

// Function names exactly as the fault plan and journal know them.
const std::string CreateItem = "ACAPI_Classification_CreateClassificationItem";
const std::string ListGroups = "ACAPI_Property_GetPropertyGroups";
const std::string CreateDefinition = "ACAPI_Property_CreatePropertyDefinition";
const std::string ImportDefinitions = "ACAPI_Property_Import";
const std::string ListDefinitions = "ACAPI_Property_GetPropertyDefinitions";
const std::string ChangeDefinition = "ACAPI_Property_ChangePropertyDefinition";

// Item calls come in the order Kelto, Venthora, Marlo, Walls, so failing call 2 names Venthora and
// call 4 names Walls; the groups are listed once for the property group and a second time to find
// the calculation group.
INSTANTIATE_TEST_SUITE_P(
    ProjectData, FailingCalls,
    ::testing::Values(
        // The system is made with the first item, so its failure shows in the first item's message.
        FailingCall{{"SystemCannotBeMade"},
                    "ACAPI_Classification_CreateClassificationSystem",
                    APIERR_GENERAL,
                    0,
                    {"Error creating Porix certification classes for Kelto!"},
                    {{CreateItem, 0}, {ListGroups, 0}},
                    false},
        FailingCall{{"SecondItemCannotBeMade"},
                    CreateItem,
                    APIERR_GENERAL,
                    2,
                    {"Error creating Porix certification classes for Venthora!"},
                    {{CreateItem, 2}, {ListGroups, 0}},
                    false},
        FailingCall{{"WallsItemCannotBeMade"},
                    CreateItem,
                    APIERR_GENERAL,
                    4,
                    {"Error creating Porix certification classes for Walls!"},
                    {{CreateItem, 4}, {ListGroups, 0}},
                    false},
        // A listing that fails counts as empty: the first item makes the system.
        FailingCall{{"FirstSystemListingFails"},
                    "ACAPI_Classification_GetClassificationSystems",
                    APIERR_GENERAL,
                    1,
                    {},
                    {{CreateItem, 4}, {CreateDefinition, 25}},
                    true},
        FailingCall{{"GroupsCannotBeListed"},
                    ListGroups,
                    APIERR_GENERAL,
                    1,
                    {"Error creating Porix-block property group!"},
                    {{"ACAPI_Property_CreatePropertyGroup", 0}, {CreateDefinition, 0}},
                    false},
        FailingCall{{"GroupCannotBeMade"},
                    "ACAPI_Property_CreatePropertyGroup",
                    APIERR_GENERAL,
                    0,
                    {"Error creating Porix-block property group!"},
                    {{CreateDefinition, 0}},
                    false},
        FailingCall{{"GroupCannotBeReadBack"},
                    "ACAPI_Property_GetPropertyGroup",
                    APIERR_GENERAL,
                    0,
                    {},
                    {{CreateDefinition, 0}},
                    false},
        FailingCall{{"TwelfthDefinitionCannotBeMade"},
                    CreateDefinition,
                    APIERR_BADPARS,
                    12,
                    {},
                    {{CreateDefinition, 12}, {ImportDefinitions, 0}},
                    false},
        // A name in use counts as made.
        FailingCall{{"FifthDefinitionsNameIsInUse"},
                    CreateDefinition,
                    APIERR_NAMEALREADYUSED,
                    5,
                    {},
                    {{CreateDefinition, 25}, {ImportDefinitions, 1}},
                    true},
        // Without the calculation group, no block is listed and the import goes on.
        FailingCall{{"CalculationFileRefused"},
                    ImportDefinitions,
                    APIERR_BADPARS,
                    0,
                    {},
                    {{ListDefinitions, 0}, {ChangeDefinition, 0}},
                    true},
        FailingCall{{"CalculationGroupCannotBeFound"},
                    ListGroups,
                    APIERR_GENERAL,
                    2,
                    {},
                    {{ListDefinitions, 0}, {ChangeDefinition, 0}},
                    true},
        // A block that cannot be listed fails with a message, and the later blocks are left out.
        FailingCall{{"ListsCannotBeRead"},
                    ListDefinitions,
                    APIERR_GENERAL,
                    1,
                    {"Error while adding Building Material to material list: Kelto Thermo 30"},
                    {{ListDefinitions, 1}, {ChangeDefinition, 0}},
                    true},
        // The lists are read once and each is stored once, after the blocks: a list the host
        // refuses is named, and every wall is still made (30 blocks of their own, 10 of the
        // catalogue) and the other list stored.
        FailingCall{{"FirstListChangeRefused"},
                    ChangeDefinition,
                    APIERR_GENERAL,
                    1,
                    {"Error while adding Building Material to material list: Porix Masonry Blocks"},
                    {{ListDefinitions, 1}, {ChangeDefinition, 2}, {"ACAPI_Attribute_CreateExt", 30 + 10}},
                    true},
        FailingCall{{"SecondListChangeRefused"},
                    ChangeDefinition,
                    APIERR_GENERAL,
                    2,
                    {"Error while adding Building Material to material list: Porix Venthora Blocks"},
                    {{ListDefinitions, 1}, {ChangeDefinition, 2}},
                    true}),
    testsupport::CaseName());

// A file operation that fails with IO::Error on its first call.
struct UnreadableCalculationFile : testsupport::NamedCase {
    std::string operation;  // of the class library, failing on its first call
    // Only a missing file is reported; the other failures end the import silently.
    std::vector<std::string> expectedReports;
};

class CalculationFile : public ProjectData, public ::testing::WithParamInterface<UnreadableCalculationFile> {};

// The calculation file is the first file the import reads: without it nothing further is imported.
TEST_P(CalculationFile, ThatCannotBeReadEndsTheImport)
{
    const UnreadableCalculationFile& row = GetParam();
    ASSERT_EQ(Load(), "");
    // The fault is planned after Load, so the bundle itself still loads.
    host->GetFaultPlan().Fail(row.operation, IO::Error, 1);
    ASSERT_EQ(Import(), NoError);
    EXPECT_EQ(ReportsAfterTheDownloads(), row.expectedReports);
    // Definitions are never imported, which shows the import stopped before using the calculation
    // file.
    EXPECT_EQ(host->GetJournal().CallsOf(ImportDefinitions).size(), 0u);
    EXPECT_FALSE(FinalAlertShown());
}

// Each case names the class library operation that fails, from finding the file through learning
// its length and opening it to reading it.
INSTANTIATE_TEST_SUITE_P(ProjectData, CalculationFile,
                         ::testing::Values(
                             UnreadableCalculationFile{
                                 {"Missing"}, "IO::File", {"Calculation definition file could not be found"}},
                             UnreadableCalculationFile{{"LengthUnknown"}, "IO::File::GetDataLength", {}},
                             UnreadableCalculationFile{{"CannotBeOpened"}, "IO::File::Open", {}},
                             UnreadableCalculationFile{{"CannotBeRead"}, "IO::File::ReadBin", {}}),
                         testsupport::CaseName());

}  // namespace
