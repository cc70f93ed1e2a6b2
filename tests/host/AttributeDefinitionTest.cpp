// The definitions of attributes (line-type items, fill lines, composite skins and lines, profile
// images): what the definition calls answer, that only the dispose calls release it, the
// unreadable switch; and what a read hands over beyond the record (texture locations, texts).
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AttributeTestSupport.hpp"
#include "BM/Memory.hpp"
#include "HostMemory.hpp"
#include "HostTestSupport.hpp"
#include "ProfileVectorImage.hpp"

namespace {

using namespace attributetest;
using hostsim::AttributeFields;

class Definitions : public testsupport::FreshRuntime {
protected:
    // The simulated host whose project Put fills directly, and whose fault plan and count of live
    // profile images the tests read.
    hostsim::Host host;

    // Adds an attribute with these fields to the project; answers its index.
    Int32 Put(const std::string& type, AttributeFields fields, bool unreadable = false)
    {
        std::vector<hostsim::Attribute>& list = host.GetProject().attributes[type];
        hostsim::Attribute attribute;
        // The index is one past the highest already in the list, so gaps are not filled: an empty
        // list gives 1, and indexes 1 and 3 give 4.
        attribute.index = 1;
        for (const hostsim::Attribute& each : list)
            attribute.index = std::max(attribute.index, each.index + 1);
        // The serial runs across every type put in one test, so two attributes always get
        // different guids even when their per-type indexes are both 1; the first one gets 0x6000.
        attribute.guid = hostsim::MakeHostGuid(0x6000u + nextSerial_++);
        attribute.name = type + std::to_string(attribute.index);
        attribute.fields = std::move(fields);
        // Marks only the definition as unreadable. The record stays readable, which is the case
        // OfAnUnreadableAttributeIsAnErrorAndHoldsNothing checks.
        attribute.definitionUnreadable = unreadable;
        list.push_back(std::move(attribute));
        // Reads the index back from the list because `attribute` has been moved from.
        return list.back().index;
    }

private:
    // Starts at zero in each test, because gtest builds a new fixture object for every test.
    UInt32 nextSerial_ = 0;
};

// Kind 1 with two (dash, gap) pairs. The period of 0.75 is their total: 0.5 + 0.125 + 0.0625 +
// 0.0625.
hostsim::LineTypeFields Dashed()
{
    hostsim::LineTypeFields fields;
    fields.kind = 1;
    fields.period = 0.75;
    fields.dashItems = {{0.5, 0.125}, {0.0625, 0.0625}};
    return fields;
}

// Kind 2 with three line items of types 8, 7 and 9.
// LineTypeItemsComeBackInOrderAndOnlyOfTheLinesKind reads the third as an arc with centre offset
// 1.5, radius 0.25 and end angle 2.5.
hostsim::LineTypeFields Symbols()
{
    hostsim::LineTypeFields fields;
    fields.kind = 2;
    fields.period = 2.0;
    fields.height = 0.5;
    fields.lineItems = {{8, 0.5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.25, 0.0, 0.0},
                        {7, 1.0, 0.5, -0.5, 0.25, 0.5, 0.25, 0, 0, 0},
                        {9, 1.5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.25, 0.5, 2.5}};
    return fields;
}

// Two fill lines, only the first with dash lengths. The tests expect those three lengths in one
// shared handle, so the second line's parts start at 3.
hostsim::FillFields Hatch()
{
    hostsim::FillFields fields;
    fields.subType = 0;
    fields.lines = {{1.5, 0.1, 0.2, 0.3, 0.4, {0.5, -0.25, 0.125}}, {2.0, 0.0, 0.0, 0.0, 0.0, {}}};
    return fields;
}

// Two skins and three line components. A composite definition therefore hands out two handles:
// skins and lines.
hostsim::CompositeFields Wall()
{
    return {0.365, 2, {{1, 3, 2, 0.25}, {1, 4, 32, 0.115}}, {{1, 1}, {1, 2}, {1, 5}}};
}

// The first hatch outlines a 0.2 by 0.4 rectangle and the second has only two vertices. The line
// runs from (-0.1, 0) to (0.3, 0.5), which widens the image's extent beyond the hatches.
hostsim::ProfileFields Beam()
{
    hostsim::ProfileFields fields;
    fields.usableAsBeam = true;
    fields.hatches = {{1, 3, 91, 4, true, {{0, 0}, {0.2, 0}, {0.2, 0.4}, {0, 0.4}}},
                      {1, 5, 0, 6, false, {{0.2, 0}, {0.3, 0.1}}}};
    fields.lines = {{{-0.1, 0.0}, {0.3, 0.5}, 7, 1}};
    return fields;
}

// What one definition call hands out, as counts of host memory.
struct Held {
    // Defaults to an error, so a field that is never set cannot pass as success.
    GSErrCode result = APIERR_GENERAL;
    // The net change in live memory blocks, measured straight after the read and before any
    // dispose.
    Int32 handles = 0;  // more than before the call
    Int32 images = 0;
    // Measured against the same count taken before the read, so 0 means the dispose gave back
    // everything the read allocated.
    Int32 handlesAfterDispose = 0;
    Int32 imagesAfterDispose = 0;
    GSErrCode disposed = APIERR_GENERAL;  // what the dispose call answered
};

// One parameter row: the kind of attribute to put, how to read it, and how many handles and
// profile images that read should hold.
struct DefinitionCase : testsupport::NamedCase {
    std::string type;
    AttributeFields fields;
    API_AttrTypeID typeID;
    // Selects the GetDefExt and DisposeAttrDefsHdlsExt pair instead of GetDef and
    // DisposeAttrDefsHdls. Composites and profiles use this pair.
    bool extended;  // read by ACAPI_Attribute_GetDefExt
    Int32 handles;
    Int32 images;
};

class DefinitionMemory : public Definitions, public ::testing::WithParamInterface<DefinitionCase> {
protected:
    // Takes both counts first, then reads, measures, disposes and measures again. Both measures
    // are against the first counts, so the memory the read and the dispose leave behind can be
    // told apart.
    Held ReadAndDispose(Int32 index)
    {
        const DefinitionCase& row = GetParam();
        Held held;
        const Int32 blocks = BMLiveBlockCount();
        const Int32 images = host.LiveProfileImageCount();
        API_AttributeDef defs;
        API_AttributeDefExt defsExt;
        // Both structures start zeroed, so the dispose finds null handles in every field the read
        // did not fill, including after a failed read.
        std::memset(&defs, 0, sizeof defs);
        std::memset(&defsExt, 0, sizeof defsExt);
        held.result = row.extended ? Table().ACAPI_Attribute_GetDefExt(row.typeID, API_AttributeIndex(index), &defsExt)
                                   : Table().ACAPI_Attribute_GetDef(row.typeID, API_AttributeIndex(index), &defs);
        held.handles = BMLiveBlockCount() - blocks;
        held.images = host.LiveProfileImageCount() - images;
        // The dispose runs whatever the read answered, so the unreadable case also checks that a
        // dispose of the untouched structure holds nothing.
        held.disposed =
            row.extended ? Table().ACAPI_DisposeAttrDefsHdlsExt(&defsExt) : Table().ACAPI_DisposeAttrDefsHdls(&defs);
        held.handlesAfterDispose = BMLiveBlockCount() - blocks;
        held.imagesAfterDispose = host.LiveProfileImageCount() - images;
        return held;
    }
};

// The read must hold exactly the row's counts, and the dispose must return both counts to where
// they stood before the read.
TEST_P(DefinitionMemory, IsHeldUntilTheDisposeCallReleasesIt)
{
    const DefinitionCase& row = GetParam();
    const Held held = ReadAndDispose(Put(row.type, row.fields));
    EXPECT_EQ(held.result, NoError);
    EXPECT_EQ(held.handles, row.handles);
    EXPECT_EQ(held.images, row.images);
    EXPECT_EQ(held.handlesAfterDispose, 0);
    EXPECT_EQ(held.imagesAfterDispose, 0);
}

// The fault changes the answer, not what the host holds: a leak check under a fault shows the
// caller's leaks only.
TEST_P(DefinitionMemory, IsReleasedByADisposeCallThatAFaultMakesFailOrThrow)
{
    const DefinitionCase& row = GetParam();
    const char* const dispose = row.extended ? "ACAPI_DisposeAttrDefsHdlsExt" : "ACAPI_DisposeAttrDefsHdls";
    // The first pass makes the dispose call return an error and the second makes it throw. Clear
    // runs before each pass so the throw is not added on top of the earlier failure.
    for (const bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "throwing" : "failing");
        host.GetFaultPlan().Clear();
        if (throws)
            host.GetFaultPlan().Throw(dispose);
        else
            host.GetFaultPlan().Fail(dispose, APIERR_GENERAL);
        // The counts are taken before Put and the read, so the checks at the end cover the whole
        // round trip under the fault.
        const Int32 blocks = BMLiveBlockCount();
        const Int32 images = host.LiveProfileImageCount();
        GSErrCode disposed = NoError;
        // A throw skips ReadAndDispose's return. Only in the throwing pass does the catch turn it
        // into APIERR_GENERAL; a throw in the failing pass becomes NoError and fails the
        // expectation below.
        try {
            disposed = ReadAndDispose(Put(row.type, row.fields)).disposed;
        } catch (const std::runtime_error&) {
            disposed = throws ? APIERR_GENERAL : NoError;
        }
        EXPECT_EQ(disposed, APIERR_GENERAL);
        EXPECT_EQ(BMLiveBlockCount(), blocks);
        EXPECT_EQ(host.LiveProfileImageCount(), images);
    }
}

