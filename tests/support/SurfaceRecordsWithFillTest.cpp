// The full surface and building-material records of this host version: every field from the host
// record, the fill each carries, the cut surface and the texts that a building material reads, with
// no host handle or texture location left behind.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BoundSupportLibrary.hpp"
#include "HostMemory.hpp"
#include "HostTestSupport.hpp"
#include "IO/Location.hpp"
#include "TestSupport.hpp"
#include "attributes/BuildingMaterial.hpp"
#include "attributes/Material.hpp"
#include "generic/Element.hpp"

namespace {

using ulbar::CreateAttributeIndex;
using ulbar::GetAttributeIndex;
using ulbar::Attribute::BuildingMaterial;
using ulbar::Attribute::Material;

// Each number becomes text with std::to_string's six decimals, so 0.5 reads "0.500000" and every
// comparison below is between strings.
std::string Text(double value)
{
    return std::to_string(value);
}

std::string Text(const API_RGBColor& color)
{
    return Text(color.red) + " " + Text(color.green) + " " + Text(color.blue);
}

API_Attr_Head Header(API_AttrTypeID type, int index, const char* name)
{
    API_Attr_Head head;
    // Zeroing first leaves every header field not set below at zero.
    std::memset(static_cast<void*>(&head), 0, sizeof head);
    head.typeID = type;
    head.index = CreateAttributeIndex(index);
    // snprintf cuts a name too long for the field and always ends it with a NUL.
    std::snprintf(head.name, sizeof head.name, "%s", name);
    // This 77 comes back as the record's modification stamp, the "77" in the Materials
    // expectations.
    head.modiTime = 77;
    return head;
}

// Creates a surface with a known colour and answers its index (0 when it failed).
int CreateSurface(const char* name)
{
    API_Attribute surface;
    surface.header.typeID = API_MaterialID;
    std::snprintf(surface.header.name, sizeof surface.header.name, "%s", name);
    // The cut surface read in BuildingMaterials is expected to carry exactly this colour.
    surface.material.surfaceColor = {0.25, 0.5, 0.75};
    // The location lives only until this function returns; the create call below runs while it
    // exists.
    IO::Location texture("/textures/brick.jpg");
    surface.material.texture.fileLocation = &texture;
    // The create runs inside an undoable command, and on success the host writes the new index
    // into surface.header.index.
    const GSErrCode result =
        ACAPI_CallUndoableCommand("Create", [&]() -> GSErrCode { return ACAPI_Attribute_Create(&surface, nullptr); });
    // 0 means the create failed; callers assert against it before using the index.
    return result == NoError ? GetAttributeIndex(surface.header.index) : 0;
}

// Creates a building material with its three texts and answers its index (0 when it failed).
int CreateBuildingMaterial(const char* name)
{
    API_Attribute material;
    material.header.typeID = API_BuildingMaterialID;
    std::snprintf(material.header.name, sizeof material.header.name, "%s", name);
    // These are the texts expected when a case gives none, and "\xC3\xA4" is the UTF-8 form of the
    // "ä" in "Block ä".
    GS::UniString id("BM-01"), manufacturer("Porix"), description("Block \xC3\xA4");
    material.buildingMaterial.id = &id;
    material.buildingMaterial.manufacturer = &manufacturer;
    material.buildingMaterial.description = &description;
    // Fill index 1 is the fill the tests expect to be named "Solid Fill".
    material.buildingMaterial.cutFill = CreateAttributeIndex(1);
    const GSErrCode result =
        ACAPI_CallUndoableCommand("Create", [&]() -> GSErrCode { return ACAPI_Attribute_Create(&material, nullptr); });
    return result == NoError ? GetAttributeIndex(material.header.index) : 0;
}

// ---- Surfaces in full ----

struct MaterialCase : testsupport::NamedCase {
    // Written into vectorialFill; 999 is a fill that cannot be read, whose index is still expected
    // back with an empty name.
    int fillIndex;
    const char* fillName;  // what the fill's item head holds
    const char16_t* textureName;
    // Whether the texture gets a file location; both settings must leave the live counts
    // unchanged.
    bool withLocation;
};

// Flattens a Material into eleven strings in the order of the expected vector; the seven numeric
// fields share one string and the fill and texture each give one string.
std::vector<std::string> FieldsOf(const Material& material)
{
    return {std::to_string(GetAttributeIndex(material.index)),
            material.name.ToUtf8(),
            std::to_string(material.modificationStamp),
            std::to_string(material.type),
            std::to_string(material.ambient) + " " + std::to_string(material.diffuse) + " " +
                std::to_string(material.specular) + " " + std::to_string(material.transparency) + " " +
                std::to_string(material.shine) + " " + std::to_string(material.transparencyAttenuation) + " " +
                std::to_string(material.emissionAttenuation),
            Text(material.surfaceColor),
            Text(material.specularColor),
            Text(material.emissionColor),
            std::to_string(GetAttributeIndex(material.fill.index)) + " " + material.fill.name.ToUtf8(),
            std::to_string(material.fillPen),
            std::to_string(material.texture.status) + " " + Text(material.texture.xSize) + " " +
                material.texture.name.ToUtf8()};
}

class Materials : public testsupport::BoundSupportLibrary, public ::testing::WithParamInterface<MaterialCase> {};

TEST_P(Materials, TheHostRecordGivesEveryFieldAndLeavesNoHostObjectBehind)
{
    const MaterialCase& test = GetParam();
    API_MaterialType record;
    // The zeroed record also ends the texture name copied below, because memcpy writes no NUL.
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    record.head = Header(API_MaterialID, 4, "Brick");
    record.surfaceType = 3;
    // The comma operator sets several fields on one line; the values 11 to 17 are expected back in
    // this order.
    record.ambientPercent = 11, record.diffusePercent = 12, record.specularPercent = 13;
    record.transparencyPercent = 14, record.shine = 15, record.transparencyAttenuation = 16;
    record.emissionAttenuation = 17;
    record.surfaceColor = {0.5, 0.25, 0.125};
    record.specularColor = {1.0, 0.0, 0.5};
    record.emissionColor = {0.0, 1.0, 0.0};
    record.vectorialFill = CreateAttributeIndex(test.fillIndex);
    record.fillPen = 21;
    IO::Location location("/textures/brick.jpg");
    record.texture.fileLocation = test.withLocation ? &location : nullptr;
    std::u16string textureName(test.textureName);
    // An empty texture name copies zero bytes, so the field stays all NUL.
    std::memcpy(record.texture.name, textureName.data(), textureName.size() * sizeof(GS::UniChar));
    record.texture.status = 5;
    record.texture.xSize = 2.0;
    // Counted before the read, so any host object or texture location the Material leaves behind
    // shows as a difference at the check below.
    const std::pair<Int32, Int32> before = testsupport::LiveCounts();
    const std::vector<std::string> fields = FieldsOf(Material(record, nullptr));
    // The expected name goes through GS::UniString so its UTF-8 form matches the conversion the
    // Material makes.
    const std::string textureNameUtf8 = GS::UniString(textureName).ToUtf8();
    EXPECT_EQ(fields,
              (std::vector<std::string>{"4", "Brick", "77", "3", "11 12 13 14 15 16 17", "0.500000 0.250000 0.125000",
                                        "1.000000 0.000000 0.500000", "0.000000 1.000000 0.000000",
                                        std::to_string(test.fillIndex) + " " + test.fillName, "21",
                                        "5 2.000000 " + textureNameUtf8}));
    EXPECT_EQ(testsupport::LiveCounts(), before);
}

// Cases with the fill 999 and with the empty texture name both turn the texture location off.
INSTANTIATE_TEST_SUITE_P(SurfaceRecords, Materials,
                         ::testing::ValuesIn(std::vector<MaterialCase>{
                             {{"FillAndNamedTexture"}, 1, "Solid Fill", u"Brick", true},
                             {{"FillThatCannotBeRead"}, 999, "", u"Brick", false},
                             {{"NoTextureName"}, 1, "Solid Fill", u"", false},
                         }),
                         testsupport::CaseName());

// ---- Building materials ----

struct BuildingMaterialCase : testsupport::NamedCase {
    // When false, index 900 is used instead of a created material; the case expects empty texts
    // from it.
    bool stored;          // whether the record names a building material of the project
    // The cases show that texts are read from the stored material only when all three are null;
    // once any is given, the null ones stay empty.
    const char* givenId;  // the texts the record brings; null pointers where null
    const char* givenMaker;
    const char* givenDescription;
    bool cutSurfaceExists;
    // The priority written; uiPriority is the value expected back from it, 201 giving 100 in these
    // cases and 1 or 5000 giving 0.
    Int32 priority;
    std::vector<std::string> texts;  // id, manufacturer, description
    Int32 uiPriority;
    // The defaults are overridden only by FlagsTheOtherWayRound, which swaps them so that two
    // fields read into each other's place would fail.
    bool flag1 = true;  // the two flags after the physical values
    bool flag2 = false;
};

class BuildingMaterials : public testsupport::BoundSupportLibrary,
                          public ::testing::WithParamInterface<BuildingMaterialCase> {};

TEST_P(BuildingMaterials, TheHostRecordGivesEveryFieldAndLeavesNoHostObjectBehind)
{
    const BuildingMaterialCase& test = GetParam();
    // A real surface is made first so that cutSurface can name one whose name and colour can be
    // checked.
    const int surface = CreateSurface("Cut");
    ASSERT_NE(surface, 0);
    const int stored = test.stored ? CreateBuildingMaterial("Block") : 900;
    ASSERT_NE(stored, 0);
    API_BuildingMaterialType record;
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    record.head = Header(API_BuildingMaterialID, stored, "Block");
    GS::UniString id(test.givenId != nullptr ? test.givenId : "");
    GS::UniString maker(test.givenMaker != nullptr ? test.givenMaker : "");
    GS::UniString description(test.givenDescription != nullptr ? test.givenDescription : "");
    // A null pointer stands where the case gives no text, so the reader cannot take an empty
    // string for a given one.
    record.id = test.givenId != nullptr ? &id : nullptr;
    record.manufacturer = test.givenMaker != nullptr ? &maker : nullptr;
    record.description = test.givenDescription != nullptr ? &description : nullptr;
    record.connectionPriority = test.priority;
    record.cutFill = CreateAttributeIndex(1);
    record.cutFillPen = 3;
    // -1 is expected back unchanged as the background pen.
    record.cutFillBackgroundPen = -1;
    // Fifty past the created surface names none; the read is then expected to keep the index but
    // give an empty name and a zero colour.
    const int cutSurface = test.cutSurfaceExists ? surface : surface + 50;
    record.cutSurface = CreateAttributeIndex(cutSurface);
    // -7 is expected back as extraValue.
    record.cutSurfaceSetting = -7;
    record.thermalConductivity = 0.5, record.density = 1200.0, record.heatCapacity = 840.0;
    record.embodiedEnergy = 2.5, record.embodiedCarbon = 0.25;
    record.physicalPropertiesSet = test.flag1;
    record.physicalPropertiesLocked = test.flag2;
    // Counted only after both creates, so the surfaces made for the test do not count as left
    // behind.
    const std::pair<Int32, Int32> before = testsupport::LiveCounts();
    // Both checks on the live counts treat the whole read, including any text read back from the
    // project, as one step.
    const BuildingMaterial read(record, nullptr);
    EXPECT_EQ((std::vector<std::string>{std::to_string(GetAttributeIndex(read.index)), read.name.ToUtf8()}),
              (std::vector<std::string>{std::to_string(stored), "Block"}));
    EXPECT_EQ((std::vector<std::string>{read.id.ToUtf8(), read.manufacturer.ToUtf8(), read.description.ToUtf8()}),
              test.texts);
    EXPECT_EQ((std::vector<Int32>{read.priority, read.uiPriority}),
              (std::vector<Int32>{test.priority, test.uiPriority}));
    // The cut fill is read by index 1 and is expected with its name, pen 3 and background pen -1.
    EXPECT_EQ(
        (std::vector<std::string>{std::to_string(GetAttributeIndex(read.cutFill.index)), read.cutFill.name.ToUtf8(),
                                  std::to_string(read.cutFillPen), std::to_string(read.cutFillBackgroundPen)}),
        (std::vector<std::string>{"1", "Solid Fill", "3", "-1"}));
    EXPECT_EQ((std::vector<std::string>{std::to_string(GetAttributeIndex(read.cutMaterial.index)),
                                        read.cutMaterial.name.ToUtf8(), Text(read.cutMaterial.color)}),
              (std::vector<std::string>{
                  std::to_string(cutSurface), test.cutSurfaceExists ? "Cut" : "",
                  test.cutSurfaceExists ? "0.250000 0.500000 0.750000" : "0.000000 0.000000 0.000000"}));
    // The physical values pass through unchanged; Text shows them with six decimals, as 1200.0
    // gives "1200.000000".
    EXPECT_EQ(
        (std::vector<std::string>{std::to_string(read.extraValue), Text(read.thermalConductivity), Text(read.density),
                                  Text(read.heatCapacity), Text(read.embodiedEnergy), Text(read.embodiedCarbon),
                                  std::to_string(read.extraFlag1), std::to_string(read.extraFlag2)}),
        (std::vector<std::string>{"-7", "0.500000", "1200.000000", "840.000000", "2.500000", "0.250000",
                                  std::to_string(test.flag1), std::to_string(test.flag2)}));
    EXPECT_EQ(testsupport::LiveCounts(), before);
}

// The seven cases cover texts read back, texts given, a partial set of texts, an unstored
// material, a missing cut surface, an out-of-range priority and swapped flags.
INSTANTIATE_TEST_SUITE_P(
    SurfaceRecords, BuildingMaterials,
    ::testing::ValuesIn(std::vector<BuildingMaterialCase>{
        {{"TextsReadAgainAsTheQueriesRead"},
         true,
         nullptr,
         nullptr,
         nullptr,
         true,
         201,
         {"BM-01", "Porix", "Block ä"},
         100},
        {{"GivenTextsCopiedWithoutASecondRead"},
         true,
         "Own",
         "Maker",
         "Text",
         true,
         201,
         {"Own", "Maker", "Text"},
         100},
        {{"GivenIdOnlyLeavesTheOtherTextsEmpty"}, true, "Own", nullptr, nullptr, true, 201, {"Own", "", ""}, 100},
        {{"UnreadableTextsStayEmpty"}, false, nullptr, nullptr, nullptr, true, 201, {"", "", ""}, 100},
        {{"CutSurfaceThatNamesNoSurface"}, true, nullptr, nullptr, nullptr, false, 1, {"BM-01", "Porix", "Block ä"}, 0},
        {{"PriorityTheHostCannotConvert"},
         true,
         nullptr,
         nullptr,
         nullptr,
         true,
         5000,
         {"BM-01", "Porix", "Block ä"},
         0},
        {{"FlagsTheOtherWayRound"}, true, "Id", "Maker", "Text", true, 201, {"Id", "Maker", "Text"}, 100, false, true},
    }),
    testsupport::CaseName());

}  // namespace
