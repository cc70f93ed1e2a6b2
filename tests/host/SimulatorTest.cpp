// The simulated host's own rules, driven through the function table as a bundle calls it.
#include <cstdarg>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PropertyXml.hpp"
#include "Simulator.hpp"
#include "TestSupport.hpp"

namespace {

using host::JournalEntry;

// Every test reaches the host through this table, the same one a bundle calls, so the checks see
// what a bundle would see. The tests below rely on the table's functions acting on whichever Host
// the test has alive.
const HostFunctionTable& Table()
{
    return hostsim::Host::FunctionTable();
}

// ACAPI_WriteReport takes a va_list, so the variadic arguments are packed here. va_start must name
// withDialog, the last named parameter, and va_end runs before the result is returned. For
// example, Report("100%% done, %d left", 0, 3) passes the format and list through, and the test
// expects the host to produce "100% done, 3 left".
GSErrCode Report(const char* format, Int32 withDialog, ...)
{
    va_list arguments;
    va_start(arguments, withDialog);
    const GSErrCode result = Table().ACAPI_WriteReport(format, withDialog, arguments);
    va_end(arguments);
    return result;
}

// The folder lookup sits under two names in the table, chosen by HOST_HAS_GROUPED_FUNCTIONS. The
// grouped form takes the folder ID and location directly; the other goes through ACAPI_Environment
// with a selector and a trailing null. folder is a by-value copy so that its address can be
// passed.
GSErrCode GetSpecialFolder(API_SpecFolderID folder, IO::Location* location)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return Table().ACAPI_ProjectSettings_GetSpecFolder(&folder, location);
#else
    return Table().ACAPI_Environment(APIEnv_GetSpecFolderID, &folder, location, nullptr);
#endif
}

// Writes straight into the project's "layers" list rather than through the table. The index is one
// past the current count, so layers are numbered from 1 in the order they are added: an empty list
// gives index 1, and a list of two gives 3.
void AddLayer(hostsim::Host& host, const std::string& name)
{
    hostsim::Attribute layer;
    layer.index = static_cast<Int32>(host.GetProject().attributes["layers"].size()) + 1;
    layer.name = name;
    host.GetProject().attributes["layers"].push_back(layer);
}

// A command that adds a layer called `name` and answers `result`.
APICommand AddingLayer(hostsim::Host& host, const std::string& name, GSErrCode result = NoError)
{
    // host is captured by reference, and name and result by copy. The host must outlive the
    // command, which holds here because the tests see the layer added by the time
    // ACAPI_CallUndoableCommand returns.
    return [&host, name, result] {
        AddLayer(host, name);
        return result;
    };
}

// Reads the project directly rather than through the table, so the count is independent of any
// host service under test.
std::size_t LayerCount(hostsim::Host& host)
{
    return host.GetProject().attributes["layers"].size();
}

// Each undo takes back the newest remaining step, so the count goes from before+2 to before+1 to
// before. A third undo on the empty stack answers APIERR_UNDOEMPTY, and the journal lists undo
// entries in the order they ran, "Second" first.
TEST(SimulatedHost, UndoRestoresTheProjectAsItWasBeforeTheCommand)
{
    hostsim::Host host;
    const std::size_t before = LayerCount(host);
    ASSERT_EQ(Table().ACAPI_CallUndoableCommand("First", AddingLayer(host, "a")), NoError);
    ASSERT_EQ(Table().ACAPI_CallUndoableCommand("Second", AddingLayer(host, "b")), NoError);
    EXPECT_EQ(LayerCount(host), before + 2);

    EXPECT_EQ(host.Undo(), NoError);
    EXPECT_EQ(LayerCount(host), before + 1);
    EXPECT_EQ(host.Undo(), NoError);
    EXPECT_EQ(LayerCount(host), before);
    EXPECT_EQ(host.Undo(), APIERR_UNDOEMPTY);

    const std::vector<JournalEntry> undone = host.GetJournal().OfKind(JournalEntry::Kind::Undo);
    ASSERT_EQ(undone.size(), 2u);
    EXPECT_EQ(undone[0].name, "Second");
    EXPECT_EQ(undone[1].name, "First");
}

// A command that answers an error, or that throws, is rolled back: its layer is gone and no undo
// step remains. The exception does not reach the caller; the call answers APIERR_GENERAL in its
// place.
TEST(SimulatedHost, AFailedOrThrowingCommandLeavesNoTrace)
{
    hostsim::Host host;
    const std::size_t before = LayerCount(host);
    EXPECT_EQ(Table().ACAPI_CallUndoableCommand("Fails", AddingLayer(host, "a", APIERR_GENERAL)), APIERR_GENERAL);
    EXPECT_EQ(Table().ACAPI_CallUndoableCommand("Throws",
                                                [&]() -> GSErrCode {
                                                    AddLayer(host, "b");
                                                    throw std::runtime_error("broken");
                                                }),
              APIERR_GENERAL);
    EXPECT_EQ(LayerCount(host), before);
    EXPECT_TRUE(host.UndoSteps().empty());
}

TEST(SimulatedHost, RefusesNestedCommandsAndChangesOutsideACommand)
{
    hostsim::Host host;
    // With no command open, the host refuses a change with APIERR_NEEDSUNDOSCOPE.
    EXPECT_EQ(host.RequireUndoScope(), APIERR_NEEDSUNDOSCOPE);
    // Both values start at something other than what is expected, so the checks below pass only if
    // the outer command's body really ran.
    GSErrCode inner = NoError;
    GSErrCode scope = APIERR_GENERAL;
    Table().ACAPI_CallUndoableCommand("Outer", [&] {
        scope = host.RequireUndoScope();
        // A command started from within another is refused with APIERR_NESTING and records no step
        // of its own, so only "Outer" appears in the undo steps.
        inner = Table().ACAPI_CallUndoableCommand("Inner", [] { return NoError; });
        return NoError;
    });
    EXPECT_EQ(scope, NoError);
    EXPECT_EQ(inner, APIERR_NESTING);
    ASSERT_EQ(host.UndoSteps().size(), 1u);
    EXPECT_EQ(host.UndoSteps()[0].name, "Outer");
}

TEST(SimulatedHost, InjectedFaultsFailTheChosenCallOnlyAndChangeNothing)
{
    hostsim::Host host;
    // Fails only the second call of ACAPI_KeepInMemory, with APIERR_REFUSEDCMD; the first and
    // third calls go through as normal.
    host.GetFaultPlan().Fail("ACAPI_KeepInMemory", APIERR_REFUSEDCMD, 2);
    EXPECT_EQ(Table().ACAPI_KeepInMemory(false), NoError);
    EXPECT_EQ(Table().ACAPI_KeepInMemory(true), APIERR_REFUSEDCMD);
    EXPECT_FALSE(host.KeepInMemoryRequested()) << "a failed call must not act";
    EXPECT_EQ(Table().ACAPI_KeepInMemory(true), NoError);
    EXPECT_TRUE(host.KeepInMemoryRequested());

    // The journal records every call, injected or not, with its arguments as text. The third
    // call's true reads back as "true", and only the second call is marked as injected.
    const std::vector<JournalEntry> calls = host.GetJournal().CallsOf("ACAPI_KeepInMemory");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_FALSE(calls[0].injected);
    EXPECT_TRUE(calls[1].injected);
    EXPECT_EQ(calls[1].result, APIERR_REFUSEDCMD);
    EXPECT_EQ(calls[2].args, std::vector<std::string>{"true"});
}

