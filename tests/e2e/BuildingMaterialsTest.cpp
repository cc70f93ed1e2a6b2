// Menu item 1 through the real bundle, as far as the building materials go: one per catalogue block
// with its cut fill pen, priority, surface, hatch fill and texture, classification and property
// values, filed into the add-on's folders where the host has them.
#include <array>
#include <cmath>
#include <cstring>
#include <ostream>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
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

namespace fs = std::filesystem;
using testsupport::TestServer;

// This resource list holds the texts the helpers look up by item: group names, definition names
// and list names.
constexpr short TextsList = 32600;

// Reads go through the simulated host's function table, the host's interface, and not through its
// project data.
const HostFunctionTable& Table()
{
    return hostsim::Host::FunctionTable();
}

std::string Text(short item)
{
    return testsupport::ResourceText(testsupport::Bundle().resources, TextsList, item);
}

std::string GuidText(const API_Guid& guid)
{
    // The GUID in its text form, so that it can be compared with the GUID strings of a catalogue.
    return APIGuid2GSGuid(guid).ToUniString().ToUtf8();
}

// Hosts with the index class give the number through ToInt32; on older hosts the index already is
// an integer.
int Number(const API_AttributeIndex& index)
{
#if HOST_HAS_ATTRIBUTE_INDEX_CLASS
    return index.ToInt32();
#else
    return index;
#endif
}

// What a test looks at of one attribute, read through the host's interface.
struct Attribute {
    std::string name;
    int index = 0;
    API_Guid guid = APINULLGuid;
    API_Attribute record;
    std::string textureLocation;  // a surface's picture, as text
};

// Viewed takes the surface's texture location as text and deletes it, setting the pointer to null,
// so the record copied into the Attribute, and then into maps, owns no pointer.
Attribute Viewed(API_Attribute& record)
{
    Attribute attribute;
    attribute.name = record.header.name;
    attribute.index = Number(record.header.index);
    attribute.guid = record.header.guid;
    if (record.header.typeID == API_MaterialID && record.material.texture.fileLocation != nullptr) {
        attribute.textureLocation = record.material.texture.fileLocation->ToDisplayText().ToUtf8();
        delete record.material.texture.fileLocation;
        record.material.texture.fileLocation = nullptr;
    }
    attribute.record = record;
    return attribute;
}

// Every attribute of a type, by name.
std::map<std::string, Attribute> AttributesOf(API_AttrTypeID type)
{
    std::map<std::string, Attribute> attributes;
#if HOST_HAS_ATTRIBUTE_INDEX_CLASS
    // On hosts with the index class, one call gives every record of the type; older hosts are read
    // one by one from index 1 to the count, and any index the host answers with an error is
    // skipped.
    GS::Array<API_Attribute> records;
    Table().ACAPI_Attribute_GetAttributesByType(type, records);
    for (API_Attribute& record : records) {
        const Attribute attribute = Viewed(record);
        // A later attribute with the same name replaces an earlier one, and the map keeps the
        // names sorted, which NamesOf passes on.
        attributes[attribute.name] = attribute;
    }
#else
    API_AttributeIndex count = 0;
    Table().ACAPI_Attribute_GetNum(type, &count);
    for (int index = 1; index <= count; ++index) {
        API_Attribute record;
        record.header.typeID = type;
        record.header.index = index;
        if (Table().ACAPI_Attribute_Get(&record) == NoError) {
            const Attribute attribute = Viewed(record);
            attributes[attribute.name] = attribute;
        }
    }
#endif
    return attributes;
}

// The names come out in the map's sorted order, so they can be compared with the contents of a
// std::set or with a sorted list.
std::vector<std::string> NamesOf(const std::map<std::string, Attribute>& attributes)
{
    std::vector<std::string> names;
    for (const auto& [name, attribute] : attributes)
        names.push_back(name);
    return names;
}

// The GUID of the add-on's definition named by resource item `item`.
API_Guid DefinitionGuid(short item)
{
    // Only the group whose name is text item 11 is searched; the null GUID comes back when no
    // definition in it has the name of `item`.
    GS::Array<API_PropertyGroup> groups;
    Table().ACAPI_Property_GetPropertyGroups(groups);
    for (const API_PropertyGroup& group : groups) {
        if (group.name.ToUtf8() != Text(11))
            continue;
        GS::Array<API_PropertyDefinition> definitions;
        Table().ACAPI_Property_GetPropertyDefinitions(group.guid, definitions);
        for (const API_PropertyDefinition& definition : definitions)
            if (definition.name.ToUtf8() == Text(item))
                return definition.guid;
    }
    return APINULLGuid;
}

// An attribute's value of the definition named by resource item `item`: its text or number as
// text, or "-" when it has none of its own.
std::string PropertyValue(const Attribute& attribute, short item)
{
    API_Property property;
    // A failed read, a missing value and a default value all give "-", so a test cannot tell these
    // three apart.
    if (Table().ACAPI_Attribute_GetPropertyValue(attribute.record.header, DefinitionGuid(item), property) != NoError ||
        property.status != API_Property_HasValue || property.isDefault)
        return "-";
    const API_Variant& value = property.value.singleVariant.variant;
    if (value.type == API_PropertyStringValueType)
        return value.uniStringValue.ToUtf8();
    char text[64];
    // %g gives the short form of a number: 0.249 prints as "0.249", and 15.0 prints as "15".
    std::snprintf(text, sizeof text, "%g", value.doubleValue);
    return text;
}

#if HOST_HAS_ATTRIBUTE_FOLDERS
// The names of the attributes directly in the folder `path` of a type.
std::set<std::string> FolderContent(API_AttrTypeID type, const std::vector<std::string>& path)
{
    API_AttributeFolder folder;
    // The path is built one name at a time, so {} is the top level and {"Porix", "Kelto"} is the
    // Kelto folder inside Porix.
    folder.typeID = type;
    for (const std::string& name : path)
        folder.path.Push(GS::UniString(name));
    API_AttributeFolderContent content;
    Table().ACAPI_Attribute_GetFolderContent(folder, content);
    std::set<std::string> names;
    // Each GUID in the folder is read back for its name, and a GUID the host cannot read is left
    // out.
    for (const API_Guid& guid : content.attributeIds) {
        API_Attribute record;
        record.header.typeID = type;
        record.header.guid = guid;
        if (Table().ACAPI_Attribute_Get(&record) == NoError)
            names.insert(Viewed(record).name);
    }
    return names;
}
#endif

