// The icon renderer: what it draws for fills, composites, polygons and line types (read from the
// host's drawing journal, in pixels of the icon), what the pictures look like once decoded, and the
// icons that come out empty.
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BM/Memory.hpp"
#include "BoundSupportLibrary.hpp"
#include "HostTestSupport.hpp"
#include "IconRequest.hpp"
#include "IconTestSupport.hpp"
#include "TestSupport.hpp"
#include "attributes/Composite.hpp"
#include "attributes/FillDrawerBase.hpp"
#include "attributes/Linetype.hpp"
#include "utils/AttributeIconUtils.hpp"

namespace {

using ulbar::Attribute::AttributeIconProp;
using ulbar::Attribute::AttributeIconSize;
using ulbar::Attribute::AttributeIconUtils;
using ulbar::Attribute::Composite;
using ulbar::Attribute::CompositeLayer;
using ulbar::Attribute::CompositeLine;
using ulbar::Attribute::FillDrawerBase;
using ulbar::Attribute::Linetype;
using Lines = std::vector<std::string>;

// Used for the arc angles in the polygon and line-type cases; the journal prints angles to six
// significant digits, e.g. 3.14159.
constexpr double Pi = 3.14159265358979323846;
// Three distinct opaque colours, so a journal line such as "foreColor 10,20,30,255", or a pixel,
// shows which role it came from.
const Gfx::Color Fore(10, 20, 30, 255);
const Gfx::Color Back(200, 210, 220, 255);
const Gfx::Color Frame(1, 2, 3, 255);
const Gfx::Color Black(0, 0, 0, 255);
const Gfx::Color White(255, 255, 255, 255);

// The journal lines that start with one of the prefixes, in order.
Lines Only(const Lines& lines, const std::vector<std::string>& prefixes)
{
    // The break keeps a line only once even when several prefixes match it. A prefix longer than
    // the line compares unequal and keeps nothing.
    Lines kept;
    for (const std::string& line : lines)
        for (const std::string& prefix : prefixes)
            if (line.compare(0, prefix.size(), prefix) == 0) {
                kept.push_back(line);
                break;
            }
    return kept;
}

// A shorthand so cases can pass widths and heights as literals; zero or negative values ask for
// icons that cannot be drawn.
AttributeIconSize Size(short width, short height)
{
    return AttributeIconSize(width, height);
}

// ---- Colours ----

struct ColorCase : testsupport::NamedCase {
    // The input colour, with components nominally from 0 to 1.
    API_RGBColor color;
    // The colour expected back, always with alpha 255.
    Gfx::Color expected;
};

class Colors : public ::testing::TestWithParam<ColorCase> {};

TEST_P(Colors, AreTruncatedTimes255KeepingTheLowByte)
{
    EXPECT_EQ(AttributeIconUtils::ToGfxColor(GetParam().color), GetParam().expected);
}

// 0.5 * 255 = 127.5 truncates to 127, 0.004 * 255 = 1.02 to 1, and 0.002 * 255 = 0.51 to 0. Out of
// range, 1.5 * 255 = 382.5 gives 382, whose low byte is 382 - 256 = 126. Likewise -0.5 * 255 gives
// -127, low byte 129, and 2.0 * 255 = 510 gives 254. 1e300 * 255 is finite but too large for an
// integer, so it gives 0 like NaN and infinity.
INSTANTIATE_TEST_SUITE_P(Renderer, Colors,
                         ::testing::ValuesIn(std::vector<ColorCase>{
                             {{"FullHalfNone"}, {1.0, 0.5, 0.0}, Gfx::Color(255, 127, 0, 255)},
                             {{"JustBelowOneTruncates"}, {0.999, 0.002, 0.004}, Gfx::Color(254, 0, 1, 255)},
                             // Outside 0 to 1 the low byte of the truncated product is kept, as the host does.
                             {{"OutOfRangeKeepsTheLowByte"}, {1.5, -0.5, 2.0}, Gfx::Color(126, 129, 254, 255)},
                             // What is no number at all gives 0, never an undefined conversion.
                             {{"NotANumberGivesZero"},
                              {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                               1e300},
                              Gfx::Color(0, 0, 0, 255)},
                         }),
                         testsupport::CaseName());

// ---- Rectangles ----

TEST(Renderer, FillsARectangleOpaqueWhateverTheColoursAlpha)
{
    // A 4 by 2 canvas of 32 bits; only its context is used, and the journal records what is drawn
    // on it.
    NewDisplay::NativeImage canvas(4, 2, 32, nullptr, false, 0, true, 1.0);
    NewDisplay::NativeContext context = canvas.GetContext();
    // The alpha of 10 comes out as 255 in the journal, so the filled rectangle always covers what
    // lies under it.
    const Lines journal = testsupport::DrawingOf(
        [&] { AttributeIconUtils::FillRect(context, DG::Rect(0, 0, 2, 2), Gfx::Color(255, 0, 0, 10)); });
    // The context goes back to the canvas before the journal is compared, as with every canvas in
    // this file.
    canvas.ReleaseContext(context);
    EXPECT_EQ(journal, Lines{"fillRect 0 0 2 2 color=255,0,0,255"});
}

// ---- Fill icons ----

FillDrawerBase Fill(Int32 kind, std::vector<UInt8> pattern)
{
    // The fill is marked valid with the given kind. Only the first eight pattern bytes are copied,
    // and pattern.at throws when fewer are given.
    FillDrawerBase fill;
    fill.valid = true;
    fill.fillKind = kind;
    for (std::size_t at = 0; at < 8; ++at)
        fill.bitPattern[at] = pattern.at(at);
    return fill;
}

// The leftmost bit is column 0, so row 0 (0x01) sets column 7, row 7 (0x80) sets column 0, and the
// set pixel moves one column left per row.
const std::vector<UInt8> Diagonal = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};

