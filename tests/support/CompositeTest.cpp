// The composite records of this host version: a composite read from the host gives exactly the
// host's fields, and each skin and line the building material, fill and pens it names; every read
// gives back the host memory it was handed.
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BoundSupportLibrary.hpp"
#include "HostMemory.hpp"
#include "IconRequest.hpp"
#include "TestSupport.hpp"
#include "attributes/Composite.hpp"
#include "generic/Element.hpp"

namespace {

using ulbar::CreateAttributeIndex;
using ulbar::GetAttributeIndex;
using ulbar::Attribute::AttributeIconProp;
using ulbar::Attribute::Composite;
using ulbar::Attribute::CompositeLayer;
using ulbar::Attribute::CompositeLine;
using ulbar::Attribute::Pen;

// Colors print in ostringstream's default format, so 1.0 shows as "1" and 0.5 as "0.5".
std::string PenText(const Pen& pen)
{
    std::ostringstream text;
    text << "pen" << pen.index << "(" << pen.color.red << "," << pen.color.green << "," << pen.color.blue << ")";
    return text.str();
}

std::string LayerText(const CompositeLayer& layer)
{
    std::ostringstream text;
    // "(invalid)" follows the fill index only when the fill could not be read, as with a building
    // material whose cut fill is missing.
    text << "bm" << GetAttributeIndex(layer.buildingMaterialIndex) << " " << layer.thickness << " kind" << layer.kind
         << " fill" << GetAttributeIndex(layer.fill.fillIndex) << (layer.fill.valid ? "" : "(invalid)") << " sub"
         << layer.fill.fillKind << " pattern";
    for (UInt8 byte : layer.fill.bitPattern)
        text << " " << static_cast<int>(byte);
    text << " " << PenText(layer.fill.foregroundPen) << " " << PenText(layer.fill.backgroundPen) << " frame "
         << PenText(layer.framePen);
    return text.str();
}

std::string CompositeText(const Composite& composite)
{
    std::ostringstream text;
    text << "index " << GetAttributeIndex(composite.index) << " name " << composite.name.ToUtf8() << " type "
         << static_cast<int>(composite.typeID) << " flags " << composite.flags << " stamp "
         << composite.modificationStamp << " | defs " << composite.hasDefinitions << " bits";
    for (bool bit : composite.flagBits)
        text << " " << bit;
    text << " skins " << composite.skinCount << " total " << composite.totalThickness << " kindOne "
         << composite.kindOneThickness;
    for (const CompositeLayer& layer : composite.layers)
        text << " | " << LayerText(layer);
    text << " | lines";
    for (const CompositeLine& line : composite.lines)
        text << " lt" << GetAttributeIndex(line.lineTypeIndex) << "/" << line.penIndex << "/" << PenText(line.pen);
    // Only the number of icon entries is shown, so the texts compare without their image data.
    text << " | icons " << composite.iconProps.GetSize();
    return text.str();
}

struct CompositeCase : testsupport::NamedCase {
    hostsim::CompositeFields fields;
    GSFlags flags;  // the stored composite's header flags
    bool withDefinition;
    std::string expected;  // after "index 1 name Wall type T flags F stamp 4660 | "
};

class CompositeRecords : public testsupport::BoundSupportLibrary, public ::testing::WithParamInterface<CompositeCase> {
protected:
    void SetUp() override
    {
        // The base SetUp binds the host; the project filled in below belongs to that host, so the
        // order can't change.
        testsupport::BoundSupportLibrary::SetUp();
        hostsim::Project& project = host.GetProject();
        // The three numbers after each index are the color shown by PenText, so pen 3 prints as
        // pen3(0.5,0.25,0.75); pens 1 and 2 are absent, so a line naming pen 1 gets pen0(0,0,0).
        project.pens = {{3, 0.5, 0.25, 0.75, 0.35, "Three"},
                        {4, 1.0, 0.5, 0.0, 0.18, "Four"},
                        {5, 0.0, 0.0, 1.0, 0.5, "Five"},
                        {7, 0.25, 0.25, 0.25, 0.1, "Seven"}};
        // Fill 2 with sub type 1 and this pattern is what BrickFill expects to read.
        hostsim::FillFields hatch;
        hatch.subType = 1;
        hatch.bitPattern = {1, 2, 4, 8, 16, 32, 64, 128};
        Add("fills", 2, "Hatch", hatch);
        // Names fill 2 and pens 3 and 4, which give every part of BrickFill.
        hostsim::BuildingMaterialFields brick;
        brick.cutFill = 2;
        brick.cutFillPen = 3;
        brick.cutFillBackgroundPen = 4;
        Add("buildingMaterials", 1, "Brick", brick);
        hostsim::BuildingMaterialFields noFill;
        // Fill 9 does not exist, so a skin of this material gets an invalid fill while keeping
        // pens 4 and 7.
        noFill.cutFill = 9;
        noFill.cutFillPen = 4;
        noFill.cutFillBackgroundPen = 7;
        Add("buildingMaterials", 2, "Without fill", noFill);
    }

