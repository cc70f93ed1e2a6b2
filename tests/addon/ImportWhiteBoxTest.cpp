// The import's project steps called directly, with the add-on's objects bound to the simulated host
// in this process: the material list of the calculation definitions, and the key table of the
// property definitions across projects.
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoundAddOn.hpp"
#include "Importer.hpp"
#include "Parser.hpp"
#include "Porix.hpp"

namespace {

using testsupport::BoundAddOn;

constexpr short TextsList = 32600;
constexpr short MasonryListItem = 36;
constexpr short VenthoraListItem = 37;
constexpr short CalculationGroupItem = 38;
constexpr short PropertyGroupItem = 11;

// Runs `body` as the add-on's undoable command; answers what the host answered.
template <typename Body>
GSErrCode InCommand(Body body)
{
    return ACAPI_CallUndoableCommand("Porix", [&]() -> GSErrCode { return body(); });
}

std::optional<API_PropertyGroup> GroupNamed(const GS::UniString& name)
{
    GS::Array<API_PropertyGroup> groups;
    ACAPI_Property_GetPropertyGroups(groups);
    for (const API_PropertyGroup& group : groups)
        if (group.name == name)
            return group;
    return std::nullopt;
}

std::vector<API_PropertyDefinition> DefinitionsOf(const API_Guid& group)
{
    GS::Array<API_PropertyDefinition> definitions;
    ACAPI_Property_GetPropertyDefinitions(group, definitions);
    return std::vector<API_PropertyDefinition>(definitions.begin(), definitions.end());
}

std::string GuidText(const API_Guid& guid)
{
    return APIGuid2GSGuid(guid).ToUniString().ToUtf8();
}

// One catalogue block, read from its JSON object as the import reads the document.
class Block {
public:
    explicit Block(const std::string& json) : records_(Porix::ParseBuildingMaterials(("[" + json + "]").c_str())) {}
    ~Block() { Porix::DeleteRecords(records_); }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    const Porix::BuildingMaterial& operator*() const { return *records_[0]; }

private:
    GS::Array<Porix::BuildingMaterial*> records_;
};

// ---- The material list ----------------------------------------------------------------------

class MaterialList : public BoundAddOn {
protected:
    void SetUp() override
    {
        BoundAddOn::SetUp();
        const std::string definitions = testsupport::ReadFile(bundle.addOnFolder + "/PorixCalc.xml");
        ASSERT_EQ(
            InCommand([&] { return ACAPI_Property_Import(GS::UniString(definitions), API_SkipConflictingProperties); }),
            NoError);
        const std::optional<API_PropertyGroup> group = GroupNamed(Text(CalculationGroupItem));
        ASSERT_TRUE(group.has_value());
        calculationGroup = group->guid;
    }

    GS::UniString Text(short item) const
    {
        return testsupport::ResourceText(bundle.resources, TextsList, item).c_str();
    }

    // Adds the block in an undoable command; answers the function's answer.
    bool Add(const std::string& json, short kind)
    {
        const Block block(json);
        bool added = false;
        InCommand([&] {
            added = Porix::AddBuildingMaterialToMaterialList(*block, kind, calculationGroup);
            return NoError;
        });
        return added;
    }

    // The values of the list named by `item`, each as "KEY: TEXT".
    std::vector<std::string> Values(short item) const
    {
        std::vector<std::string> values;
        for (const API_PropertyDefinition& definition : DefinitionsOf(calculationGroup))
            if (definition.name == Text(item))
                for (const API_SingleEnumerationVariant& value : definition.possibleEnumValues)
                    values.push_back(GuidText(value.keyVariant.guidValue) + ": " +
                                     value.displayVariant.uniStringValue.ToUtf8());
        return values;
    }

    API_Guid calculationGroup = APINULLGuid;
};

const std::string BlockGuid = "0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9";

TEST_F(MaterialList, TheCalculationFileDefinesBothListsTheResourcesName)
{
    std::vector<std::string> names;
    for (const API_PropertyDefinition& definition : DefinitionsOf(calculationGroup))
        names.push_back(definition.name.ToUtf8());
    for (const short item : {MasonryListItem, VenthoraListItem})
        EXPECT_NE(std::find(names.begin(), names.end(), Text(item).ToUtf8()), names.end()) << Text(item).ToUtf8();
    EXPECT_EQ(Values(MasonryListItem), std::vector<std::string>{});
    EXPECT_EQ(Values(VenthoraListItem), std::vector<std::string>{});
}

struct ListCase : testsupport::NamedCase {
    std::string block;  // the members of the block's JSON object
    short kind;
    std::vector<std::string> expectedMasonry;
    std::vector<std::string> expectedVenthora;
};

class MaterialListValues : public MaterialList, public ::testing::WithParamInterface<ListCase> {};

TEST_P(MaterialListValues, NameTheBlockByItsGuidInTheListOfItsKind)
{
    const ListCase& row = GetParam();
    EXPECT_TRUE(Add("{" + row.block + "}", row.kind));
    EXPECT_EQ(Values(MasonryListItem), row.expectedMasonry);
    EXPECT_EQ(Values(VenthoraListItem), row.expectedVenthora);
}

const std::string WorkedExample = R"("Name": "Kelto 24", "Guid": ")" + BlockGuid + R"(", "Quantity": 8, "Mortar": 2.5,
    "ThermalConductivity": 0.11, "SoundInsulation": 45, "FireProtectionClass": "A1")";

