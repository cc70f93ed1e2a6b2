// The icon renderer of this host version where it reads the project: fills by index, and profile
// icons that look up their building materials, cut fills and pens; and the records' icons that the
// queries hand out, every slot a picture of its size.
#include <string>
#include <utility>
#include <vector>

#include "API_Guid.hpp"
#include "BoundSupportLibrary.hpp"
#include "IconTestSupport.hpp"
#include "IconRequest.hpp"
#include "TestSupport.hpp"
#include "generic/Attribute.hpp"
#include "generic/Element.hpp"
#include "utils/AttributeIconUtils.hpp"

namespace {

using ulbar::CreateAttributeIndex;
using ulbar::Attribute::AttributeIconProp;
using ulbar::Attribute::AttributeIconSize;
using ulbar::Attribute::AttributeIconUtils;
using Lines = std::vector<std::string>;

const std::vector<API_Coord> WideRectangle = {{1, 1}, {3, 1}, {3, 2}, {1, 2}};

// Pens 3 (red), 4 (green) and 5 (blue); fill 2 a diagonal hatch; building materials: 1 "Brick"
// in red on green with fill 2, 2 "Loose" whose cut fill does not exist, 3 "Plain" with pens that
// do not exist, 4 "Red only" with pen 3 and no background pen.
class ProjectIcons : public testsupport::BoundSupportLibrary {
protected:
    void SetUp() override
    {
        testsupport::BoundSupportLibrary::SetUp();
        host.GetProject().pens = {
            {3, 1.0, 0.0, 0.0, 0.35, "Red"}, {4, 0.0, 1.0, 0.0, 0.35, "Green"}, {5, 0.0, 0.0, 1.0, 0.35, "Blue"}};
        hostsim::FillFields hatch;
        hatch.subType = 1;
        hatch.bitPattern = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};
        Put("fills", "Hatch", hatch);
        Put("buildingMaterials", "Brick", Material(2, 3, 4));
        Put("buildingMaterials", "Loose", Material(99, 3, 4));
        Put("buildingMaterials", "Plain", Material(2, 77, 78));
        Put("buildingMaterials", "Red only", Material(2, 3, 0));
    }

    static hostsim::BuildingMaterialFields Material(Int32 fill, Int16 pen, Int16 backgroundPen)
    {
        hostsim::BuildingMaterialFields material;
        material.cutFill = fill;
        material.cutFillPen = pen;
        material.cutFillBackgroundPen = backgroundPen;
        return material;
    }

    // A rectangle (by default 2 by 1 at (1, 1)) in building material `material`, outlined in pen 5.
    static ProfileVectorImage::Hatch Rectangle(Int32 material, std::vector<API_Coord> corners = WideRectangle)
    {
        ProfileVectorImage::Hatch hatch;
        hatch.buildingMaterial = CreateAttributeIndex(material);
        hatch.contourPen = 5;
        hatch.contour = std::move(corners);
        return hatch;
    }
};

// ---- Fills by index ----

struct FillIndexCase : testsupport::NamedCase {
    Int32 index;
    GSErrCode code;
    bool drawn;
};

class FillsByIndex : public ProjectIcons, public ::testing::WithParamInterface<FillIndexCase> {};

TEST_P(FillsByIndex, DrawOnlyAFillThatReads)
{
    NewDisplay::NativeImage canvas(8, 8, 32, nullptr, false, 0, true, 1.0);
    NewDisplay::NativeContext context = canvas.GetContext();
    GSErrCode code = NoError;
    const Lines journal = testsupport::DrawingOf([&] {
        code = AttributeIconUtils::DrawFillPattern(
            context, DG::Rect(0, 0, 8, 8), CreateAttributeIndex(GetParam().index), false,
            AttributeIconUtils::OpaqueBlack, AttributeIconUtils::OpaqueWhite, AttributeIconUtils::OpaqueBlack);
    });
    canvas.ReleaseContext(context);
    EXPECT_EQ(code, GetParam().code);
    const Lines drawn = {"backColor 255,255,255,255",
                         "foreColor 0,0,0,255",
                         "fillPattern 01 02 04 08 10 20 40 80",
                         "beginPolygon",
                         "moveTo 0 0",
                         "lineTo 8 0",
                         "lineTo 8 8",
                         "lineTo 0 8",
                         "lineTo 0 0",
                         "endPolygon"};
    EXPECT_EQ(journal, GetParam().drawn ? drawn : Lines{});
}