// An unreadable definition must answer APIERR_GENERAL and allocate nothing, while
// ACAPI_Attribute_Get of the same index still succeeds.
TEST_P(DefinitionMemory, OfAnUnreadableAttributeIsAnErrorAndHoldsNothing)
{
    const DefinitionCase& row = GetParam();
    const Int32 index = Put(row.type, row.fields, true);
    const Held held = ReadAndDispose(index);
    EXPECT_EQ(held.result, APIERR_GENERAL);
    EXPECT_EQ(held.handles, 0);
    EXPECT_EQ(held.images, 0);
    API_Attribute record = Record(row.typeID);
    record.header.index = API_AttributeIndex(index);
    EXPECT_EQ(Table().ACAPI_Attribute_Get(&record), NoError) << "the record itself stays readable";
}

// A solid line has no items and so no handle. A fill holds line items plus lengths and a composite
// holds skins plus lines, two handles each. A profile holds no handles but one image when it has
// hatches.
INSTANTIATE_TEST_SUITE_P(Definitions, DefinitionMemory,
                         ::testing::ValuesIn(std::vector<DefinitionCase>{
                             {{"DashedLine"}, "lineTypes", Dashed(), API_LinetypeID, false, 1, 0},
                             {{"SymbolLine"}, "lineTypes", Symbols(), API_LinetypeID, false, 1, 0},
                             {{"SolidLine"}, "lineTypes", hostsim::LineTypeFields{}, API_LinetypeID, false, 0, 0},
                             {{"VectorFill"}, "fills", Hatch(), API_FilltypeID, false, 2, 0},
                             {{"Composite"}, "composites", Wall(), API_CompWallID, true, 2, 0},
                             {{"ProfileWithImage"}, "profiles", Beam(), API_ProfileID, true, 0, 1},
                             {{"ProfileWithoutImage"}, "profiles", hostsim::ProfileFields{}, API_ProfileID, true, 0, 0},
                         }),
                         testsupport::CaseName());