// These resource items name the two material-list definitions, which are found in the group named
// by text item 38.
constexpr short MasonryListItem = 36;
constexpr short VenthoraListItem = 37;

// The GUIDs the material list named by resource item `item` holds, in order.
std::vector<std::string> ListKeys(short item)
{
    std::vector<std::string> keys;
    GS::Array<API_PropertyGroup> groups;
    Table().ACAPI_Property_GetPropertyGroups(groups);
    for (const API_PropertyGroup& group : groups) {
        if (group.name.ToUtf8() != Text(38))
            continue;
        GS::Array<API_PropertyDefinition> definitions;
        Table().ACAPI_Property_GetPropertyDefinitions(group.guid, definitions);
        // Every definition with this name, in any group named by item 38, adds its enumeration
        // keys in their stored order.
        for (const API_PropertyDefinition& definition : definitions)
            if (definition.name.ToUtf8() == Text(item))
                for (const API_SingleEnumerationVariant& value : definition.possibleEnumValues)
                    keys.push_back(GuidText(value.keyVariant.guidValue));
    }
    return keys;
}

// The shipped catalogue's blocks.
rapidjson::Document ShippedBlocks()
{
    rapidjson::Document document;
    // The parse result is not checked; the tests that use it treat the document as an array of
    // block objects.
    document.Parse(testsupport::ReadFile(testsupport::Bundle().addOnFolder + "/buildingmaterials.json").c_str());
    return document;
}

class BuildingMaterials : public testsupport::ImportingHost {
protected:
    // The reports after the download failures every run without a server starts with.
    std::vector<std::string> Reports() const
    {
        // Each report whose text contains "downloading" is dropped, so that only the reports of
        // the import itself are left.
        std::vector<std::string> reports;
        for (const std::string& report : testsupport::ReportTexts(host->GetJournal()))
            if (report.find("downloading") == std::string::npos)
                reports.push_back(report);
        return reports;
    }

    // Serves a catalogue of the given blocks (JSON objects) and no composites. A block is 100 mm deep
    // unless it says otherwise, so that it gets its wall.
    std::unique_ptr<TestServer> Serve(const std::vector<std::string>& blocks) const
    {
        // A block without "Depth" gets one in place of its opening brace: {"Name": "A"} becomes
        // {"Depth": 100, "Name": "A"}. Blocks after the first get a comma before them, once the
        // document holds more than "[".
        std::string document = "[";
        for (const std::string& block : blocks)
            document += (document.size() > 1 ? "," : "") +
                        (block.find("\"Depth\"") == std::string::npos ? "{\"Depth\": 100, " + block.substr(1) : block);
        // The server listens on port 80 and serves the two files the add-on downloads; the caller
        // must hold the returned pointer until its imports have run.
        auto server = std::make_unique<TestServer>(80);
        server->Set("/application-data/porix/buildingmaterials.json", {200, document + "]", ""});
        server->Set("/application-data/porix/composites.json", {200, "[]", ""});
        return server;
    }
};

TEST_F(BuildingMaterials, AFirstImportMakesOnePerBlockWithItsLook)
{
    // No server is started here, so the expected names come from the catalogue shipped in the
    // bundle.
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(Import(), NoError);
    EXPECT_EQ(Reports(), std::vector<std::string>{});

    const rapidjson::Document blocks = ShippedBlocks();
    std::set<std::string> shippedNames;
    std::set<std::string> fillNames;
    for (const rapidjson::Value& block : blocks.GetArray()) {
        shippedNames.insert(block["Name"].GetString());
        // A fill's name is the brand followed by the texture width and height with one decimal,
        // for example "Kelto 599.0x199.0"; blocks that share a brand and size share one name,
        // which the set keeps once.
        char fill[128];
        std::snprintf(fill, sizeof fill, "%s %0.1fx%0.1f", block["Brand"].GetString(),
                      block["TextureWidth"].GetDouble(), block["TextureHeight"].GetDouble());
        fillNames.insert(fill);
    }
    const std::map<std::string, Attribute> buildingMaterials = AttributesOf(API_BuildingMaterialID);
    EXPECT_EQ(NamesOf(buildingMaterials), std::vector<std::string>(shippedNames.begin(), shippedNames.end()));
    const std::map<std::string, Attribute> surfaces = AttributesOf(API_MaterialID);
    EXPECT_EQ(NamesOf(surfaces), std::vector<std::string>(shippedNames.begin(), shippedNames.end()));
    // One hatch per brand and texture size, beside the project's own solid fill.
    fillNames.insert("Solid Fill");
    const std::vector<std::string> expectedFills(fillNames.begin(), fillNames.end());
    std::map<std::string, Attribute> fills = AttributesOf(API_FilltypeID);
    EXPECT_EQ(NamesOf(fills), expectedFills);

    // The first block of the shipped catalogue, as the document gives it.
    const rapidjson::Value& block = blocks[0];
    const std::string name = block["Name"].GetString();
    ASSERT_EQ(buildingMaterials.count(name), 1u);
    const API_BuildingMaterialType& material = buildingMaterials.at(name).record.buildingMaterial;
    EXPECT_EQ(material.thermalConductivity, block["ThermalConductivity"].GetDouble());
    EXPECT_EQ(material.density, block["Density"].GetDouble());
    EXPECT_EQ(material.heatCapacity, block["HeatCapacity"].GetDouble());
    EXPECT_EQ(material.embodiedEnergy, block["EmbodiedEnergy"].GetDouble());
    EXPECT_EQ(material.embodiedCarbon, block["EmbodiedCarbon"].GetDouble());
    // The cut fill, background pen and surface setting are fixed values that the add-on gives
    // every block, whatever its catalogue entry says.
    EXPECT_EQ(Number(material.cutFill), 1);
    EXPECT_EQ(material.cutFillBackgroundPen, 0);
    EXPECT_EQ(material.cutSurfaceSetting, 1);
    EXPECT_TRUE(material.physicalPropertiesSet);
    // The cut surface must be the surface made with the block's own name.
    EXPECT_EQ(Number(material.cutSurface), surfaces.at(name).index);

    const Attribute& surface = surfaces.at(name);
    EXPECT_EQ(surface.record.material.ambientPercent, 100);
    EXPECT_EQ(surface.record.material.diffusePercent, 100);
    EXPECT_EQ(surface.record.material.surfaceColor.red + surface.record.material.surfaceColor.green +
                  surface.record.material.surfaceColor.blue,
              3.0);
    // Texture sizes are turned from millimetres into metres, and the height is also doubled: a
    // height of 199 gives 0.398.
    EXPECT_EQ(surface.record.material.texture.xSize, block["TextureWidth"].GetDouble() / 1000);
    EXPECT_EQ(surface.record.material.texture.ySize, 2 * block["TextureHeight"].GetDouble() / 1000);
    EXPECT_EQ(GS::UniString(surface.record.material.texture.name).ToUtf8(), "PorixBrick.jpg");
    EXPECT_EQ(surface.record.material.texture.status, 0x1000);
    // The picture is copied into a "Porix Textures Library" folder under the host's library
    // folder, and it is registered as a library part only once, however many surfaces use it.
    const std::string picture = libraryFolder + "/Porix Textures Library/PorixBrick.jpg";
    EXPECT_EQ(surface.textureLocation, picture);
    EXPECT_TRUE(fs::is_regular_file(picture));
    EXPECT_EQ(host->GetProject().libraryParts.size(), 1u) << "the picture is registered once";

    char fillName[128];
    std::snprintf(fillName, sizeof fillName, "%s %0.1fx%0.1f", block["Brand"].GetString(),
                  block["TextureWidth"].GetDouble(), block["TextureHeight"].GetDouble());
    ASSERT_EQ(fills.count(fillName), 1u);
    EXPECT_EQ(Number(surface.record.material.vectorialFill), fills.at(fillName).index);
    const API_FilltypeType& hatch = fills.at(fillName).record.filltype;
    // The hatch's x spacing is half the texture width in metres and its y spacing the height: 599
    // and 199 give 0.2995 and 0.199.
    EXPECT_EQ(hatch.xSpacing, block["TextureWidth"].GetDouble() / 1000 * 0.5);
    EXPECT_EQ(hatch.ySpacing, block["TextureHeight"].GetDouble() / 1000);
    EXPECT_EQ(hatch.lineItemCount, 4);

    // Property values: texts, numbers and lengths in metres.
    const Attribute& kelto = buildingMaterials.at(name);
    EXPECT_EQ(PropertyValue(kelto, 16), name);
    EXPECT_EQ(PropertyValue(kelto, 15), "Kelto");
    EXPECT_EQ(PropertyValue(kelto, 28), "0.249");
    EXPECT_EQ(PropertyValue(kelto, 41), "0.31");
    EXPECT_EQ(PropertyValue(kelto, 31), block["CompressiveStrengthClass"].GetString());

#if HOST_HAS_ATTRIBUTE_FOLDERS
    // Each Kelto block of the shipped catalogue must be filed under Porix/Kelto, both as a
    // building material and as a surface.
    std::set<std::string> keltoBlocks;
    for (const rapidjson::Value& each : blocks.GetArray())
        if (std::string(each["Brand"].GetString()) == "Kelto")
            keltoBlocks.insert(each["Name"].GetString());
    EXPECT_EQ(FolderContent(API_BuildingMaterialID, {"Porix", "Kelto"}), keltoBlocks);
    EXPECT_EQ(FolderContent(API_MaterialID, {"Porix", "Kelto"}), keltoBlocks);
    EXPECT_EQ(FolderContent(API_BuildingMaterialID, {}), std::set<std::string>{}) << "nothing at the top level";
#else
    // Without folder support in the host, the add-on makes no attribute folders at all.
    EXPECT_EQ(host->GetProject().attributeFolders.size(), 0u);
#endif
}