INSTANTIATE_TEST_SUITE_P(
    MaterialList, MaterialListValues,
    ::testing::Values(
        // Absent figures leave their slots empty between the separators.
        ListCase{{"WorkedExample"},
                 WorkedExample,
                 0,
                 {BlockGuid + ": Kelto 24 - 8.000000 db/m2 | 2.500000 kg/m2 | 0.110000 |  | 45.000000 | A1 |  | "},
                 {}},
        ListCase{{"SecondBrandsList"},
                 R"("Name": "V", "Guid": ")" + BlockGuid + R"(", "Quantity": 1, "Mortar": 2, "UValue": 0.5,
                    "FireResistance-LoadBearing": "REI 90", "FireResistance-NotLoadBearing": "EI 120")",
                 1,
                 {},
                 {BlockGuid + ": V - 1.000000 db/m2 | 2.000000 kg/m2 |  | 0.500000 |  |  | REI 90 | EI 120"}},
        // Without a quantity or mortar figure, the slot of the figure and its unit stays empty.
        ListCase{{"NoQuantityNorMortar"},
                 R"("Name": "N", "Guid": ")" + BlockGuid + "\"",
                 0,
                 {BlockGuid + ": N - " + " |  |  |  |  |  |  | "},
                 {}},
        // Nothing is cut, however long a text or a figure is.
        ListCase{{"LongTextsAreKept"},
                 R"("Name": "L", "Guid": ")" + BlockGuid + R"(", "Quantity": 1, "FireProtectionClass": ")" +
                     std::string(300, 'x') + "\"",
                 0,
                 {BlockGuid + ": L - 1.000000 db/m2 |  |  |  |  | " + std::string(300, 'x') + " |  | "},
                 {}},
        // A block without a catalogue GUID has no key to be listed under.
        ListCase{{"NoGuidAddsNothing"}, R"("Name": "G", "Quantity": 1)", 0, {}, {}},
        ListCase{{"GuidThatIsNoGuidAddsNothing"}, R"("Name": "G", "Guid": "not a guid")", 0, {}, {}},
        ListCase{{"UnknownKindAddsNothing"}, R"("Name": "K", "Guid": ")" + BlockGuid + "\"", 2, {}, {}}),
    testsupport::CaseName());

TEST_F(MaterialList, ABlockImportedAgainKeepsOneValueWithItsNewText)
{
    ASSERT_TRUE(Add(R"({"Name": "Old", "Guid": ")" + BlockGuid + "\"}", 0));
    ASSERT_TRUE(Add(R"({"Name": "Other", "Guid": "11111111-2222-4333-8444-555555555555"})", 0));
    EXPECT_TRUE(Add(R"({"Name": "New", "Guid": ")" + BlockGuid + "\"}", 0));
    EXPECT_EQ(Values(MasonryListItem),
              (std::vector<std::string>{BlockGuid + ": New -  |  |  |  |  |  |  | ",
                                        "11111111-2222-4333-8444-555555555555: Other -  |  |  |  |  |  |  | "}));
}

TEST_F(MaterialList, AHostThatCannotListOrRefusesTheChangeFailsTheBlock)
{
    for (const char* function : {"ACAPI_Property_GetPropertyDefinitions", "ACAPI_Property_ChangePropertyDefinition"}) {
        host.GetFaultPlan().Fail(function, APIERR_GENERAL, 1);
        EXPECT_FALSE(Add(WorkedExample, 0)) << function;
        EXPECT_EQ(Values(MasonryListItem), std::vector<std::string>{}) << function;
    }
}

TEST_F(MaterialList, AGroupWithoutTheListAddsNothingAndGoesOn)
{
    ASSERT_EQ(InCommand([&] {
                  API_PropertyGroup group;
                  group.name = "Without lists";
                  return ACAPI_Property_CreatePropertyGroup(group);
              }),
              NoError);
    const std::optional<API_PropertyGroup> other = GroupNamed("Without lists");
    ASSERT_TRUE(other.has_value());
    const Block block("{" + WorkedExample + "}");
    bool added = false;
    InCommand([&] {
        added = Porix::AddBuildingMaterialToMaterialList(*block, 0, other->guid);
        return NoError;
    });
    EXPECT_TRUE(added);
    EXPECT_EQ(Values(MasonryListItem), std::vector<std::string>{});
}

// ---- The key table --------------------------------------------------------------------------