// The kinds used here are 2, an eight-row bit pattern; 4, a linear gradient; and 5, a radial
// gradient. Each is drawn from Fore to Back.
struct FillCase : testsupport::NamedCase {
    Int32 kind;
    short width;
    short height;
    Lines expected;  // after the canvas line
};

class FillIcons : public ::testing::TestWithParam<FillCase> {};

// Every fill icon journals the canvas line, the kind's set-up, and a polygon around the whole
// icon. After that comes the frame, drawn in Frame with frameRect over the edge.
TEST_P(FillIcons, PaintTheWholeIconThenFrameIt)
{
    const FillCase& row = GetParam();
    GS::UniString icon;
    const Lines journal = testsupport::DrawingOf([&] {
        icon = AttributeIconUtils::GenerateFillPattern(Size(row.width, row.height), Fill(row.kind, Diagonal), Fore,
                                                       Back, Frame);
    });
    // Fill icons are drawn unmirrored (mirrored=0), unlike the line icons below.
    Lines expected = {"image " + std::to_string(row.width) + " " + std::to_string(row.height) + " bits=32 mirrored=0"};
    expected.insert(expected.end(), row.expected.begin(), row.expected.end());
    const Lines outline = {
        "moveTo 0 0",
        "lineTo " + std::to_string(row.width) + " 0",
        "lineTo " + std::to_string(row.width) + " " + std::to_string(row.height),
        "lineTo 0 " + std::to_string(row.height),
        "lineTo 0 0",
        "endPolygon",
        "foreColor 1,2,3,255",
        "frameRect 0 0 " + std::to_string(row.width) + " " + std::to_string(row.height) + " color=1,2,3,255"};
    expected.insert(expected.end(), outline.begin(), outline.end());
    EXPECT_EQ(journal, expected);
    const testsupport::PngPicture picture = testsupport::DecodeIcon(icon);
    EXPECT_TRUE(picture.valid);
    EXPECT_EQ(picture.width, static_cast<UInt32>(row.width));
    EXPECT_EQ(picture.height, static_cast<UInt32>(row.height));
}

// The radial centre is the icon's middle, and its radii are a quarter and a half of the height,
// truncated. Height 16 gives radii 4 and 8. Height 15 gives 3.75 and 7.5, hence 3 and 7, with
// centre (10, 7.5) for width 20. The linear gradient runs from corner (0, 0) to corner (width,
// height).
INSTANTIATE_TEST_SUITE_P(Renderer, FillIcons,
                         ::testing::ValuesIn(std::vector<FillCase>{
                             {{"Pattern"},
                              2,
                              16,
                              16,
                              {"backColor 200,210,220,255", "foreColor 10,20,30,255",
                               "fillPattern 01 02 04 08 10 20 40 80", "beginPolygon"}},
                             {{"LinearGradientCornerToCorner"},
                              4,
                              16,
                              16,
                              {"beginPolygon linear from=10,20,30,255 to=200,210,220,255 (0,0)-(16,16)"}},
                             {{"RadialGradientOfHeight16"},
                              5,
                              16,
                              16,
                              {"beginPolygon radial from=10,20,30,255 to=200,210,220,255 centre=(8,8) radii=4,8"}},
                             {{"RadialGradientOfHeight15RoundsTheRadiiDown"},
                              5,
                              20,
                              15,
                              {"beginPolygon radial from=10,20,30,255 to=200,210,220,255 centre=(10,7.5) radii=3,7"}},
                         }),
                         testsupport::CaseName());

// With no bit set, every inner pixel takes the background colour. Pixel (0, 0) lies on the frame,
// which is Black here.
TEST(Renderer, AFillIconOfAnAllZeroPatternIsStillAPicture)
{
    const GS::UniString icon =
        AttributeIconUtils::GenerateFillPattern(Size(8, 8), Fill(2, std::vector<UInt8>(8, 0)), Black, White, Black);
    const testsupport::PngPicture picture = testsupport::DecodeIcon(icon);
    ASSERT_TRUE(picture.valid);
    EXPECT_EQ(picture.At(0, 0), Black);  // the frame
    EXPECT_EQ(picture.At(3, 4), White);  // the background of a pattern with no bit set
}

TEST(Renderer, APatternFillRepeatsItsEightRowsLeftmostBitFirst)
{
    // One set bit per row: 0x80 in row 0 is column 0, 0x01 in row 7 is column 7.
    const std::vector<UInt8> pattern = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
    const GS::UniString icon =
        AttributeIconUtils::GenerateFillPattern(Size(32, 32), Fill(2, pattern), Fore, Back, Frame);
    const testsupport::PngPicture picture = testsupport::DecodeIcon(icon);
    ASSERT_TRUE(picture.valid);
    std::string wrong;
    // The loops skip rows and columns 0 and 31, where the frame lies. For example, (9, 1) has 9 %
    // 8 == 1 % 8 and must be Fore, while (10, 1) must be Back.
    for (UInt32 y = 1; y < 31; ++y)
        for (UInt32 x = 1; x < 31; ++x)
            if (picture.At(x, y) != ((x % 8) == (y % 8) ? Fore : Back))
                wrong += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
    EXPECT_EQ(wrong, "");
    // Both side columns at row 17 belong to the frame, not to the pattern.
    EXPECT_EQ(picture.At(0, 17), Frame);
    EXPECT_EQ(picture.At(31, 17), Frame);
}

