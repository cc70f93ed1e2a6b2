// The line-type and profile records of this host version: a record read from the host gives exactly
// the host's fields, items and image, and every read gives back the host memory it was handed.
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BM/Memory.hpp"
#include "BoundSupportLibrary.hpp"
#include "HostMemory.hpp"
#include "IconRequest.hpp"
#include "TestSupport.hpp"
#include "attributes/Linetype.hpp"
#include "attributes/Profile.hpp"
#include "generic/Element.hpp"

namespace {

using ulbar::CreateAttributeIndex;
using ulbar::GetAttributeIndex;
using ulbar::Attribute::AttributeIconProp;
using ulbar::Attribute::Linetype;
using ulbar::Attribute::Profile;

// Writes every size of every requested icon as "WxH", adds "+image" when that size holds an image,
// and ends each with a space. The "IconsRequested" row expects "16x16+image 32x32+image 0x0 ",
// while the profile rows with an image keep only the sizes.
std::string IconText(const GS::Array<AttributeIconProp>& props)
{
    std::ostringstream text;
    // The sizes of all props are flattened into one string, so the expectations cannot tell which
    // prop a size came from.
    for (const AttributeIconProp& prop : props)
        for (const auto& size : prop.sizes)
            text << size.width << "x" << size.height << (size.image.IsEmpty() ? "" : "+image") << " ";
    return text.str();
}

// What a read leaves behind in host memory: handles and texture locations more than before it.
struct Leftover {
    // Growth in BMLiveBlockCount since Mark.
    Int32 handles = 0;
    // Growth in IOLiveLocationCount since Mark.
    Int32 locations = 0;
    // Lets EXPECT_EQ compare a result with Leftover{}. Both parametrised tests use that to require
    // that a read gave back every block and location it took.
    bool operator==(const Leftover& other) const { return handles == other.handles && locations == other.locations; }
};

// Fixture for the line-type and profile tests: it fetches a stored record as the host hands it out
// and measures host memory still live after a read, counted from a mark.
class HostRecords : public testsupport::BoundSupportLibrary {
protected:
    // Sets only the header's type and index, the index passed through CreateAttributeIndex, and
    // lets ACAPI_Attribute_Get fill the rest. The tests judge the read by the formatted record
    // alone.
    static API_Attribute Record(API_AttrTypeID type, Int32 index)
    {
        API_Attribute record;
        record.header.typeID = type;
        record.header.index = CreateAttributeIndex(index);
        ACAPI_Attribute_Get(&record);
        return record;
    }

    // Takes the counts that Left compares with.
    void Mark()
    {
        // Read calls this after storing the attribute and before reading it, so whatever storing
        // allocated is part of the baseline and only what the read leaves is counted.
        blocks_ = BMLiveBlockCount();
        locations_ = IOLiveLocationCount();
    }

    // Baseline for the handles figure of Left. It stays 0 until Mark runs, so Left without Mark
    // reports absolute counts.
    Int32 blocks_ = 0;
    Int32 locations_ = 0;