TEST_F(BuildingMaterials, TheSecondBrandIsNotOfferedTheStrengthAndFireRows)
{
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(Import(), NoError);
    const rapidjson::Document blocks = ShippedBlocks();
    const std::map<std::string, Attribute> buildingMaterials = AttributesOf(API_BuildingMaterialID);
    for (const rapidjson::Value& block : blocks.GetArray()) {
        // Every block of the exact brand "Venthora" must have no value of its own for items 31 to
        // 34.
        if (std::string(block["Brand"].GetString()) != "Venthora")
            continue;
        const Attribute& venthora = buildingMaterials.at(block["Name"].GetString());
        EXPECT_EQ(PropertyValue(venthora, 15), "Venthora");
        for (const short item : {31, 32, 33, 34})
            EXPECT_EQ(PropertyValue(venthora, item), "-") << Text(item);
    }
}

// What a second import must leave as it is: every attribute's name, index and GUID, the folders,
// the library parts.
std::string Snapshot(hostsim::Host& host)
{
    // There is one line per attribute, giving its type, index, GUID and name, sorted by type and
    // then by name, plus the folder and library part counts; a change to any of these changes the
    // string.
    std::string snapshot;
    for (const API_AttrTypeID type : {API_BuildingMaterialID, API_MaterialID, API_FilltypeID})
        for (const auto& [name, attribute] : AttributesOf(type))
            snapshot += std::to_string(type) + " " + std::to_string(attribute.index) + " " + GuidText(attribute.guid) +
                        " " + name + "\n";
    snapshot += std::to_string(host.GetProject().attributeFolders.size()) + " folders\n";
    snapshot += std::to_string(host.GetProject().libraryParts.size()) + " library parts\n";
    return snapshot;
}

TEST_F(BuildingMaterials, ASecondImportUpdatesInPlace)
{
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(Import(), NoError);
    const std::string first = Snapshot(*host);
    const std::string firstName = ShippedBlocks()[0]["Name"].GetString();
    // The item-41 value of the first shipped block is kept so that the second import can be shown
    // to write the same value again.
    const std::string uValue = PropertyValue(AttributesOf(API_BuildingMaterialID).at(firstName), 41);
    ASSERT_EQ(Import(), NoError);
    EXPECT_EQ(Snapshot(*host), first);
    EXPECT_EQ(PropertyValue(AttributesOf(API_BuildingMaterialID).at(firstName), 41), uValue);
    EXPECT_EQ(Reports(), std::vector<std::string>{});
}

