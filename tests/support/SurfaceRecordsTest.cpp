// The surface records of this host version: the texture taken from a host texture record and the
// short surface record read by index, which leaves no host handle or texture location behind.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BoundSupportLibrary.hpp"
#include "HostMemory.hpp"
#include "HostTestSupport.hpp"
#include "IO/Location.hpp"
#include "TestSupport.hpp"
#include "attributes/MaterialItem.hpp"
#include "attributes/Texture.hpp"
#include "generic/Element.hpp"

namespace {

using ulbar::CreateAttributeIndex;
using ulbar::GetAttributeIndex;
using ulbar::Attribute::MaterialItem;
using ulbar::Attribute::Texture;

// ---- Textures ----

struct TextureCase : testsupport::NamedCase {
    std::u16string nameField;  // at most 256 units; all 256 leave no NUL in the field
    bool withLocation;
};

// Everything a texture record gives, as text.
std::vector<std::string> FieldsOf(const Texture& texture)
{
    return {std::to_string(texture.status), std::to_string(texture.extraFlag), std::to_string(texture.xSize),
            std::to_string(texture.ySize),  std::to_string(texture.rotation),  texture.name.ToUtf8()};
}

class Textures : public ::testing::TestWithParam<TextureCase> {};

TEST_P(Textures, TheHostRecordGivesStatusFlagSizesRotationAndName)
{
    API_Texture record;
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    IO::Location location("/textures/brick.jpg");
    record.fileLocation = GetParam().withLocation ? &location : nullptr;
    record.fileLocationIsLibraryPart = true;
    std::memcpy(record.name, GetParam().nameField.data(), GetParam().nameField.size() * sizeof(GS::UniChar));
    record.status = -2;
    record.statusFlags = 0xA5;
    record.xSize = 1.25;
    record.ySize = 0.5;
    record.rotation = 0.75;
    const GS::UniString expectedName(std::u16string(GetParam().nameField.c_str()));
    EXPECT_EQ(FieldsOf(Texture(record)),
              (std::vector<std::string>{"-2", "165", "1.250000", "0.500000", "0.750000", expectedName.ToUtf8()}));
}

INSTANTIATE_TEST_SUITE_P(SurfaceRecords, Textures,
                         ::testing::ValuesIn(std::vector<TextureCase>{
                             {{"NamedWithLocation"}, u"Ziegel \u00e4", true},
                             {{"EmptyNameWithoutLocation"}, u"", false},
                             {{"NameFillingTheWholeField"}, std::u16string(256, u't'), false},
                         }),
                         testsupport::CaseName());

// ---- Surfaces by index ----

struct MaterialItemCase : testsupport::NamedCase {
    const char* surfaceName;  // null: no surface is made and the index names none
    const char* textureFile;  // null: the surface has no texture file
    int indexOffset;          // added to the made surface's index (or to 1 without a surface)
    bool read;                // whether the read finds the surface
};

class MaterialItems : public testsupport::BoundSupportLibrary, public ::testing::WithParamInterface<MaterialItemCase> {
protected:
    // Creates a surface with a known colour and answers its index (0 when it failed).
    static int CreateSurface(const char* name, const char* textureFile)
    {
        API_Attribute surface;
        surface.header.typeID = API_MaterialID;
        std::snprintf(surface.header.name, sizeof surface.header.name, "%s", name);
        surface.material.surfaceColor = {0.25, 0.5, 0.75};
        IO::Location texture(textureFile != nullptr ? textureFile : "");
        surface.material.texture.fileLocation = textureFile != nullptr ? &texture : nullptr;
        const GSErrCode result = ACAPI_CallUndoableCommand(
            "Create", [&]() -> GSErrCode { return ACAPI_Attribute_Create(&surface, nullptr); });
        return result == NoError ? GetAttributeIndex(surface.header.index) : 0;
    }
};

TEST_P(MaterialItems, ReadsNameAndColourAndLeavesNoHostObjectBehind)
{
    const MaterialItemCase& test = GetParam();
    const int made = test.surfaceName != nullptr ? CreateSurface(test.surfaceName, test.textureFile) : 1;
    ASSERT_NE(made, 0);
    const int index = made + test.indexOffset;
    const std::pair<Int32, Int32> before = testsupport::LiveCounts();
    const MaterialItem item(CreateAttributeIndex(index));
    EXPECT_EQ(GetAttributeIndex(item.index), index);
    EXPECT_EQ(item.name.ToUtf8(), test.read ? test.surfaceName : "");
    EXPECT_EQ((std::vector<double>{item.color.red, item.color.green, item.color.blue}),
              test.read ? (std::vector<double>{0.25, 0.5, 0.75}) : (std::vector<double>{0.0, 0.0, 0.0}));
    EXPECT_EQ(testsupport::LiveCounts(), before);
    EXPECT_TRUE(testsupport::ReportTexts(host.GetJournal()).empty());
}

INSTANTIATE_TEST_SUITE_P(SurfaceRecords, MaterialItems,
                         ::testing::ValuesIn(std::vector<MaterialItemCase>{
                             {{"SurfaceWithTexture"}, "Brick", "/textures/brick.jpg", 0, true},
                             {{"SurfaceWithoutTexture"}, "Plaster \xC3\xA4", nullptr, 0, true},
                             {{"IndexAfterTheLastSurface"}, "Brick", "/textures/brick.jpg", 1000, false},
                             {{"IndexZero"}, nullptr, nullptr, -1, false},
                         }),
                         testsupport::CaseName());

}  // namespace
