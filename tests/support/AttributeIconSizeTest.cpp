// Icon sizes: reading one from JSON (what it stores and what it reports), validity, comparison and
// the size-name table.
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "BoundSupportLibrary.hpp"
#include "HostTestSupport.hpp"
#include "TestSupport.hpp"
#include "attributes/AttributeIconSize.hpp"

namespace {

using ulbar::Attribute::AttributeIconSize;

// The exact report texts that a failed reading is expected to leave in the host journal.
const std::string NotObject = "[no alert] Error: AttributeIconSize must be object";
const std::string NoWidth = "[no alert] Failed to read: \"width\" in AttributeIconSize";
const std::string NoHeight = "[no alert] Failed to read: \"height\" in AttributeIconSize";

// What one reading gave: the answer, the two sizes, the image and the reports written.
struct SizeReading {
    bool read;
    int width;
    int height;
    std::string image;
    std::vector<std::string> reports;
};

bool operator==(const SizeReading& left, const SizeReading& right)
{
    return left.read == right.read && left.width == right.width && left.height == right.height &&
           left.image == right.image && left.reports == right.reports;
}

std::ostream& operator<<(std::ostream& out, const SizeReading& reading)
{
    out << (reading.read ? "read " : "not read ") << reading.width << " by " << reading.height << " image \""
        << reading.image << "\"";
    for (const std::string& report : reading.reports)
        out << " | " << report;
    return out;
}

struct DeserializeCase : testsupport::NamedCase {
    std::string json;
    // The default reading has width 5, height 6 and image "img", so each case shows which fields a
    // failed reading leaves alone.
    SizeReading expected;  // from a size that was 5 by 6 with an image "img"
};

class IconSizeReading : public testsupport::BoundSupportLibrary, public ::testing::WithParamInterface<DeserializeCase> {
protected:
    // Deserialize on a size that already holds something, so that what it leaves alone shows.
    SizeReading Deserialize(const std::string& json)
    {
        rapidjson::Document document;
        document.Parse(json.c_str());
        // Starting from 5 by 6 with image "img" makes any field that Deserialize does not write
        // keep a value that is easy to spot.
        AttributeIconSize size(5, 6);
        size.image = "img";
        const bool read = size.Deserialize(document);
        // Reports come from the host journal, so each case sees only what this one reading wrote.
        return {read, size.width, size.height, size.image.ToUtf8(), testsupport::ReportTexts(host.GetJournal())};
    }