TEST_F(BuildingMaterials, AFailedBlockStopsTheLaterOnesAfterItsOneMessage)
{
    // The third block has no name the host accepts.
    const std::unique_ptr<TestServer> server = Serve({
        R"({"Name": "One", "Brand": "venthora", "Guid": "11111111-0000-4000-8000-000000000001"})",
        R"({"Name": "Two", "Brand": "Venthora", "Guid": "11111111-0000-4000-8000-000000000002"})",
        R"({"Name": "", "Brand": "Kelto", "Guid": "11111111-0000-4000-8000-000000000003"})",
        R"({"Name": "Four", "Brand": "Kelto", "Guid": "11111111-0000-4000-8000-000000000004"})",
        R"({"Name": "Five", "Brand": "Kelto", "Guid": "11111111-0000-4000-8000-000000000005"})",
    });
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(Import(), NoError);
    // The one report ends with the empty name of the third block, and neither Four nor Five is
    // made.
    EXPECT_EQ(Reports(), std::vector<std::string>{"Error while creating/updating Building Material: "});
    EXPECT_EQ(NamesOf(AttributesOf(API_BuildingMaterialID)), (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(testsupport::AlertTexts(host->GetJournal()).size(), 1u) << "the composites still follow";
    // Only the exact brand text is the second brand.
    EXPECT_EQ(ListKeys(MasonryListItem), std::vector<std::string>{"11111111-0000-4000-8000-000000000001"});
    EXPECT_EQ(ListKeys(VenthoraListItem), std::vector<std::string>{"11111111-0000-4000-8000-000000000002"});
}

struct PenCase : testsupport::NamedCase {
    std::vector<std::array<double, 3>> pens;  // from index 1
    std::string colour;                       // the block's colour members
    // The index of the pen that the block's cut fill pen must get.
    Int16 expectedPen;
};

class NearestPen : public BuildingMaterials, public ::testing::WithParamInterface<PenCase> {};

TEST_P(NearestPen, IsTheCutFillPen)
{
    const PenCase& row = GetParam();
    // The project's pens are replaced by the case's colours, numbered from 1 in the order given.
    std::vector<hostsim::Pen>& pens = host->GetProject().pens;
    pens.clear();
    for (const auto& [red, green, blue] : row.pens)
        pens.push_back({static_cast<Int16>(pens.size() + 1), red, green, blue, 0.25, ""});
    // The colour members are placed inside the block's braces; the text `, "Red": 128` gives a
    // block with only its red member set.
    const std::unique_ptr<TestServer> server = Serve({R"({"Name": "Block", "Brand": "Kelto")" + row.colour + "}"});
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(Import(), NoError);
    const std::map<std::string, Attribute> buildingMaterials = AttributesOf(API_BuildingMaterialID);
    ASSERT_EQ(buildingMaterials.count("Block"), 1u);
    EXPECT_EQ(buildingMaterials.at("Block").record.buildingMaterial.cutFillPen, row.expectedPen);
}

// One step short of full on the 0 to 255 scale, so it is close to white but not white.
constexpr double Dark = 254.0 / 255;

// In TieKeepsTheEarlierPen, pens 2 and 3 are the same colour and the earlier one, 2, wins;
// NoPensKeepThePreset expects 4 because the project then has no pen to pick.
INSTANTIATE_TEST_SUITE_P(
    BuildingMaterials, NearestPen,
    ::testing::Values(
        // The exact colour wins over a darker neighbour, white included.
        PenCase{{"ExactWhite"}, {{Dark, Dark, Dark}, {1, 1, 1}}, R"(, "Red": 255, "Green": 255, "Blue": 255)", 2},
        PenCase{{"ExactColour"},
                {{0, 0, 0}, {187 / 255.0, 104 / 255.0, 72 / 255.0}, {186 / 255.0, 104 / 255.0, 72 / 255.0}},
                R"(, "Red": 187, "Green": 104, "Blue": 72)",
                2},
        PenCase{{"TieKeepsTheEarlierPen"}, {{0, 0, 0}, {0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}}, R"(, "Red": 128)", 2},
        // Without a colour the block is white; nothing nearer than 3.0 keeps the first pen.
        PenCase{{"NoColourIsWhite"}, {{0, 0, 0}, {1, 1, 1}}, "", 2},
        PenCase{{"NothingNearKeepsTheFirst"}, {{1, 1, 1}, {1, 1, 1}}, R"(, "Red": 0, "Green": 0, "Blue": 0)", 1},
        // A component outside 0 to 255 is no colour value.
        PenCase{{"OutOfRangeIsWhite"}, {{0, 0, 0}, {1, 1, 1}}, R"(, "Red": 65535, "Green": -1, "Blue": 256)", 2},
        PenCase{{"NoPensKeepThePreset"}, {}, R"(, "Red": 0)", 4}),
    testsupport::CaseName());

// ---- The look of one block, against what the project already holds ----------------------------

const std::string OneBlock =
    R"({"Name": "Block", "Brand": "Kelto", "Guid": "22222222-0000-4000-8000-000000000001", "TextureWidth": 599,
        "TextureHeight": 199})";
// The hatch name that OneBlock gets from its brand, width and height.
const std::string BlockFill = "Kelto 599.0x199.0";

GSErrCode CreateAttribute(API_AttrTypeID type, const std::string& name, API_Attribute& attribute)
{
    attribute.header.typeID = type;
    // snprintf cuts a name that is too long to fit the header's buffer and always ends it with a
    // terminator.
    std::snprintf(attribute.header.name, sizeof attribute.header.name, "%s", name.c_str());
    return Table().ACAPI_Attribute_Create(&attribute, nullptr);
}

TEST_F(BuildingMaterials, AnExistingSurfaceOnlyGetsItsColourValuesBack)
{
    API_Attribute surface;
    // A surface with the block's name, ambient 50 and fill 1, made before the import as a step of
    // its own.
    surface.material.ambientPercent = 50;
    surface.material.vectorialFill = API_AttributeIndex(1);
    ASSERT_EQ(BeforeTheImport([&] { return CreateAttribute(API_MaterialID, "Block", surface); }), NoError);
    const std::unique_ptr<TestServer> server = Serve({OneBlock});
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(Import(), NoError);

    const std::map<std::string, Attribute> surfaces = AttributesOf(API_MaterialID);
    ASSERT_EQ(NamesOf(surfaces), std::vector<std::string>{"Block"});
    // Only its colour values are written back, with ambient again 100; its fill, its missing
    // texture and its folder stay as they were, yet the building material still points to it.
    EXPECT_EQ(surfaces.at("Block").record.material.ambientPercent, 100);
    EXPECT_EQ(Number(surfaces.at("Block").record.material.vectorialFill), 1) << "its fill stays";
    EXPECT_EQ(surfaces.at("Block").textureLocation, "");
    EXPECT_EQ(AttributesOf(API_FilltypeID).count(BlockFill), 0u) << "no hatch is made for it";
    EXPECT_FALSE(fs::exists(libraryFolder + "/Porix Textures Library")) << "no picture is copied for it";
    EXPECT_EQ(Number(AttributesOf(API_BuildingMaterialID).at("Block").record.buildingMaterial.cutSurface),
              surfaces.at("Block").index);
#if HOST_HAS_ATTRIBUTE_FOLDERS
    EXPECT_EQ(FolderContent(API_MaterialID, {}), std::set<std::string>{"Block"}) << "it is not moved";
#endif
}