INSTANTIATE_TEST_SUITE_P(Renderer, FillsByIndex,
                         ::testing::ValuesIn(std::vector<FillIndexCase>{
                             {{"Hatch"}, 2, NoError, true},
                             {{"IndexZero"}, 0, APIERR_BADID, false},
                             {{"NegativeIndex"}, -3, APIERR_BADID, false},
                             {{"NoSuchFill"}, 99, APIERR_BADINDEX, false},
                         }),
                         testsupport::CaseName());

// ---- Profiles ----

struct ProfileCase : testsupport::NamedCase {
    std::vector<Int32> materials;  // one rectangle hatch per building material
    Lines expected;                // the colours and outline drawn; none: the empty text
    std::vector<API_Coord> corners = WideRectangle;
    bool withLine = false;  // and a contour line within the hatches' box
};

class ProfileIcons : public ProjectIcons, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(ProfileIcons, FillEachHatchInItsMaterialsCutFillAndOutlineIt)
{
    ProfileVectorImage image;
    for (const Int32 material : GetParam().materials)
        image.hatches.push_back(Rectangle(material, GetParam().corners));
    if (GetParam().withLine)
        image.lines.push_back({{1, 1}, {3, 2}, 4, CreateAttributeIndex(1)});
    GS::Array<AttributeIconProp> icons;
    const Live before = LiveNow();
    const Lines journal = testsupport::DrawingOf([&] {
        icons = AttributeIconUtils::GeneratePatterns(testsupport::IconRequest({17, 17, 17}), image);
    });
    EXPECT_EQ(LiveNow(), before);
    const Lines expected = GetParam().expected;
    // Three slots of one size draw the same.
    Lines drawn;
    for (const std::string& line : journal)
        if (line.rfind("image", 0) != 0)
            drawn.push_back(line);
    Lines once(drawn.begin(), drawn.begin() + static_cast<std::ptrdiff_t>(drawn.size() / 3));
    EXPECT_EQ(once, expected);
    ASSERT_EQ(icons.GetSize(), 1u);
    const testsupport::PngPicture picture = testsupport::DecodeIcon(icons[0].sizes[2].image);
    EXPECT_EQ(picture.valid, !expected.empty());
    EXPECT_EQ(picture.width, expected.empty() ? 0u : 17u);
}

// The bounds are 2 wide and 1 high in a 17 by 17 icon: sx = 8, sy = 16, so the scale is 8 and the
// image is centred up and down (offset y = (16 / 8 - 1) * 0.5 - 1 = -0.5).
const Lines Outline = {"moveTo 0 12", "lineTo 16 12", "lineTo 16 4", "lineTo 0 4", "lineTo 0 12"};
// Bounds 1 wide and 2 high from (1, 2): sx = 16, sy = 8, so the scale is 8 and the image is centred
// across (offset x = (16 / 8 - 1) * 0.5 - 1 = -0.5, offset y = -2).
const Lines TallOutline = {"moveTo 4 16", "lineTo 12 16", "lineTo 12 0", "lineTo 4 0", "lineTo 4 16"};

Lines Hatch(const std::string& back, const std::string& fore, const std::string& contour,
            const Lines& outline = Outline)
{
    Lines lines = {"backColor " + back, "foreColor " + fore, "fillPattern 01 02 04 08 10 20 40 80", "beginPolygon"};
    lines.insert(lines.end(), outline.begin(), outline.end());
    lines.push_back("endPolygon");
    if (!contour.empty())
        lines.push_back("foreColor " + contour);
    lines.insert(lines.end(), outline.begin(), outline.end());
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Renderer, ProfileIcons,
    ::testing::ValuesIn(std::vector<ProfileCase>{
        {{"RedOnGreenOutlinedInBlue"}, {1}, Hatch("0,255,0,255", "255,0,0,255", "0,0,255,255")},
        // A building material whose cut fill does not read: neither filled nor outlined.
        {{"MaterialWithoutCutFillIsLeftOut"}, {2}, {}},
        {{"NoSuchMaterialIsLeftOut"}, {42}, {}},
        {{"MissingPensGiveBlackOnWhite"}, {3}, Hatch("255,255,255,255", "0,0,0,255", "0,0,255,255")},
        {{"NoBackgroundPenGivesWhite"}, {4}, Hatch("255,255,255,255", "255,0,0,255", "0,0,255,255")},
        {{"OnlyTheDrawableHatches"}, {2, 1}, Hatch("0,255,0,255", "255,0,0,255", "0,0,255,255")},
        {{"TallProfileCentredAcross"},
         {1},
         Hatch("0,255,0,255", "255,0,0,255", "0,0,255,255", TallOutline),
         {{1, 2}, {2, 2}, {2, 4}, {1, 4}}},
        {{"ALineIsNoHatch"}, {1}, Hatch("0,255,0,255", "255,0,0,255", "0,0,255,255"), WideRectangle, true},
    }),
    testsupport::CaseName());