// A dashed line fills only the dash handle and a symbol line only the line-item handle; the other
// handle stays null in each.
TEST_F(Definitions, LineTypeItemsComeBackInOrderAndOnlyOfTheLinesKind)
{
    const Int32 dashed = Put("lineTypes", Dashed());
    const Int32 symbols = Put("lineTypes", Symbols());
    API_AttributeDef dashDefs{};
    ASSERT_EQ(Table().ACAPI_Attribute_GetDef(API_LinetypeID, API_AttributeIndex(dashed), &dashDefs), NoError);
    ASSERT_NE(dashDefs.lineTypeDashItems, nullptr);
    EXPECT_EQ(dashDefs.lineTypeLineItems, nullptr);
    // The handle holds exactly one API_DashItems per pair: 2 entries for Dashed.
    EXPECT_EQ(BMGetHandleSize(reinterpret_cast<GSConstHandle>(dashDefs.lineTypeDashItems)), 2 * sizeof(API_DashItems));
    EXPECT_EQ((*dashDefs.lineTypeDashItems)[1].dash, 0.0625);
    EXPECT_EQ((*dashDefs.lineTypeDashItems)[0].gap, 0.125);
    API_AttributeDef symbolDefs{};
    ASSERT_EQ(Table().ACAPI_Attribute_GetDef(API_LinetypeID, API_AttributeIndex(symbols), &symbolDefs), NoError);
    EXPECT_EQ(symbolDefs.lineTypeDashItems, nullptr);
    ASSERT_NE(symbolDefs.lineTypeLineItems, nullptr);
    const API_LineItems& arc = (*symbolDefs.lineTypeLineItems)[2];
    EXPECT_EQ(arc.itemType, 9);
    EXPECT_EQ(arc.itemCenterOffs, 1.5);
    EXPECT_EQ(arc.itemRadius, 0.25);
    EXPECT_EQ(arc.itemEndAngle, 2.5);
    EXPECT_EQ((*symbolDefs.lineTypeLineItems)[1].itemBegPos.y, 0.25);
    Table().ACAPI_DisposeAttrDefsHdls(&dashDefs);
    Table().ACAPI_DisposeAttrDefsHdls(&symbolDefs);

    // The record agrees with the definition: itemCount is 3, one for each line item in Symbols.
    API_Attribute record = Record(API_LinetypeID);
    record.header.index = API_AttributeIndex(symbols);
    ASSERT_EQ(Table().ACAPI_Attribute_Get(&record), NoError);
    EXPECT_EQ(record.linetype.kind, 2);
    EXPECT_EQ(record.linetype.itemCount, 3);
    EXPECT_EQ(record.linetype.height, 0.5);
    EXPECT_EQ(record.linetype.period, 2.0);
}