// A function whose parameters changed between versions is listed once per form; either form makes
// it a function of the versions it covers.
TEST(SimulatedHost, AFunctionWithOneFormPerVersionRangeCanBeMadeToFailInEachOfThem)
{
    // An empty answer means the function can be made to fail on this host. Otherwise the answer
    // gives the reason, here that the function exists only for host 26 while the host being run is
    // 27.
    EXPECT_EQ(hostsim::Host::WhyNoFaultTarget("ACAPI_Attribute_DeleteMore"), "");
    EXPECT_EQ(hostsim::Host::WhyNoFaultTarget("ACAPI_Goodies_GetElemTypeName"),
              "host 27 has no function ACAPI_Goodies_GetElemTypeName (only host 26 has it)");
}

TEST(SimulatedHost, ReportsAreFormattedAndJournaledWithTheirAlertFlag)
{
    hostsim::Host host;
    // The first report has a %s argument and an alert flag of 1; the second has a literal %% and a
    // flag of 0. The journal must keep the formatted text and each flag separately.
    EXPECT_EQ(Report("Could not open %s", 1, "/data/notes.txt"), NoError);
    EXPECT_EQ(Report("100%% done, %d left", 0, 3), NoError);
    const std::vector<JournalEntry> reports = host.GetJournal().OfKind(JournalEntry::Kind::Report);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].text, "Could not open /data/notes.txt");
    EXPECT_TRUE(reports[0].alertFlag);
    EXPECT_EQ(reports[1].text, "100% done, 3 left");
    EXPECT_FALSE(reports[1].alertFlag);
}

TEST(SimulatedHost, SpecialFolderSevenIsTheUserDataFolder)
{
    testsupport::TempFolder folder;
    // options.dataFolder points the host's user data folder into a fresh temporary folder. After
    // the lookup, the test expects that path to exist as a directory.
    hostsim::HostOptions options;
    options.dataFolder = folder / "data";
    hostsim::Host host(options);

    IO::Location location;
    EXPECT_EQ(GetSpecialFolder(API_UserDataFolderID, &location), NoError);
    EXPECT_EQ(location.ToDisplayText().ToUtf8(), folder / "data");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "data"));

    // A folder ID the host does not serve, here 3, answers APIERR_BADPARS and must leave the
    // passed location as it was. A null location is refused with the same code.
    IO::Location untouched("/unchanged");
    EXPECT_EQ(GetSpecialFolder(3, &untouched), APIERR_BADPARS);
    EXPECT_EQ(untouched.ToDisplayText().ToUtf8(), "/unchanged");
    EXPECT_EQ(GetSpecialFolder(API_UserDataFolderID, nullptr), APIERR_BADPARS);
}

TEST(SimulatedHost, MenusAreRegisteredOnlyWhileAnAddOnRegistersItsInterface)
{
    hostsim::Host host;
#if HOST_HAS_GROUPED_FUNCTIONS
    // Registering a menu outside an add-on's interface registration is refused, under either name
    // of the function. Nothing is recorded, so running that menu command afterwards answers
    // APIERR_BADID.
    EXPECT_EQ(Table().ACAPI_MenuItem_RegisterMenu(32700, 0, 0, 0), APIERR_REFUSEDCMD);
#else
    EXPECT_EQ(Table().ACAPI_Register_Menu(32700, 0, 0, 0), APIERR_REFUSEDCMD);
#endif
    EXPECT_TRUE(host.Menus().empty());
    EXPECT_EQ(host.RunMenuCommand(32700, 1), APIERR_BADID);
}

TEST(SimulatedHost, OnlyOneHostRunsAtATime)
{
    hostsim::Host host;
    // While one Host is alive, constructing a second one throws std::logic_error.
    EXPECT_THROW(hostsim::Host second, std::logic_error);
}

// ---- Classification systems and property definitions ----

// The project every test below starts from: one system with two root items (the first with a
// child), a custom group holding a real and an enumeration definition, and a second group.
struct Seed {
    // The seed's GUIDs are built from 0x100 upward so they never equal the small numbers (1, 2, 3,
    // ...) the host gives new records. The tests below check those numbers by value.
    GS::Guid system = hostsim::MakeHostGuid(0x100);
    GS::Guid walls = hostsim::MakeHostGuid(0x101);
    GS::Guid loadBearing = hostsim::MakeHostGuid(0x102);
    GS::Guid roofs = hostsim::MakeHostGuid(0x103);
    GS::Guid group = hostsim::MakeHostGuid(0x200);
    GS::Guid otherGroup = hostsim::MakeHostGuid(0x201);
    GS::Guid density = hostsim::MakeHostGuid(0x202);
    GS::Guid finish = hostsim::MakeHostGuid(0x203);
};

// A global, so that the capture-less lambdas in the tables below can name the seed's GUIDs.
const Seed kSeed;

// Converts a GUID to the record form that the table's functions take and answer.
API_Guid ApiGuid(const GS::Guid& guid)
{
    return GSGuid2APIGuid(guid);
}

hostsim::PropertyVariant Variant(hostsim::PropertyValueType type, const std::string& text)
{
    // Sets only type and text; every other field of the variant keeps its default.
    hostsim::PropertyVariant variant;
    variant.type = type;
    variant.text = text;
    return variant;
}

// Root items are stored in the order given, so the seed system's roots read "W R", with W.1 under
// W. The property group shares the name "Porix" with the system, and an empty "Other" group
// follows it. Density sets no collection type and keeps the struct's default. Finish's first value
// has no non-localized text, and its second has "raw".
void SeedProject(hostsim::Project& project)
{
    hostsim::ClassificationItem loadBearing{kSeed.loadBearing, "W.1", "Load-bearing", "", {}};
    hostsim::ClassificationItem walls{kSeed.walls, "W", "Walls", "", {loadBearing}};
    hostsim::ClassificationItem roofs{kSeed.roofs, "R", "Roofs", "", {}};
    project.classificationSystems.push_back(
        {kSeed.system, "Porix", "", "porix.example", "1.0", {2024, 4, 2}, {walls, roofs}});

    hostsim::PropertyDefinition density;
    density.guid = kSeed.density;
    density.name = "Density";
    density.valueType = hostsim::PropertyValueType::Real;
    hostsim::PropertyDefinition finish;
    finish.guid = kSeed.finish;
    finish.name = "Finish";
    finish.collectionType = hostsim::PropertyCollectionType::SingleChoiceEnumeration;
    finish.enumerationValues = {{Variant(hostsim::PropertyValueType::String, "glaze"), "Glaze", std::nullopt},
                                {Variant(hostsim::PropertyValueType::String, "raw"), "Raw", "raw"}};
    project.propertyGroups.push_back({kSeed.group, hostsim::PropertyOrigin::Custom, "Porix", "", {density, finish}});
    project.propertyGroups.push_back({kSeed.otherGroup, hostsim::PropertyOrigin::Custom, "Other", "", {}});
}

// Every field of a definition record, so that two records compare as text.
std::string DescribeVariant(const API_Variant& variant)
{
    // Joins every field of the variant, so equal strings mean the variants agree in each field
    // shown. std::to_string writes doubles with six decimals: 0.24 reads "0.240000", and
    // differences below the sixth decimal vanish.
    return std::to_string(variant.type) + ":" + std::to_string(variant.intValue) + "/" +
           std::to_string(variant.doubleValue) + "/" + (variant.boolValue ? "true" : "false") + "/" +
           variant.uniStringValue.ToUtf8() + "/" + APIGuid2GSGuid(variant.guidValue).ToUniString().ToUtf8();
}