TEST(Renderer, ASolidFillIconIsItsColourInsideABlackFrame)
{
    // With every bit set, Fore covers the whole inside. The frame colour passed here is Black, so
    // the border pixels show Black.
    const GS::UniString icon =
        AttributeIconUtils::GenerateFillPattern(Size(16, 16), Fill(2, std::vector<UInt8>(8, 0xFF)), Fore, Back, Black);
    const testsupport::PngPicture picture = testsupport::DecodeIcon(icon);
    ASSERT_TRUE(picture.valid);
    EXPECT_EQ(picture.At(7, 8), Fore);
    EXPECT_EQ(picture.At(1, 1), Fore);
    EXPECT_EQ(picture.At(0, 8), Black);
    EXPECT_EQ(picture.At(15, 15), Black);
}

TEST(Renderer, EveryFillSlotOfEveryPropertyGetsItsPictureAndInvalidSizesNone)
{
    // prop{} zeroes the tag and the slots before three sizes are set; the width 0 in slot 1 asks
    // for an icon that cannot be drawn.
    AttributeIconProp prop{};
    prop.tag = 7;
    prop.sizes[0] = Size(16, 16);
    prop.sizes[1] = Size(0, 16);
    prop.sizes[2] = Size(64, 32);
    GS::Array<AttributeIconProp> props;
    props.Push(prop);
    props.Push(prop);
    // One icon set comes back per requested property, each with its tag copied. Slot 1 comes back
    // as the empty text while its neighbours are pictures.
    const GS::Array<AttributeIconProp> icons =
        AttributeIconUtils::GenerateFillPatterns(props, Fill(5, Diagonal), Fore, Back, Frame);
    ASSERT_EQ(icons.GetSize(), 2u);
    for (const AttributeIconProp& icon : icons) {
        EXPECT_EQ(icon.tag, 7u);
        EXPECT_EQ(testsupport::DecodeIcon(icon.sizes[0].image).width, 16u);
        EXPECT_TRUE(icon.sizes[1].image.IsEmpty());
        EXPECT_EQ(testsupport::DecodeIcon(icon.sizes[2].image).height, 32u);
    }
}

// ---- Composite icons ----

CompositeLayer Skin(double thickness, API_RGBColor foreground, API_RGBColor frame)
{
    // A full bit pattern paints the skin wholly in its foreground pen colour. The frame pen
    // colours the skin's top and bottom rows.
    CompositeLayer layer;
    layer.thickness = thickness;
    layer.fill.foregroundPen.color = foreground;
    for (UInt8& byte : layer.fill.bitPattern)
        byte = 0xFF;
    layer.framePen.color = frame;
    return layer;
}

// Only the pen colour is set; the renderer draws each such line vertically at a skin boundary.
CompositeLine ContourLine(API_RGBColor color)
{
    CompositeLine line;
    line.pen.color = color;
    return line;
}

// Two skins of 100 and 300 (red framed in blue, green framed in half blue) and three grey lines.
Composite TwoSkins()
{
    // The thicknesses add up to the total, 100 + 300 = 400. A 16-pixel icon therefore gives the
    // skins 16 * 100 / 400 = 4 and 16 * 300 / 400 = 12 pixels.
    Composite composite{API_CompWallType{}};
    composite.hasDefinitions = true;
    composite.totalThickness = 400.0;
    composite.layers.Push(Skin(100.0, {1.0, 0.0, 0.0}, {0.0, 0.0, 1.0}));
    composite.layers.Push(Skin(300.0, {0.0, 1.0, 0.0}, {0.0, 0.0, 0.5}));
    // The greys 0.2, 0.4 and 0.6 become 51, 102 and 153 by the truncation tested above.
    for (double grey : {0.2, 0.4, 0.6})
        composite.lines.Push(ContourLine({grey, grey, grey}));
    return composite;
}