TEST_F(Definitions, ALineTypeCreatedWithItemsReadsThemBack)
{
    // The record's itemCount of 2 matches the two entries allocated below.
    API_Attribute created = Record(API_LinetypeID, "Dash dot");
    created.linetype.kind = 1;
    created.linetype.defineScale = 100.0;
    created.linetype.period = 1.0;
    created.linetype.itemCount = 2;
    API_AttributeDef defs{};
    defs.lineTypeDashItems = reinterpret_cast<API_DashItems**>(BMAllocateHandle(2 * sizeof(API_DashItems), 0, 0));
    (*defs.lineTypeDashItems)[0] = {0.75, 0.125};
    (*defs.lineTypeDashItems)[1] = {0.0, 0.125};
    ASSERT_EQ(Create(created, &defs), NoError);
    // The caller's handle is disposed before the read, yet the read below expects the items, so
    // Create has to keep them apart from this handle.
    Table().ACAPI_DisposeAttrDefsHdls(&defs);

    API_AttributeDef read{};
    ASSERT_EQ(Table().ACAPI_Attribute_GetDef(API_LinetypeID, created.header.index, &read), NoError);
    ASSERT_NE(read.lineTypeDashItems, nullptr);
    EXPECT_EQ((*read.lineTypeDashItems)[0].dash, 0.75);
    EXPECT_EQ((*read.lineTypeDashItems)[1].gap, 0.125);
    Table().ACAPI_DisposeAttrDefsHdls(&read);
    API_Attribute record = Record(API_LinetypeID);
    record.header.index = created.header.index;
    ASSERT_EQ(Table().ACAPI_Attribute_Get(&record), NoError);
    EXPECT_EQ(record.linetype.defineScale, 100.0);
    EXPECT_EQ(record.linetype.itemCount, 2);
}

// The dashes a line type's definition holds, as (dash, gap) pairs; one (-1, -1) when it cannot be read.
std::vector<std::pair<double, double>> DashesOf(API_AttributeIndex index)
{
    API_AttributeDef defs{};
    if (Table().ACAPI_Attribute_GetDef(API_LinetypeID, index, &defs) != NoError)
        return {{-1.0, -1.0}};
    std::vector<std::pair<double, double>> dashes;
    const GSSize size = defs.lineTypeDashItems == nullptr
                            ? 0
                            : BMGetHandleSize(reinterpret_cast<GSConstHandle>(defs.lineTypeDashItems));
    for (std::size_t i = 0; i < static_cast<std::size_t>(size) / sizeof(API_DashItems); ++i)
        dashes.emplace_back((*defs.lineTypeDashItems)[i].dash, (*defs.lineTypeDashItems)[i].gap);
    Table().ACAPI_DisposeAttrDefsHdls(&defs);
    return dashes;
}

