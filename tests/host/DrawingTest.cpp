// The stand-in's drawing layer: the host's drawing conventions read back as pixels, PNG images,
// the drawing journal, file types and arcs.
#include <png.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BM/Memory.hpp"
#include "FTM/FileTypeManager.hpp"
#include "GX/Image.hpp"
#include "Geometry/Arc.hpp"
#include "HostMemory.hpp"
#include "IO/Location.hpp"
#include "NewDisplay/NativeImage.hpp"
#include "TestSupport.hpp"

namespace Gfx {
// Lets gtest print colours in failure messages, found through the Gfx namespace. Channels are cast
// to int so they print as numbers, not characters.
inline void PrintTo(const Color& color, std::ostream* out)
{
    *out << "rgba(" << int(color.red) << "," << int(color.green) << "," << int(color.blue) << "," << int(color.alpha)
         << ")";
}
}  // namespace Gfx

namespace {

using Geometry::Point2;
using NewDisplay::NativeContext;
using NewDisplay::NativeImage;

constexpr double Pi = 3.141592653589793;
// All four channels are zero. That is the colour of a pixel nothing has painted.
constexpr Gfx::Color Clear(0, 0, 0, 0);
// Three-argument colours are opaque: the journal test records such a back colour with alpha 255.
constexpr Gfx::Color Red(255, 0, 0);
constexpr Gfx::Color Green(0, 160, 0);
constexpr Gfx::Color Blue(0, 0, 255);

using Drawing = std::function<void(NativeContext&)>;

// A 16 by 16 image painted by `draw` on a fresh context.
NativeImage Paint(const Drawing& draw)
{
    // 16 by 16 at 32 bits with no initial pixels, so every pixel starts as Clear.
    NativeImage image(16, 16, 32, nullptr, false, 0, true, 1.0);
    NativeContext context = image.GetContext();
    draw(context);
    // The context is released before the image is returned.
    image.ReleaseContext(context);
    return image;
}

struct Probe {
    UInt32 x;
    UInt32 y;
    Gfx::Color expected;
};

std::vector<Gfx::Color> PixelsAt(const NativeImage& image, const std::vector<Probe>& probes)
{
    std::vector<Gfx::Color> pixels;
    for (const Probe& probe : probes)
        pixels.push_back(image.GetPixel(probe.x, probe.y));
    return pixels;
}

std::vector<Gfx::Color> Expected(const std::vector<Probe>& probes)
{
    std::vector<Gfx::Color> colors;
    for (const Probe& probe : probes)
        colors.push_back(probe.expected);
    return colors;
}

// Draws a closed outline of four lines, starting and ending at (left, top). Inside a polygon this
// forms one contour.
void Square(NativeContext& context, float left, float top, float right, float bottom)
{
    context.MoveTo(left, top);
    context.LineTo(right, top);
    context.LineTo(right, bottom);
    context.LineTo(left, bottom);
    context.LineTo(left, top);
}

// Missing rows stay zero. For example, {0x80} sets only the top-left bit of the 8 by 8 tile.
Gfx::Pattern PatternOf(std::initializer_list<UInt8> rows)
{
    UInt8 bytes[8] = {};
    std::copy(rows.begin(), rows.end(), bytes);
    return Gfx::Pattern(bytes);
}

// ---------------------------------------------------------------------------------------------
// Conventions, as pixels

struct PixelCase : testsupport::NamedCase {
    Drawing draw;
    std::vector<Probe> probes;
};

class DrawingConventionTest : public ::testing::TestWithParam<PixelCase> {};

TEST_P(DrawingConventionTest, PaintsThePixelsTheHostWould)
{
    const PixelCase& sample = GetParam();
    const NativeImage image = Paint(sample.draw);
    EXPECT_EQ(PixelsAt(image, sample.probes), Expected(sample.probes));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DrawingConventionTest,
    ::testing::ValuesIn(std::vector<PixelCase>{
        {{"StrokeAtIntegerXCoversThatColumn"},
         [](NativeContext& c) {
             c.SetForeColor(Red);
             // An integer x strokes only that column: column 5 is red, and columns 4 and 6 stay
             // clear.
             c.MoveTo(5, 0);
             c.LineTo(5, 16);
         },
         {{5, 8, Red}, {4, 8, Clear}, {6, 8, Clear}}},
        // Without rounding an integer coordinate still covers its pixel; half way between two
        // pixels the stroke is shared by both.
        {{"StrokeWithoutRoundingIsCentredOnThePixelOfItsCoordinate"},
         [](NativeContext& c) {
             // With rounding off, y = 9.5 lies between rows 9 and 10. Each row gets half the
             // coverage, which gives alpha 128.
             c.SetRoundLineCoordinates(false);
             c.SetForeColor(Red);
             c.MoveTo(0, 5);
             c.LineTo(16, 5);
             c.MoveTo(0, 9.5f);
             c.LineTo(16, 9.5f);
         },
         {{3, 5, Red}, {3, 4, Clear}, {3, 6, Clear}, {3, 9, Gfx::Color(255, 0, 0, 128)},
          {3, 10, Gfx::Color(255, 0, 0, 128)}}},
        {{"FrameRectLiesInsideTheRectangle"},
         [](NativeContext& c) {
             c.SetForeColor(Green);
             // The frame (2, 3, 10, 12) covers pixels x 2..9 and y 3..11, one pixel wide. So (10,
             // 6), (5, 12) and the inner pixel (3, 4) stay clear.
             c.FrameRect(2, 3, 10, 12);
         },
         {{2, 3, Green},
          {9, 11, Green},
          {9, 6, Green},
          {5, 11, Green},
          {1, 6, Clear},
          {10, 6, Clear},
          {5, 2, Clear},
          {5, 12, Clear},
          {3, 4, Clear}}},
        {{"TranslucentFrameIsPaintedOnceAtTheCorners"},
         [](NativeContext& c) {
             // Corner pixels keep alpha 100, not a darker value from two overlapping sides.
             c.SetForeColor(Gfx::Color(0, 0, 255, 100));
             c.FrameRect(0, 0, 8, 8);
         },
         {{0, 0, Gfx::Color(0, 0, 255, 100)}, {7, 7, Gfx::Color(0, 0, 255, 100)}, {4, 0, Gfx::Color(0, 0, 255, 100)}}},
        {{"FillRectCoversHalfOpenRectangle"},
         [](NativeContext& c) { c.FillRect(2, 3, 6, 8, Blue); },
         {{2, 3, Blue}, {5, 7, Blue}, {6, 7, Clear}, {5, 8, Clear}, {1, 3, Clear}, {2, 2, Clear}}},
        {{"FillRectKeepsTheColoursAlpha"},
         [](NativeContext& c) { c.FillRect(2, 3, 6, 8, Gfx::Color(0, 0, 255, 40)); },
         {{2, 3, Gfx::Color(0, 0, 255, 40)}, {5, 7, Gfx::Color(0, 0, 255, 40)}}},
        {{"PatternIsMostSignificantBitFirstAnchoredAtOrigin"},
         [](NativeContext& c) {
             c.SetForeColor(Red);
             c.SetBackColor(Blue);
             // 0x80 sets bit 7 of row 0, which is pixel x 0. The tile repeats every 8 pixels from
             // the origin, so (8,0), (0,8) and (8,8) take the fore colour and their neighbours the
             // back colour.
             c.SetFillPattern(PatternOf({0x80}));
             c.BeginPolygon();
             Square(c, 0, 0, 16, 16);
             c.EndPolygon();
         },
         {{0, 0, Red}, {8, 0, Red}, {0, 8, Red}, {8, 8, Red}, {7, 0, Blue}, {1, 0, Blue}, {0, 1, Blue}}},
        {{"DashOffsetStartsThePatternBeforeTheLine"},
         [](NativeContext& c) {
             c.SetRoundLineCoordinates(false);
             c.SetForeColor(Red);
             c.SetLineDashPattern({2.0, 2.0});
             c.SetLinePatternOffset(-1.0);
             // From the left edge of pixel 0: the pattern starts at -1.5, its first dash ends at 0.5.
             c.MoveTo(-0.5f, 2);
             c.LineTo(16, 2);
         },
         {{0, 2, Red},
          {1, 2, Clear},
          {2, 2, Clear},
          {3, 2, Red},
          {4, 2, Red},
          {5, 2, Clear},
          {6, 2, Clear},
          {7, 2, Red}}},
        {{"DashPhaseRunsOnAcrossConnectedLinesAndRestartsAtMoveTo"},
         [](NativeContext& c) {
             c.SetRoundLineCoordinates(false);
             c.SetForeColor(Red);
             // The pattern is 3 on, 1 off. The dash runs from -0.5 to 2.5 across both joined
             // segments, giving pixels 0 to 2 red, a gap at 3, and red again at 4. The MoveTo at
             // row 6 restarts the pattern, so the same pixels repeat there.
             c.SetLineDashPattern({3.0, 1.0});
             c.MoveTo(-0.5f, 2);
             c.LineTo(1.5f, 2);
             c.LineTo(7.5f, 2);
             c.MoveTo(-0.5f, 6);
             c.LineTo(7.5f, 6);
         },
         {{1, 2, Red}, {2, 2, Red}, {3, 2, Clear}, {4, 2, Red}, {1, 6, Red}, {2, 6, Red}, {3, 6, Clear}}},
        {{"PositiveSweepTurnsClockwiseAsSeen"},
         [](NativeContext& c) {
             // With antialiasing off, each pixel is either fully painted or untouched.
             c.SetAntialiasEnabled(false);
             c.SetForeColor(Red);
             // The radius is 5 about (8, 8). At a quarter sweep the arc passes near (11.5, 11.5),
             // below the centre on screen, so it turns clockwise as seen.
             c.Arc(NewDisplay::DisplayArc::CreateCircularArc({8, 8}, 5, 0, Pi / 2));
         },
         {{11, 12, Red}, {11, 4, Clear}, {5, 12, Clear}}},
        {{"NegativeSweepTurnsCounterClockwiseAsSeen"},
         [](NativeContext& c) {
             c.SetAntialiasEnabled(false);
             c.SetForeColor(Red);
             // A negative sweep passes near (11.5, 4.5), above the centre on screen, so (11, 4) is
             // painted.
             c.ArcTo(NewDisplay::DisplayArc::CreateCircularArc({8, 8}, 5, 0, -Pi / 2));
         },
         {{11, 4, Red}, {11, 12, Clear}, {5, 4, Clear}}},
        // Outside a polygon an arc goes on from the pen as a path does: a line to its start first.
        {{"ArcToJoinsThePenToTheArcsStart"},
         [](NativeContext& c) {
             c.SetForeColor(Red);
             c.MoveTo(1, 8);
             // The arc starts at angle π on radius 4, which is point (4, 8). The joining line from
             // (1, 8) paints pixels 2 and 3 of row 8.
             c.ArcTo(NewDisplay::DisplayArc::CreateCircularArc({8, 8}, 4, Pi, Pi / 2));
         },
         {{2, 8, Red}, {3, 8, Red}, {1, 9, Clear}}},
        {{"PolygonIsFilledEvenOdd"},
         [](NativeContext& c) {
             c.SetForeColor(Green);
             // An all-ones pattern fills solidly with the fore colour. Under even-odd filling the
             // inner square becomes a hole, so (8,8) and (4,4) stay clear.
             c.SetFillPattern(PatternOf({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
             c.BeginPolygon();
             Square(c, 0, 0, 16, 16);
             Square(c, 4, 4, 12, 12);
             c.EndPolygon();
         },
         {{2, 2, Green}, {13, 13, Green}, {8, 8, Clear}, {4, 4, Clear}}},
        {{"PolygonCanHoldAnArcEdge"},
         [](NativeContext& c) {
             c.SetForeColor(Green);
             c.BeginPolygon();
             // A slice: from the centre, along the quarter arc below and right of it on screen,
             // and back to the centre.
             c.MoveTo(8, 8);
             c.ArcTo(NewDisplay::DisplayArc::CreateCircularArc({8, 8}, 7, 0, Pi / 2));
             c.LineTo(8, 8);
             c.EndPolygon();
         },
         {{11, 11, Green}, {11, 4, Clear}, {4, 11, Clear}}},
        {{"LinearGradientRunsFromFirstToSecondPoint"},
         [](NativeContext& c) {
             // The gradient runs across x from 4 to 12. Outside that span the end colours hold, so
             // x 0..3 are red and x 12..15 are blue.
             c.BeginPolygon(NewDisplay::LinearGradientFillEffect(Red, Blue, {4, 0}, {12, 0}));
             Square(c, 0, 0, 16, 16);
             c.EndPolygon();
         },
         {{0, 8, Red}, {3, 8, Red}, {12, 8, Blue}, {15, 8, Blue}}},
        {{"RadialGradientRunsFromInnerToOuterRadius"},
         [](NativeContext& c) {
             // Within radius 2 the fill is red. Beyond radius 6 it is blue: (15, 8) is 7 away and
             // (0, 0) about 11.3 away.
             c.BeginPolygon(NewDisplay::RadialGradientFillEffect(Red, Blue, {8, 8}, 2, 6));
             Square(c, 0, 0, 16, 16);
             c.EndPolygon();
         },
         {{8, 8, Red}, {7, 7, Red}, {0, 0, Blue}, {15, 8, Blue}}},
    }),
    testsupport::CaseName());

TEST(NativeImageTest, StartsTransparentOrFromTheGivenStraightPixels)
{
    // Two rows of two pixels, each row padded to 12 bytes.
    const unsigned char rows[] = {10, 20, 30, 255, 0, 0, 0, 0, 9, 9, 9, 9, 0, 0, 0, 255, 200, 100, 0, 255, 7, 7, 7, 7};
    // Pixels are 4 bytes each. Each row's last 4 bytes are padding, so the 9s and 7s never show.
    // Reading (2, 0), past the width, gives Clear.
    const NativeImage given(2, 2, 32, rows, false, 12, true, 1.0);
    const NativeImage blank(2, 2, 32, nullptr, false, 0, true, 1.0);

    EXPECT_EQ(
        PixelsAt(given, {{0, 0, {}}, {1, 0, {}}, {0, 1, {}}, {1, 1, {}}, {2, 0, {}}}),
        (std::vector<Gfx::Color>{Gfx::Color(10, 20, 30), Clear, Gfx::Color(0, 0, 0), Gfx::Color(200, 100, 0), Clear}));
    EXPECT_EQ(blank.GetPixel(1, 1), Clear);
}

// ---------------------------------------------------------------------------------------------
// PNG images

struct DecodedPng {
    bool valid = false;
    UInt32 width = 0;
    UInt32 height = 0;
    std::vector<Gfx::Color> pixels;
};

// Uses libpng's simplified API. If the header cannot be read, `valid` stays false. RGBA is set
// after the header read, so PNG_IMAGE_SIZE sizes the buffer for packed rows with a stride of 0.
DecodedPng DecodePng(const char* bytes, std::size_t size)
{
    DecodedPng decoded;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size))
        return decoded;
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> buffer(PNG_IMAGE_SIZE(image));
    decoded.valid = png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr) != 0;
    decoded.width = image.width;
    decoded.height = image.height;
    // `index + 3 < size` stops at the last complete 4-byte pixel.
    for (std::size_t index = 0; index + 3 < buffer.size(); index += 4)
        decoded.pixels.emplace_back(buffer[index], buffer[index + 1], buffer[index + 2], buffer[index + 3]);
    png_image_free(&image);
    return decoded;
}

std::vector<Gfx::Color> AllPixels(const NativeImage& image)
{
    std::vector<Gfx::Color> pixels;
    for (UInt32 y = 0; y < image.GetHeight(); ++y)
        for (UInt32 x = 0; x < image.GetWidth(); ++x)
            pixels.push_back(image.GetPixel(x, y));
    return pixels;
}

// Opaque, translucent and transparent pixels in a 16 by 16 image.
NativeImage Sample()
{
    return Paint([](NativeContext& c) {
        // An opaque block at the top left, then a frame at alpha 102 over it, so the image holds
        // all three kinds of pixel.
        c.FillRect(0, 0, 6, 4, Gfx::Color(200, 30, 90));
        c.SetForeColor(Gfx::Color(255, 0, 255, 102));
        c.FrameRect(3, 2, 15, 14);
    });
}

std::vector<unsigned char> ReadFile(const std::string& path)
{
    std::vector<unsigned char> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return bytes;
    for (int byte = std::fgetc(file); byte != EOF; byte = std::fgetc(file))
        bytes.push_back(static_cast<unsigned char>(byte));
    std::fclose(file);
    return bytes;
}

TEST(GraphicImageTest, EncodesTheStraightPixelsAsRgbaPng)
{
    const NativeImage canvas = Sample();
    const GX::Image image(canvas);
    // Looks up the PNG type by MIME, which gives 1, and encodes at 32 bits.
    GSHandle handle = image.ToEncodedData(FTM::FileTypeManager::SearchForMime("image/png", nullptr), 32);
    ASSERT_NE(handle, nullptr);
    const DecodedPng decoded = DecodePng(*handle, static_cast<std::size_t>(BMGetHandleSize(handle)));
    // The handle is freed as soon as its bytes are decoded, before the checks that could fail.
    BMKillHandle(&handle);

    EXPECT_TRUE(decoded.valid);
    EXPECT_EQ(decoded.width, 16u);
    EXPECT_EQ(decoded.height, 16u);
    // Decoded pixels equal the canvas exactly, translucent alpha included, so the PNG carries
    // straight colour, not colour multiplied by alpha.
    EXPECT_EQ(decoded.pixels, AllPixels(canvas));
    EXPECT_EQ(canvas.GetPixel(10, 2), Gfx::Color(255, 0, 255, 102));
}

TEST(GraphicImageTest, WritesTheSamePngToTheFile)
{
    const testsupport::TempFolder folder;
    const GX::Image image(Sample());
    // Type 1 is PNG, as FileTypeTest shows.
    GSHandle handle = image.ToEncodedData(1, 32);
    ASSERT_NE(handle, nullptr);
    const std::vector<unsigned char> encoded(*handle, *handle + BMGetHandleSize(handle));
    BMKillHandle(&handle);

    EXPECT_EQ(image.WriteToFile(IO::Location((folder / "icon.png").c_str()), 1, GX::ImageSaveOptions()), IO::NoError);
    // The file holds the same bytes as the in-memory encoding.
    EXPECT_EQ(ReadFile(folder / "icon.png"), encoded);
}

TEST(GraphicImageTest, RefusesWhatCannotBeEncodedOrWritten)
{
    const testsupport::TempFolder folder;
    // Counted first, so every failed encoding below must leave no allocated block behind.
    const Int32 liveBlocks = BMLiveBlockCount();
    const GX::Image image(Sample());
    const GX::Image empty(NativeImage(0, 0, 32, nullptr, false, 0, true, 1.0));
    const IO::Location missingFolder((folder / "missing/icon.png").c_str());

    // Types 2 and -1 are not PNG, and a 0 by 0 image has nothing to encode. Each gives nullptr.
    EXPECT_EQ(image.ToEncodedData(2, 32), nullptr);
    EXPECT_EQ(image.ToEncodedData(-1, 32), nullptr);
    EXPECT_EQ(empty.ToEncodedData(1, 32), nullptr);
    EXPECT_EQ(BMLiveBlockCount(), liveBlocks);
    EXPECT_EQ(image.WriteToFile(IO::Location((folder / "icon.jpg").c_str()), 2, GX::ImageSaveOptions()),
              static_cast<GSErrCode>(0x81060068));  // APIERR_BADPARS
    // A file in a folder that does not exist gives FileNotFound. No file is written for the
    // refused JPEG either.
    EXPECT_EQ(image.WriteToFile(missingFolder, 1, GX::ImageSaveOptions()), IO::FileNotFound);
    EXPECT_FALSE(std::filesystem::exists(folder / "icon.jpg"));
}

struct MimeCase : testsupport::NamedCase {
    const char* mime;
    const char* extension;
    // -1 means no type was found. PNG is found only with no extension or with `png`.
    FTM::TypeID expected;
};

class FileTypeTest : public ::testing::TestWithParam<MimeCase> {};

TEST_P(FileTypeTest, KnowsPngOnly)
{
    EXPECT_EQ(FTM::FileTypeManager::SearchForMime(GetParam().mime, GetParam().extension), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, FileTypeTest,
                         ::testing::ValuesIn(std::vector<MimeCase>{
                             {{"Png"}, "image/png", nullptr, 1},
                             {{"PngWithItsExtension"}, "image/png", "png", 1},
                             {{"PngWithAnotherExtension"}, "image/png", "jpg", -1},
                             {{"Jpeg"}, "image/jpeg", nullptr, -1},
                         }),
                         testsupport::CaseName());

// ---------------------------------------------------------------------------------------------
// The journal

TEST(DrawingJournalTest, RecordsOneExactLinePerCallWhileRecording)
{
    // Made before Start, so it is not recorded: the journal begins with the 17 by 15 image.
    NativeImage early(1, 1, 32, nullptr, false, 0, true, 1.0);
    NewDisplay::DrawingJournal::Start();
    // The fifth argument set to true shows up as mirrored=1.
    NativeImage image(17, 15, 32, nullptr, true, 0, true, 1.0);
    NativeContext c = image.GetContext();
    c.FillRect(0, 0, 17, 15, Gfx::Color(1, 2, 3, 4));
    c.SetForeColor(Gfx::Color(5, 6, 7, 8));
    // A frame line records the fore colour current at that moment.
    c.FrameRect(0.5f, 1, 16, 14);
    c.SetBackColor(Gfx::Color(255, 255, 255));
    c.SetFillPattern(PatternOf({0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0xAB}));
    c.BeginPolygon();
    c.MoveTo(0, 0);
    c.LineTo(2.25f, -1);
    c.EndPolygon();
    c.BeginPolygon(NewDisplay::LinearGradientFillEffect(Red, Blue, {0, 0}, {17, 15}));
    c.EndPolygon();
    c.BeginPolygon(NewDisplay::RadialGradientFillEffect(Red, Blue, {8.5, 7.5}, 3, 7));
    c.EndPolygon();
    // Numbers print with six significant digits: -π/2 as -1.5708, a full circle as 6.28319 and
    // 1e-7 as 1e-07.
    c.ArcTo(NewDisplay::DisplayArc::CreateCircularArc({8, 7}, 2.5, 0, -Pi / 2));
    c.Arc(NewDisplay::DisplayArc::CreateFullCircle({1, 2}, 3));
    // An empty dash pattern is recorded as a bare "dashPattern".
    c.SetLineDashPattern({});
    c.SetLineDashPattern({2.5, 1, 1e-7});
    c.SetLinePatternOffset(-2);
    c.SetRoundLineCoordinates(false);
    c.SetAntialiasEnabled(true);
    NewDisplay::DrawingJournal::Stop();
    // This call comes after Stop, so it leaves no line.
    c.LineTo(3, 3);
    image.ReleaseContext(c);

    EXPECT_EQ(NewDisplay::DrawingJournal::Take(),
              (std::vector<std::string>{
                  "image 17 15 bits=32 mirrored=1",
                  "fillRect 0 0 17 15 color=1,2,3,4",
                  "foreColor 5,6,7,8",
                  "frameRect 0.5 1 16 14 color=5,6,7,8",
                  "backColor 255,255,255,255",
                  "fillPattern 01 02 04 08 10 20 40 ab",
                  "beginPolygon",
                  "moveTo 0 0",
                  "lineTo 2.25 -1",
                  "endPolygon",
                  "beginPolygon linear from=255,0,0,255 to=0,0,255,255 (0,0)-(17,15)",
                  "endPolygon",
                  "beginPolygon radial from=255,0,0,255 to=0,0,255,255 centre=(8.5,7.5) radii=3,7",
                  "endPolygon",
                  "arcTo centre=(8,7) r=2.5 start=0 sweep=-1.5708",
                  "arc centre=(1,2) r=3 start=0 sweep=6.28319",
                  "dashPattern",
                  "dashPattern 2.5 1 1e-07",
                  "dashOffset -2",
                  "roundCoordinates 0",
                  "antialias 1",
              }));
    // Take empties the journal, so a second call returns nothing.
    EXPECT_TRUE(NewDisplay::DrawingJournal::Take().empty());
}

// ---------------------------------------------------------------------------------------------
// Arcs of the geometry library

struct ArcAngleCase : testsupport::NamedCase {
    double begin;
    double end;
    bool reflected;
    // The signed turn GetArcAngle should report, to within 1e-12.
    double expected;
};

class ArcAngleTest : public ::testing::TestWithParam<ArcAngleCase> {};

TEST_P(ArcAngleTest, TurnsThroughAtMostAFullTurnInItsDirection)
{
    const ArcAngleCase& sample = GetParam();
    const Geometry::GenArc arc =
        Geometry::GenArc::CreateCircleArc({0, 0}, 1, sample.begin, sample.end, sample.reflected);
    EXPECT_NEAR(Geometry::GetArcAngle(arc), sample.expected, 1e-12);
}

// Going from π/2 to 0 counter-clockwise takes the long way, 3π/2. Equal ends make a full turn. An
// end of 5π/2 reduces to π/2. Reflected arcs turn clockwise and give negative angles, down to -2π.
INSTANTIATE_TEST_SUITE_P(Table, ArcAngleTest,
                         ::testing::ValuesIn(std::vector<ArcAngleCase>{
                             {{"CounterClockwiseQuarter"}, 0, Pi / 2, false, Pi / 2},
                             {{"CounterClockwisePastZero"}, Pi / 2, 0, false, 3 * Pi / 2},
                             {{"CounterClockwiseEndsMeet"}, 1, 1, false, 2 * Pi},
                             {{"CounterClockwiseOverAFullTurn"}, 0, 5 * Pi / 2, false, Pi / 2},
                             {{"ReflectedQuarter"}, 0, -Pi / 2, true, -Pi / 2},
                             {{"ReflectedPastZero"}, 0, Pi / 2, true, -3 * Pi / 2},
                             {{"ReflectedEndsMeet"}, 2, 2, true, -2 * Pi},
                         }),
                         testsupport::CaseName());

struct TransformCase : testsupport::NamedCase {
    Geometry::Transformation2D transformation;
    Geometry::GenArc arc;
    Geometry::GenArc expected;
};

// A flattened arc plus whether TransformArc answered, so a refusal shows up in the comparison and
// in the printed values.
struct ArcParts {
    double x, y, radius, begin, end;
    bool reflected;
    double angle;
    bool answered;
};

ArcParts PartsOf(const Geometry::GenArc& arc, bool answered)
{
    return {arc.GetOrigo().x, arc.GetOrigo().y,  arc.GetMainAxisLength(),    arc.GetBegAng(),
            arc.GetEndAng(),  arc.IsReflected(), Geometry::GetArcAngle(arc), answered};
}

void PrintTo(const ArcParts& parts, std::ostream* out)
{
    *out << "origo (" << parts.x << "," << parts.y << ") r " << parts.radius << " " << parts.begin << ".." << parts.end
         << (parts.reflected ? " reflected" : "") << " angle " << parts.angle << (parts.answered ? "" : " refused");
}

bool operator==(const ArcParts& left, const ArcParts& right)
{
    // Doubles are compared within 1e-12. The flags must match exactly.
    const auto near = [](double a, double b) { return std::fabs(a - b) < 1e-12; };
    return near(left.x, right.x) && near(left.y, right.y) && near(left.radius, right.radius) &&
           near(left.begin, right.begin) && near(left.end, right.end) && left.reflected == right.reflected &&
           near(left.angle, right.angle) && left.answered == right.answered;
}

class TransformArcTest : public ::testing::TestWithParam<TransformCase> {};

TEST_P(TransformArcTest, MovesTheCentreAndTheAngles)
{
    const TransformCase& sample = GetParam();
    Geometry::GenArc result;
    Geometry::Sector sector;
    const bool answered = Geometry::TransformArc(sample.transformation, sample.arc, result, sector);
    // The expected side is always marked as answered, so a refused transform fails the check.
    EXPECT_EQ(PartsOf(result, answered), PartsOf(sample.expected, true));
}

// MirrorX sends centre (1, 2) to (1, -2), negates the angles 0..π/2 to 0..-π/2 and sets reflected.
// Mirroring a reflected arc clears the flag, so it turns counter-clockwise.
INSTANTIATE_TEST_SUITE_P(Table, TransformArcTest,
                         ::testing::ValuesIn(std::vector<TransformCase>{
                             {{"IdentityKeepsTheArc"},
                              Geometry::Transformation2D(),
                              Geometry::GenArc::CreateCircleArc({1, 2}, 3, 0.5, 2),
                              Geometry::GenArc::CreateCircleArc({1, 2}, 3, 0.5, 2)},
                             {{"MirrorNegatesAnglesAndReflects"},
                              Geometry::Transformation2D::CreateMirrorX(),
                              Geometry::GenArc::CreateCircleArc({1, 2}, 3, 0, Pi / 2),
                              Geometry::GenArc::CreateCircleArc({1, -2}, 3, 0, -Pi / 2, true)},
                             {{"MirrorOfReflectedArcTurnsCounterClockwise"},
                              Geometry::Transformation2D::CreateMirrorX(),
                              Geometry::GenArc::CreateCircleArc({0, -1}, 2, Pi, Pi / 4, true),
                              Geometry::GenArc::CreateCircleArc({0, 1}, 2, -Pi, -Pi / 4)},
                         }),
                         testsupport::CaseName());

TEST(TransformationTest, MirrorXFlipsTheYAxisOnly)
{
    const Geometry::Transformation2D mirror = Geometry::Transformation2D::CreateMirrorX();
    // (3, 4) goes to (3, -4): only y changes sign.
    const Point2<double> moved = mirror.Apply({3, 4});
    EXPECT_EQ(moved.x, 3);
    EXPECT_EQ(moved.y, -4);
    // The identity is not a mirror, so IsMirror tells a mirroring transformation from one that is
    // not.
    EXPECT_TRUE(mirror.IsMirror());
    EXPECT_FALSE(Geometry::Transformation2D().IsMirror());
}

}  // namespace