TEST_F(BuildingMaterials, ASecondImportWritesBackWhatWasChangedByHand)
{
    const std::unique_ptr<TestServer> server =
        Serve({R"({"Name": "Block", "Brand": "Kelto", "TextureWidth": 599, "TextureHeight": 199,
                   "IntersectionPriority": 3, "ThermalConductivity": 0.09, "Red": 0, "Green": 0, "Blue": 0})"});
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(Import(), NoError);
    const API_BuildingMaterialType imported = AttributesOf(API_BuildingMaterialID).at("Block").record.buildingMaterial;
    const int surface = AttributesOf(API_MaterialID).at("Block").index;
    const int hatch = AttributesOf(API_FilltypeID).at(BlockFill).index;
    // The imported pen must differ from 9, or else restoring it after the hand change below would
    // show nothing.
    ASSERT_NE(imported.cutFillPen, 9);

    // Changing the building material by hand is a step of its own before the second import; it
    // touches the fill, both pens, the surface, the flags, the priority and the conductivity.
    ASSERT_EQ(BeforeTheImport([&] {
                  API_Attribute record = AttributesOf(API_BuildingMaterialID).at("Block").record;
                  API_BuildingMaterialType& changed = record.buildingMaterial;
                  changed.cutFill = API_AttributeIndex(hatch);
                  changed.cutFillPen = 9;
                  changed.cutFillBackgroundPen = 5;
                  changed.cutSurface = API_AttributeIndex(0);
                  changed.cutSurfaceSetting = 0;
                  changed.physicalPropertiesSet = false;
                  changed.connectionPriority = 0;
                  changed.thermalConductivity = 1.5;
                  return Table().ACAPI_Attribute_Modify(&record, nullptr);
              }),
              NoError);
    // This checks that the hand change took effect, so the import below really has to undo it.
    ASSERT_EQ(Number(AttributesOf(API_BuildingMaterialID).at("Block").record.buildingMaterial.cutFill), hatch);

    ASSERT_EQ(Import(), NoError);
    const API_BuildingMaterialType updated = AttributesOf(API_BuildingMaterialID).at("Block").record.buildingMaterial;
    // Every field changed by hand goes back to its imported value; the priority 3 of the catalogue
    // becomes 2 × 3 + 1 = 7.
    EXPECT_EQ(Number(updated.cutFill), 1);
    EXPECT_EQ(updated.cutFillPen, imported.cutFillPen);
    EXPECT_EQ(updated.cutFillBackgroundPen, 0);
    EXPECT_EQ(Number(updated.cutSurface), surface);
    EXPECT_EQ(updated.cutSurfaceSetting, 1);
    EXPECT_TRUE(updated.physicalPropertiesSet);
    EXPECT_EQ(updated.connectionPriority, 7) << "the simulated host's element priority is twice the user's plus one";
    EXPECT_EQ(updated.thermalConductivity, 0.09);
    EXPECT_EQ(Reports(), std::vector<std::string>{});
}

TEST_F(BuildingMaterials, AHandMadeFillOfTheHatchsNameIsUsed)
{
    API_Attribute fill;
    // A fill with the hatch's name, made by hand, is used for the surface and no second fill of
    // that name is made.
    ASSERT_EQ(BeforeTheImport([&] { return CreateAttribute(API_FilltypeID, BlockFill, fill); }), NoError);
    const std::unique_ptr<TestServer> server = Serve({OneBlock});
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(Import(), NoError);
    const std::map<std::string, Attribute> fills = AttributesOf(API_FilltypeID);
    EXPECT_EQ(NamesOf(fills), (std::vector<std::string>{BlockFill, "Solid Fill"}));
    EXPECT_EQ(Number(AttributesOf(API_MaterialID).at("Block").record.material.vectorialFill),
              fills.at(BlockFill).index);
}

// One line of a fill's hatch as the host keeps it: its parts are the lengths it starts from.
struct HatchLine {
    // The fields are compared exactly as doubles, so the expected values must be ones the host
    // gives exactly.
    double spacing;
    double direction;
    double offsetAlongLine;
    double offsetX;
    double offsetY;
    std::vector<double> parts;

    bool operator==(const HatchLine& other) const
    {
        return spacing == other.spacing && direction == other.direction && offsetAlongLine == other.offsetAlongLine &&
               offsetX == other.offsetX && offsetY == other.offsetY && parts == other.parts;
    }
};

// gtest calls PrintTo to show a HatchLine when a comparison of hatch lines fails.
void PrintTo(const HatchLine& line, std::ostream* out)
{
    *out << "{spacing " << line.spacing << ", direction " << line.direction << ", along " << line.offsetAlongLine
         << ", offset " << line.offsetX << " " << line.offsetY << ", parts";
    for (const double part : line.parts)
        *out << " " << part;
    *out << "}";
}

std::vector<HatchLine> HatchLinesOf(const Attribute& fill)
{
    API_AttributeDef defs;
    // The definitions start zeroed so that their handles are null; when GetDef fails, an empty
    // list comes back.
    std::memset(static_cast<void*>(&defs), 0, sizeof defs);
    std::vector<HatchLine> lines;
    if (Table().ACAPI_Attribute_GetDef(API_FilltypeID, fill.record.header.index, &defs) != NoError)
        return lines;
    for (Int32 i = 0; i < fill.record.filltype.lineItemCount; ++i) {
        const API_FillLine& item = (*defs.fillLineItems)[i];
        // A line's parts are partCount lengths in the shared lengths array, starting at firstPart;
        // they are copied before the handles are disposed of.
        const double* first = *defs.fillLineLengths + item.firstPart;
        lines.push_back({item.spacing, item.direction, item.offsetAlongLine, item.offset.x, item.offset.y,
                         std::vector<double>(first, first + item.partCount)});
    }
    Table().ACAPI_DisposeAttrDefsHdls(&defs);
    return lines;
}