TEST(Renderer, ACompositeIconSharesTheWidthOutByThicknessWithTheLinesBetween)
{
    GS::UniString icon;
    // The third argument true goes with the black frameRect that closes the journal;
    // GeneratePatterns below frames only its first slot.
    const Lines journal =
        testsupport::DrawingOf([&] { icon = AttributeIconUtils::GeneratePattern(Size(16, 16), TwoSkins(), true); });
    // Each skin is filled, then its frame pen draws its bottom row (y = 15) and its top row (y =
    // 0). The three grey lines fall on the boundaries 0, 4 and 16, the last two drawn one pixel
    // in, at 3 and 15, so they stay inside the icon. The second frame pen, 0.5 blue, comes out as
    // 127.
    EXPECT_EQ(journal, (Lines{"image 16 16 bits=32 mirrored=0",
                              "backColor 255,255,255,255",
                              "foreColor 255,0,0,255",
                              "fillPattern ff ff ff ff ff ff ff ff",
                              "beginPolygon",
                              "moveTo 0 16",
                              "lineTo 4 16",
                              "lineTo 4 0",
                              "lineTo 0 0",
                              "lineTo 0 16",
                              "endPolygon",
                              "foreColor 0,0,255,255",
                              "moveTo 0 15",
                              "lineTo 4 15",
                              "moveTo 0 0",
                              "lineTo 4 0",
                              "backColor 255,255,255,255",
                              "foreColor 0,255,0,255",
                              "fillPattern ff ff ff ff ff ff ff ff",
                              "beginPolygon",
                              "moveTo 4 16",
                              "lineTo 16 16",
                              "lineTo 16 0",
                              "lineTo 4 0",
                              "lineTo 4 16",
                              "endPolygon",
                              "foreColor 0,0,127,255",
                              "moveTo 4 15",
                              "lineTo 16 15",
                              "moveTo 4 0",
                              "lineTo 16 0",
                              "foreColor 51,51,51,255",
                              "moveTo 0 0",
                              "lineTo 0 16",
                              "foreColor 102,102,102,255",
                              "moveTo 3 0",
                              "lineTo 3 16",
                              "foreColor 153,153,153,255",
                              "moveTo 15 0",
                              "lineTo 15 16",
                              "foreColor 0,0,0,255",
                              "frameRect 0 0 16 16 color=0,0,0,255"}));

    // The picture: red then green skins, the grey lines at x = 0, 3 and 15 over them.
    const testsupport::PngPicture picture = testsupport::DecodeIcon(icon);
    ASSERT_TRUE(picture.valid);
    EXPECT_EQ(picture.At(1, 8), Gfx::Color(255, 0, 0, 255));
    // The grey line at x = 3 covers the red skin's last column.
    EXPECT_EQ(picture.At(3, 8), Gfx::Color(102, 102, 102, 255));
    EXPECT_EQ(picture.At(4, 8), Gfx::Color(0, 255, 0, 255));
    EXPECT_EQ(picture.At(14, 8), Gfx::Color(0, 255, 0, 255));
    EXPECT_EQ(picture.At(15, 8), Black);  // the frame lies over the last line
}

TEST(Renderer, OnlyTheFirstCompositeSlotHasAFrame)
{
    const GS::Array<AttributeIconProp> props = testsupport::IconRequest({16, 16, 16});
    GS::Array<AttributeIconProp> icons;
    // Three 16-pixel slots are requested; Only keeps the image and frameRect lines, and a frame
    // follows the first image alone.
    const Lines journal =
        testsupport::DrawingOf([&] { icons = AttributeIconUtils::GeneratePatterns(props, TwoSkins()); });
    EXPECT_EQ(Only(journal, {"image", "frameRect"}),
              (Lines{"image 16 16 bits=32 mirrored=0", "frameRect 0 0 16 16 color=0,0,0,255",
                     "image 16 16 bits=32 mirrored=0", "image 16 16 bits=32 mirrored=0"}));
    ASSERT_EQ(icons.GetSize(), 1u);
    EXPECT_EQ(testsupport::DecodeIcon(icons[0].sizes[0].image).At(8, 0), Black);
    // Without a frame, the top row of the second slot shows the second skin's frame pen, 0.5 blue
    // as 127, instead of black.
    EXPECT_EQ(testsupport::DecodeIcon(icons[0].sizes[1].image).At(8, 0), Gfx::Color(0, 0, 127, 255));
}

// ---- Polygons ----

struct PolygonCase : testsupport::NamedCase {
    std::vector<Geometry::Point2<double>> vertices;  // vertex 1 first
    // Each arc is given as begin vertex, end vertex and angle, with indices 1-based like the
    // vertices; a positive angle turns counter-clockwise in model space.
    std::vector<PolyArcRec> arcs;
    // The 1-based index of each contour's last vertex: {3, 6} makes vertices 1 to 3 one contour
    // and 4 to 6 another.
    std::vector<UInt32> contourEnds;
    // What DrawPolygon answers: the number of segments and arcs it drew.
    Int32 drawn;
    Lines expected;
};

class Polygons : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(Polygons, MoveToEachContourAndCountWhatTheyDraw)
{
    const PolygonCase& row = GetParam();
    GS::Array<Geometry::Point2<double>> points;
    points.Push(Geometry::Point2<double>(99.0, 99.0));  // element 0 is never read
    for (const auto& vertex : row.vertices)
        points.Push(vertex);
    GS::Array<PolyArcRec> arcs;
    for (const PolyArcRec& arc : row.arcs)
        arcs.Push(arc);
    GS::Array<UInt32> ends;
    for (const UInt32 end : row.contourEnds)
        ends.Push(end);
    NewDisplay::NativeImage canvas(16, 16, 32, nullptr, false, 0, true, 1.0);
    NewDisplay::NativeContext context = canvas.GetContext();
    // Starts at -1 so that a lambda which never assigned the result would show up.
    Int32 drawn = -1;
    // Model (x, y) goes to ((x + 1) * 10, 30 - (y + 2) * 10).
    const Lines journal = testsupport::DrawingOf(
        [&] { drawn = AttributeIconUtils::DrawPolygon(context, points, arcs, ends, 1.0f, 2.0f, 10.0f, 30.0f); });
    canvas.ReleaseContext(context);
    EXPECT_EQ(drawn, row.drawn);
    EXPECT_EQ(journal, row.expected);
}