class KeyTable : public BoundAddOn {
protected:
    void SetUp() override
    {
        BoundAddOn::SetUp();
        // No data folder can be made, so the import reads the copies beside the bundle and never
        // reaches for the network.
        host.GetFaultPlan().Fail("IO::FileSystem::CreateFolder", APIERR_GENERAL);
    }

    GSErrCode Import()
    {
        return InCommand([] {
            Porix::Import();
            return NoError;
        });
    }

    // Key -> GUID text, as the add-on holds them.
    static std::map<std::string, std::string> Keys()
    {
        std::map<std::string, std::string> keys;
        for (const auto& [key, guid] : Porix::propName2Guid)
            keys[key.ToUtf8()] = GuidText(guid);
        return keys;
    }

    // The GUIDs of the definitions in the project's property group.
    std::set<std::string> DefinitionGuids() const
    {
        std::set<std::string> guids;
        const GS::UniString name = testsupport::ResourceText(bundle.resources, TextsList, PropertyGroupItem).c_str();
        if (const std::optional<API_PropertyGroup> group = GroupNamed(name))
            for (const API_PropertyDefinition& definition : DefinitionsOf(group->guid))
                guids.insert(GuidText(definition.guid));
        return guids;
    }

    static std::set<std::string> Values(const std::map<std::string, std::string>& keys)
    {
        std::set<std::string> values;
        for (const auto& [key, guid] : keys)
            values.insert(guid);
        return values;
    }
};

TEST_F(KeyTable, HoldsTheDefinitionsOfTheProjectTheImportRanIn)
{
    ASSERT_EQ(Import(), NoError);
    const std::map<std::string, std::string> first = Keys();
    EXPECT_EQ(first.size(), 25u);
    EXPECT_EQ(Values(first), DefinitionGuids());
    const hostsim::Project firstProject = host.GetProject();

    // Another project in the same run of the host: its own definitions.
    host.GetProject() = hostsim::NewProject(HostVersion, "");
    ASSERT_EQ(Import(), NoError);
    const std::map<std::string, std::string> second = Keys();
    EXPECT_EQ(Values(second), DefinitionGuids());
    EXPECT_NE(second.at("uValue"), first.at("uValue"));

    // Back in a project that already holds the definitions: the host names none of them when it
    // refuses the names, so they are looked up.
    host.GetProject() = firstProject;
    ASSERT_EQ(Import(), NoError);
    EXPECT_EQ(Keys(), first);
}

TEST_F(KeyTable, ADefinitionThatCannotBeFoundLeavesItsKeyOut)
{
    ASSERT_EQ(Import(), NoError);
    // The name is taken, but the host neither names the definition nor lists it.
    host.GetFaultPlan().Fail("ACAPI_Property_GetPropertyDefinitions", APIERR_GENERAL);
    ASSERT_EQ(Import(), NoError);
    EXPECT_EQ(Keys(), (std::map<std::string, std::string>{}));
}

// ---- A new hatch as it is handed to the host ------------------------------------------------

// What the host keeps of a fill shows neither its header flags nor where each line's part lengths
// start, so the fills are looked at on their way to the host.
std::vector<std::string> handedFills;

GSErrCode WatchedCreate(API_Attribute* attribute, API_AttributeDef* defs)
{
    if (attribute != nullptr && attribute->header.typeID == API_FilltypeID) {
        std::string fill = "flags " + std::to_string(attribute->header.flags) + ", parts";
        for (Int32 i = 0; defs != nullptr && defs->fillLineItems != nullptr && i < attribute->filltype.lineItemCount;
             ++i)
            fill += " " + std::to_string((*defs->fillLineItems)[i].partCount) + " from " +
                    std::to_string((*defs->fillLineItems)[i].firstPart);
        handedFills.push_back(fill);
    }
    return hostsim::Host::FunctionTable().ACAPI_Attribute_Create(attribute, defs);
}

class HandedHatch : public BoundAddOn {
protected:
    void SetUp() override
    {
        BoundAddOn::SetUp();
        // No data folder: the copies beside the bundle are read, and nothing is downloaded.
        host.GetFaultPlan().Fail("IO::FileSystem::CreateFolder", APIERR_GENERAL);
        static HostFunctionTable watched;
        watched = hostsim::Host::FunctionTable();
        watched.ACAPI_Attribute_Create = &WatchedCreate;
        HostLoadData loadData;
        loadData.ownLocation = IO::Location(bundle.folder.c_str());
        loadData.resModule = module;
        ASSERT_EQ(HostGlue_Bind(&watched, &loadData), NoError);
        handedFills.clear();
    }
};

TEST_F(HandedHatch, HasTheFourLowestFlagsAndTwoPartsPerLineInOrder)
{
    ASSERT_EQ(InCommand([] {
                  Porix::Import();
                  return NoError;
              }),
              NoError);
    ASSERT_FALSE(handedFills.empty());
    EXPECT_EQ(std::set<std::string>(handedFills.begin(), handedFills.end()),
              std::set<std::string>{"flags 15, parts 2 from 0 2 from 2 2 from 4 2 from 6"});
}

}  // namespace