TEST_F(BuildingMaterials, ANewHatchIsARunningBondOfTheTextureSize)
{
    const std::unique_ptr<TestServer> server = Serve({OneBlock});
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(Import(), NoError);
    const std::map<std::string, Attribute> fills = AttributesOf(API_FilltypeID);
    ASSERT_EQ(fills.count(BlockFill), 1u);
    const Attribute& fill = fills.at(BlockFill);
    const API_FilltypeType& hatch = fill.record.filltype;
    EXPECT_EQ(hatch.subType, 0);
    EXPECT_EQ(std::vector<int>(hatch.bitPattern, hatch.bitPattern + 8),
              (std::vector<int>{0x08, 0x08, 0x08, 0xFF, 0x80, 0x80, 0x80, 0xFF}));
    // The same rule as for any hatch: 599 and 199 give 0.2995 and 0.199.
    EXPECT_EQ(hatch.xSpacing, 599 / 1000.0 * 0.5);
    EXPECT_EQ(hatch.ySpacing, 199 / 1000.0);
    EXPECT_EQ(hatch.angle, 0.0);
    // Joints every unit across, every second unit along, shifted by half a brick each course.
    const double upright = 1.5707963267948966;
    // The second pair of lines repeats the first, moved by 1.0 in x and in y.
    EXPECT_EQ(HatchLinesOf(fill), (std::vector<HatchLine>{
                                      {2.0, upright, 0.0, 0.0, 0.0, {1.0, 1.0}},
                                      {2.0, 0.0, 0.0, 0.0, 0.0, {2.0, 0.0}},
                                      {2.0, upright, 0.0, 1.0, 1.0, {1.0, 1.0}},
                                      {2.0, 0.0, 0.0, 1.0, 1.0, {2.0, 0.0}},
                                  }));
}

struct LibraryCase : testsupport::NamedCase {
    std::vector<std::string> libraryTypes;  // the project's libraries, in order
    int expectedLibrary;                    // which receives the picture; -1: none
};

class TextureLibrary : public BuildingMaterials, public ::testing::WithParamInterface<LibraryCase> {};