std::string DescribeRecord(const API_PropertyDefinition& definition)
{
    // Availability entries and enumeration values follow, one per line, in their stored order. Two
    // records holding the same entries in a different order therefore compare unequal.
    std::string text = APIGuid2GSGuid(definition.guid).ToUniString().ToUtf8() + " in " +
                       APIGuid2GSGuid(definition.groupGuid).ToUniString().ToUtf8() + " [" + definition.name.ToUtf8() +
                       "] [" + definition.description.ToUtf8() + "] types " +
                       std::to_string(definition.definitionType) + " " + std::to_string(definition.collectionType) +
                       " " + std::to_string(definition.valueType) + " " + std::to_string(definition.measureType) +
                       (definition.canValueBeEditable ? " editable" : " fixed") + " default " +
                       std::to_string(definition.defaultValue.basicValue.variantStatus) + " " +
                       DescribeVariant(definition.defaultValue.basicValue.singleVariant.variant) + "\n";
    for (const API_Guid& item : definition.availability)
        text += "  available for " + APIGuid2GSGuid(item).ToUniString().ToUtf8() + "\n";
    // nonLocalizedValue is optional: when present it prints in brackets, and when absent as
    // "none". An empty text and no text therefore describe differently.
    for (const API_SingleEnumerationVariant& value : definition.possibleEnumValues)
        text += "  value " + DescribeVariant(value.keyVariant) + " shown " + DescribeVariant(value.displayVariant) +
                " " + (value.nonLocalizedValue ? "[" + value.nonLocalizedValue->ToUtf8() + "]" : "none") + "\n";
    return text;
}

API_Variant ApiVariant(API_VariantType type, const char* text)
{
    // Only type and the string field are set; the numeric and GUID fields keep their defaults.
    API_Variant variant;
    variant.type = type;
    variant.uniStringValue = text;
    return variant;
}

// A definition of the seed's group with every field set: a length list with a default, available
// for the walls, and nothing already taken.
API_PropertyDefinition NewDefinitionRecord()
{
    // guid is left as constructed, so the host treats the record as a new definition and fills the
    // GUID in. The default's type matches valueType; the refusal rows below break that, or one
    // other field, at a time.
    API_PropertyDefinition definition;
    definition.groupGuid = ApiGuid(kSeed.group);
    definition.name = "Thickness";
    definition.description = "of the layer";
    definition.collectionType = API_PropertyListCollectionType;
    definition.valueType = API_PropertyRealValueType;
    definition.measureType = API_PropertyLengthMeasureType;
    definition.canValueBeEditable = false;
    definition.defaultValue.basicValue.singleVariant.variant.type = API_PropertyRealValueType;
    definition.defaultValue.basicValue.singleVariant.variant.doubleValue = 0.24;
    definition.availability.Push(ApiGuid(kSeed.walls));
    definition.availability.Push(ApiGuid(kSeed.loadBearing));
    return definition;
}

// The seed's enumeration definition as the host answers it.
API_PropertyDefinition FinishRecord()
{
    // Reads the seed group's definitions in stored order, Density then Finish. Any count other
    // than two gives an empty record, so later comparisons fail instead of indexing past the end.
    GS::Array<API_PropertyDefinition> definitions;
    Table().ACAPI_Property_GetPropertyDefinitions(ApiGuid(kSeed.group), definitions);
    return definitions.GetSize() == 2 ? definitions[1] : API_PropertyDefinition();
}

API_ClassificationSystem SystemRecord(const char* name, const GS::Guid& guid = GS::Guid())
{
    // Without a GUID argument, the record carries a default-constructed GUID, which the creation
    // tests see replaced by a host-made one. A given GUID is kept, as 0x300 is below.
    API_ClassificationSystem system;
    system.guid = ApiGuid(guid);
    system.name = name;
    return system;
}

API_ClassificationItem ItemRecord(const char* id, const GS::Guid& guid = GS::Guid())
{
    API_ClassificationItem item;
    item.guid = ApiGuid(guid);
    // The name copies the id, so one text fills both fields.
    item.id = id;
    item.name = id;
    return item;
}

API_PropertyGroup GroupRecord(const char* name, const GS::Guid& guid = GS::Guid())
{
    // Same pattern as the other record builders: a given GUID is kept, and the default asks the
    // host to make one.
    API_PropertyGroup group;
    group.guid = ApiGuid(guid);
    group.name = name;
    return group;
}

// Runs `call` inside an undoable command and answers its result. The command itself always
// succeeds, so what the call did stays in the project.
GSErrCode InCommand(const std::function<GSErrCode()>& call)
{
    // Starts at APIERR_GENERAL so that a body which never ran shows up as a failure. The command
    // itself answers NoError, so nothing the call did is rolled back: a refused call that had
    // touched the project would show it.
    GSErrCode result = APIERR_GENERAL;
    Table().ACAPI_CallUndoableCommand("Change", [&] {
        result = call();
        return NoError;
    });
    return result;
}

std::string RootItemIds(const GS::Guid& system)
{
    GS::Array<API_ClassificationItem> items;
    // The call's result is ignored. For an unknown system, items stays empty and the answer has no
    // ids.
    Table().ACAPI_Classification_GetClassificationSystemRootItems(ApiGuid(system), items);
    std::string ids;
    // Ids are joined by single spaces in the host's order, for example "A B C".
    for (const API_ClassificationItem& item : items)
        ids += (ids.empty() ? "" : " ") + item.id.ToUtf8();
    return ids;
}

class ClassificationAndProperties : public ::testing::Test {
protected:
    // host is constructed before SetUp runs, so each test starts from a fresh host holding exactly
    // the seed.
    void SetUp() override { SeedProject(host.GetProject()); }
    hostsim::Host host;
};

TEST_F(ClassificationAndProperties, SystemsAndItemsAreCreatedWhereAskedAndListsAppend)
{
    // A loaded project may hold the run's first GUID already: the host skips it.
    host.GetProject().libraryParts.push_back({hostsim::MakeHostGuid(1), "Part", ""});
    // Only this system gets edition fields; they are read back from the system list further down.
    API_ClassificationSystem system = SystemRecord("Local");
    system.editionVersion = "2";
    system.editionDate = {2025, 12, 31};
    // first and last are created as roots; middle is then placed before last, and child under
    // first. The host numbers new GUIDs from 1 but skips 1, which the library part holds: the
    // system gets 2, first gets 3, and the middle item takes the number between, so child gets 5.
    // last keeps its given 0x300.
    API_ClassificationItem first = ItemRecord("A");
    API_ClassificationItem last = ItemRecord("C", hostsim::MakeHostGuid(0x300));
    API_ClassificationItem middle = ItemRecord("B");
    API_ClassificationItem child = ItemRecord("A.1");
    const GSErrCode result = InCommand([&] {
        GSErrCode code = Table().ACAPI_Classification_CreateClassificationSystem(system);
        // Each creation runs only while code is still NoError, so the first refusal is the one
        // answered.
        for (API_ClassificationItem* item : {&first, &last})
            code = code != NoError ? code
                                   : Table().ACAPI_Classification_CreateClassificationItem(*item, system.guid,
                                                                                           APINULLGuid, APINULLGuid);
        // A next GUID places the new item just before that sibling, so B lands between A and C.
        if (code == NoError)
            code = Table().ACAPI_Classification_CreateClassificationItem(middle, system.guid, APINULLGuid, last.guid);
        // A parent GUID nests the item; giving APINULLGuid for both parent and next puts an item
        // at the end of the roots.
        if (code == NoError)
            code = Table().ACAPI_Classification_CreateClassificationItem(child, system.guid, first.guid, APINULLGuid);
        return code;
    });
    ASSERT_EQ(result, NoError);
    EXPECT_EQ(system.guid, ApiGuid(hostsim::MakeHostGuid(2)));
    EXPECT_EQ(first.guid, ApiGuid(hostsim::MakeHostGuid(3)));
    EXPECT_EQ(last.guid, ApiGuid(hostsim::MakeHostGuid(0x300)));
    EXPECT_EQ(child.guid, ApiGuid(hostsim::MakeHostGuid(5)));
    // The new system's roots read in placed order, and the seed system's roots are undisturbed.
    EXPECT_EQ(RootItemIds(APIGuid2GSGuid(system.guid)), "A B C");
    EXPECT_EQ(RootItemIds(kSeed.system), "W R");
    ASSERT_EQ(host.GetProject().classificationSystems.size(), 2u);
    // The new system is appended after the seed's, so it sits at index 1, and A is its first root.
    const hostsim::ClassificationItem& a = host.GetProject().classificationSystems[1].items[0];
    ASSERT_EQ(a.children.size(), 1u);
    EXPECT_EQ(a.children[0].id, "A.1");

    // Reading the systems appends to the caller's list: the placeholder stays at index 0, then
    // comes the seed system, then the new one.
    GS::Array<API_ClassificationSystem> systems;
    systems.Push(SystemRecord("already there"));
    ASSERT_EQ(Table().ACAPI_Classification_GetClassificationSystems(systems), NoError);
    ASSERT_EQ(systems.GetSize(), 3u);
    EXPECT_EQ(systems[0].name.ToUtf8(), "already there");
    EXPECT_EQ(systems[1].guid, ApiGuid(kSeed.system));
    EXPECT_EQ(systems[1].source.ToUtf8(), "porix.example");
    EXPECT_EQ(systems[2].name.ToUtf8(), "Local");
    EXPECT_EQ(systems[2].editionVersion.ToUtf8(), "2");
    EXPECT_EQ(systems[2].editionDate.year, 2025);
    EXPECT_EQ(systems[2].editionDate.month, 12);
    EXPECT_EQ(systems[2].editionDate.day, 31);

    // Root items append the same way, so Walls is at index 1 after the placeholder. Only roots
    // come back, not W.1, which gives three entries.
    GS::Array<API_ClassificationItem> items;
    items.Push(ItemRecord("X"));
    ASSERT_EQ(Table().ACAPI_Classification_GetClassificationSystemRootItems(ApiGuid(kSeed.system), items), NoError);
    ASSERT_EQ(items.GetSize(), 3u);
    EXPECT_EQ(items[1].guid, ApiGuid(kSeed.walls));
    EXPECT_EQ(items[1].name.ToUtf8(), "Walls");
}