    // Unlike Put, the index is given, and the GUID comes from index and type name length: "fills"
    // at 2 is 0x7200 + 32 + 5 = 0x7225, "buildingMaterials" at 1 is 0x7200 + 16 + 17 = 0x7221.
    void Add(const std::string& type, Int32 index, const std::string& name, hostsim::AttributeFields fields)
    {
        hostsim::Attribute attribute;
        attribute.index = index;
        attribute.guid =
            hostsim::MakeHostGuid(0x7200u + static_cast<UInt32>(index) * 16u + static_cast<UInt32>(type.size()));
        attribute.name = name;
        // 0x1234 is the "stamp 4660" each expected text starts with.
        attribute.modiTime = 0x1234;
        attribute.fields = std::move(fields);
        host.GetProject().attributes[type].push_back(std::move(attribute));
    }

    // The record as read from the host, and the host memory left after the read.
    std::pair<std::string, Int32> Read()
    {
        const CompositeCase& row = GetParam();
        // Each test gets a fresh fixture, so the row's composite is the only one, at index 1.
        Add("composites", 1, "Wall", row.fields);
        host.GetProject().attributes["composites"].back().headerFlags = row.flags;
        // Counted after the setup, so only the read's own blocks show in the difference.
        const Int32 blocks = BMLiveBlockCount();
        API_Attribute record;
        record.header.typeID = API_CompWallID;
        record.header.index = CreateAttributeIndex(1);
        ACAPI_Attribute_Get(&record);
        const GS::Array<AttributeIconProp> props = testsupport::IconRequest({16});
        // Without definitions the composite is built from the head alone: no skins, no lines and
        // no icons.
        if (!row.withDefinition)
            return {CompositeText(Composite(record.compWall)), BMLiveBlockCount() - blocks};
        API_AttributeDefExt defs{};
        ACAPI_Attribute_GetDefExt(API_CompWallID, record.header.index, &defs);
        const Composite composite(record.compWall, defs, &props);
        // The handles go back before counting, so a difference of 0 means the composite keeps no
        // host block and the read leaked none.
        ACAPI_DisposeAttrDefsHdlsExt(&defs);
        return {CompositeText(composite), BMLiveBlockCount() - blocks};
    }
};

TEST_P(CompositeRecords, GiveTheHostsFieldsSkinsAndLines)
{
    const std::string head = "index 1 name Wall type " + std::to_string(static_cast<int>(API_CompWallID)) + " flags " +
                             std::to_string(GetParam().flags) + " stamp 4660 | ";
    // Text and block difference are checked together, so a failure shows both.
    EXPECT_EQ(Read(), (std::pair<std::string, Int32>{head + GetParam().expected, 0}));
}

const std::string BrickFill = " fill2 sub1 pattern 1 2 4 8 16 32 64 128 pen3(0.5,0.25,0.75) pen4(1,0.5,0)";
const std::string NoFill = " fill0(invalid) sub2 pattern 0 0 0 0 0 0 0 0 pen0(0,0,0) pen0(0,0,0)";
// Line type 1 with pen 1 prints pen0(0,0,0), since the project has no pen 1.
const std::string ThreeLines = " | lines lt1/1/pen0(0,0,0) lt1/5/pen5(0,0,1) lt2/7/pen7(0.25,0.25,0.25)";

// Each skin is building material, frame pen, flags and thickness: flag 2 makes kind 1, flag 32
// kind 2, and both together kind 0; kindOne adds up kind 1 skins, 0.25 in the first row; header
// flags 0x0005 print as bits 1 0 1 0, the low four bits from bit 0; a claimed skin count of 3 with
// two skins held reads only those two.
INSTANTIATE_TEST_SUITE_P(
    Records, CompositeRecords,
    ::testing::ValuesIn(std::vector<CompositeCase>{
        {{"TwoSkinsOfBothKinds"},
         {0.365, 2, {{1, 5, 2, 0.25}, {1, 7, 32, 0.115}}, {{1, 1}, {1, 5}, {2, 7}}},
         0x0005,
         true,
         "defs 1 bits 1 0 1 0 skins 2 total 0.365 kindOne 0.25 | bm1 0.25 kind1" + BrickFill +
             " frame pen5(0,0,1) | bm1 0.115 kind2" + BrickFill + " frame pen7(0.25,0.25,0.25)" + ThreeLines +
             " | icons 1"},
        {{"AFlagWordWithBothBitsIsOfNeitherKind"},
         {0.2, 2, {{1, 0, 34, 0.1}, {1, 0, 2, 0.1}}, {{1, 1}, {1, 5}, {2, 7}}},
         0x000A,
         true,
         "defs 1 bits 0 1 0 1 skins 2 total 0.2 kindOne 0.1 | bm1 0.1 kind0" + BrickFill +
             " frame pen0(0,0,0) | bm1 0.1 kind1" + BrickFill + " frame pen0(0,0,0)" + ThreeLines + " | icons 1"},
        {{"UnreadableBuildingMaterialAndCutFill"},
         {0.3, 2, {{9, 3, 0, 0.1}, {2, 0, 0, 0.2}}, {{1, 1}, {1, 5}, {2, 7}}},
         0,
         true,
         "defs 1 bits 0 0 0 0 skins 2 total 0.3 kindOne 0 | bm9 0.1 kind0" + NoFill +
             " frame pen3(0.5,0.25,0.75) | bm2 0.2 kind0 fill0(invalid) sub2 pattern 0 0 0 0 0 0 0 0"
             " pen4(1,0.5,0) pen7(0.25,0.25,0.25) frame pen0(0,0,0)" +
             ThreeLines + " | icons 1"},
        {{"ClaimingMoreSkinsThanTheHandlesHoldReadsOnlyThoseHeld"},
         {0.365, 3, {{1, 5, 2, 0.25}, {1, 7, 32, 0.115}}, {{1, 1}, {1, 5}, {2, 7}}},
         0,
         true,
         "defs 1 bits 0 0 0 0 skins 3 total 0.365 kindOne 0.25 | bm1 0.25 kind1" + BrickFill +
             " frame pen5(0,0,1) | bm1 0.115 kind2" + BrickFill + " frame pen7(0.25,0.25,0.25)" + ThreeLines +
             " | icons 1"},
        {{"HeadOnly"},
         {0.365, 2, {{1, 5, 2, 0.25}, {1, 7, 32, 0.115}}, {{1, 1}, {1, 5}, {2, 7}}},
         0x0001,
         false,
         "defs 0 bits 1 0 0 0 skins 2 total 0.365 kindOne 0 | lines | icons 0"},
    }),
    testsupport::CaseName());

TEST(CompositeDefaults, ALineMadeWithoutARecordHasPenIndexOne)
{
    const CompositeLine line;
    // A line made with no record has line type index 0 and pen index 1.
    EXPECT_EQ(std::make_pair(GetAttributeIndex(line.lineTypeIndex), line.penIndex), std::make_pair(0, Int16(1)));
}

}  // namespace