TEST_P(TextureLibrary, IsTheLastOfTheProjectsOwn)
{
    const LibraryCase& row = GetParam();
    // The project's libraries are replaced by folders "library 0", "library 1" and so on under
    // scratch, with the case's types in order.
    std::vector<hostsim::Library>& libraries = host->GetProject().libraries;
    libraries.clear();
    for (const std::string& type : row.libraryTypes) {
        const std::string folder = scratch / ("library " + std::to_string(libraries.size()));
        fs::create_directories(folder);
        libraries.push_back({folder, type});
    }
    const std::unique_ptr<TestServer> server = Serve({OneBlock});
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(Import(), NoError);
    // For the libraries embedded, local and embedded, the picture must go to "library 2", the last
    // embedded one; when there is no embedded library, the surface has no texture location.
    const std::string expected =
        row.expectedLibrary < 0
            ? ""
            : scratch / ("library " + std::to_string(row.expectedLibrary) + "/Porix Textures Library/PorixBrick.jpg");
    const std::map<std::string, Attribute> surfaces = AttributesOf(API_MaterialID);
    ASSERT_EQ(surfaces.count("Block"), 1u) << "the surface is made in any case";
    EXPECT_EQ(surfaces.at("Block").textureLocation, expected);
    // A library part is registered only when the picture was placed in a library.
    EXPECT_EQ(host->GetProject().libraryParts.size(), row.expectedLibrary < 0 ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(BuildingMaterials, TextureLibrary,
                         ::testing::Values(LibraryCase{{"TheOnlyOne"}, {"embedded"}, 0},
                                           LibraryCase{{"TheLastOfSeveral"}, {"embedded", "local", "embedded"}, 2},
                                           LibraryCase{{"NoneOfTheProjectsOwn"}, {"local"}, -1},
                                           LibraryCase{{"NoLibraryAtAll"}, {}, -1}),
                         testsupport::CaseName());

TEST_F(BuildingMaterials, APictureThatCannotBeCopiedIsNeitherRegisteredNorReferenced)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    // Hosts with grouped functions fail the copy by its own name; older hosts make the copy
    // through ACAPI_Environment.
    host->GetFaultPlan().Fail("ACAPI_LibraryManagement_CopyFilesIntoLibrary", APIERR_GENERAL);
#else
    // After the two special folders and the library list comes the copy.
    host->GetFaultPlan().Fail("ACAPI_Environment", APIERR_GENERAL, 4);
#endif
    const std::unique_ptr<TestServer> server = Serve({OneBlock});
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(Import(), NoError);
    // With the copy failed, the surface refers to no picture and no library part is registered.
    EXPECT_EQ(AttributesOf(API_MaterialID).at("Block").textureLocation, "");
    EXPECT_EQ(host->GetProject().libraryParts.size(), 0u);
}

#if HOST_HAS_ATTRIBUTE_FOLDERS
TEST_F(BuildingMaterials, WithoutItsFillFolderANewSurfaceHasNoHatchButItsTexture)
{
    // The surface's two folders are made first, then the fill's.
    host->GetFaultPlan().Fail("ACAPI_Attribute_CreateFolder", APIERR_GENERAL, 3);
    const std::unique_ptr<TestServer> server = Serve({OneBlock});
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(Import(), NoError);
    // The third folder creation is the fill's, so no hatch is made and the surface's fill stays 0,
    // yet the surface still gets its texture and nothing is reported.
    const Attribute surface = AttributesOf(API_MaterialID).at("Block");
    EXPECT_EQ(Number(surface.record.material.vectorialFill), 0);
    EXPECT_NE(surface.textureLocation, "");
    EXPECT_EQ(AttributesOf(API_FilltypeID).count(BlockFill), 0u);
    EXPECT_EQ(Reports(), std::vector<std::string>{});
}
#endif

TEST_F(BuildingMaterials, AHatchWhoseSecondHandleCannotBeHadIsNotMade)
{
    // When the second handle allocation fails, the hatch is not made: Solid Fill is the only fill,
    // the surface's fill is 0, and nothing is reported.
    host->GetFaultPlan().Fail("BMAllocateHandle", APIERR_MEMFULL, 2);
    const std::unique_ptr<TestServer> server = Serve({OneBlock});
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(Import(), NoError);
    EXPECT_EQ(NamesOf(AttributesOf(API_FilltypeID)), std::vector<std::string>{"Solid Fill"});
    EXPECT_EQ(Number(AttributesOf(API_MaterialID).at("Block").record.material.vectorialFill), 0);
    EXPECT_EQ(Reports(), std::vector<std::string>{});
}

TEST_F(BuildingMaterials, ACreationTheHostRefusesIsReportedOnceAndEndsTheLoop)
{
    // The first block's hatch and surface are made before the building material itself.
    host->GetFaultPlan().Fail("ACAPI_Attribute_Create", APIERR_GENERAL, 3);
    const std::unique_ptr<TestServer> server =
        Serve({OneBlock, R"({"Name": "Later", "Brand": "Kelto", "TextureWidth": 1, "TextureHeight": 1})"});
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(Import(), NoError);
    // The third creation is the building material Block itself, so its failure gives the one
    // report, and the later block "Later" is never made.
    EXPECT_EQ(Reports(), std::vector<std::string>{"Error while creating/updating Building Material: Block"});
    EXPECT_EQ(NamesOf(AttributesOf(API_BuildingMaterialID)), std::vector<std::string>{});
    EXPECT_EQ(NamesOf(AttributesOf(API_MaterialID)), std::vector<std::string>{"Block"}) << "what was made stays";
}

// ---- Numbers the host cannot store, and reads that fail ----

struct HugeNumberCase : testsupport::NamedCase {
    // The texture members placed inside the block's braces.
    std::string texture;  // the block's texture members
    // Whether the block is expected to get a surface.
    bool hasSurface;
};

class HugeNumbers : public BuildingMaterials, public ::testing::WithParamInterface<HugeNumberCase> {};

// A texture size that overflows in metres counts as absent: the block gets no surface, and the
// project opens again after it is saved.
TEST_P(HugeNumbers, LeaveAProjectThatOpensAgainAndIsImportedInPlace)
{
    const HugeNumberCase& row = GetParam();
    const std::unique_ptr<TestServer> server = Serve({R"({"Name": "Block", "Brand": "Kelto", )" + row.texture + "}"});
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(Import(), NoError);
    EXPECT_EQ(Reports(), std::vector<std::string>{});
    const std::map<std::string, Attribute> buildingMaterials = AttributesOf(API_BuildingMaterialID);
    ASSERT_EQ(buildingMaterials.count("Block"), 1u);
    const std::map<std::string, Attribute> surfaces = AttributesOf(API_MaterialID);
    ASSERT_EQ(surfaces.count("Block"), row.hasSurface ? 1u : 0u);
    EXPECT_EQ(Number(buildingMaterials.at("Block").record.buildingMaterial.cutSurface),
              row.hasSurface ? surfaces.at("Block").index : 0);
    // With a surface there are two fills, the block's hatch and Solid Fill; without one, only
    // Solid Fill.
    EXPECT_EQ(AttributesOf(API_FilltypeID).size(), row.hasSurface ? 2u : 1u) << "a hatch only for a surface";

    // Saving and reopening shows the project's stored numbers survive its file; the import on the
    // reopened project must leave the snapshot unchanged.
    const std::string saved = scratch / "project.json";
    std::string error;
    ASSERT_TRUE(hostsim::SaveProject(host->GetProject(), saved, &error)) << error;
    hostsim::Project reopened;
    ASSERT_TRUE(hostsim::LoadProject(saved, &reopened, &error)) << error;
    host->GetProject() = std::move(reopened);
    const std::string first = Snapshot(*host);
    ASSERT_EQ(Import(), NoError);
    EXPECT_EQ(Snapshot(*host), first);
    EXPECT_EQ(Reports(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(BuildingMaterials, HugeNumbers,
                         ::testing::Values(
                             // Twice the height overflows before it becomes metres.
                             HugeNumberCase{{"TextureHeight"}, R"("TextureWidth": 599, "TextureHeight": 1e308)", false},
                             // The width in metres is a number the host stores: the surface is made.
                             HugeNumberCase{{"TextureWidth"}, R"("TextureWidth": 1e308, "TextureHeight": 199)", true},
                             HugeNumberCase{{"LargestTextureHeight"},
                                            R"("TextureWidth": 599, "TextureHeight": 1.7976931348623157e308)",
                                            false}),
                         testsupport::CaseName());

struct FailingSurfaceReads : testsupport::NamedCase {
    int reads;  // 1: the surface's read; 2: that and the read again after its creation is refused
};

class SurfaceReads : public BuildingMaterials, public ::testing::WithParamInterface<FailingSurfaceReads> {};

// A second import whose host fails to read the existing surface, once or again after the refused
// creation, never detaches the building material from its surface, and makes no second one.
TEST_P(SurfaceReads, ThatFailOnASecondImportLeaveTheBuildingMaterialItsSurface)
{
    const std::unique_ptr<TestServer> server = Serve({OneBlock});
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(Import(), NoError);
    const int surface = Number(AttributesOf(API_BuildingMaterialID).at("Block").record.buildingMaterial.cutSurface);
    ASSERT_NE(surface, 0);
    const std::string before = hostsim::ProjectToJson(host->GetProject());

    // Which of an import's reads are the surface's (counted from 1), found by second imports that
    // are undone: the first, then the one that follows when the first fails. A failed call counts
    // as a call, so each stays in its place when the reads before it fail.
    const std::string surfaceRead = std::to_string(API_MaterialID) + ":\"Block\"";
    const auto reads = [&] { return host->GetJournal().CallsOf("ACAPI_Attribute_Get"); };
    // Fault counts run over every call since the host began, so a place inside an import is added
    // to the reads done before it: with 40 reads so far, place 3 fails call 43.
    const auto failReads = [&](const std::vector<std::size_t>& places) {
        const std::size_t readsBefore = reads().size();
        for (std::size_t place : places)
            host->GetFaultPlan().Fail("ACAPI_Attribute_Get", APIERR_GENERAL, static_cast<Int32>(readsBefore + place));
    };
    std::vector<std::size_t> surfaceReads;
    // Each pass fails the surface reads found so far, runs a second import, records the 1-based
    // place of the next surface read, then undoes that import.
    while (surfaceReads.size() < static_cast<std::size_t>(GetParam().reads)) {
        const std::size_t readsBefore = reads().size();
        failReads(surfaceReads);
        ASSERT_EQ(Import(), NoError);
        const std::vector<host::JournalEntry> imported = reads();
        std::size_t next = 0;
        // The search starts right after the last place found, since a 1-based place added to
        // readsBefore is the index that follows that read.
        for (std::size_t i = readsBefore + (surfaceReads.empty() ? 0 : surfaceReads.back());
             i < imported.size() && next == 0; ++i)
            if (!imported[i].args.empty() && imported[i].args[0] == surfaceRead)
                next = i - readsBefore + 1;
        ASSERT_NE(next, 0u);
        surfaceReads.push_back(next);
        ASSERT_EQ(host->Undo(), NoError);
        // The undo must restore the project exactly, so every pass and the final import start from
        // the same project.
        ASSERT_EQ(hostsim::ProjectToJson(host->GetProject()), before);
    }

    // With all the surface reads found now failing, the import must keep the cut surface, make no
    // second surface and report nothing, and undoing it must restore the project.
    failReads(surfaceReads);
    ASSERT_EQ(Import(), NoError);
    EXPECT_EQ(Number(AttributesOf(API_BuildingMaterialID).at("Block").record.buildingMaterial.cutSurface), surface);
    EXPECT_EQ(NamesOf(AttributesOf(API_MaterialID)), std::vector<std::string>{"Block"});
    EXPECT_EQ(Reports(), std::vector<std::string>{});
    ASSERT_EQ(host->Undo(), NoError);
    EXPECT_EQ(hostsim::ProjectToJson(host->GetProject()), before);
}

INSTANTIATE_TEST_SUITE_P(BuildingMaterials, SurfaceReads,
                         ::testing::Values(FailingSurfaceReads{{"TheFirst"}, 1}, FailingSurfaceReads{{"Both"}, 2}),
                         testsupport::CaseName());

// Skins each of a thickness the host stores, which together are thicker than any number.
TEST_F(BuildingMaterials, ACompositeWhoseThicknessOverflowsIsReportedAndSkipped)
{
    std::string guids;
    // There are 1100 references to the same block; 1.7e308 fits in a double, but two such skins
    // together already exceed the largest double.
    for (int i = 0; i < 1100; ++i)
        guids += std::string(i == 0 ? "" : ", ") + "\"22222222-0000-4000-8000-000000000001\"";
    auto server = std::make_unique<TestServer>(80);
    server->Set(
        "/application-data/porix/buildingmaterials.json",
        {200,
         R"([{"Name": "Block", "Brand": "Kelto", "Depth": 1.7e308, "Guid": "22222222-0000-4000-8000-000000000001"}])",
         ""});
    server->Set("/application-data/porix/composites.json",
                {200,
                 R"([{"Name": "Thick", "MaterialGuids": [)" + guids + "]}, {\"Name\": \"Thin\", \"MaterialGuids\": [" +
                     guids.substr(0, guids.find(',')) + "]}]",
                 ""});
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(Import(), NoError);
    EXPECT_EQ(Reports(), std::vector<std::string>{"Error while creating/updating Composite: Thick"});
    // Block gets its own wall, since it has a depth, and Thin is made; Thick is left out and
    // reported once.
    EXPECT_EQ(NamesOf(AttributesOf(API_CompWallID)), (std::vector<std::string>{"Block", "Thin"}));
    for (const host::JournalEntry& call : host->GetJournal().CallsOf("ACAPI_Attribute_CreateExt"))
        EXPECT_EQ(call.args.at(0).find("Thick"), std::string::npos) << "the host is not asked to store it";
}

// The classification items of a building material, as the project holds them.
std::vector<std::string> ClassificationOf(hostsim::Host& host, const std::string& name)
{
    std::vector<std::string> items;
    for (const hostsim::Attribute& attribute : host.GetProject().attributes["buildingMaterials"])
        if (attribute.name == name)
            for (const GS::Guid& item : attribute.classificationItems)
                items.push_back(item.ToUniString().ToUtf8());
    return items;
}

TEST_F(BuildingMaterials, OnlyACatalogueBrandClassifiesAndFilesTheBlock)
{
    const std::unique_ptr<TestServer> server = Serve({
        R"({"Name": "Exact", "Brand": "Venthora"})",
        R"({"Name": "OtherCase", "Brand": "venthora"})",
        R"({"Name": "NoBrand", "Manufacturer": "Porix"})",
    });
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(Import(), NoError);
    EXPECT_EQ(Reports(), std::vector<std::string>{});
    // Only the exact brand "Venthora" gets this classification item, while "venthora" gets none
    // but is still filed in a folder of its own brand.
    EXPECT_EQ(ClassificationOf(*host, "Exact"), std::vector<std::string>{"BD3A1EF5-11B5-4EF0-9211-AF2A835C122F"});
    EXPECT_EQ(ClassificationOf(*host, "OtherCase"), std::vector<std::string>{});
    const std::map<std::string, Attribute> buildingMaterials = AttributesOf(API_BuildingMaterialID);
    // Without a brand and a texture size there is no surface.
    EXPECT_EQ(Number(buildingMaterials.at("NoBrand").record.buildingMaterial.cutSurface), 0);
    EXPECT_EQ(NamesOf(AttributesOf(API_MaterialID)), std::vector<std::string>{});
#if HOST_HAS_ATTRIBUTE_FOLDERS
    EXPECT_EQ(FolderContent(API_BuildingMaterialID, {"Porix"}), std::set<std::string>{"NoBrand"});
    EXPECT_EQ(FolderContent(API_BuildingMaterialID, {"Porix", "venthora"}), std::set<std::string>{"OtherCase"});
#endif
}

TEST_F(BuildingMaterials, APriorityIsConvertedOnceAndKeptWhenTheCatalogueGivesNone)
{
    // The simulated host's element priority is twice the user's plus one.
    {
        // 7.9 is stored as 15, which is 2 × 7 + 1, so the fraction is dropped before the
        // conversion.
        const std::unique_ptr<TestServer> server = Serve({R"({"Name": "Block", "IntersectionPriority": 7.9})"});
        ASSERT_EQ(Load(), "");
        ASSERT_EQ(Import(), NoError);
    }
    EXPECT_EQ(AttributesOf(API_BuildingMaterialID).at("Block").record.buildingMaterial.connectionPriority, 15);
    const std::unique_ptr<TestServer> server = Serve({R"({"Name": "Block"})"});
    ASSERT_EQ(Import(), NoError);
    // A catalogue without a priority keeps 15, and a second conversion would have given 2 × 15 + 1
    // = 31.
    EXPECT_EQ(AttributesOf(API_BuildingMaterialID).at("Block").record.buildingMaterial.connectionPriority, 15);
}

TEST_F(BuildingMaterials, ALongNameIsCutAtACharacterAndFoundAgain)
{
    // 127 two-byte characters and one more: 256 bytes, cut before the last character.
    std::string name;
    for (int i = 0; i < 128; ++i)
        name += "\xC3\xA4";
    const std::unique_ptr<TestServer> server = Serve({R"({"Name": ")" + name + "\"}"});
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(Import(), NoError);
    ASSERT_EQ(Import(), NoError);
    // The name is cut to 254 bytes, which is 127 whole characters, and the second import finds it
    // under that cut name instead of making a second one.
    EXPECT_EQ(NamesOf(AttributesOf(API_BuildingMaterialID)), std::vector<std::string>{name.substr(0, 254)});
    EXPECT_EQ(Reports(), std::vector<std::string>{});
}

}  // namespace