using P = Geometry::Point2<double>;
const std::vector<P> Square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// No closing segment is drawn, so each contour draws one segment fewer than its vertices: the
// square gives 3, two triangles 2 + 2 = 4. In ArcThenLine, the arc from (0, 0) to (2, 0) by -pi/2
// has centre (1, -1), which maps to image (20, 20), and radius 10 * sqrt 2 = 14.1421. Its start of
// 5pi/4 = 3.92699 and sweep of +pi/2 carry flipped signs, since rows run down. In the tiny-arc
// case the segment runs straight from (0, 0) to vertex 3, (1, 1), image (20, 0).
INSTANTIATE_TEST_SUITE_P(
    Renderer, Polygons,
    ::testing::ValuesIn(std::vector<PolygonCase>{
        {{"SquareWithoutArcs"}, Square, {}, {4}, 3, {"moveTo 10 10", "lineTo 20 10", "lineTo 20 0", "lineTo 10 0"}},
        {{"TwoContoursEachBeginWithAMove"},
         {{0, 0}, {1, 0}, {1, 1}, {0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}},
         {},
         {3, 6},
         4,
         {"moveTo 10 10", "lineTo 20 10", "lineTo 20 0", "moveTo 12 8", "lineTo 18 8", "lineTo 18 2"}},
        // A half circle turning counter-clockwise from (0, 0) to (2, 0) passes below the chord: on the
        // image (rows run down) it starts on the left of its centre and turns the other way.
        {{"HalfCircle"},
         {{0, 0}, {2, 0}},
         {{1, 2, Pi}},
         {2},
         1,
         {"moveTo 10 10", "arcTo centre=(20,10) r=10 start=3.14159 sweep=-3.14159"}},
        {{"ArcThenLine"},
         {{0, 0}, {2, 0}, {2, 1}},
         {{1, 2, -Pi / 2}},
         {3},
         2,
         {"moveTo 10 10", "arcTo centre=(20,20) r=14.1421 start=3.92699 sweep=1.5708", "lineTo 30 0"}},
        // An arc of 0.01 radians or less is not drawn and its end vertex is passed over: the next
        // segment runs from the arc's begin point to the vertex after it.
        {{"TinyArcIsSkippedWithItsEndVertex"},
         Square,
         {{1, 2, 0.005}},
         {4},
         2,
         {"moveTo 10 10", "lineTo 20 0", "lineTo 10 0"}},
        // An arc that ends outside the polygon counts as absent: its vertex is a straight segment.
        {{"ArcEndingOutsideThePolygonIsAbsent"},
         Square,
         {{2, 9, 1.0}},
         {4},
         3,
         {"moveTo 10 10", "lineTo 20 10", "lineTo 20 0", "lineTo 10 0"}},
        {{"NoVertexDrawsNothing"}, {}, {}, {}, 0, {}},
    }),
    testsupport::CaseName());

// ---- Line-type icons ----

Linetype LineOf(Int32 type)
{
    // In the cases below, type 0 is a solid line, 1 dashed and 2 symbols, while 7 draws nothing.
    // Every size field is zeroed and the define scale set to 1, so each case sets only what it
    // tests.
    Linetype linetype{API_LinetypeType{}};
    linetype.hasDefinitions = true;
    linetype.type = type;
    linetype.scaleWithPlan = false;
    linetype.defineScale = 1.0;
    linetype.period = 0.0;
    linetype.height = 0.0;
    linetype.itemCount = 0;
    return linetype;
}

Linetype Dashed(double period, std::vector<API_DashItems> items)
{
    Linetype linetype = LineOf(1);
    linetype.period = period;
    // itemCount is kept equal to the items pushed; one case lowers it to show the renderer reads
    // no further.
    linetype.itemCount = static_cast<Int32>(items.size());
    for (const API_DashItems& item : items)
        linetype.dashItems.Push(item);
    return linetype;
}

API_LineItems Item(Int32 type, double offset, double length, API_Coord begin, API_Coord end = {0, 0},
                   double radius = 0.0, double begAngle = 0.0, double endAngle = 0.0)
{
    // The arguments follow the aggregate order of API_LineItems, so the trailing end point, radius
    // and angles may be left out for kinds that do not use them.
    return API_LineItems{type, offset, length, begin, end, radius, begAngle, endAngle};
}

Linetype Symbols(double period, double height, std::vector<API_LineItems> items, bool scaleWithPlan = false,
                 double defineScale = 1.0)
{
    Linetype linetype = LineOf(2);
    linetype.period = period;
    linetype.height = height;
    linetype.scaleWithPlan = scaleWithPlan;
    // With scaleWithPlan, the pixel scale s is defineScale * 1.2, so 2 gives 2.4; without it, the
    // cases here work at s = 2.5.
    linetype.defineScale = defineScale;
    linetype.itemCount = static_cast<Int32>(items.size());
    for (const API_LineItems& item : items)
        linetype.lineItems.Push(item);
    return linetype;
}

// Every line icon begins this way: black, unrounded coordinates and antialiasing on.
const Lines LineSetup = {"foreColor 0,0,0,255", "roundCoordinates 0", "antialias 1"};