TEST_F(Definitions, AModificationWithoutTheItemsHandleKeepsTheItems)
{
    const Int32 index = Put("lineTypes", Dashed());
    API_Attribute record = Record(API_LinetypeID);
    record.header.index = API_AttributeIndex(index);
    ASSERT_EQ(Table().ACAPI_Attribute_Get(&record), NoError);
    record.linetype.period = 1.5;
    // A null definition pointer changes only the record, here the period. The dash items must stay
    // exactly as Put made them.
    ASSERT_EQ(InCommand([&] { return Table().ACAPI_Attribute_Modify(&record, nullptr); }), NoError);
    EXPECT_EQ(DashesOf(API_AttributeIndex(index)),
              (std::vector<std::pair<double, double>>{{0.5, 0.125}, {0.0625, 0.0625}}));

    API_AttributeDef defs{};
    // A one-entry handle, with itemCount set to 1 to match, replaces both old pairs.
    defs.lineTypeDashItems = reinterpret_cast<API_DashItems**>(BMAllocateHandle(sizeof(API_DashItems), 0, 0));
    (*defs.lineTypeDashItems)[0] = {0.25, 0.25};
    record.linetype.itemCount = 1;
    ASSERT_EQ(InCommand([&] { return Table().ACAPI_Attribute_Modify(&record, &defs); }), NoError);
    Table().ACAPI_DisposeAttrDefsHdls(&defs);
    EXPECT_EQ(DashesOf(API_AttributeIndex(index)), (std::vector<std::pair<double, double>>{{0.25, 0.25}}));
}

// Kind 1 declares two items, but the definition has no dash handle, so creation must answer
// APIERR_BADPARS.
TEST_F(Definitions, ADashedLineTypeWithoutItsItemsIsRefused)
{
    API_Attribute created = Record(API_LinetypeID, "Dashed");
    created.linetype.kind = 1;
    created.linetype.itemCount = 2;
    API_AttributeDef none{};
    EXPECT_EQ(Create(created, &none), APIERR_BADPARS);
}

TEST_F(Definitions, FillLinesAndCompositeSkinsComeAsTheProjectHoldsThem)
{
    const Int32 fill = Put("fills", Hatch());
    const Int32 wall = Put("composites", Wall());
    API_AttributeDef fillDefs{};
    ASSERT_EQ(Table().ACAPI_Attribute_GetDef(API_FilltypeID, API_AttributeIndex(fill), &fillDefs), NoError);
    ASSERT_NE(fillDefs.fillLineItems, nullptr);
    // The first fill line has three parts, from its three lengths, so the second line's firstPart
    // is 3. fillLineLengths[1] is the first line's second length, -0.25.
    EXPECT_EQ((*fillDefs.fillLineItems)[0].partCount, 3);
    EXPECT_EQ((*fillDefs.fillLineItems)[1].firstPart, 3);
    EXPECT_EQ((*fillDefs.fillLineItems)[0].offset.y, 0.4);
    EXPECT_EQ((*fillDefs.fillLineLengths)[1], -0.25);
    Table().ACAPI_DisposeAttrDefsHdls(&fillDefs);

    API_AttributeDefExt wallDefs{};
    ASSERT_EQ(Table().ACAPI_Attribute_GetDefExt(API_CompWallID, API_AttributeIndex(wall), &wallDefs), NoError);
    ASSERT_NE(wallDefs.compositeSkins, nullptr);
    // A composite read fills skins and lines but leaves profileItems null.
    EXPECT_EQ(wallDefs.profileItems, nullptr);
    EXPECT_EQ((*wallDefs.compositeSkins)[1].flagBits, 32);
    EXPECT_EQ((*wallDefs.compositeSkins)[1].thickness, 0.115);
    EXPECT_EQ((*wallDefs.compositeSkins)[0].framePen, 3);
    // Three entries, one for each line component in Wall; the third has pen 5.
    EXPECT_EQ(BMGetHandleSize(reinterpret_cast<GSConstHandle>(wallDefs.compositeLines)),
              3 * sizeof(API_CWallLineComponent));
    EXPECT_EQ((*wallDefs.compositeLines)[2].pen, 5);
    Table().ACAPI_DisposeAttrDefsHdlsExt(&wallDefs);
}

