// The fill records of this host version, read from fills and pens of the simulated host: what each
// record holds after each way of making it, the fall-backs when a fill or pen cannot be read, the
// header's flag bits in their order, and the icons. No read leaves host memory or locations behind.
#include <array>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "BoundSupportLibrary.hpp"
#include "HostMemory.hpp"
#include "TestSupport.hpp"
#include "attributes/FillDrawerBase.hpp"
#include "attributes/FillItem.hpp"
#include "attributes/FillItemWithColor.hpp"
#include "attributes/FillWithColor.hpp"
#include "attributes/Filltype.hpp"
#include "generic/Element.hpp"

namespace {

using ulbar::CreateAttributeIndex;
using ulbar::GetAttributeIndex;
using ulbar::Attribute::AttributeIconProp;
using ulbar::Attribute::AttributeIconSize;
using ulbar::Attribute::FillDrawerBase;
using ulbar::Attribute::FillItem;
using ulbar::Attribute::FillItemWithColor;
using ulbar::Attribute::Filltype;
using ulbar::Attribute::FillWithColor;

using Pattern = std::array<UInt8, 8>;
using Colour = std::array<double, 3>;

// All eight bytes zero. The rows expect this pattern for a drawer that was never filled, for fills
// that do not read, and for the gradient fill.
const Pattern kNoPattern{};
const Pattern kSolid{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
const Pattern kHatch{0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
// kBlack equals the all-zero colour, which is also what FillWithColor leaves for a pen that does
// not read.
const Colour kBlack{0.0, 0.0, 0.0};
const Colour kWhite{1.0, 1.0, 1.0};
// Two distinct non-zero colours, so a swapped foreground and background, or a fall-back to black
// or white, would show.
const Colour kBlue{0.25, 0.5, 0.75};
const Colour kGreen{0.1, 0.6, 0.3};

// The project's fills: 1 the solid fill every project has, 2 a hatch, 3 a linear gradient; 9 is none.
constexpr int kSolidFill = 1;
// The indices SetUp asserts for the two fills it adds. Fill 9 never exists, so reads of it fail.
constexpr int kHatchFill = 2;
constexpr int kGradientFill = 3;
constexpr int kNoFill = 9;
// Pens 17 and 18 are given known colours; pen 0 and pen 300 cannot be read.
constexpr short kBluePen = 17;
constexpr short kGreenPen = 18;
constexpr short kNoPen = 300;

// Copies a record's 8-byte C array into std::array so it can be compared with == and printed.
Pattern PatternOf(const UInt8 (&bytes)[8])
{
    Pattern pattern;
    std::copy(std::begin(bytes), std::end(bytes), pattern.begin());
    return pattern;
}

// Keeps just the three channels, in red, green, blue order.
Colour ColourOf(const API_RGBColor& colour)
{
    return {colour.red, colour.green, colour.blue};
}

// Icon requests with one valid and one invalid size per slot layout.
GS::Array<AttributeIconProp> IconRequests()
{
    GS::Array<AttributeIconProp> props;
    // Tag 7 asks for three sizes, each with positive width and height.
    AttributeIconProp valid{7, {AttributeIconSize(16, 16), AttributeIconSize(32, 32), AttributeIconSize(64, 64)}};
    // Tag 8 has a zero or negative side in each of its three slots. The expected icons show that
    // those slots stay without an image.
    AttributeIconProp invalid{8, {AttributeIconSize(0, 16), AttributeIconSize(-1, 32), AttributeIconSize(64, 0)}};
    props.Push(valid);
    props.Push(invalid);
    return props;
}

// The tags of the icon properties, and for every slot in order whether it holds an image (+) or
// not (-).
struct Icons {
    std::vector<UInt32> tags;
    std::string images;
    // Both the tag order and the slot order count.
    bool operator==(const Icons& other) const { return tags == other.tags && images == other.images; }
};

// Prints, for example, "tags { 7 8 } images +++---", so that a failing comparison is readable.
std::ostream& operator<<(std::ostream& out, const Icons& icons)
{
    out << "tags {";
    for (UInt32 tag : icons.tags)
        out << ' ' << tag;
    return out << " } images " << icons.images;
}

// Flattens the slots of all properties into one string, so two properties of three slots each give
// six characters.
Icons IconsOf(const GS::Array<AttributeIconProp>& props)
{
    Icons icons;
    for (const AttributeIconProp& prop : props) {
        icons.tags.push_back(prop.tag);
        for (const AttributeIconSize& size : prop.sizes)
            icons.images += size.image.IsEmpty() ? '-' : '+';
    }
    return icons;
}

// No properties at all: what an item holds when built without requests, or from a fill that does
// not read.
const Icons kNoIcons{{}, ""};
// Every valid size gets its picture; the invalid ones none.
const Icons kRequestedIcons{{7, 8}, "+++---"};

using testsupport::LiveCounts;

class FillRecords : public testsupport::BoundSupportLibrary {
protected:
    // The base fixture's SetUp runs first. The fills are added in this order so they receive
    // indices 2 and 3, and ASSERT ends the test early if the host hands out other indices.
    void SetUp() override
    {
        testsupport::BoundSupportLibrary::SetUp();
        ASSERT_EQ(AddFill("Hatch", 3, kHatch), kHatchFill);
        ASSERT_EQ(AddFill("Gradient", 4, kNoPattern), kGradientFill);
        SetPenColour(kBluePen, kBlue);
        SetPenColour(kGreenPen, kGreen);
        // Taken last, so the fills and pen colours made here are not counted. Each test compares
        // its own reads against these counts.
        before = LiveCounts();
    }

    int AddFill(const char* name, Int32 subType, const Pattern& pattern)
    {
        API_Attribute fill;
        fill.header.typeID = API_FilltypeID;
        // snprintf cuts a name that is too long and always ends it with a zero inside the header
        // field.
        std::snprintf(fill.header.name, sizeof fill.header.name, "%s", name);
        fill.filltype.subType = subType;
        std::copy(pattern.begin(), pattern.end(), fill.filltype.bitPattern);
        const GSErrCode result =
            ACAPI_CallUndoableCommand("Fill", [&]() -> GSErrCode { return ACAPI_Attribute_Create(&fill, nullptr); });
        // Answers 0 on failure, an index that neither SetUp assertion accepts.
        return result == NoError ? GetAttributeIndex(fill.header.index) : 0;
    }

    void SetPenColour(short index, const Colour& colour)
    {
        // Pen numbers start at 1 while the simulated pens are a zero-based list, so pen 17 is
        // element 16. at throws for a number past the end of the list.
        hostsim::Pen& pen = host.GetProject().pens.at(static_cast<std::size_t>(index - 1));
        // The comma operator sets all three channels in one statement.
        pen.red = colour[0], pen.green = colour[1], pen.blue = colour[2];
    }

    // The host's own record of fill `index`, as a reader gets it.
    static API_FilltypeType HostRecord(int index)
    {
        // Static so that the static Make helpers can call it. In this file it is called only with
        // fills that exist: kSolidFill and kHatchFill.
        API_Attribute attribute;
        attribute.header.typeID = API_FilltypeID;
        attribute.header.index = CreateAttributeIndex(index);
        ACAPI_Attribute_Get(&attribute);
        return attribute.filltype;
    }

    // The live counts after SetUp, as LiveCounts answers them.
    std::pair<Int32, Int32> before;
};

// ---- FillDrawerBase ----

enum class DrawerWay { Default, FromRecord, FromIndex, SetFillByIndex, SetFillByRecord, CopyPattern };

struct DrawerCase : testsupport::NamedCase {
    DrawerWay way;
    int fill;     // the index or record the way takes
    int setFill;  // SetFill by index only: the index given after the record was made from `fill`
    // valid, fillIndex, fillKind and pattern are the drawer's expected state once the way has run.
    bool valid;
    int fillIndex;
    Int32 fillKind;
    Pattern pattern;
    GSErrCode result;  // SetFill by index's result, CopyPattern's count; otherwise 0
};

struct DrawerRead {
    bool valid;
    int fillIndex;
    Int32 fillKind;
    Pattern pattern;
    GSErrCode result;
    // Compared field by field through std::tie, in declaration order.
    bool operator==(const DrawerRead& other) const
    {
        return std::tie(valid, fillIndex, fillKind, pattern, result) ==
               std::tie(other.valid, other.fillIndex, other.fillKind, other.pattern, other.result);
    }
};

// Prints the pattern bytes as numbers, so a failing comparison shows every byte.
std::ostream& operator<<(std::ostream& out, const DrawerRead& read)
{
    out << "valid " << read.valid << " index " << read.fillIndex << " kind " << read.fillKind << " pattern";
    for (UInt8 byte : read.pattern)
        out << ' ' << static_cast<int>(byte);
    return out << " result " << read.result;
}

class FillDrawerBases : public FillRecords, public ::testing::WithParamInterface<DrawerCase> {
protected:
    static DrawerRead Make(const DrawerCase& test)
    {
        // Each way starts from the default drawer. The later ways either assign a new drawer over
        // it or change it in place.
        FillDrawerBase drawer;
        GSErrCode result = NoError;
        switch (test.way) {
            case DrawerWay::Default: break;
            case DrawerWay::FromRecord: drawer = FillDrawerBase(HostRecord(test.fill)); break;
            case DrawerWay::FromIndex: drawer = FillDrawerBase(CreateAttributeIndex(test.fill)); break;
            case DrawerWay::SetFillByIndex:
                drawer = FillDrawerBase(CreateAttributeIndex(test.fill));
                // Only this SetFill's result is kept. The constructor's outcome shows in valid and
                // the index.
                result = drawer.SetFill(CreateAttributeIndex(test.setFill));
                break;
            // Its result is not part of the row, so result stays NoError.
            case DrawerWay::SetFillByRecord: drawer.SetFill(HostRecord(test.fill)); break;
            case DrawerWay::CopyPattern: {
                // The same eight bytes as kHatch, so the row expects kHatch and a count of 8.
                const UInt8 bytes[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
                result = drawer.CopyPattern(bytes);
                break;
            }
        }
        // The index is turned back into an int through GetAttributeIndex, so the rows can name
        // fills by plain number.
        return {drawer.valid, GetAttributeIndex(drawer.fillIndex), drawer.fillKind, PatternOf(drawer.bitPattern),
                result};
    }
};

TEST_P(FillDrawerBases, HoldWhatTheHostFillGives)
{
    const DrawerCase& test = GetParam();
    EXPECT_EQ(Make(test), (DrawerRead{test.valid, test.fillIndex, test.fillKind, test.pattern, test.result}));
    EXPECT_EQ(LiveCounts(), before);
}

// A default drawer is not valid, with index 0, kind 2 and a zero pattern. An index that does not
// read keeps its number, 9 or 5, but stays invalid with kind 2. SetFill to 9 answers
// APIERR_BADINDEX and leaves the drawer as it was, whether hatch or unread. CopyPattern fills only
// the pattern, leaving valid false and index 0, and answers 8.
INSTANTIATE_TEST_SUITE_P(
    FillRecords, FillDrawerBases,
    ::testing::ValuesIn(std::vector<DrawerCase>{
        {{"NeverFilled"}, DrawerWay::Default, 0, 0, false, 0, 2, kNoPattern, NoError},
        {{"SolidFillRecord"}, DrawerWay::FromRecord, kSolidFill, 0, true, kSolidFill, 0, kSolid, NoError},
        {{"HatchRecord"}, DrawerWay::FromRecord, kHatchFill, 0, true, kHatchFill, 3, kHatch, NoError},
        {{"HatchByIndex"}, DrawerWay::FromIndex, kHatchFill, 0, true, kHatchFill, 3, kHatch, NoError},
        {{"GradientByIndex"}, DrawerWay::FromIndex, kGradientFill, 0, true, kGradientFill, 4, kNoPattern, NoError},
        {{"UnreadableIndexKeepsTheIndex"}, DrawerWay::FromIndex, kNoFill, 0, false, kNoFill, 2, kNoPattern, NoError},
        {{"IndexZero"}, DrawerWay::FromIndex, 0, 0, false, 0, 2, kNoPattern, NoError},
        {{"SetFillOnAnotherFill"},
         DrawerWay::SetFillByIndex,
         kSolidFill,
         kHatchFill,
         true,
         kHatchFill,
         3,
         kHatch,
         NoError},
        {{"FailedSetFillChangesNothing"},
         DrawerWay::SetFillByIndex,
         kHatchFill,
         kNoFill,
         true,
         kHatchFill,
         3,
         kHatch,
         APIERR_BADINDEX},
        {{"FailedSetFillOnUnreadFill"},
         DrawerWay::SetFillByIndex,
         5,
         kNoFill,
         false,
         5,
         2,
         kNoPattern,
         APIERR_BADINDEX},
        {{"SetFillByRecord"}, DrawerWay::SetFillByRecord, kHatchFill, 0, true, kHatchFill, 3, kHatch, NoError},
        {{"CopyPatternCopiesEightBytes"}, DrawerWay::CopyPattern, 0, 0, false, 0, 2, kHatch, 8},
    }),
    testsupport::CaseName());

// ---- FillWithColor ----

enum class ColorWay { Default, FromIndices, SetColorsAfter };

struct ColorCase : testsupport::NamedCase {
    ColorWay way;
    int fill;
    short foreground;
    short background;
    short laterForeground;  // SetColors after the constructor only
    short laterBackground;
    bool valid;
    int foregroundIndex;
    Colour foregroundColour;
    int backgroundIndex;
    Colour backgroundColour;
};

using ColorRead = std::tuple<bool, int, int, Colour, int, Colour, GSErrCode>;

class FillsWithColor : public FillRecords, public ::testing::WithParamInterface<ColorCase> {
protected:
    static ColorRead Make(const ColorCase& test)
    {
        FillWithColor fill;
        GSErrCode result = NoError;
        // Default keeps the default record; both other ways construct from the fill and the two
        // pens.
        if (test.way != ColorWay::Default)
            fill = FillWithColor(CreateAttributeIndex(test.fill), test.foreground, test.background);
        if (test.way == ColorWay::SetColorsAfter)
            result = fill.SetColors(test.laterForeground, test.laterBackground);
        return {fill.valid,
                GetAttributeIndex(fill.fillIndex),
                fill.foregroundPen.index,
                ColourOf(fill.foregroundPen.color),
                fill.backgroundPen.index,
                ColourOf(fill.backgroundPen.color),
                result};
    }
};

TEST_P(FillsWithColor, HoldTheFillAndThePensThatRead)
{
    const ColorCase& test = GetParam();
    // The fill index is expected even when the fill does not read, so FromIndices with 9 keeps 9.
    // Only Default holds 0.
    EXPECT_EQ(Make(test), (ColorRead{test.valid, test.way == ColorWay::Default ? 0 : test.fill, test.foregroundIndex,
                                     test.foregroundColour, test.backgroundIndex, test.backgroundColour, NoError}));
    EXPECT_EQ(LiveCounts(), before);
}

// At construction, a pen that does not read leaves index 0 and black, and pens 0 and 300 both do.
// SetColors keeps the pen it already had: a later foreground of 300 keeps pen 17 and blue, while
// the readable later background 17 replaces 18. An unreadable fill does not stop the pens being
// read.
INSTANTIATE_TEST_SUITE_P(
    FillRecords, FillsWithColor,
    ::testing::ValuesIn(std::vector<ColorCase>{
        {{"NeverFilled"}, ColorWay::Default, 0, 0, 0, 0, 0, false, 0, kBlack, 0, kBlack},
        {{"FillAndBothPens"},
         ColorWay::FromIndices,
         kHatchFill,
         kBluePen,
         kGreenPen,
         0,
         0,
         true,
         kBluePen,
         kBlue,
         kGreenPen,
         kGreen},
        {{"UnreadableFillStillReadsThePens"},
         ColorWay::FromIndices,
         kNoFill,
         kBluePen,
         kGreenPen,
         0,
         0,
         false,
         kBluePen,
         kBlue,
         kGreenPen,
         kGreen},
        {{"UnreadablePensStayAllZero"}, ColorWay::FromIndices, kHatchFill, 0, kNoPen, 0, 0, true, 0, kBlack, 0, kBlack},
        {{"SetColorsKeepsAPenThatDoesNotRead"},
         ColorWay::SetColorsAfter,
         kHatchFill,
         kBluePen,
         kGreenPen,
         kNoPen,
         kBluePen,
         true,
         kBluePen,
         kBlue,
         kBluePen,
         kBlue},
        {{"SetColorsWithNoPenAnswersZero"},
         ColorWay::SetColorsAfter,
         kHatchFill,
         0,
         0,
         0,
         kNoPen,
         true,
         0,
         kBlack,
         0,
         kBlack},
    }),
    testsupport::CaseName());

// ---- FillItem ----

struct ItemCase : testsupport::NamedCase {
    int fill;
    bool withIcons;
    std::string fillName;
    bool valid;
    Int32 fillKind;
    Icons icons;
};

using ItemRead = std::tuple<int, std::string, bool, int, Int32, Icons>;

class FillItems : public FillRecords, public ::testing::WithParamInterface<ItemCase> {
protected:
    static ItemRead Make(const ItemCase& test)
    {
        const GS::Array<AttributeIconProp> requests = IconRequests();
        // The requests outlive the constructor, which receives them by pointer; nullptr asks for
        // no icons.
        const FillItem item(CreateAttributeIndex(test.fill), test.withIcons ? &requests : nullptr);
        // Reads back the item's own index, its name, its fill and its icon slots, for comparison
        // as one tuple.
        return {GetAttributeIndex(item.index),          item.name.ToUtf8(), item.fill.valid,
                GetAttributeIndex(item.fill.fillIndex), item.fill.fillKind, IconsOf(item.iconProps)};
    }
};

TEST_P(FillItems, HoldTheFillsNameFillAndIcons)
{
    const ItemCase& test = GetParam();
    // An unread fill is expected at fill index 0, while item.index keeps the number given. A
    // FillDrawerBase built from index 9, by contrast, keeps 9.
    EXPECT_EQ(Make(test),
              (ItemRead{test.fill, test.fillName, test.valid, test.valid ? test.fill : 0, test.fillKind, test.icons}));
    EXPECT_EQ(LiveCounts(), before);
}

// The solid fill is named "Solid Fill" with kind 0, and the hatch added in SetUp reads kind 3.
// Fill 9 gives an empty name and kind 2, and it has no icons even though icons were requested.
INSTANTIATE_TEST_SUITE_P(FillRecords, FillItems,
                         ::testing::ValuesIn(std::vector<ItemCase>{
                             {{"SolidFillWithIcons"}, kSolidFill, true, "Solid Fill", true, 0, kRequestedIcons},
                             {{"HatchWithoutIcons"}, kHatchFill, false, "Hatch", true, 3, kNoIcons},
                             {{"UnreadableFillGetsNoIcons"}, kNoFill, true, "", false, 2, kNoIcons},
                         }),
                         testsupport::CaseName());

// ---- FillItemWithColor ----

struct ItemWithColorCase : testsupport::NamedCase {
    int fill;
    short foreground;
    short background;
    bool withIcons;
    std::string fillName;
    bool valid;
    Colour foregroundColour;
    Colour backgroundColour;
    Icons icons;
    // When set: the record's own SetColors with these pen indices after the constructor.
    std::optional<std::pair<short, short>> laterPens = std::nullopt;
};

using ItemWithColorRead = std::tuple<int, std::string, bool, int, Colour, int, Colour, Icons, GSErrCode>;

class FillItemsWithColor : public FillRecords, public ::testing::WithParamInterface<ItemWithColorCase> {
protected:
    static ItemWithColorRead Make(const ItemWithColorCase& test)
    {
        const GS::Array<AttributeIconProp> requests = IconRequests();
        FillItemWithColor item(CreateAttributeIndex(test.fill), test.foreground, test.background,
                               test.withIcons ? &requests : nullptr);
        // When laterPens is empty, the constructor's pens stay and the result is NoError.
        const GSErrCode result =
            test.laterPens ? item.SetColors(test.laterPens->first, test.laterPens->second) : NoError;
        return {GetAttributeIndex(item.index),
                item.name.ToUtf8(),
                item.fill.valid,
                item.fill.foregroundPen.index,
                ColourOf(item.fill.foregroundPen.color),
                item.fill.backgroundPen.index,
                ColourOf(item.fill.backgroundPen.color),
                IconsOf(item.iconProps),
                result};
    }
};

TEST_P(FillItemsWithColor, HoldTheFillsNamePensAndIcons)
{
    const ItemWithColorCase& test = GetParam();
    // The item keeps the pen indices it was given, readable or not. The expected indices are
    // therefore the later pens if set, otherwise the constructor's: with pens 300 and 18, the
    // foreground index stays 300.
    const std::pair<short, short> pens = test.laterPens.value_or(std::make_pair(test.foreground, test.background));
    EXPECT_EQ(Make(test), (ItemWithColorRead{test.fill, test.fillName, test.valid, pens.first, test.foregroundColour,
                                             pens.second, test.backgroundColour, test.icons, NoError}));
    EXPECT_EQ(LiveCounts(), before);
}

// Colours fall back by side. A foreground that does not read becomes black; a background that does
// not read, or background pen 0, becomes white, whereas FillWithColor gives pen 0 black. SetColors
// follows the same rule. An unreadable fill keeps both pens' colours but gets no icons.
INSTANTIATE_TEST_SUITE_P(
    FillRecords, FillItemsWithColor,
    ::testing::ValuesIn(std::vector<ItemWithColorCase>{
        {{"HatchWithPensAndIcons"},
         kHatchFill,
         kBluePen,
         kGreenPen,
         true,
         "Hatch",
         true,
         kBlue,
         kGreen,
         kRequestedIcons},
        {{"UnreadableForegroundIsBlack"},
         kHatchFill,
         kNoPen,
         kGreenPen,
         false,
         "Hatch",
         true,
         kBlack,
         kGreen,
         kNoIcons},
        {{"UnreadableBackgroundIsWhite"}, kHatchFill, kBluePen, kNoPen, false, "Hatch", true, kBlue, kWhite, kNoIcons},
        {{"BackgroundPenZeroIsWhite"},
         kSolidFill,
         kBluePen,
         0,
         true,
         "Solid Fill",
         true,
         kBlue,
         kWhite,
         kRequestedIcons},
        {{"UnreadableFillKeepsPensAndGetsNoIcons"}, kNoFill, kBluePen, 0, true, "", false, kBlue, kWhite, kNoIcons},
        {{"SetColorsTurnsAForegroundThatDoesNotReadBlack"},
         kHatchFill,
         kBluePen,
         kGreenPen,
         false,
         "Hatch",
         true,
         kBlack,
         kBlue,
         kNoIcons,
         std::make_pair(kNoPen, kBluePen)},
        {{"SetColorsTurnsABackgroundThatDoesNotReadWhite"},
         kHatchFill,
         kBluePen,
         kGreenPen,
         false,
         "Hatch",
         true,
         kGreen,
         kWhite,
         kNoIcons,
         std::make_pair(kGreenPen, short{0})},
    }),
    testsupport::CaseName());

// ---- Filltype ----

struct FilltypeCase : testsupport::NamedCase {
    int fill;
    GSFlags flags;  // the stored fill's header flags
    bool withIcons;
    // The expected flag bits, element 0 first.
    std::array<bool, 4> flagBits;
    Icons icons;
};

using FilltypeRead = std::tuple<int, std::string, API_AttrTypeID, int, API_Guid, UInt64, bool, int, Int32, Pattern,
                                std::array<bool, 4>, Icons>;

class Filltypes : public FillRecords, public ::testing::WithParamInterface<FilltypeCase> {
protected:
    // Builds straight from a host record rather than an index. The requests are passed by pointer,
    // as in the other Make helpers.
    static FilltypeRead Make(const API_FilltypeType& record, bool withIcons)
    {
        const GS::Array<AttributeIconProp> requests = IconRequests();
        const Filltype fill(record, withIcons ? &requests : nullptr);
        return {GetAttributeIndex(fill.index),
                fill.name.ToUtf8(),
                fill.typeID,
                fill.flags,
                fill.guid,
                fill.modificationStamp,
                fill.fill.valid,
                GetAttributeIndex(fill.fill.fillIndex),
                fill.fill.fillKind,
                PatternOf(fill.fill.bitPattern),
                {fill.flagBits[0], fill.flagBits[1], fill.flagBits[2], fill.flagBits[3]},
                IconsOf(fill.iconProps)};
    }
};

TEST_P(Filltypes, HoldTheWholeHeaderTheFillAndTheFlagBitsInTheirOrder)
{
    const FilltypeCase& test = GetParam();
    // Stores the flags on the simulated fill before HostRecord reads it, so the record's header
    // carries them.
    for (hostsim::Attribute& fill : host.GetProject().attributes["fills"])
        if (fill.index == test.fill)
            fill.headerFlags = test.flags;
    // Read once and used twice: as Make's input, and as the source of the guid and modification
    // stamp, which the expected tuple cannot fix in advance.
    API_FilltypeType record = HostRecord(test.fill);
    // The expected flags pass through Int16 and back, so only the low 16 bits count. Every row's
    // value fits and stays as it is, for example 0xF4 as 244.
    const FilltypeRead expected{test.fill,
                                test.fill == kSolidFill ? "Solid Fill" : "Hatch",
                                API_FilltypeID,
                                static_cast<int>(static_cast<Int16>(test.flags)),
                                record.head.guid,
                                record.head.modiTime,
                                true,
                                test.fill,
                                test.fill == kSolidFill ? 0 : 3,
                                test.fill == kSolidFill ? kSolid : kHatch,
                                test.flagBits,
                                test.icons};
    // Taken here instead of using before, after the flag change and HostRecord, so only the
    // construction of Filltype is measured.
    const std::pair<Int32, Int32> counts = LiveCounts();
    EXPECT_EQ(Make(record, test.withIcons), expected);
    EXPECT_EQ(LiveCounts(), counts);
}

// Bits map out of order: bit 0 to element 0, bit 3 to element 1, bit 2 to element 2, and bit 1 to
// element 3. So 0x0A, bits 1 and 3, gives {false, true, false, true}. 0xF4, bits 2 and 4 to 7,
// sets only element 2.
INSTANTIATE_TEST_SUITE_P(
    FillRecords, Filltypes,
    ::testing::ValuesIn(std::vector<FilltypeCase>{
        {{"FlagsTenAreBitsThreeAndOne"}, kHatchFill, 0x0A, false, {false, true, false, true}, kNoIcons},
        {{"BitOneIsTheLastElement"}, kHatchFill, 0x02, false, {false, false, false, true}, kNoIcons},
        {{"BitThreeIsTheSecondElement"}, kHatchFill, 0x08, true, {false, true, false, false}, kRequestedIcons},
        {{"BitZeroIsTheFirstElement"}, kSolidFill, 0x01, true, {true, false, false, false}, kRequestedIcons},
        {{"OnlyTheLowBitsCount"}, kSolidFill, 0xF4, false, {false, false, true, false}, kNoIcons},
    }),
    testsupport::CaseName());

// ---- Icons of a fill that was not read ----

// Icons made earlier, with an image in the first slot.
GS::Array<AttributeIconProp> EarlierIcons()
{
    GS::Array<AttributeIconProp> props;
    AttributeIconProp prop{3, {AttributeIconSize(16, 16), AttributeIconSize(32, 32), AttributeIconSize(64, 64)}};
    // Only slot 0 gets an image, so IconsOf gives "+--" under tag 3; IconsOf checks only whether
    // an image is empty.
    prop.sizes[0].image = "data:image/png;base64,AAAA";
    props.Push(prop);
    return props;
}

TEST_F(FillRecords, GeneratingIconsForAFillThatWasNotReadKeepsTheEarlierIcons)
{
    const Icons earlier{{3}, "+--"};
    // Fill 9 does not read. GenerateIcons on each record is expected to keep the icons already
    // there, not to make the requested "+++---".
    FillItem item(CreateAttributeIndex(kNoFill), nullptr);
    item.iconProps = EarlierIcons();
    item.GenerateIcons(IconRequests());
    FillItemWithColor withColor(CreateAttributeIndex(kNoFill), kBluePen, kGreenPen, nullptr);
    withColor.iconProps = EarlierIcons();
    withColor.GenerateIcons(IconRequests());
    API_FilltypeType record = HostRecord(kHatchFill);
    Filltype filltype(record, nullptr);
    // The hatch record reads fine, so its fill is replaced with a default, unread drawer to put
    // the Filltype into the same state.
    filltype.fill = FillDrawerBase();
    filltype.iconProps = EarlierIcons();
    filltype.GenerateIcons(IconRequests());
    EXPECT_EQ((std::vector<Icons>{IconsOf(item.iconProps), IconsOf(withColor.iconProps), IconsOf(filltype.iconProps)}),
              (std::vector<Icons>{earlier, earlier, earlier}));

    // ClearIcons then empties all three records, whatever state their fills are in.
    item.ClearIcons();
    withColor.ClearIcons();
    filltype.ClearIcons();
    EXPECT_EQ((std::vector<Icons>{IconsOf(item.iconProps), IconsOf(withColor.iconProps), IconsOf(filltype.iconProps)}),
              (std::vector<Icons>{kNoIcons, kNoIcons, kNoIcons}));
}

}  // namespace