struct LineCase : testsupport::NamedCase {
    Linetype linetype;
    Lines expected;  // after the canvas set-up; none at all: the empty text
    short height = 16;
};

class LineIcons : public ::testing::TestWithParam<LineCase> {};

// The line lies on row ceil(height / 2) - 1, which is 7 for both height 16 and height 15.
TEST_P(LineIcons, DrawOneLineAcrossTheMiddleRow)
{
    GS::UniString icon;
    const short height = GetParam().height;
    const Lines journal =
        testsupport::DrawingOf([&] { icon = AttributeIconUtils::GenerateLine(Size(16, height), GetParam().linetype); });
    // Line icons are drawn mirrored (mirrored=1), unlike the fill and composite icons.
    Lines expected = {"image 16 " + std::to_string(height) + " bits=32 mirrored=1"};
    expected.insert(expected.end(), LineSetup.begin(), LineSetup.end());
    expected.insert(expected.end(), GetParam().expected.begin(), GetParam().expected.end());
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(testsupport::DecodeIcon(icon).width, 16u);
}

// At s = 2.5 with period 8, one repetition spans 20 pixels, so EverySymbolKind draws each item
// once, and a model height of 1 becomes row 7 - 2.5 = 4.5. Kinds 2 and 4 are one-pixel strokes
// from their point, and a kind-1 tick runs s / 2 above and below row 7. Kind 8 is a full circle of
// radius 0.4 * 2.5 = 1. Kind 9 has its angles negated (start -0.5, sweep -(pi/2 - 0.5) = -1.0708).
// Kind 10 draws nothing. In the shrunk case, the last repetition, 13.5 to 16.5, runs past the
// edge.
INSTANTIATE_TEST_SUITE_P(
    Renderer, LineIcons,
    ::testing::ValuesIn(std::vector<LineCase>{
        {{"Solid"}, LineOf(0), {"moveTo 0 7", "lineTo 16 7"}},
        // An odd height takes the row ceil(15 / 2) - 1 = 7, not 6.
        {{"SolidInAnOddHeight"}, LineOf(0), {"moveTo 0 7", "lineTo 16 7"}, 15},
        // Period 2: P = 5, four repetitions, centred by starting 2 pixels early. A dash of 0.2 is
        // raised to one pixel; a gap of 0.2 stays half a pixel.
        {{"DashedCentred"},
         Dashed(2.0, {{0.2, 0.2}, {0.6, 0.0}}),
         {"dashOffset -2", "dashPattern 1 0.5 1.5 0", "moveTo 0 7", "lineTo 16 7"}},
        {{"DashedReadsOnlyTheItemsItCounts"},
         [] {
             // With itemCount 1, only the first dash and gap are read, giving "dashPattern 1 0.5"
             // though two items are stored.
             Linetype linetype = Dashed(2.0, {{0.2, 0.2}, {0.6, 0.0}});
             linetype.itemCount = 1;
             return linetype;
         }(),
         {"dashOffset -2", "dashPattern 1 0.5", "moveTo 0 7", "lineTo 16 7"}},
        {{"DashedWithoutPeriodStartsAtTheBeginning"},
         Dashed(0.0, {{1.0, 1.0}}),
         {"dashOffset 0", "dashPattern 2.5 2.5", "moveTo 0 7", "lineTo 16 7"}},
        // Scaled with the plan: s = 2 * 1.2 = 2.4, which the height 1 leaves alone; period 5 repeats
        // every 12 pixels, twice.
        {{"SymbolsScaledWithThePlan"},
         Symbols(5.0, 1.0, {Item(1, 0.0, 0.0, {0, 0})}, true, 2.0),
         {"moveTo 0 5.8", "lineTo 0 8.2", "moveTo 12 5.8", "lineTo 12 8.2"}},
        // Height 10 at s = 2.5 does not fit 15 pixels: s becomes 2.5 * 15 / 25 = 1.5.
        {{"SymbolsShrunkToFitTheHeight"},
         Symbols(4.0, 10.0, {Item(3, 1.0, 2.0, {0, 0})}),
         {"moveTo 1.5 7", "lineTo 4.5 7", "moveTo 7.5 7", "lineTo 10.5 7", "moveTo 13.5 7", "lineTo 16.5 7"}},
        {{"EverySymbolKind"},
         Symbols(8.0, 1.0,
                 {Item(1, 1.0, 0.0, {0, 0}), Item(2, 2.0, 0.0, {0, 0}), Item(3, 1.0, 2.0, {0, 0}),
                  Item(4, 0.0, 0.0, {1, 1}), Item(5, 0.0, 1.0, {1, 0}), Item(6, 0.0, 2.0, {0, 1}),
                  Item(7, 0.0, 0.0, {0, 0}, {2, 1}), Item(8, 0.0, 0.0, {2, 0}, {0, 0}, 0.4),
                  Item(9, 0.0, 0.0, {2, 0}, {0, 0}, 0.4, 0.5, Pi / 2), Item(10, 1.0, 1.0, {0, 0})}),
         {"moveTo 2.5 5.75", "lineTo 2.5 8.25", "moveTo 5 7", "lineTo 6 7", "moveTo 2.5 7", "lineTo 7.5 7",
          "moveTo 2.5 4.5", "lineTo 3.5 4.5", "moveTo 2.5 7", "lineTo 2.5 4.5", "moveTo 0 4.5", "lineTo 5 4.5",
          "moveTo 0 7", "lineTo 5 4.5", "arc centre=(5,7) r=1 start=0 sweep=6.28319",
          "arc centre=(5,7) r=1 start=-0.5 sweep=-1.0708"}},
    }),
    testsupport::CaseName());