TEST_F(Definitions, AProfileImageCarriesHatchesAndLinesAndItsDimensions)
{
    const Int32 beam = Put("profiles", Beam());
    API_AttributeDefExt defs{};
    ASSERT_EQ(Table().ACAPI_Attribute_GetDefExt(API_ProfileID, API_AttributeIndex(beam), &defs), NoError);
    ASSERT_NE(defs.profileItems, nullptr);
    const ProfileVectorImage& image = *defs.profileItems;
    ASSERT_EQ(image.hatches.size(), 2u);
    EXPECT_EQ(image.hatches[0].fillBackgroundPen, 91);
    EXPECT_EQ(image.hatches[0].contour.size(), 4u);
    EXPECT_EQ(image.hatches[1].contourPen, 6);
    ASSERT_EQ(image.lines.size(), 1u);
    EXPECT_EQ(image.lines[0].pen, 7);
    const ProfileVectorImageOperations operations;
    const std::pair<double, double> size = operations.CalculateBuildingDimensions(image);
    // The width is 0.3 - (-0.1) = 0.4, and the height runs from 0 to the line's end at 0.5.
    EXPECT_DOUBLE_EQ(size.first, 0.4) << "from the line's start at -0.1 to the hatch's edge at 0.3";
    EXPECT_DOUBLE_EQ(size.second, 0.5);
    EXPECT_TRUE(operations.HasCoreSkin(image));
    // Read as a host's image is read: item by item, the hatches through their hatch objects, which
    // give the outline in the host's polygon form (closed by repeating the first vertex).
    std::vector<std::string> items;
    // Non-hatch items have no hatch object: asking for one throws std::logic_error.
    for (ConstVectorImageIterator item(image); !item.IsEOI(); ++item) {
        if (item.GetItemType() != VectorImageItemType::Hatch) {
            items.push_back("line");
            EXPECT_THROW(image.GetHatchObject(item), std::logic_error);
            continue;
        }
        const HatchObject& hatch = image.GetHatchObject(item);
        std::string text = "hatch in pen " + std::to_string(hatch.GetContPen().GetIndex()) + ":";
        for (const Geometry::Point2<double>& point : hatch.GetPoints())
            text += " (" + std::to_string(point.x) + " " + std::to_string(point.y) + ")";
        text += " ends";
        for (const UInt32 end : hatch.GetContourEnds())
            text += " " + std::to_string(end);
        items.push_back(text);
    }
    // Each point list starts with an extra (0, 0), and the outline follows from index 1 closed by
    // its first vertex. The rectangle's four vertices become six points ending at 5, and the
    // two-vertex hatch becomes four points ending at 3.
    EXPECT_EQ(items,
              (std::vector<std::string>{"hatch in pen 4: (0.000000 0.000000) (0.000000 0.000000) (0.200000 0.000000) "
                                        "(0.200000 0.400000) (0.000000 0.400000) (0.000000 0.000000) ends 5",
                                        "hatch in pen 6: (0.000000 0.000000) (0.200000 0.000000) (0.300000 0.100000) "
                                        "(0.200000 0.000000) ends 3",
                                        "line"}));
    Table().ACAPI_DisposeAttrDefsHdlsExt(&defs);
    // The extended dispose also sets profileItems back to null.
    EXPECT_EQ(defs.profileItems, nullptr);

    // An image with no hatches or lines measures (0, 0) and has no core skin.
    ProfileVectorImage empty;
    EXPECT_EQ(operations.CalculateBuildingDimensions(empty), std::make_pair(0.0, 0.0));
    EXPECT_FALSE(operations.HasCoreSkin(empty));
}

// A hatch's box reaches as far as its arcs bulge: the unit square whose bottom edge is an arc.
struct ArcBoundsCase : testsupport::NamedCase {
    double angle;  // of the arc from (0, 0) to (1, 0)
    double xMin;
    double yMin;
    double xMax;
};

class ArcBounds : public ::testing::TestWithParam<ArcBoundsCase> {};

TEST_P(ArcBounds, IncludeWhereTheArcBulgesOut)
{
    ProfileVectorImage image;
    ProfileVectorImage::Hatch hatch;
    hatch.contour = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Vertices 1 and 2 mark the bottom edge from (0, 0) to (1, 0), as the struct comment says, and
    // the angle comes from the row.
    hatch.arcs = {{1, 2, GetParam().angle}};
    image.hatches.push_back(hatch);
    Box2DData bounds;
    // Only the box is wanted; the two other outputs are passed as null.
    ProfileVectorImageOperations().CalculateBounds(image, &bounds, nullptr, nullptr);
    EXPECT_NEAR(bounds.xMin, GetParam().xMin, 1e-12);
    EXPECT_NEAR(bounds.yMin, GetParam().yMin, 1e-12);
    EXPECT_NEAR(bounds.xMax, GetParam().xMax, 1e-12);
    EXPECT_NEAR(bounds.yMax, 1.0, 1e-12);
}

// π, so the rows give their arc angles as fractions of a half turn.
constexpr double HalfTurn = 3.14159265358979323846;