// Items go as deep as a project file holds them, and no deeper: what the host keeps, it saves and
// opens again.
TEST_F(ClassificationAndProperties, ItemsNestNoDeeperThanAProjectFileHolds)
{
    // The seed's Walls is a root, so it counts as level 1. The loop adds levels 2 through
    // kDeepestItemLevel, each under the one before.
    API_Guid parent = ApiGuid(kSeed.walls);
    for (int level = 2; level <= hostsim::kDeepestItemLevel; ++level) {
        API_ClassificationItem item = ItemRecord(("L" + std::to_string(level)).c_str());
        ASSERT_EQ(InCommand([&] {
                      return Table().ACAPI_Classification_CreateClassificationItem(item, ApiGuid(kSeed.system), parent,
                                                                                   APINULLGuid);
                  }),
                  NoError)
            << "level " << level;
        // The next level goes under the GUID the host just made. ASSERT ends the test at the first
        // refusal, so no level is ever placed under an unset parent.
        parent = item.guid;
    }
    API_ClassificationItem tooDeep = ItemRecord("Deeper");
    // One level past the deepest allowed is refused with APIERR_BADPARS.
    EXPECT_EQ(InCommand([&] {
                  return Table().ACAPI_Classification_CreateClassificationItem(tooDeep, ApiGuid(kSeed.system), parent,
                                                                               APINULLGuid);
              }),
              APIERR_BADPARS);

    testsupport::TempFolder folder;
    std::string error;
    // The deepest tree the host accepts must also save to, and load from, a project file.
    ASSERT_TRUE(hostsim::SaveProject(host.GetProject(), folder / "deep.json", &error)) << error;
    hostsim::Project loaded;
    EXPECT_TRUE(hostsim::LoadProject(folder / "deep.json", &loaded, &error)) << error;
}

TEST_F(ClassificationAndProperties, ADefinitionReadsBackAsItWasCreatedAndChanged)
{
    API_PropertyGroup group = GroupRecord("Layers");
    group.description = "per layer";
    API_PropertyDefinition definition = NewDefinitionRecord();
    ASSERT_EQ(InCommand([&] {
                  GSErrCode code = Table().ACAPI_Property_CreatePropertyGroup(group);
                  // The group's GUID exists only after the host has created the group, so it is
                  // copied into the definition between the two calls.
                  definition.groupGuid = group.guid;
                  return code != NoError ? code : Table().ACAPI_Property_CreatePropertyDefinition(definition);
              }),
              NoError);
    // The seed holds no host-made GUIDs, so the group takes 1 and the definition takes 2.
    EXPECT_EQ(group.guid, ApiGuid(hostsim::MakeHostGuid(1)));
    EXPECT_EQ(definition.guid, ApiGuid(hostsim::MakeHostGuid(2)));

    GS::Array<API_PropertyDefinition> definitions;
    // One record is already in the list, so the host's definition lands at index 1. Its text must
    // equal the record the creation filled in, GUID included.
    definitions.Push(NewDefinitionRecord());
    ASSERT_EQ(Table().ACAPI_Property_GetPropertyDefinitions(group.guid, definitions), NoError);
    ASSERT_EQ(definitions.GetSize(), 2u);
    EXPECT_EQ(DescribeRecord(definitions[1]), DescribeRecord(definition));

    // An enumeration gains a value, a default and a new name.
    API_PropertyDefinition finish = FinishRecord();
    // The new value has a key, a display text and a non-localized text. The new default names
    // "raw", a key the definition already holds.
    API_SingleEnumerationVariant oiled;
    oiled.keyVariant = ApiVariant(API_PropertyStringValueType, "oiled");
    oiled.displayVariant = ApiVariant(API_PropertyStringValueType, "Oiled");
    oiled.nonLocalizedValue = GS::UniString("oiled");
    finish.possibleEnumValues.Push(oiled);
    finish.name = "Surface finish";
    finish.defaultValue.basicValue.singleVariant.variant = ApiVariant(API_PropertyStringValueType, "raw");
    // The changed record, read back, must match what was sent in every field, with the appended
    // value last.
    ASSERT_EQ(InCommand([&] { return Table().ACAPI_Property_ChangePropertyDefinition(finish); }), NoError);
    EXPECT_EQ(DescribeRecord(FinishRecord()), DescribeRecord(finish));

    GS::Array<API_PropertyGroup> groups;
    groups.Push(GroupRecord("already there"));
    ASSERT_EQ(Table().ACAPI_Property_GetPropertyGroups(groups), NoError);
    // The list holds the placeholder, the seed's Porix and Other, and finally the new group.
    ASSERT_EQ(groups.GetSize(), 4u);
    EXPECT_EQ(groups[1].name.ToUtf8(), "Porix");
    EXPECT_EQ(groups[3].guid, group.guid);
    EXPECT_EQ(groups[3].description.ToUtf8(), "per layer");
    EXPECT_EQ(groups[3].groupType, API_PropertyCustomGroupType);
    // A single group is looked up by the GUID set in the record, and the rest of the record is
    // filled in from the host.
    API_PropertyGroup byGuid;
    byGuid.guid = group.guid;
    ASSERT_EQ(Table().ACAPI_Property_GetPropertyGroup(byGuid), NoError);
    EXPECT_EQ(byGuid.name.ToUtf8(), "Layers");
}