TEST(Renderer, ADashedLineLeavesGapsWhereItsPatternSaysSo)
{
    // Dashes and gaps of 2.5 pixels (period 2: P = 5, 16 pixels take 4 repeats of 5, so the pattern
    // starts 2 pixels early): dashes cover [0, 0.5), [3, 5.5), [8, 10.5) and [13, 15.5).
    const GS::UniString icon = AttributeIconUtils::GenerateLine(Size(16, 16), Dashed(2.0, {{1.0, 1.0}}));
    // Antialiasing gives partly covered pixels some alpha, so > 0 marks them too. The dash [0,
    // 0.5) marks pixel 0, and [3, 5.5) marks pixels 3 to 5.
    const testsupport::PngPicture picture = testsupport::DecodeIcon(icon);
    ASSERT_TRUE(picture.valid);
    std::string row;
    for (UInt32 x = 0; x < 16; ++x)
        row += picture.At(x, 7).alpha > 0 ? '#' : '.';
    EXPECT_EQ(row, "#..###..###..###");
}

// Icons that give nothing to see are the empty text, whatever the numbers; nothing divides by zero
// and nothing converts a number that is not finite (the suite runs under UBSan).
struct DegenerateCase : testsupport::NamedCase {
    // Captureless lambdas convert to this plain function pointer, so each case is built in the
    // table and run inside the test.
    GS::UniString (*render)();
    // True when the text must be empty; otherwise it must decode as a valid PNG.
    bool empty;
};

class DegenerateIcons : public ::testing::TestWithParam<DegenerateCase> {};