// For a chord of 1 and angle θ the radius is 1 / (2 sin(θ/2)). A quarter turn gives √0.5, with the
// centre 0.5 above the chord, so the lowest point is 0.5 - √0.5 ≈ -0.207. Three quarters gives the
// same radius centred at (0.5, -0.5).
INSTANTIATE_TEST_SUITE_P(
    Definitions, ArcBounds,
    ::testing::ValuesIn(std::vector<ArcBoundsCase>{
        // Counter-clockwise from (0, 0) to (1, 0) the arc runs below the edge.
        {{"HalfCircleOutward"}, HalfTurn, 0.0, -0.5, 1.0},
        {{"QuarterCircleOutward"}, HalfTurn / 2, 0.0, 0.5 - std::sqrt(0.5), 1.0},
        // Clockwise it runs into the square and the box is the square's.
        {{"HalfCircleInward"}, -HalfTurn, 0.0, 0.0, 1.0},
        // Three quarters of a turn about (0.5, -0.5) bulge below and past both sides.
        {{"ThreeQuarterCircle"}, 1.5 * HalfTurn, 0.5 - std::sqrt(0.5), -0.5 - std::sqrt(0.5), 0.5 + std::sqrt(0.5)},
    }),
    testsupport::CaseName());

struct BadDefinition : testsupport::NamedCase {
    API_AttrTypeID typeID;
    Int32 index;
    GSErrCode expected;
};

class RefusedDefinition : public Definitions, public ::testing::WithParamInterface<BadDefinition> {};

// GetDef and GetDefExt must give the same error and allocate no block.
TEST_P(RefusedDefinition, AnswersAnErrorAndNoHandles)
{
    const BadDefinition& row = GetParam();
    API_AttributeDef defs{};
    API_AttributeDefExt defsExt{};
    const Int32 blocks = BMLiveBlockCount();
    EXPECT_EQ(Table().ACAPI_Attribute_GetDef(row.typeID, API_AttributeIndex(row.index), &defs), row.expected);
    EXPECT_EQ(Table().ACAPI_Attribute_GetDefExt(row.typeID, API_AttributeIndex(row.index), &defsExt), row.expected);
    EXPECT_EQ(BMLiveBlockCount(), blocks);
}

// No attribute is put in these tests: index 77 does not exist, index 0 is refused as an index, and
// type 99 is refused as a parameter.
INSTANTIATE_TEST_SUITE_P(Definitions, RefusedDefinition,
                         ::testing::ValuesIn(std::vector<BadDefinition>{
                             {{"NoSuchIndex"}, API_LinetypeID, 77, APIERR_BADINDEX},
                             {{"IndexZero"}, API_CompWallID, 0, APIERR_BADINDEX},
                             {{"NoSuchType"}, static_cast<API_AttrTypeID>(99), 1, APIERR_BADPARS},
                         }),
                         testsupport::CaseName());

TEST_F(Definitions, WithoutARecordToFillTheCallsAreRefused)
{
    const Int32 line = Put("lineTypes", Dashed());
    // With a null output pointer both calls answer APIERR_BADPARS, even for an attribute that
    // exists.
    EXPECT_EQ(Table().ACAPI_Attribute_GetDef(API_LinetypeID, API_AttributeIndex(line), nullptr), APIERR_BADPARS);
    EXPECT_EQ(Table().ACAPI_Attribute_GetDefExt(API_LinetypeID, API_AttributeIndex(line), nullptr), APIERR_BADPARS);
}

// ---- What a read hands over beyond the record ----

hostsim::SurfaceFields Textured(const std::string& file)
{
    hostsim::SurfaceFields fields;
    fields.shine = 3500;
    fields.transparencyAttenuation = 7;
    fields.emissionAttenuation = 8;
    fields.specularColour = {0.25, 0.5, 0.75};
    fields.emissionColour = {1.0, 0.5, 0.0};
    fields.fillPen = 9;
    fields.texture.file = file;
    fields.texture.name = "Ziegel";
    fields.texture.status = 3;
    fields.texture.xSize = 0.5;
    return fields;
}