TEST_F(ClassificationAndProperties, ADefinitionNameInUseLeavesTheRecordExactlyAsGiven)
{
    API_PropertyDefinition definition = NewDefinitionRecord();
    // Density already names a definition in the seed's group, which is where NewDefinitionRecord
    // puts the new definition.
    definition.name = "Density";
    const std::string given = DescribeRecord(definition);
    EXPECT_EQ(InCommand([&] { return Table().ACAPI_Property_CreatePropertyDefinition(definition); }),
              APIERR_NAMEALREADYUSED);
    EXPECT_EQ(APIERR_NAMEALREADYUSED, static_cast<GSErrCode>(0x810600E4));
    // A refused creation leaves every field as given and assigns no GUID.
    EXPECT_EQ(DescribeRecord(definition), given);
    EXPECT_EQ(definition.guid, APINULLGuid);
}

// One call of a changing or reading service with what the test gives it. `untouched` answers
// whether the caller's record or list still holds what it was given after the call.
struct ServiceCall : testsupport::NamedCase {
    // The code the call must answer. call sets *untouched and answers the service's result; rows
    // that hand the service no caller record set it to true themselves.
    GSErrCode expected = NoError;
    std::function<GSErrCode(bool* untouched)> call;
};

ServiceCall Call(const char* name, GSErrCode expected, std::function<GSErrCode(bool*)> call)
{
    // Sets the name inherited from NamedCase along with the rest, so each row of the tables below
    // reads as one call.
    ServiceCall row;
    row.name = name;
    row.expected = expected;
    row.call = std::move(call);
    return row;
}

GSErrCode CreateSystem(API_ClassificationSystem system, bool* untouched)
{
    // The record is a by-value copy, so the check is on what the service wrote into it: a refused
    // creation must leave the GUID as given.
    const API_Guid given = system.guid;
    const GSErrCode result = Table().ACAPI_Classification_CreateClassificationSystem(system);
    *untouched = system.guid == given;
    return result;
}

GSErrCode CreateItem(API_ClassificationItem item, const GS::Guid& system, const GS::Guid& parent, const GS::Guid& next,
                     bool* untouched)
{
    // As with systems, only the item's GUID is compared after the call. The system, parent and
    // next GUIDs are converted from GS form first.
    const API_Guid given = item.guid;
    const GSErrCode result =
        Table().ACAPI_Classification_CreateClassificationItem(item, ApiGuid(system), ApiGuid(parent), ApiGuid(next));
    *untouched = item.guid == given;
    return result;
}

GSErrCode CreateGroup(API_PropertyGroup group, bool* untouched)
{
    // The same GUID check as for systems and items, applied to groups.
    const API_Guid given = group.guid;
    const GSErrCode result = Table().ACAPI_Property_CreatePropertyGroup(group);
    *untouched = group.guid == given;
    return result;
}

GSErrCode CreateDefinition(API_PropertyDefinition definition, bool* untouched)
{
    // Compares every field through DescribeRecord, because a refused definition must come back
    // exactly as given, not just its GUID.
    const std::string given = DescribeRecord(definition);
    const GSErrCode result = Table().ACAPI_Property_CreatePropertyDefinition(definition);
    *untouched = DescribeRecord(definition) == given;
    return result;
}

GSErrCode ChangeDefinition(const API_PropertyDefinition& definition, bool* untouched)
{
    *untouched = true;
    return Table().ACAPI_Property_ChangePropertyDefinition(definition);
}

// A change of the seed's enumeration definition.
template <typename Edit>
std::function<GSErrCode(bool*)> ChangingFinish(Edit edit)
{
    // Finish is read afresh from the host each time the call runs and then edited, so no two rows
    // share a record.
    return [edit](bool* untouched) {
        API_PropertyDefinition finish = FinishRecord();
        edit(finish);
        return ChangeDefinition(finish, untouched);
    };
}

// A creation of NewDefinitionRecord() after `edit`.
template <typename Edit>
std::function<GSErrCode(bool*)> CreatingDefinition(Edit edit)
{
    // Each run starts from a new NewDefinitionRecord(), so an edit made in one row never reaches
    // another.
    return [edit](bool* untouched) {
        API_PropertyDefinition definition = NewDefinitionRecord();
        edit(definition);
        return CreateDefinition(definition, untouched);
    };
}

// Made from a number the seed does not use, so no system, item, group or definition has this GUID.
const GS::Guid kUnknown = hostsim::MakeHostGuid(0x999);