    // The JSON constructor: what it keeps from a reading that may fail, and what it reported.
    SizeReading Construct(const std::string& json)
    {
        rapidjson::Document document;
        document.Parse(json.c_str());
        const AttributeIconSize size(document);
        // The constructor gives no answer, so `read` is always false here; only the sizes, image
        // and reports are compared.
        return {false, size.width, size.height, size.image.ToUtf8(), testsupport::ReportTexts(host.GetJournal())};
    }
};

TEST_P(IconSizeReading, DeserializeStoresWhatItReadAndReportsTheFirstFailure)
{
    EXPECT_EQ(Deserialize(GetParam().json), GetParam().expected);
}

// Width is read before height. A bad width leaves 5 by 6 and reports only the width, while a bad
// height keeps the width already read. A real 16.0 or a text counts as bad, and extra members such
// as "image" are ignored. 70000 keeps its low 16 bits: 70000 - 65536 = 4464.
INSTANTIATE_TEST_SUITE_P(
    IconSizes, IconSizeReading,
    ::testing::ValuesIn(std::vector<DeserializeCase>{
        {{"SixteenBySixteen"}, R"({"width": 16, "height": 16})", {true, 16, 16, "img", {}}},
        {{"OtherMembersIgnored"}, R"({"height": 24, "image": "x", "width": 32})", {true, 32, 24, "img", {}}},
        {{"WidthOnly"}, R"({"width": 16})", {false, 16, 6, "img", {NoHeight}}},
        {{"HeightAsText"}, R"({"width": 16, "height": "16"})", {false, 16, 6, "img", {NoHeight}}},
        {{"RealWidth"}, R"({"width": 16.0, "height": 16})", {false, 5, 6, "img", {NoWidth}}},
        {{"WidthAsText"}, R"({"width": "16", "height": 16})", {false, 5, 6, "img", {NoWidth}}},
        {{"Empty"}, R"({})", {false, 5, 6, "img", {NoWidth}}},
        {{"Array"}, R"([16, 16])", {false, 5, 6, "img", {NotObject}}},
        {{"Number"}, R"(16)", {false, 5, 6, "img", {NotObject}}},
        {{"LowSixteenBitsOfWidth"}, R"({"width": 70000, "height": 16})", {true, 4464, 16, "img", {}}},
        {{"NegativeAndZeroKept"}, R"({"width": -1, "height": 0})", {true, -1, 0, "img", {}}},
    }),
    testsupport::CaseName());

TEST_F(IconSizeReading, TheJsonConstructorKeepsWhatWasReadBeforeAFailure)
{
    // The constructor starts from 0 by 0 with no image; when height is missing, the width 16 read
    // before the failure is kept.
    EXPECT_EQ(Construct(R"({"width": 16, "height": 24})"), (SizeReading{false, 16, 24, "", {}}));
    EXPECT_EQ(Construct(R"({"width": 16})"), (SizeReading{false, 16, 0, "", {NoHeight}}));
}

struct SizePair : testsupport::NamedCase {
    AttributeIconSize left;
    AttributeIconSize right;
    bool equal;
    bool less;
};

class IconSizeComparison : public ::testing::TestWithParam<SizePair> {};

TEST_P(IconSizeComparison, ComparesByWidthThenHeightAndNeverByImage)
{
    const SizePair& pair = GetParam();
    // Equality is checked both ways, so == and != cannot disagree on any pair.
    EXPECT_EQ(pair.left == pair.right, pair.equal);
    EXPECT_EQ(pair.left != pair.right, !pair.equal);
    EXPECT_EQ(pair.left < pair.right, pair.less);
}

AttributeIconSize WithImage(short width, short height, const char* image)
{
    AttributeIconSize size(width, height);
    size.image = image;
    return size;
}

// Comparison goes by width first and uses height only when widths match: 16 by 32 is less than 32
// by 16. The image never counts.
INSTANTIATE_TEST_SUITE_P(IconSizes, IconSizeComparison,
                         ::testing::ValuesIn(std::vector<SizePair>{
                             {{"SameSizeOtherImage"}, WithImage(16, 16, "a"), WithImage(16, 16, "b"), true, false},
                             {{"NarrowerButTaller"}, {16, 32}, {32, 16}, false, true},
                             {{"WiderButShorter"}, {32, 16}, {16, 32}, false, false},
                             {{"SameWidthShorter"}, {16, 16}, {16, 32}, false, true},
                             {{"SameWidthTaller"}, {16, 32}, {16, 16}, false, false},
                             {{"NegativeWidthIsSmaller"}, {-1, 16}, {0, 16}, false, true},
                         }),
                         testsupport::CaseName());

struct ValidityCase : testsupport::NamedCase {
    AttributeIconSize size;
    bool valid;
};

class IconSizeValidity : public ::testing::TestWithParam<ValidityCase> {};

TEST_P(IconSizeValidity, BothSidesMustBeAtLeastOnePixel)
{
    EXPECT_EQ(GetParam().size.IsValidSize(), GetParam().valid);
}

// The largest short, 32767, is valid and the smallest, -32768, is not; any side below 1 makes the
// size invalid.
INSTANTIATE_TEST_SUITE_P(IconSizes, IconSizeValidity,
                         ::testing::ValuesIn(std::vector<ValidityCase>{
                             {{"ZeroWidth"}, {0, 16}, false},
                             {{"ZeroHeight"}, {16, 0}, false},
                             {{"NegativeWidth"}, {-1, 16}, false},
                             {{"NegativeHeight"}, {16, -32768}, false},
                             {{"OneByOne"}, {1, 1}, true},
                             {{"Largest"}, {32767, 32767}, true},
                         }),
                         testsupport::CaseName());

TEST(IconSizes, ADefaultSizeIsZeroByZeroWithoutImage)
{
    const AttributeIconSize size;
    EXPECT_EQ(size.width, 0);
    EXPECT_EQ(size.height, 0);
    EXPECT_TRUE(size.ImageIsEmpty());
    // A zero size with an image is not image-empty, so ImageIsEmpty looks at the image, not at the
    // sizes.
    EXPECT_FALSE(WithImage(0, 0, "x").ImageIsEmpty());
}

}  // namespace