    // With 10 blocks at Mark and 11 now, handles is 1, which fails the comparison with Leftover{}.
    Leftover Left() const { return {BMLiveBlockCount() - blocks_, IOLiveLocationCount() - locations_}; }
};

// Formats the head shared by both record kinds. The index goes back through GetAttributeIndex and
// the type prints as an int, matching how the tests build the expected prefix with
// std::to_string(static_cast<int>(...)).
std::string HeadText(const ulbar::Attribute::AttributeHead& head)
{
    std::ostringstream text;
    text << "index " << GetAttributeIndex(head.index) << " name " << head.name.ToUtf8() << " type "
         << static_cast<int>(head.typeID) << " flags " << head.flags << " stamp " << head.modificationStamp;
    return text.str();
}

// ---- Line types ----

std::string LinetypeText(const Linetype& linetype)
{
    std::ostringstream text;
    // Values use default stream formatting, so 50.0 prints as "50". defineScale, period and height
    // are joined by slashes, giving "50/0.75/0" for Dashed.
    text << HeadText(linetype) << " | defs " << linetype.hasDefinitions << " kind " << linetype.type
         << " scaleWithPlan " << linetype.scaleWithPlan << " " << linetype.defineScale << "/" << linetype.period << "/"
         << linetype.height << " items " << linetype.itemCount << " | dashes";
    // For a head-only record these lists are empty, which is why the "HeadOnly" row ends in "|
    // dashes | symbols" although itemCount says 2.
    for (const API_DashItems& dash : linetype.dashItems)
        text << " " << dash.dash << "+" << dash.gap;
    text << " | symbols";
    for (const API_LineItems& item : linetype.lineItems)
        text << " " << item.itemType << "@" << item.itemCenterOffs << "," << item.itemLength << ",("
             << item.itemBegPos.x << "," << item.itemBegPos.y << ")-(" << item.itemEndPos.x << "," << item.itemEndPos.y
             << "),r" << item.itemRadius << "," << item.itemBegAngle << "," << item.itemEndAngle;
    text << " | icons " << IconText(linetype.iconProps);
    return text.str();
}

struct LinetypeCase : testsupport::NamedCase {
    // Handed to the host simulation by Put; the kind, scales and both item lists come from here.
    hostsim::LineTypeFields fields;
    GSFlags flags;        // the stored line type's header flags
    Int32 claimedItems;   // > 0: the record claims this many items instead of the host's count
    bool withDefinition;  // false: the head-only record
    // True passes the icon request to the Linetype constructor, false passes nullptr.
    bool withIcons;
    std::string expected;  // after "index N name NAME type T "
};

// Each row stores one line type, reads it back and compares its whole formatted text.
class LinetypeRecords : public HostRecords, public ::testing::WithParamInterface<LinetypeCase> {
protected:
    // The steps run in this order: store, set flags, mark, read the record, override the claimed
    // count, then build a Linetype either from the record alone or with its definition handles.
    // The handles are disposed before the text is made.
    std::string Read()
    {
        const LinetypeCase& row = GetParam();
        // Flags are set on the stored attribute so that the record the host hands back carries
        // them in its header. The tests expect them unchanged in the "flags" field.
        hostsim::Attribute& stored = Put("lineTypes", "Line", row.fields);
        stored.headerFlags = row.flags;
        // The rows expect this index to read back as 2.
        const Int32 index = stored.index;
        Mark();
        API_Attribute record = Record(API_LinetypeID, index);
        // The override changes only the record, after the host read, so the definition handles
        // still hold the host's items. "ClaimingMore..." claims 3 over two dashes and prints
        // "items 3" with just the two dashes; "Solid..." claims 1 and prints no items.
        if (row.claimedItems > 0)
            record.linetype.itemCount = row.claimedItems;
        // Built after Mark, but destroyed when Read returns, before the test calls Left.
        const GS::Array<AttributeIconProp> props = testsupport::IconRequest({16, 32});
        if (!row.withDefinition)
            return LinetypeText(Linetype(record.linetype));
        // Zeroed so the handles start empty before ACAPI_Attribute_GetDef fills those of a line
        // type and ACAPI_DisposeAttrDefsHdls releases them.
        API_AttributeDef defs{};
        ACAPI_Attribute_GetDef(API_LinetypeID, record.header.index, &defs);
        const Linetype linetype(record.linetype, defs, row.withIcons ? &props : nullptr);
        // Disposal comes before formatting, so the printed items come from the Linetype object and
        // not from the handles.
        ACAPI_DisposeAttrDefsHdls(&defs);
        return LinetypeText(linetype);
    }
};

TEST_P(LinetypeRecords, GiveTheHostsFieldsAndItems)
{
    const std::string text = Read();
    // The expected prefix is rebuilt from the row's flags and the line-type type ID; every row
    // expects stamp 4660.
    EXPECT_EQ(text, "index 2 name Line type " + std::to_string(static_cast<int>(API_LinetypeID)) + " flags " +
                        std::to_string(GetParam().flags) + " stamp 4660 | " + GetParam().expected);
    // The whole read, including the disposed handles and the Linetype destroyed on return, must
    // leave no block or location behind.
    EXPECT_EQ(Left(), Leftover{});
}

// A kind-1 line type with two dash items; defineScale 50 and period 0.75 print as "50/0.75/0".
hostsim::LineTypeFields Dashed()
{
    hostsim::LineTypeFields fields;
    fields.kind = 1;
    fields.defineScale = 50.0;
    fields.period = 0.75;
    fields.dashItems = {{0.5, 0.125}, {0.0625, 0.0625}};
    fields.lineItems = {{7, 1.0, 0.5, 0, 0, 0.5, 0, 0, 0, 0}};  // a dashed line reads no line items
    return fields;
}

// Kind 2 with two symbol items. defineScale keeps its default, which the rows print as 1, giving
// "1/2/0.5".
hostsim::LineTypeFields Symbols()
{
    hostsim::LineTypeFields fields;
    fields.kind = 2;
    fields.period = 2.0;
    fields.height = 0.5;
    fields.dashItems = {{0.5, 0.125}};  // a symbol line reads no dash items
    fields.lineItems = {{8, 0.5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.25, 0.0, 0.0},
                        {9, 1.5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.25, 0.5, 2.5}};
    return fields;
}

// The kind keeps its default, which prints as 0. Its one dash is not listed, as the "Solid..." row
// shows.
hostsim::LineTypeFields Solid()
{
    hostsim::LineTypeFields fields;
    fields.dashItems = {{0.5, 0.125}};
    return fields;
}

// Shared tails of the expected text. Dash items print as dash+gap, so {0.5, 0.125} gives
// "0.5+0.125".
const std::string DashedItems = " | dashes 0.5+0.125 0.0625+0.0625 | symbols";
const std::string SymbolItems = " | dashes | symbols 8@0.5,0,(0,0)-(0,0),r0.25,0,0 9@1.5,0,(0,0)-(0,0),r0.25,0.5,2.5";

// Each row gives name, fields, header flags, claimed item count, withDefinition, withIcons and the
// expected tail. Flag 0x0002 turns scaleWithPlan on, while 0x00FD, every other bit of the low
// byte, leaves it off.
INSTANTIATE_TEST_SUITE_P(Records, LinetypeRecords,
                         ::testing::ValuesIn(std::vector<LinetypeCase>{
                             {{"Dashed"},
                              Dashed(),
                              0,
                              0,
                              true,
                              false,
                              "defs 1 kind 1 scaleWithPlan 0 50/0.75/0 items 2" + DashedItems + " | icons "},
                             {{"SymbolsScaledWithPlan"},
                              Symbols(),
                              0x0002,
                              0,
                              true,
                              false,
                              "defs 1 kind 2 scaleWithPlan 1 1/2/0.5 items 2" + SymbolItems + " | icons "},
                             {{"OtherFlagBitsDoNotScaleWithPlan"},
                              Dashed(),
                              0x00FD,
                              0,
                              true,
                              false,
                              "defs 1 kind 1 scaleWithPlan 0 50/0.75/0 items 2" + DashedItems + " | icons "},
                             {{"SolidHasNoItemsEvenWhenItClaimsSome"},
                              Solid(),
                              0,
                              1,
                              true,
                              false,
                              "defs 1 kind 0 scaleWithPlan 0 1/0/0 items 1 | dashes | symbols | icons "},
                             {{"ClaimingMoreItemsThanTheHandleHoldsReadsOnlyThoseHeld"},
                              Dashed(),
                              0,
                              3,
                              true,
                              false,
                              "defs 1 kind 1 scaleWithPlan 0 50/0.75/0 items 3" + DashedItems + " | icons "},
                             {{"IconsRequested"},
                              Symbols(),
                              0,
                              0,
                              true,
                              true,
                              "defs 1 kind 2 scaleWithPlan 0 1/2/0.5 items 2" + SymbolItems +
                                  " | icons 16x16+image 32x32+image 0x0 "},
                             {{"HeadOnly"},
                              Dashed(),
                              0x0002,
                              0,
                              false,
                              true,
                              "defs 0 kind 1 scaleWithPlan 1 50/0.75/0 items 2 | dashes | symbols | icons "},
                         }),
                         testsupport::CaseName());

// No Mark here: only the icon count matters. The head-only Linetype has no items, so a later
// GenerateIcons call adds no icon props at all, not even empty sizes.
TEST_F(HostRecords, AHeadOnlyLinetypeMakesNoIconsLater)
{
    Linetype linetype(Record(API_LinetypeID, Put("lineTypes", "Line", Dashed()).index).linetype);
    linetype.GenerateIcons(testsupport::IconRequest({16, 32}));
    EXPECT_EQ(linetype.iconProps.GetSize(), 0u);
}

// ---- Profiles ----

std::string ProfileText(const Profile& profile)
{
    std::ostringstream text;
    // "2h1l" counts the image's hatches and lines.
    text << HeadText(profile) << " | image " << profile.hasImage << " " << profile.image.hatches.size() << "h"
         << profile.image.lines.size() << "l usage";
    // The usage flags print in stored order, which the rows show to be wall, beam, column,
    // handrail, opening frame. Beam sets beam and opening frame and prints "0 1 0 0 1"; NoImage
    // sets wall, column and handrail and prints "1 0 1 1 0".
    for (bool use : profile.usage)
        text << " " << use;
    // In Beam the x coordinates run from -0.1 to 0.3 and y from 0 to 0.5, which is the 0.4x0.5 the
    // rows expect. A head-only or image-less profile prints 0x0.
    text << " | " << profile.width << "x" << profile.height << " core " << profile.hasCoreSkin << " | icons "
         << IconText(profile.iconProps);
    return text.str();
}

struct ProfileCase : testsupport::NamedCase {
    hostsim::ProfileFields fields;
    // False builds the Profile from the record alone, with no image, size or icons.
    bool withDefinition;
    std::string expected;  // after "index N name NAME type T flags 0 stamp 4660 | "
};

class ProfileRecords : public HostRecords, public ::testing::WithParamInterface<ProfileCase> {
protected:
    // Follows the same order as the line-type read: store, mark, read, then build with or without
    // definitions. The icon request is passed whenever definitions are read.
    std::string Read()
    {
        const Int32 index = Put("profiles", "Beam", GetParam().fields).index;
        Mark();
        const API_Attribute record = Record(API_ProfileID, index);
        const GS::Array<AttributeIconProp> props = testsupport::IconRequest({16, 32});
        if (!GetParam().withDefinition)
            return ProfileText(Profile(record.profile));
        // Zeroed before ACAPI_Attribute_GetDefExt fills it, and released by
        // ACAPI_DisposeAttrDefsHdlsExt before formatting.
        API_AttributeDefExt defs{};
        ACAPI_Attribute_GetDefExt(API_ProfileID, record.header.index, &defs);
        const Profile profile(record.profile, defs, &props);
        ACAPI_DisposeAttrDefsHdlsExt(&defs);
        return ProfileText(profile);
    }
};

TEST_P(ProfileRecords, GiveTheHostsFieldsAndACopyOfTheImage)
{
    const std::string text = Read();
    EXPECT_EQ(text, "index 1 name Beam type " + std::to_string(static_cast<int>(API_ProfileID)) +
                        " flags 0 stamp 4660 | " + GetParam().expected);
    EXPECT_EQ(Left(), Leftover{});
    // Beyond blocks and locations, no profile image counted by the host simulation may still be
    // alive once Read has returned.
    EXPECT_EQ(host.LiveProfileImageCount(), 0);
}

// The first hatch's fifth field is the only difference between Beam(true) and Beam(false), and the
// rows print it as "core 1" or "core 0".
hostsim::ProfileFields Beam(bool core)
{
    hostsim::ProfileFields fields;
    fields.usableAsBeam = true;
    fields.usableAsOpeningFrame = true;
    fields.hatches = {{1, 3, 91, 4, core, {{0, 0}, {0.2, 0}, {0.2, 0.4}, {0, 0.4}}},
                      {1, 5, 0, 6, false, {{0.2, 0}, {0.3, 0.1}}}};
    fields.lines = {{{-0.1, 0.0}, {0.3, 0.5}, 7, 1}};
    return fields;
}

// No hatches or lines, so the rows expect "image 0", size 0x0 and no icon sizes at all.
hostsim::ProfileFields NoImage()
{
    hostsim::ProfileFields fields;
    fields.usableAsWall = true;
    fields.usableAsColumn = true;
    fields.usableAsHandrail = true;
    return fields;
}

// The rows with an image get icon sizes without images; only the head-only and image-less profiles
// get none.
INSTANTIATE_TEST_SUITE_P(
    Records, ProfileRecords,
    ::testing::ValuesIn(std::vector<ProfileCase>{
        {{"ImageWithCoreSkin"},
         Beam(true),
         true,
         // The project has no building material 1: no hatch can be drawn, so the icons stay empty.
         "image 1 2h1l usage 0 1 0 0 1 | 0.4x0.5 core 1 | icons 16x16 32x32 0x0 "},
        {{"ImageWithoutCoreSkin"},
         Beam(false),
         true,
         "image 1 2h1l usage 0 1 0 0 1 | 0.4x0.5 core 0 | icons 16x16 32x32 0x0 "},
        {{"NoImageMakesNoIcons"}, NoImage(), true, "image 0 0h0l usage 1 0 1 1 0 | 0x0 core 0 | icons "},
        {{"HeadOnly"}, Beam(true), false, "image 0 0h0l usage 0 1 0 0 1 | 0x0 core 0 | icons "},
    }),
    testsupport::CaseName());

// The head-only profile has no image, so GenerateIcons adds no icon props later.
TEST_F(HostRecords, AHeadOnlyProfileMakesNoIconsLater)
{
    Profile profile(Record(API_ProfileID, Put("profiles", "Beam", Beam(true)).index).profile);
    profile.GenerateIcons(testsupport::IconRequest({16, 32}));
    EXPECT_EQ(profile.iconProps.GetSize(), 0u);
}

}  // namespace