std::vector<ServiceCall> Refusals()
{
    // Each row is one input the host must refuse with the code shown, leaving the caller's record
    // and the project as they were. A GUID of the wrong kind counts as unfit, such as a system's
    // GUID for an item. Item ids are unique across the whole system: W.1 under Roofs is refused
    // because W.1 already sits under Walls. A next GUID must be a sibling at the requested level;
    // Load-bearing is no root, so nothing can be placed before it among the roots.
    return {
        Call("SystemGuidOfASystem", APIERR_BADPARS,
             [](bool* u) { return CreateSystem(SystemRecord("New", kSeed.system), u); }),
        Call("SystemGuidOfAnItem", APIERR_BADPARS,
             [](bool* u) { return CreateSystem(SystemRecord("New", kSeed.loadBearing), u); }),
        Call("SystemNameInUse", APIERR_NAMEALREADYUSED, [](bool* u) { return CreateSystem(SystemRecord("Porix"), u); }),
        Call("SystemEditionDateNotADay", APIERR_BADPARS,
             [](bool* u) {
                 API_ClassificationSystem system = SystemRecord("New");
                 // 2023 is not a leap year, so February 29 names no day and the system is refused.
                 system.editionDate = {2023, 2, 29};
                 return CreateSystem(system, u);
             }),
        Call("ItemOfAnUnknownSystem", APIERR_BADPARS,
             [](bool* u) { return CreateItem(ItemRecord("N"), kUnknown, {}, {}, u); }),
        Call("ItemUnderAGroup", APIERR_BADPARS,
             [](bool* u) { return CreateItem(ItemRecord("N"), kSeed.system, kSeed.group, {}, u); }),
        Call("ItemBeforeAnItemOfAnotherLevel", APIERR_BADPARS,
             [](bool* u) { return CreateItem(ItemRecord("N"), kSeed.system, {}, kSeed.loadBearing, u); }),
        Call("ItemGuidOfASystem", APIERR_BADPARS,
             [](bool* u) { return CreateItem(ItemRecord("N", kSeed.system), kSeed.system, {}, {}, u); }),
        Call("ItemIdOfANestedItem", APIERR_NAMEALREADYUSED,
             [](bool* u) { return CreateItem(ItemRecord("W.1"), kSeed.system, kSeed.roofs, {}, u); }),
        Call("GroupBuiltIn", APIERR_BADPARS,
             [](bool* u) {
                 API_PropertyGroup group = GroupRecord("New");
                 // Only custom groups can be created, so asking for a built-in group type is
                 // refused.
                 group.groupType = API_PropertyStaticBuiltInGroupType;
                 return CreateGroup(group, u);
             }),
        Call("GroupGuidOfADefinition", APIERR_BADPARS,
             [](bool* u) { return CreateGroup(GroupRecord("New", kSeed.density), u); }),
        Call("GroupNameInUse", APIERR_NAMEALREADYUSED, [](bool* u) { return CreateGroup(GroupRecord("Other"), u); }),
        Call("DefinitionInAnUnknownGroup", APIERR_BADPARS,
             CreatingDefinition([](API_PropertyDefinition& d) { d.groupGuid = ApiGuid(kUnknown); })),
        Call("DefinitionNameInUse", APIERR_NAMEALREADYUSED,
             CreatingDefinition([](API_PropertyDefinition& d) { d.name = "Finish"; })),
        Call("DefinitionWithoutCollectionType", APIERR_BADPARS, CreatingDefinition([](API_PropertyDefinition& d) {
                 // Every other field stays valid, so the undefined collection type alone causes
                 // the refusal.
                 d.collectionType = API_PropertyUndefinedCollectionType;
             })),
        Call("DefinitionWithoutValueType", APIERR_BADPARS, CreatingDefinition([](API_PropertyDefinition& d) {
                 d.valueType = API_PropertyUndefinedValueType;
                 // The default is cleared too, so the value type alone is wrong and no mismatched
                 // default can be the cause instead.
                 d.defaultValue = {};
             })),
        // A number past the last value type that the enumeration's bits still hold.
        Call("DefinitionValueTypeOfNoVersion", APIERR_BADPARS,
             CreatingDefinition([](API_PropertyDefinition& d) { d.valueType = static_cast<API_VariantType>(6); })),
        Call("DefinitionDefaultOfAnotherType", APIERR_BADPARS, CreatingDefinition([](API_PropertyDefinition& d) {
                 // The string "0.24" is given as the default of a real definition; the type, not
                 // the text, is what fails.
                 d.defaultValue.basicValue.singleVariant.variant = ApiVariant(API_PropertyStringValueType, "0.24");
             })),
        Call("DefinitionAvailableForASystem", APIERR_BADPARS,
             CreatingDefinition([](API_PropertyDefinition& d) { d.availability.Push(ApiGuid(kSeed.system)); })),
        Call("DefinitionEnumerationValuesOnAList", APIERR_BADPARS, CreatingDefinition([](API_PropertyDefinition& d) {
                 // NewDefinitionRecord is a list, so enumeration values, here Finish's as read
                 // from the host, do not belong on it.
                 d.possibleEnumValues = FinishRecord().possibleEnumValues;
             })),
        Call("DefinitionGuidOfAGroup", APIERR_BADPARS,
             CreatingDefinition([](API_PropertyDefinition& d) { d.guid = ApiGuid(kSeed.otherGroup); })),
        Call("ChangeOfAnUnknownDefinition", APIERR_BADPARS,
             ChangingFinish([](API_PropertyDefinition& d) { d.guid = ApiGuid(kUnknown); })),
        Call("ChangeIntoAnotherGroup", APIERR_BADPARS,
             ChangingFinish([](API_PropertyDefinition& d) { d.groupGuid = ApiGuid(kSeed.otherGroup); })),
        Call("ChangeToTheNameOfASibling", APIERR_NAMEALREADYUSED,
             ChangingFinish([](API_PropertyDefinition& d) { d.name = "Density"; })),
        Call("ChangeAppendingAValueTwice", APIERR_BADPARS,
             ChangingFinish([](API_PropertyDefinition& d) { d.possibleEnumValues.Push(d.possibleEnumValues[0]); })),
        Call("ChangeAvailableForAnUnknownItem", APIERR_BADPARS,
             ChangingFinish([](API_PropertyDefinition& d) { d.availability.Push(ApiGuid(kUnknown)); })),
        Call("RootItemsOfAnUnknownSystem", APIERR_BADPARS,
             [](bool* u) {
                 // The list starts empty and must stay empty after the refused read.
                 GS::Array<API_ClassificationItem> items;
                 const GSErrCode result =
                     Table().ACAPI_Classification_GetClassificationSystemRootItems(ApiGuid(kUnknown), items);
                 *u = items.IsEmpty();
                 return result;
             }),
        Call("DefinitionsOfAnUnknownGroup", APIERR_BADPARS,
             [](bool* u) {
                 // A system's GUID is given in place of a group's; the read is refused and fills
                 // nothing.
                 GS::Array<API_PropertyDefinition> definitions;
                 const GSErrCode result =
                     Table().ACAPI_Property_GetPropertyDefinitions(ApiGuid(kSeed.system), definitions);
                 *u = definitions.IsEmpty();
                 return result;
             }),
        Call("AnUnknownGroup", APIERR_BADPARS,
             [](bool* u) {
                 // The record's name must still read "Given" after the refused lookup, showing
                 // that nothing was filled in.
                 API_PropertyGroup group = GroupRecord("Given", kUnknown);
                 const GSErrCode result = Table().ACAPI_Property_GetPropertyGroup(group);
                 *u = group.name.ToUtf8() == "Given";
                 return result;
             }),
    };
}

class RefusedServiceCall : public ::testing::TestWithParam<ServiceCall> {};

TEST_P(RefusedServiceCall, ChangesAndFillsNothing)
{
    hostsim::Host host;
    SeedProject(host.GetProject());
    // The project is written as JSON before and during the call, so comparing the two texts checks
    // every part of the project at once.
    const std::string before = hostsim::ProjectToJson(host.GetProject());
    std::string after;
    // Starts false so that a call which never sets it fails the check.
    bool untouched = false;
    const GSErrCode result = InCommand([&] {
        const GSErrCode code = GetParam().call(&untouched);
        // Taken inside the command, before it ends, so the comparison sees the call's own effect.
        // InCommand's command answers NoError and would keep any change in any case.
        after = hostsim::ProjectToJson(host.GetProject());
        return code;
    });
    EXPECT_EQ(result, GetParam().expected);
    EXPECT_TRUE(untouched);
    EXPECT_EQ(after, before);
}

// Runs one test per row of Refusals(), with names made by testsupport::CaseName().
INSTANTIATE_TEST_SUITE_P(ClassificationAndProperties, RefusedServiceCall, ::testing::ValuesIn(Refusals()),
                         testsupport::CaseName());

std::vector<ServiceCall> ChangesOutsideACommand()
{
    // Every changing service called with no command open answers APIERR_NEEDSUNDOSCOPE: creating
    // each kind of record, changing a definition, and importing. The change row still reads Finish
    // first, and that read works with no command open.
    return {
        Call("CreateSystem", APIERR_NEEDSUNDOSCOPE, [](bool* u) { return CreateSystem(SystemRecord("New"), u); }),
        Call("CreateItem", APIERR_NEEDSUNDOSCOPE,
             [](bool* u) { return CreateItem(ItemRecord("N"), kSeed.system, {}, {}, u); }),
        Call("CreateGroup", APIERR_NEEDSUNDOSCOPE, [](bool* u) { return CreateGroup(GroupRecord("New"), u); }),
        Call("CreateDefinition", APIERR_NEEDSUNDOSCOPE, CreatingDefinition([](API_PropertyDefinition&) {})),
        Call("ChangeDefinition", APIERR_NEEDSUNDOSCOPE,
             ChangingFinish([](API_PropertyDefinition& d) { d.name = "Changed"; })),
        Call("Import", APIERR_NEEDSUNDOSCOPE,
             [](bool* u) {
                 *u = true;
                 // An import has no caller record, so the row sets untouched to true itself, and
                 // the project comparison carries the check.
                 return Table().ACAPI_Property_Import(
                     R"(<PropertyDefinitions><PropertyGroup name="New"/></PropertyDefinitions>)",
                     API_SkipConflictingProperties);
             }),
    };
}

class ChangeOutsideACommand : public ::testing::TestWithParam<ServiceCall> {};

TEST_P(ChangeOutsideACommand, IsRefused)
{
    hostsim::Host host;
    SeedProject(host.GetProject());
    const std::string before = hostsim::ProjectToJson(host.GetProject());
    bool untouched = false;
    // No InCommand here: the call runs with no command open, which is the case under test.
    EXPECT_EQ(GetParam().call(&untouched), GetParam().expected);
    EXPECT_TRUE(untouched);
    EXPECT_EQ(hostsim::ProjectToJson(host.GetProject()), before);
}

INSTANTIATE_TEST_SUITE_P(ClassificationAndProperties, ChangeOutsideACommand,
                         ::testing::ValuesIn(ChangesOutsideACommand()), testsupport::CaseName());

// ---- Property import ----

std::string DefinitionsXml(const std::string& groups)
{
    // An XML declaration and a comment come before the root element, so every import below must
    // pass over both.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- shipped beside the add-on -->\n"
           "<PropertyDefinitions>\n" +
           groups + "</PropertyDefinitions>\n";
}