TEST_P(DegenerateIcons, AreEmptyOrPictures)
{
    // Together the two checks require that an empty text never decodes and a non-empty one always
    // does.
    const GS::UniString icon = GetParam().render();
    EXPECT_EQ(icon.IsEmpty(), GetParam().empty);
    EXPECT_EQ(testsupport::DecodeIcon(icon).valid, !GetParam().empty);
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

// A single kind-2 item, so only the period, height and scale decide whether anything is drawn.
GS::UniString SymbolIcon(double period, double height, bool scaleWithPlan, double defineScale)
{
    return AttributeIconUtils::GenerateLine(
        Size(16, 16), Symbols(period, height, {Item(2, 0.0, 0.0, {0, 0})}, scaleWithPlan, defineScale));
}

// The three lines of TwoSkins are kept; with layers false only those lines remain, and they alone
// give no picture.
Composite WithThickness(double total, bool layers)
{
    Composite composite = TwoSkins();
    composite.totalThickness = total;
    if (!layers)
        composite.layers.Clear();
    return composite;
}

// Dashed lines with a NaN, negative or tiny period still come out as pictures. Symbol lines come
// out empty for a zero, negative or NaN period, a scale of zero or an infinite height. A symbol
// line of height zero or of a tiny period is still a picture.
INSTANTIATE_TEST_SUITE_P(
    Renderer, DegenerateIcons,
    ::testing::ValuesIn(std::vector<DegenerateCase>{
        {{"ZeroWidthFill"},
         [] { return AttributeIconUtils::GenerateFillPattern(Size(0, 16), Fill(2, Diagonal), Fore, Back, Frame); },
         true},
        {{"ZeroWidthComposite"},
         [] { return AttributeIconUtils::GeneratePattern(Size(0, 16), TwoSkins(), true); },
         true},
        {{"ZeroWidthLine"}, [] { return AttributeIconUtils::GenerateLine(Size(0, 16), LineOf(0)); }, true},
        {{"NegativeHeightLine"}, [] { return AttributeIconUtils::GenerateLine(Size(16, -1), LineOf(0)); }, true},
        {{"CompositeWithoutSkins"},
         [] { return AttributeIconUtils::GeneratePattern(Size(16, 16), WithThickness(400.0, false), true); },
         true},
        {{"CompositeOfNoThickness"},
         [] { return AttributeIconUtils::GeneratePattern(Size(16, 16), WithThickness(0.0, true), true); },
         true},
        {{"CompositeOfThicknessNotANumber"},
         [] { return AttributeIconUtils::GeneratePattern(Size(16, 16), WithThickness(NaN, true), true); },
         true},
        {{"CompositeOfInfiniteThickness"},
         [] { return AttributeIconUtils::GeneratePattern(Size(16, 16), WithThickness(Infinity, true), true); },
         true},
        {{"LineOfAnotherKind"}, [] { return AttributeIconUtils::GenerateLine(Size(16, 16), LineOf(7)); }, true},
        {{"DashedOfPeriodNotANumber"},
         [] {
             return AttributeIconUtils::GenerateLine(Size(16, 16), Dashed(NaN, {{1.0, 1.0}}));
         },
         false},
        {{"DashedOfNegativePeriod"},
         [] {
             return AttributeIconUtils::GenerateLine(Size(16, 16), Dashed(-2.0, {{1.0, 1.0}}));
         },
         false},
        {{"DashedOfTinyPeriod"},
         [] {
             return AttributeIconUtils::GenerateLine(Size(16, 16), Dashed(1e-300, {{1.0, 1.0}}));
         },
         false},
        {{"SymbolsOfPeriodZero"}, [] { return SymbolIcon(0.0, 1.0, false, 1.0); }, true},
        {{"SymbolsOfScaleZero"}, [] { return SymbolIcon(1.0, 1.0, true, 0.0); }, true},
        {{"SymbolsOfNegativePeriod"}, [] { return SymbolIcon(-1.0, 1.0, false, 1.0); }, true},
        {{"SymbolsOfPeriodNotANumber"}, [] { return SymbolIcon(NaN, 1.0, false, 1.0); }, true},
        {{"SymbolsOfHeightZero"}, [] { return SymbolIcon(1.0, 0.0, false, 1.0); }, false},
        {{"SymbolsOfInfiniteHeight"}, [] { return SymbolIcon(1.0, Infinity, false, 1.0); }, true},
        // A period far below a pixel repeats no more often than the host can count.
        {{"SymbolsOfTinyPeriod"}, [] { return SymbolIcon(1e-300, 1.0, false, 1.0); }, false},
        {{"SymbolsWithoutDrawableItems"},
         [] {
             // Kind 0 draws nothing, so a line whose only item is of kind 0 has nothing to show.
             return AttributeIconUtils::GenerateLine(Size(16, 16), Symbols(1.0, 1.0, {Item(0, 0, 0, {0, 0})}));
         },
         true},
    }),
    testsupport::CaseName());

// ---- Images ----

TEST(Renderer, APngHandleBecomesADataTextAndNoHandleNothing)
{
    // The three bytes encode to the four base64 characters expected after the data prefix, with no
    // padding.
    GSHandle bytes = BMAllocateHandle(3, 0, 0);
    (*bytes)[0] = 'a';
    (*bytes)[1] = 'b';
    (*bytes)[2] = 'c';
    GSHandle empty = BMAllocateHandle(0, 0, 0);
    EXPECT_EQ(AttributeIconUtils::PngHandleToBase64(bytes).ToUtf8(), "data:image/png;base64,YWJj");
    // A handle of no bytes and a null handle both give the empty text, without the prefix.
    EXPECT_EQ(AttributeIconUtils::PngHandleToBase64(empty).ToUtf8(), "");
    EXPECT_EQ(AttributeIconUtils::PngHandleToBase64(nullptr).ToUtf8(), "");
    // The test frees both handles itself after the calls.
    BMKillHandle(&bytes);
    BMKillHandle(&empty);
}

// Built on the bound support library, so reports made while saving reach the host's journal.
class SavedImages : public testsupport::BoundSupportLibrary {
protected:
    // A 4 by 2 picture: red on the left half, transparent on the right.
    static GX::Image Picture()
    {
        NewDisplay::NativeImage canvas(4, 2, 32, nullptr, false, 0, true, 1.0);
        NewDisplay::NativeContext context = canvas.GetContext();
        // Only the left 2 by 2 half is filled; the test expects the right half to have alpha 0.
        AttributeIconUtils::FillRect(context, DG::Rect(0, 0, 2, 2), Gfx::Color(255, 0, 0, 10));
        canvas.ReleaseContext(context);
        // The image is made from the canvas only after its context has been released.
        return GX::Image(canvas);
    }
};

TEST_F(SavedImages, AreWrittenAsPngIntoTheFolder)
{
    const testsupport::TempFolder folder;
    // The PNG file type is looked up by its MIME type.
    const FTM::TypeID png = FTM::FileTypeManager::SearchForMime("image/png", nullptr);
    EXPECT_EQ(AttributeIconUtils::SaveGxImage(Picture(), IO::Location(folder.Path().c_str()), "red.png", png, 0),
              NoError);
    // The file is read back as raw bytes so that the picture is checked through the PNG decoder.
    std::ifstream file(folder / "red.png", std::ios::binary);
    const testsupport::PngPicture picture = testsupport::DecodePng(
        std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
    ASSERT_TRUE(picture.valid);
    EXPECT_EQ(picture.width, 4u);
    EXPECT_EQ(picture.At(1, 1), Gfx::Color(255, 0, 0, 255));  // opaque, whatever the colour said
    EXPECT_EQ(picture.At(3, 0).alpha, 0);
    // A successful save writes no report.
    EXPECT_EQ(testsupport::ReportTexts(host.GetJournal()), std::vector<std::string>{});
}

TEST_F(SavedImages, ThatCannotBeWrittenAreReportedWithTheHostsError)
{
    const testsupport::TempFolder folder;
    const FTM::TypeID png = FTM::FileTypeManager::SearchForMime("image/png", nullptr);
    // The subfolder "missing" is never created, so the write cannot succeed.
    const GSErrCode result =
        AttributeIconUtils::SaveGxImage(Picture(), IO::Location((folder / "missing").c_str()), "red.png", png, 0);
    EXPECT_NE(result, NoError);
    EXPECT_EQ(testsupport::ReportTexts(host.GetJournal()), std::vector<std::string>{"Image write failed: red.png"});
    // Exactly one report call is expected, and its second argument is checked.
    const std::vector<host::JournalEntry> calls = host.GetJournal().CallsOf("ACAPI_WriteReport");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args.at(1), "1");  // with an alert
}

}  // namespace