TEST_F(ProjectIcons, AProfileOfNoExtentGivesNoPicture)
{
    ProfileVectorImage image;
    image.hatches.push_back(Rectangle(1));
    image.hatches.back().contour = {{1, 1}, {1, 1}, {1, 1}};
    const GS::Array<AttributeIconProp> icons =
        AttributeIconUtils::GeneratePatterns(testsupport::IconRequest({16, 16, 16}), image);
    ASSERT_EQ(icons.GetSize(), 1u);
    EXPECT_TRUE(icons[0].sizes[0].image.IsEmpty());
}

TEST_F(ProjectIcons, AProfilePictureShowsTheCutFillInsideTheOutline)
{
    ProfileVectorImage image;
    image.hatches.push_back(Rectangle(1));
    const GS::Array<AttributeIconProp> icons =
        AttributeIconUtils::GeneratePatterns(testsupport::IconRequest({17, 17, 17}), image);
    ASSERT_EQ(icons.GetSize(), 1u);
    const testsupport::PngPicture picture = testsupport::DecodeIcon(icons[0].sizes[0].image);
    ASSERT_TRUE(picture.valid);
    EXPECT_EQ(picture.At(8, 0).alpha, 0);                      // above the profile
    EXPECT_EQ(picture.At(8, 12), Gfx::Color(0, 0, 255, 255));  // the outline
    EXPECT_EQ(picture.At(8, 7), Gfx::Color(255, 0, 0, 255));   // the pattern's diagonal
    EXPECT_EQ(picture.At(9, 7), Gfx::Color(0, 255, 0, 255));   // its background
}

// ---- The records' icons ----

TEST_F(ProjectIcons, EveryRecordWithIconsGetsAPictureOfEverySize)
{
    hostsim::LineTypeFields dashed;
    dashed.kind = 1;
    dashed.period = 2.0;
    dashed.dashItems = {{1.0, 0.5}};
    Put("lineTypes", "Dashed", dashed);
    hostsim::CompositeFields wall;
    wall.totalThickness = 0.3;
    wall.skinCount = 2;
    wall.skins = {{1, 3, 0, 0.1}, {1, 4, 0, 0.2}};
    wall.lines = {{1, 5}, {1, 5}, {1, 5}};
    Put("composites", "Wall", wall);
    hostsim::ProfileFields beam;
    beam.hatches = {{1, 3, 4, 5, true, {{0, 0}, {0.2, 0}, {0.2, 0.4}, {0, 0.4}}}};
    Put("profiles", "Beam", beam);

    const GS::Array<AttributeIconProp> props = testsupport::IconRequest({16, 32, 64});

    const Live before = LiveNow();
    std::vector<GS::Array<AttributeIconProp>> icons;
    GS::Array<ulbar::Attribute::Filltype> fills;
    ASSERT_EQ(ulbar::Attribute::GetFilltypes(fills, &props), NoError);
    for (const auto& fill : fills)
        icons.push_back(fill.iconProps);
    GS::Array<ulbar::Attribute::Linetype> linetypes;
    ASSERT_EQ(ulbar::Attribute::GetLinetypes(linetypes, &props), NoError);
    for (const auto& linetype : linetypes)
        icons.push_back(linetype.iconProps);
    GS::Array<ulbar::Attribute::Composite> composites;
    ASSERT_EQ(ulbar::Attribute::GetComposites(composites, &props), NoError);
    for (const auto& composite : composites)
        icons.push_back(composite.iconProps);
    GS::Array<ulbar::Attribute::Profile> profiles;
    ASSERT_EQ(ulbar::Attribute::GetProfiles(profiles, &props), NoError);
    for (const auto& profile : profiles)
        icons.push_back(profile.iconProps);
    // The encoder's handles and the profiles' images all went back.
    EXPECT_EQ(LiveNow(), before);

    // Solid Fill, Hatch, Solid Line, Dashed, Wall, Beam.
    std::string sizes;
    for (const GS::Array<AttributeIconProp>& each : icons) {
        for (const AttributeIconProp& icon : each)
            for (const AttributeIconSize& slot : icon.sizes) {
                const testsupport::PngPicture picture = testsupport::DecodeIcon(slot.image);
                sizes += picture.valid ? std::to_string(picture.width) + "x" + std::to_string(picture.height) : "-";
                sizes += " ";
            }
        sizes += "| ";
    }
    const std::string all = "16x16 32x32 64x64 | ";
    EXPECT_EQ(sizes, all + all + all + all + all + all);
}

}  // namespace