// Only a surface with a texture file gets a location. The read allocates it, raising the live
// count by one, and the test's delete brings the count back.
TEST_F(Definitions, ASurfaceReadAttachesATextureLocationThatTheReaderDeletes)
{
    const Int32 textured = Put("surfaces", Textured("/textures/brick.jpg"));
    const Int32 plain = Put("surfaces", Textured(""));
    const Int32 before = IOLiveLocationCount();
    API_Attribute record = Record(API_MaterialID);
    record.header.index = API_AttributeIndex(textured);
    ASSERT_EQ(Table().ACAPI_Attribute_Get(&record), NoError);
    ASSERT_NE(record.material.texture.fileLocation, nullptr);
    EXPECT_EQ(IOLiveLocationCount(), before + 1);
    EXPECT_EQ(record.material.texture.fileLocation->ToDisplayText().ToUtf8(), "/textures/brick.jpg");
    EXPECT_EQ(record.material.shine, 3500);
    EXPECT_EQ(record.material.emissionAttenuation, 8);
    EXPECT_EQ(record.material.specularColor.blue, 0.75);
    EXPECT_EQ(record.material.emissionColor.red, 1.0);
    EXPECT_EQ(record.material.fillPen, 9);
    EXPECT_EQ(record.material.texture.status, 3);
    EXPECT_EQ(record.material.texture.name[0], u'Z');
    delete record.material.texture.fileLocation;
    EXPECT_EQ(IOLiveLocationCount(), before);

    API_Attribute untextured = Record(API_MaterialID);
    untextured.header.index = API_AttributeIndex(plain);
    ASSERT_EQ(Table().ACAPI_Attribute_Get(&untextured), NoError);
    // With no file the location stays null and nothing is allocated, but xSize is still copied.
    EXPECT_EQ(untextured.material.texture.fileLocation, nullptr);
    EXPECT_EQ(untextured.material.texture.xSize, 0.5);
    EXPECT_EQ(IOLiveLocationCount(), before);
}

// Texts are written only through the pointers the caller set, and each pointer comes back
// unchanged. A field the caller left null stays null, so a bare record gets no texts at all.
TEST_F(Definitions, ABuildingMaterialReadFillsTheTextsThatTheCallerPointsAt)
{
    hostsim::BuildingMaterialFields fields;
    fields.id = "PX-365";
    fields.manufacturer = "Porix";
    fields.description = "Plan block";
    const Int32 index = Put("buildingMaterials", fields);
    GS::UniString id;
    GS::UniString description;
    API_Attribute record = Record(API_BuildingMaterialID);
    record.header.index = API_AttributeIndex(index);
    record.buildingMaterial.id = &id;
    record.buildingMaterial.description = &description;
    ASSERT_EQ(Table().ACAPI_Attribute_Get(&record), NoError);
    EXPECT_EQ(id.ToUtf8(), "PX-365");
    EXPECT_EQ(description.ToUtf8(), "Plan block");
    EXPECT_EQ(record.buildingMaterial.id, &id);
    EXPECT_EQ(record.buildingMaterial.manufacturer, nullptr) << "no text where the caller pointed at none";

    API_Attribute bare = Record(API_BuildingMaterialID);
    bare.header.index = API_AttributeIndex(index);
    ASSERT_EQ(Table().ACAPI_Attribute_Get(&bare), NoError);
    EXPECT_EQ(bare.buildingMaterial.id, nullptr);
    EXPECT_EQ(bare.buildingMaterial.description, nullptr);
}

TEST_F(Definitions, AProfileRecordCarriesItsFiveUsesAndAModificationKeepsItsImage)
{
    hostsim::ProfileFields fields = Beam();
    fields.usableAsHandrail = true;
    const Int32 index = Put("profiles", fields);
    API_Attribute record = Record(API_ProfileID);
    record.header.index = API_AttributeIndex(index);
    ASSERT_EQ(Table().ACAPI_Attribute_Get(&record), NoError);
    const API_ProfileAttrType& profile = record.profile;
    // Put set only the beam and handrail uses, so exactly those two of the five flags read true.
    EXPECT_EQ((std::vector<bool>{profile.usableAsWall, profile.usableAsBeam, profile.usableAsColumn,
                                 profile.usableAsHandrail, profile.usableAsOpeningFrame}),
              (std::vector<bool>{false, true, false, true, false}));
    record.profile.usableAsOpeningFrame = true;
    // A modification with a null definition pointer changes the flag but keeps the profile image,
    // whose two hatches are still read back below.
    ASSERT_EQ(InCommand([&] { return Table().ACAPI_Attribute_Modify(&record, nullptr); }), NoError);
    API_AttributeDefExt defs{};
    ASSERT_EQ(Table().ACAPI_Attribute_GetDefExt(API_ProfileID, API_AttributeIndex(index), &defs), NoError);
    ASSERT_NE(defs.profileItems, nullptr);
    EXPECT_EQ(defs.profileItems->hatches.size(), 2u);
    Table().ACAPI_DisposeAttrDefsHdlsExt(&defs);
}

}  // namespace