std::string Guid(const GS::Guid& guid)
{
    // The GUID's text form, as the import reads it in guid and classificationItem attributes.
    return guid.ToUniString().ToUtf8();
}

GSErrCode Import(const std::string& xml,
                 API_PropertyDefinitionNameConflictResolutionPolicy policy = API_SkipConflictingProperties)
{
    // The skip policy is the default; only the policy refusal rows ask for another.
    return Table().ACAPI_Property_Import(GS::UniString(xml), policy);
}

TEST_F(ClassificationAndProperties, AnImportAddsTypedDefinitionsAndKeepsWhatTheProjectHas)
{
    // Layers is a new group: Thickness brings its own GUID, while Bond and Checked take host-made
    // ones. Porix matches the seed's group by name, though its GUID attribute differs from the
    // seed's. Its Density clashes with the seed's definition, and Colour appears twice with
    // different value types.
    const std::string xml = DefinitionsXml(R"(
  <PropertyGroup name="Layers" description="per layer">
    <PropertyDefinition name="Thickness" description="of the layer" guid=")" +
                                           Guid(hostsim::MakeHostGuid(0x400)) + R"("
        collectionType="single" valueType="real" measureType="length" editable="false" default="0.24">
      <Availability classificationItem=")" +
                                           Guid(kSeed.loadBearing) + R"("/>
      <Availability classificationItem=")" +
                                           Guid(kSeed.roofs) + R"("/>
    </PropertyDefinition>
    <PropertyDefinition name="Bond" collectionType="multipleChoiceEnumeration" valueType="string">
      <EnumerationValue keyType="guid" key=")" +
                                           Guid(hostsim::MakeHostGuid(0x401)) + R"(" display="Stretcher"/>
      <EnumerationValue keyType="string" key="header" display="Header"/>
      <EnumerationValue keyType="integer" key="-3" display="Flemish &amp; English"/>
    </PropertyDefinition>
    <PropertyDefinition name="Checked" collectionType="list" valueType="boolean" default="true"/>
  </PropertyGroup>
  <PropertyGroup name="Porix" guid=")" + Guid(hostsim::MakeHostGuid(0x402)) +
                                           R"(">
    <PropertyDefinition name="Density" collectionType="list" valueType="string"/>
    <PropertyDefinition name="Colour" collectionType="single" valueType="string"/>
    <PropertyDefinition name="Colour" collectionType="single" valueType="integer"/>
  </PropertyGroup>
)");
    ASSERT_EQ(InCommand([&] { return Import(xml); }), NoError);

    const std::vector<hostsim::PropertyGroup>& groups = host.GetProject().propertyGroups;
    // The seed's two groups stay first. Layers is appended at index 2 and, having no GUID in the
    // file, takes the host's first number, 1.
    ASSERT_EQ(groups.size(), 3u);
    const hostsim::PropertyGroup& layers = groups[2];
    EXPECT_EQ(layers.guid, hostsim::MakeHostGuid(1));
    EXPECT_EQ(layers.name, "Layers");
    EXPECT_EQ(layers.description, "per layer");
    EXPECT_EQ(layers.groupType, hostsim::PropertyOrigin::Custom);
    ASSERT_EQ(layers.definitions.size(), 3u);

    const hostsim::PropertyDefinition& thickness = layers.definitions[0];
    // A GUID given in the file is kept. The default "0.24" becomes a real because valueType is
    // real, and availability keeps the file's order.
    EXPECT_EQ(thickness.guid, hostsim::MakeHostGuid(0x400));
    EXPECT_EQ(thickness.description, "of the layer");
    EXPECT_EQ(thickness.collectionType, hostsim::PropertyCollectionType::Single);
    EXPECT_EQ(thickness.valueType, hostsim::PropertyValueType::Real);
    EXPECT_EQ(thickness.measureType, hostsim::PropertyMeasureType::Length);
    EXPECT_FALSE(thickness.editable);
    ASSERT_TRUE(thickness.defaultValue.has_value());
    EXPECT_EQ(thickness.defaultValue->type, hostsim::PropertyValueType::Real);
    EXPECT_EQ(thickness.defaultValue->real, 0.24);
    EXPECT_EQ(thickness.availability, (std::vector<GS::Guid>{kSeed.loadBearing, kSeed.roofs}));

    const hostsim::PropertyDefinition& bond = layers.definitions[1];
    // Bond has no GUID attribute, so it takes the host's next number after the group's, 2. With no
    // measureType, editable or default attribute, it gets the Default measure, is editable, and
    // has no default value.
    EXPECT_EQ(bond.guid, hostsim::MakeHostGuid(2));
    EXPECT_EQ(bond.collectionType, hostsim::PropertyCollectionType::MultipleChoiceEnumeration);
    EXPECT_EQ(bond.measureType, hostsim::PropertyMeasureType::Default);
    EXPECT_TRUE(bond.editable);
    EXPECT_FALSE(bond.defaultValue.has_value());
    ASSERT_EQ(bond.enumerationValues.size(), 3u);
    // Each key takes its keyType: a GUID, a string, and the integer -3. The "&amp;" in a display
    // text reads as "&".
    EXPECT_EQ(bond.enumerationValues[0].key.type, hostsim::PropertyValueType::Guid);
    EXPECT_EQ(bond.enumerationValues[0].key.guid, hostsim::MakeHostGuid(0x401));
    EXPECT_EQ(bond.enumerationValues[0].display, "Stretcher");
    EXPECT_EQ(bond.enumerationValues[1].key, Variant(hostsim::PropertyValueType::String, "header"));
    EXPECT_EQ(bond.enumerationValues[2].key.type, hostsim::PropertyValueType::Integer);
    EXPECT_EQ(bond.enumerationValues[2].key.integer, -3);
    EXPECT_EQ(bond.enumerationValues[2].display, "Flemish & English");

    // The boolean list's default "true" is read as the boolean true.
    ASSERT_TRUE(layers.definitions[2].defaultValue.has_value());
    EXPECT_TRUE(layers.definitions[2].defaultValue->boolean);

    // The group of the same name is the project's, GUID and all; its definition of the same name
    // stays as it was, and of two new ones of one name the first is taken.
    const hostsim::PropertyGroup& porix = groups[0];
    // The seed's GUID is kept even though the file gave another. The group holds three
    // definitions: Density as seeded (Real, and Single from the struct's default collection type),
    // then Finish, then the string Colour, the first of the file's two.
    EXPECT_EQ(porix.guid, kSeed.group);
    ASSERT_EQ(porix.definitions.size(), 3u);
    EXPECT_EQ(porix.definitions[0].name, "Density");
    EXPECT_EQ(porix.definitions[0].valueType, hostsim::PropertyValueType::Real);
    EXPECT_EQ(porix.definitions[0].collectionType, hostsim::PropertyCollectionType::Single);
    EXPECT_EQ(porix.definitions[2].name, "Colour");
    EXPECT_EQ(porix.definitions[2].valueType, hostsim::PropertyValueType::String);
}

struct RefusedImport : testsupport::NamedCase {
    std::string xml;
    // Rows that name no code or policy expect APIERR_BADPARS under the skip policy.
    GSErrCode expected = APIERR_BADPARS;
    API_PropertyDefinitionNameConflictResolutionPolicy policy = API_SkipConflictingProperties;
};

// A file whose one group holds one definition with `attributes` and `children`.
std::string OneDefinition(const std::string& attributes, const std::string& children = "")
{
    // The group is named New and the definition D, so nothing clashes with the seed and only the
    // given attributes or children decide the outcome.
    return DefinitionsXml(R"(<PropertyGroup name="New"><PropertyDefinition name="D" )" + attributes + ">" + children +
                          "</PropertyDefinition></PropertyGroup>");
}

// A valid single-value string definition and its enumeration counterpart, which rows extend with
// one bad attribute or child.
const char* const kSingleString = R"(collectionType="single" valueType="string")";
const char* const kEnumeration = R"(collectionType="singleChoiceEnumeration" valueType="string")";

std::vector<RefusedImport> RefusedImports()
{
    // A valid group used twice. Whole, for the policy rows, so that only the policy is wrong.
    // Ahead of Porix in UnfitDefinitionAfterGoodOnes, where it and the definition New come before
    // Newer fails, and the import must still leave nothing of them.
    const std::string good = R"(<PropertyGroup name="Good"><PropertyDefinition name="G" )" +
                             std::string(kSingleString) + "/></PropertyGroup>";
    // Every row is a whole file that must be refused with nothing taken. NotWellFormed keeps only
    // the first 120 characters, so the document stops partway. valuetype differs from valueType
    // only in case and counts as unknown. editable accepts true and false but refuses yes.
    // 2147483648 is one past the largest 32-bit signed integer. A repeated key, a key type of
    // real, or a value without display is refused.
    return {
        {"NotWellFormed", OneDefinition(kSingleString).substr(0, 120)},
        {"NotXml", "Density;real"},
        {"OtherTopElement", "<Properties/>"},
        {"UnknownElement", DefinitionsXml(R"(<PropertyGroup name="New"><Definition name="D"/></PropertyGroup>)")},
        {"UnknownAttribute", OneDefinition(R"(collectionType="single" valuetype="string")")},
        {"AttributeTwice", OneDefinition(std::string(kSingleString) + R"( editable="true" editable="false")")},
        {"TextInADefinition", OneDefinition(kSingleString, "real")},
        {"NoCollectionType", OneDefinition(R"(valueType="string")")},
        {"UnknownValueType", OneDefinition(R"(collectionType="single" valueType="text")")},
        {"UnknownMeasureType", OneDefinition(std::string(kSingleString) + R"( measureType="mass")")},
        {"EditableYes", OneDefinition(std::string(kSingleString) + R"( editable="yes")")},
        // Character references that decode to no character: a lone surrogate, beyond Unicode.
        {"DescriptionOfALoneSurrogate", OneDefinition(std::string(kSingleString) + R"( description="a&#xD800;")")},
        {"GroupNameBeyondUnicode", DefinitionsXml(R"(<PropertyGroup name="&#x110000;"/>)")},
        // The parser would take character 0 for the end of the name and cut it there.
        {"GroupNameWithCharacterZero", DefinitionsXml(R"(<PropertyGroup name="A&#0;B"/>)")},
        {"DescriptionWithCharacterZeroInHex", OneDefinition(std::string(kSingleString) + R"( description="a&#x000;")")},
        // The parser keeps a reference's code in 32 bits: beyond them it wraps round to 0 or a letter.
        {"GroupNameWithAReferenceWrappingToCharacterZero",
         DefinitionsXml(R"(<PropertyGroup name="A&#4294967296;B"/>)")},
        {"GroupNameWithAHexReferenceWrappingToCharacterZero",
         DefinitionsXml(R"(<PropertyGroup name="A&#x100000000;B"/>)")},
        {"GroupNameWithAReferenceWrappingToALetter", DefinitionsXml(R"(<PropertyGroup name="&#4294967361;"/>)")},
        // A value may hold what opens a comment; it hides no later reference.
        {"CharacterZeroAfterACommentOpenerInAValue",
         DefinitionsXml(R"(<PropertyGroup name="<!--"/><PropertyGroup name="A&#0;B"/><!-- -->)")},
        {"DefaultNotOfTheValueType", OneDefinition(R"(collectionType="single" valueType="integer" default="1.5")")},
        {"DefaultBeyondTheIntegers",
         OneDefinition(R"(collectionType="single" valueType="integer" default="2147483648")")},
        {"GroupGuidNotAGuid", DefinitionsXml(R"(<PropertyGroup name="New" guid="{1234}"/>)")},
        {"AvailabilityForAnUnknownItem",
         OneDefinition(kSingleString, R"(<Availability classificationItem=")" + Guid(kUnknown) + R"("/>)")},
        {"AvailabilityForASystem",
         OneDefinition(kSingleString, R"(<Availability classificationItem=")" + Guid(kSeed.system) + R"("/>)")},
        {"EnumerationValueOfASingle",
         OneDefinition(kSingleString, R"(<EnumerationValue keyType="string" key="a" display="A"/>)")},
        {"EnumerationKeyTwice",
         OneDefinition(kEnumeration, R"(<EnumerationValue keyType="string" key="a" display="A"/>)"
                                     R"(<EnumerationValue keyType="string" key="a" display="B"/>)")},
        {"EnumerationKeyReal",
         OneDefinition(kEnumeration, R"(<EnumerationValue keyType="real" key="1" display="A"/>)")},
        {"EnumerationWithoutDisplay", OneDefinition(kEnumeration, R"(<EnumerationValue keyType="string" key="a"/>)")},
        {"DefinitionGuidOfAGroup", OneDefinition(std::string(kSingleString) + R"( guid=")" + Guid(kSeed.group) + "\"")},
        {"GroupGuidOfADefinition",
         DefinitionsXml(R"(<PropertyGroup name="New" guid=")" + Guid(kSeed.density) + R"("/>)")},
        // The good group and the first definition are taken before the last one fails.
        {"UnfitDefinitionAfterGoodOnes",
         DefinitionsXml(good + R"(<PropertyGroup name="Porix"><PropertyDefinition name="New" )" + kSingleString +
                        R"(/><PropertyDefinition name="Newer" )" + kSingleString +
                        R"(><Availability classificationItem=")" + Guid(kUnknown) +
                        R"("/></PropertyDefinition></PropertyGroup>)")},
        {"ReplacingPolicy", DefinitionsXml(good), APIERR_NOTSUPPORTED, API_ReplaceConflictingProperties},
        {"AppendingPolicy", DefinitionsXml(good), APIERR_NOTSUPPORTED, API_AppendConflictingProperties},
    };
}

class PropertyImport : public ::testing::TestWithParam<RefusedImport> {};

TEST_P(PropertyImport, IsRefusedWholeAndChangesNothing)
{
    hostsim::Host host;
    SeedProject(host.GetProject());
    // The same snapshot as for service calls: the project text is taken inside the command, so a
    // row that takes part of a file before failing is caught.
    const std::string before = hostsim::ProjectToJson(host.GetProject());
    std::string after;
    const GSErrCode result = InCommand([&] {
        const GSErrCode code = Import(GetParam().xml, GetParam().policy);
        after = hostsim::ProjectToJson(host.GetProject());
        return code;
    });
    EXPECT_EQ(result, GetParam().expected);
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(ClassificationAndProperties, PropertyImport, ::testing::ValuesIn(RefusedImports()),
                         testsupport::CaseName());

// Text that ends within a character is no Unicode, and telling so reads nothing past its end. (The
// host's own import gets the file as Unicode text; the reader itself takes any bytes.)
TEST(PropertyXml, ANameThatEndsWithinACharacterIsRefused)
{
    // \xF0 opens a four-byte UTF-8 sequence, and the closing quote follows at once, so the name
    // stops within a character. ReadPropertyXml takes these bytes as given, and the error names
    // the element and attribute.
    std::vector<hostsim::PropertyXmlGroup> groups;
    std::string error;
    EXPECT_FALSE(hostsim::ReadPropertyXml(
        "<PropertyDefinitions><PropertyGroup name=\"" + std::string(24, 'A') + "\xF0\"/></PropertyDefinitions>",
        &groups, &error));
    EXPECT_EQ(error, "<PropertyGroup> name is not Unicode text");
}

}  // namespace
