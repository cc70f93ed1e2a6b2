// The host's attribute services as a bundle calls them: lookups, creation and modification with
// the definition's handles (a composite's skins and lines through the extended calls), deletion, classification and
// property values of attributes, attribute folders.
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AttributeTestSupport.hpp"
#include "BM/Memory.hpp"
#include "HostMemory.hpp"
#include "HostTestSupport.hpp"

namespace {

using namespace attributetest;

// Fixture for every test here; each test gets its own host, and the calls made through Table() are
// checked against host.GetProject(), which the tests read and at times replace or edit directly,
// and against host.Undo().
class Attributes : public testsupport::FreshRuntime {
protected:
    hostsim::Host host;
};

// A building material with a value in every field.
API_Attribute BrickRecord(GS::UniString* manufacturer, GS::UniString* description)
{
    // Every field is set to a value other than a zeroed record's, so a lookup that copies back
    // only some fields fails on the ones it misses. cutFill 1 and cutSurface 2 are indexes that
    // must exist when the brick is created; CreateBrick makes surfaces 1 and 2 first.
    API_Attribute record = Record(API_BuildingMaterialID, "Ziegel \xC3\xBC");
    API_BuildingMaterialType& material = record.buildingMaterial;
    // Only the pointers go into the record; the caller keeps the strings alive across the call.
    // The modification test changes a string after creation and finds the stored text unchanged,
    // so the host copies the text.
    material.manufacturer = manufacturer;
    material.description = description;
    material.connectionPriority = 7;
    material.cutFill = API_AttributeIndex(1);
    material.cutFillPen = 3;
    material.cutFillBackgroundPen = 4;
    material.cutSurface = API_AttributeIndex(2);
    material.cutSurfaceSetting = 1;
    material.thermalConductivity = 0.08;
    material.density = 350.0;
    material.heatCapacity = 1000.0;
    material.embodiedEnergy = 12.5;
    material.embodiedCarbon = 0.25;
    material.physicalPropertiesSet = true;
    return record;
}

// Creates the surfaces the brick names (its cut surface is the second), then the brick.
GSErrCode CreateBrick(API_Attribute& brick)
{
    // Each surface is created in order, and the first failure returns its code at once, so the
    // brick is only attempted once both surfaces exist. Created in a project that has no surfaces
    // yet, "Brick cut" gets index 2, which is the index the brick's cutSurface names.
    for (const char* name : {"Brick face", "Brick cut"}) {
        API_Attribute surface = Record(API_MaterialID, name);
        if (const GSErrCode created = Create(surface); created != NoError)
            return created;
    }
    return Create(brick);
}

// How a lookup names the attribute it wants.
struct Lookup : testsupport::NamedCase {
    // setUp receives the header to fill in, then the brick's header as creation wrote it back,
    // then the layer's, so a case can copy a GUID or index from either; the fields it leaves alone
    // keep Record's values.
    std::function<void(API_Attr_Head&, const API_Attr_Head& created, const API_Attr_Head& layer)> setUp;
    GSErrCode expected;
};

// Runs the same body once per Lookup row listed in the instantiation below.
class AttributeLookup : public Attributes, public ::testing::WithParamInterface<Lookup> {};

// The brick becomes building material 1 and the layer becomes layer 1; the surfaces CreateBrick
// makes first are of another type and do not use up building material indexes.
TEST_P(AttributeLookup, FindsByIndexThenGuidThenExactName)
{
    GS::UniString manufacturer("Porix");
    API_Attribute brick = BrickRecord(&manufacturer, nullptr);
    API_Attribute layer = Record(API_LayerID, "Walls");
    ASSERT_EQ(CreateBrick(brick), NoError);
    ASSERT_EQ(Create(layer), NoError);

    API_Attribute read = Record(API_BuildingMaterialID);
    // Only what the row's setUp writes identifies the wanted attribute; the record's type stays
    // that of a building material, whatever the row copies in.
    GetParam().setUp(read.header, brick.header, layer.header);
    ASSERT_EQ(Table().ACAPI_Attribute_Get(&read), GetParam().expected);
    // A refused lookup is checked only for its code; what it leaves in the record is not part of
    // the contract tested here.
    if (GetParam().expected != NoError)
        return;
    EXPECT_STREQ(read.header.name, "Ziegel \xC3\xBC");
    EXPECT_EQ(IndexOf(read.header.index), 1);
    EXPECT_EQ(read.header.guid, brick.header.guid);
    // The stamp read back equals the one creation handed out, so a lookup does not restamp the
    // attribute.
    EXPECT_EQ(read.header.modiTime, brick.header.modiTime);
    EXPECT_EQ(read.buildingMaterial.connectionPriority, 7);
    EXPECT_EQ(IndexOf(read.buildingMaterial.cutSurface), 2);
    EXPECT_EQ(read.buildingMaterial.cutFillBackgroundPen, 4);
    EXPECT_EQ(read.buildingMaterial.density, 350.0);
    EXPECT_EQ(read.buildingMaterial.embodiedCarbon, 0.25);
    EXPECT_TRUE(read.buildingMaterial.physicalPropertiesSet);
    // Although the brick was created with a manufacturer text, the read record's pointer is null,
    // so a reader never receives a pointer into the host's storage that it could outlive or free.
    EXPECT_EQ(read.buildingMaterial.manufacturer, nullptr) << "the host hands out no pointers to its texts";
}

// Rows pair one way of naming the wanted attribute with the result code. Index 2 is unknown
// because the brick is the only building material. The layer's GUID is real but belongs to another
// type, and it is still answered with APIERR_BADINDEX rather than matched across types.
INSTANTIATE_TEST_SUITE_P(
    Attributes, AttributeLookup,
    ::testing::ValuesIn(std::vector<Lookup>{
        {{"ByIndex"},
         [](API_Attr_Head& h, const API_Attr_Head&, const API_Attr_Head&) { h.index = API_AttributeIndex(1); },
         NoError},
        {{"ByGuid"}, [](API_Attr_Head& h, const API_Attr_Head& c, const API_Attr_Head&) { h.guid = c.guid; }, NoError},
        {{"ByName"},
         [](API_Attr_Head& h, const API_Attr_Head&, const API_Attr_Head&) { std::strcpy(h.name, "Ziegel \xC3\xBC"); },
         NoError},
        {{"IndexBeforeAWrongName"},
         [](API_Attr_Head& h, const API_Attr_Head&, const API_Attr_Head&) {
             // The index alone finds the brick: the lookup returns NoError and the brick's own
             // name, so the mismatching name is not checked against it.
             h.index = API_AttributeIndex(1);
             std::strcpy(h.name, "other");
         },
         NoError},
        {{"NameDifferingInCase"},
         [](API_Attr_Head& h, const API_Attr_Head&, const API_Attr_Head&) { std::strcpy(h.name, "ziegel \xC3\xBC"); },
         APIERR_BADNAME},
        {{"NameWithATrailingSpace"},
         [](API_Attr_Head& h, const API_Attr_Head&, const API_Attr_Head&) { std::strcpy(h.name, "Ziegel \xC3\xBC "); },
         APIERR_BADNAME},
        {{"UnknownIndex"},
         [](API_Attr_Head& h, const API_Attr_Head&, const API_Attr_Head&) { h.index = API_AttributeIndex(2); },
         APIERR_BADINDEX},
        {{"GuidOfAnotherType"},
         [](API_Attr_Head& h, const API_Attr_Head&, const API_Attr_Head& l) { h.guid = l.guid; },
         APIERR_BADINDEX},
        {{"UnknownGuid"},
         [](API_Attr_Head& h, const API_Attr_Head&, const API_Attr_Head&) {
             // The test expects this GUID to belong to no attribute, so the lookup fails with
             // APIERR_BADINDEX.
             h.guid = GSGuid2APIGuid(hostsim::MakeHostGuid(0x7777));
         },
         APIERR_BADINDEX},
    }),
    testsupport::CaseName());

// Layers count 1, 2 and the profile counts 1 again, so numbering is per type. "walls" is accepted
// beside "Walls", so the uniqueness check compares the name's bytes without folding case; a second
// "Walls" of the same type is refused, and an empty name is refused as a bad parameter.
TEST_F(Attributes, CreationNumbersEachTypeFromOneAndKeepsNamesUniqueByExactBytes)
{
    API_Attribute first = Record(API_LayerID, "Walls");
    API_Attribute second = Record(API_LayerID, "walls");
    API_Attribute again = Record(API_LayerID, "Walls");
    API_Attribute empty = Record(API_LayerID, "");
    API_Attribute otherType = Record(API_ProfileID, "Walls");
    ASSERT_EQ(Create(first), NoError);
    ASSERT_EQ(Create(second), NoError);
    EXPECT_EQ(Create(again), APIERR_NAMEALREADYUSED);
    EXPECT_EQ(Create(empty), APIERR_BADPARS);
    ASSERT_EQ(Create(otherType), NoError);
    EXPECT_EQ(IndexOf(first.header.index), 1);
    EXPECT_EQ(IndexOf(second.header.index), 2);
    EXPECT_EQ(IndexOf(otherType.header.index), 1);
    // Each creation writes a fresh GUID and a fresh stamp back into the caller's header; the test
    // only relies on them being non-null and differing between the two layers.
    EXPECT_NE(first.header.guid, APINULLGuid);
    EXPECT_NE(first.header.guid, second.header.guid);
    EXPECT_NE(first.header.modiTime, second.header.modiTime);
    // A new attribute lands in no folder, which the host keeps as an empty path.
    EXPECT_TRUE(host.GetProject().attributes["layers"][0].folder.empty());

    // A GUID the caller gives is kept while it is free; a taken one is replaced.
    API_Attribute given = Record(API_LayerID, "Given");
    // A GUID set before the call is honoured when no attribute holds it yet.
    given.header.guid = GSGuid2APIGuid(hostsim::MakeHostGuid(0xABCD));
    API_Attribute taken = Record(API_LayerID, "Taken");
    // This GUID is already first's, so the host must hand out a different one rather than refuse
    // the creation or let two attributes share a GUID.
    taken.header.guid = first.header.guid;
    ASSERT_EQ(Create(given), NoError);
    ASSERT_EQ(Create(taken), NoError);
    EXPECT_EQ(given.header.guid, GSGuid2APIGuid(hostsim::MakeHostGuid(0xABCD)));
    EXPECT_NE(taken.header.guid, first.header.guid);
}

// A project that replaces the host's (as an opened project file does) keeps its stamps, and the
// stamps handed out after it lie above them; an undo that takes the project back to lower stamps
// does not take the stamps back with it.
TEST_F(Attributes, StampsGoOnAboveAnOpenedProjectsAndNeverBackAfterUndo)
{
    // The replacement project holds one layer whose stamp is 1000, above anything a fresh host has
    // handed out by then; the 1000u literals below compare against the unsigned stamp.
    hostsim::Project opened = hostsim::NewProject(HostVersion, "");
    hostsim::Attribute walls;
    walls.index = 1;
    walls.guid = hostsim::MakeHostGuid(500);
    walls.name = "Walls";
    walls.modiTime = 1000;
    opened.attributes["layers"].push_back(walls);
    // Assigning the project replaces everything the host holds; the stamp counter must still move
    // on above 1000 for the next creation, not restart from its own earlier value.
    host.GetProject() = opened;

    API_Attribute created = Record(API_LayerID, "Roofs");
    ASSERT_EQ(Create(created), NoError);
    EXPECT_GT(created.header.modiTime, 1000u);
    EXPECT_EQ(host.GetProject().attributes["layers"][0].modiTime, 1000u) << "the opened project's stamp is kept";

    // The record names "Walls" by name only; Modify finds the layer from that, as Get does.
    API_Attribute changed = Record(API_LayerID, "Walls");
    // Modification happens inside InCommand because outside an undoable command it is refused with
    // APIERR_NEEDSUNDOSCOPE, as the last suite shows.
    ASSERT_EQ(InCommand([&] { return Table().ACAPI_Attribute_Modify(&changed, nullptr); }), NoError);
    EXPECT_GT(changed.header.modiTime, created.header.modiTime);
    // Undo takes the layer back to the stamp it had before this modification, yet the next
    // modification must still get a stamp above the undone one, so the counter is not part of what
    // undo restores.
    ASSERT_EQ(host.Undo(), NoError);
    API_Attribute changedAgain = Record(API_LayerID, "Walls");
    ASSERT_EQ(InCommand([&] { return Table().ACAPI_Attribute_Modify(&changedAgain, nullptr); }), NoError);
    EXPECT_GT(changedAgain.header.modiTime, changed.header.modiTime);
}

TEST_F(Attributes, UndoForgetsWhatTheCommandCreated)
{
    // A single Undo afterwards removes the layer, so this creation forms an undoable step of its
    // own.
    API_Attribute layer = Record(API_LayerID, "Walls");
    ASSERT_EQ(Create(layer), NoError);
    ASSERT_EQ(host.Undo(), NoError);
    API_Attribute read = Record(API_LayerID, "Walls");
    // After the undo the name no longer finds anything, and the next creation below gets index 1
    // again, so undo also returns the index to the pool.
    EXPECT_EQ(Table().ACAPI_Attribute_Get(&read), APIERR_BADNAME);
    API_Attribute again = Record(API_LayerID, "Walls");
    ASSERT_EQ(Create(again), NoError);
    EXPECT_EQ(IndexOf(again.header.index), 1);
}

// ---- Deletion ----

// Layers "A", "B" and "C" at indexes 1 to 3.
class AttributeDeletion : public Attributes {
protected:
    void SetUp() override
    {
        // The base fixture's SetUp runs first so the host is set up before layers are created in
        // it; a failed ASSERT here ends SetUp and gtest then skips the test body.
        Attributes::SetUp();
        for (const char* name : {"A", "B", "C"}) {
            // Create writes the index and GUID into the record held in the vector, which is why it
            // is called on layers.back() after the push and not on a temporary.
            layers.push_back(Record(API_LayerID, name));
            ASSERT_EQ(Create(layers.back()), NoError);
        }
    }

    // Layers A, B and C as their creations wrote them back, at positions 0 to 2 and indexes 1 to
    // 3; the tests use them as the before-picture.
    std::vector<API_Attribute> layers;
};

// What became of a layer: its name when its index, GUID and name all still find it, "gone" when
// none of them does, "stale" otherwise.
std::string WhatBecameOf(const API_Attribute& layer)
{
    // Three separate lookups, by index, by GUID and by name; each counts only when it succeeds and
    // comes back with both the remembered GUID and the remembered index, so a new layer that took
    // the name scores nothing for the name lookup.
    API_Attribute byIndex = Record(API_LayerID);
    byIndex.header.index = layer.header.index;
    API_Attribute byGuid = Record(API_LayerID);
    byGuid.header.guid = layer.header.guid;
    API_Attribute byName = Record(API_LayerID, layer.header.name);
    int found = 0;
    for (API_Attribute* read : {&byIndex, &byGuid, &byName})
        if (Table().ACAPI_Attribute_Get(read) == NoError && read->header.guid == layer.header.guid &&
            IndexOf(read->header.index) == IndexOf(layer.header.index))
            ++found;
    // Example: a layer whose name was reused after deletion but whose GUID still finds it would
    // score one or two, giving "stale"; a deleted and forgotten layer scores 0, giving "gone".
    return found == 3 ? layer.header.name : found == 0 ? "gone" : "stale";
}

std::vector<std::string> WhatBecameOf(const std::vector<API_Attribute>& layers)
{
    std::vector<std::string> names;
    for (const API_Attribute& layer : layers)
        names.push_back(WhatBecameOf(layer));
    return names;
}

// Starts from a zeroed layer header and lets the caller set just the identifier under test, so
// single deletion is tried by index, GUID or name alone.
API_Attr_Head LayerHead(const std::function<void(API_Attr_Head&)>& naming)
{
    API_Attr_Head head = Record(API_LayerID).header;
    naming(head);
    return head;
}

// Converts plain integers into the index array DeleteMore takes; the type goes through unchecked,
// so a type that does not exist reaches the host as given.
GSErrCode DeleteByIndexes(API_AttrTypeID type, std::initializer_list<Int32> indexes)
{
    GS::Array<API_AttributeIndex> list;
    for (const Int32 index : indexes)
        list.Push(API_AttributeIndex(index));
    return Table().ACAPI_Attribute_DeleteMore(type, list);
}

struct DeletionCase : testsupport::NamedCase {
    // Gets the layers so a row can name one by its written-back index or GUID; the row's lambda
    // makes the call and returns its code.
    std::function<GSErrCode(const std::vector<API_Attribute>& layers)> deletion;
    GSErrCode answer;
    // For each of A, B and C, in that order, what WhatBecameOf must report after the deletion.
    std::vector<std::string> left;
};

class Deletion : public AttributeDeletion, public ::testing::WithParamInterface<DeletionCase> {};

// All or nothing; what is left is found by index, GUID and name as before.
TEST_P(Deletion, TakesTheNamedAttributesOutOfTheProject)
{
    // The deletion runs inside an undoable command, so only the call's own checks can refuse it.
    EXPECT_EQ(InCommand([&] { return GetParam().deletion(layers); }), GetParam().answer);
    // Rows that fail expect all three layers untouched, which is what makes a multiple deletion
    // all or nothing: index 1 survives the {1, 9} row.
    EXPECT_EQ(WhatBecameOf(layers), GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, Deletion,
    ::testing::ValuesIn(std::vector<DeletionCase>{
        {{"OneByIndex"},
         [](const std::vector<API_Attribute>& l) {
             // l[1] is layer B at index 2.
             return Table().ACAPI_Attribute_Delete(LayerHead([&](API_Attr_Head& h) { h.index = l[1].header.index; }));
         },
         NoError,
         {"A", "gone", "C"}},
        {{"OneByGuid"},
         [](const std::vector<API_Attribute>& l) {
             return Table().ACAPI_Attribute_Delete(LayerHead([&](API_Attr_Head& h) { h.guid = l[0].header.guid; }));
         },
         NoError,
         {"gone", "B", "C"}},
        {{"OneByName"},
         [](const std::vector<API_Attribute>&) {
             return Table().ACAPI_Attribute_Delete(LayerHead([](API_Attr_Head& h) { std::strcpy(h.name, "C"); }));
         },
         NoError,
         {"A", "B", "gone"}},
        {{"OneByAnUnknownIndex"},
         [](const std::vector<API_Attribute>&) {
             return Table().ACAPI_Attribute_Delete(
                 LayerHead([](API_Attr_Head& h) { h.index = API_AttributeIndex(9); }));
         },
         APIERR_BADINDEX,
         {"A", "B", "C"}},
        {{"OneByAnUnknownName"},
         [](const std::vector<API_Attribute>&) {
             return Table().ACAPI_Attribute_Delete(LayerHead([](API_Attr_Head& h) { std::strcpy(h.name, "D"); }));
         },
         APIERR_BADNAME,
         {"A", "B", "C"}},
        {{"SeveralInAnyOrder"},
         [](const std::vector<API_Attribute>&) {
             // Indexes out of order are each deleted; B at 2 stays.
             return DeleteByIndexes(API_LayerID, {3, 1});
         },
         NoError,
         {"gone", "B", "gone"}},
        {{"SeveralWithAnIndexTwice"},
         [](const std::vector<API_Attribute>&) {
             // A repeated index deletes its layer once and does not make the second occurrence
             // fail.
             return DeleteByIndexes(API_LayerID, {2, 2});
         },
         NoError,
         {"A", "gone", "C"}},
        {{"SeveralWithOneUnknownIndex"},
         [](const std::vector<API_Attribute>&) {
             // Index 1 exists but 9 does not, and the whole list is refused with A still in place.
             return DeleteByIndexes(API_LayerID, {1, 9});
         },
         APIERR_BADINDEX,
         {"A", "B", "C"}},
        {{"NoneOfAnEmptyList"},
         [](const std::vector<API_Attribute>&) { return DeleteByIndexes(API_LayerID, {}); },
         NoError,
         {"A", "B", "C"}},
        {{"SeveralOfAnUnknownType"},
         [](const std::vector<API_Attribute>&) { return DeleteByIndexes(static_cast<API_AttrTypeID>(99), {1}); },
         APIERR_BADPARS,
         {"A", "B", "C"}},
    }),
    testsupport::CaseName());

TEST_F(AttributeDeletion, FreesTheNameAndIsUndoneWithItsCommand)
{
    // Deleting B frees the name "B", so the re-creation below succeeds and gets a new GUID rather
    // than B's old one.
    ASSERT_EQ(InCommand([] { return DeleteByIndexes(API_LayerID, {2}); }), NoError);
    API_Attribute again = Record(API_LayerID, "B");
    ASSERT_EQ(Create(again), NoError);
    EXPECT_NE(again.header.guid, layers[1].header.guid);

    // The first undo takes back the re-creation and the second the deletion, after which the
    // original B is found again by its old index, GUID and name.
    ASSERT_EQ(host.Undo(), NoError);
    ASSERT_EQ(host.Undo(), NoError);
    EXPECT_EQ(WhatBecameOf(layers), (std::vector<std::string>{"A", "B", "C"}));
}

// Fill line handles as a caller allocates them: `lines` items, then `lengths` part lengths.
struct FillDefinition {
    // Entries copied into the item handle in order; each entry's last two numbers are how many
    // part lengths the line uses and where in lengths they start.
    std::vector<API_FillLine> lines;
    // One shared array for all lines; each line takes a slice of it as described above.
    std::vector<double> lengths;
    // A size other than -1 makes the handle larger or smaller than the data, which the
    // refused-fill rows use to build a handle one byte short.
    GSSize itemBytes = -1;  // the handle's size; -1: exactly what the lines take
    GSSize lengthBytes = -1;
};

API_AttributeDef Handles(const FillDefinition& definition)
{
    // Zero-initialised so every field other than the two handles reads as zero.
    API_AttributeDef defs{};
    const auto itemBytes = definition.itemBytes >= 0
                               ? definition.itemBytes
                               : static_cast<GSSize>(definition.lines.size() * sizeof(API_FillLine));
    const auto lengthBytes = definition.lengthBytes >= 0
                                 ? definition.lengthBytes
                                 : static_cast<GSSize>(definition.lengths.size() * sizeof(double));
    // The caller owns both handles after this returns and frees them through
    // ACAPI_DisposeAttrDefsHdls.
    defs.fillLineItems = reinterpret_cast<API_FillLine**>(BMAllocateHandle(itemBytes, ALLCLEAR, 0));
    defs.fillLineLengths = reinterpret_cast<double**>(BMAllocateHandle(lengthBytes, ALLCLEAR, 0));
    // Copies no more than the handle holds, so a deliberately small handle gets a truncated prefix
    // instead of an overrun; a larger one keeps its tail as allocated.
    std::memcpy(
        *defs.fillLineItems, definition.lines.data(),
        std::min<std::size_t>(static_cast<std::size_t>(itemBytes), definition.lines.size() * sizeof(API_FillLine)));
    std::memcpy(
        *defs.fillLineLengths, definition.lengths.data(),
        std::min<std::size_t>(static_cast<std::size_t>(lengthBytes), definition.lengths.size() * sizeof(double)));
    return defs;
}

FillDefinition TwoLines()
{
    FillDefinition definition;
    // The first line takes 2 parts starting at 0, {0.4, -0.1}; the second takes 1 part starting at
    // 2, {0.7}; the stored fill below shows exactly these slices.
    definition.lines = {{1.5, 0.5, 0.1, {0.2, 0.3}, 2, 0}, {2.5, 1.0, 0.0, {0.0, 0.0}, 1, 2}};
    definition.lengths = {0.4, -0.1, 0.7};
    return definition;
}

TEST_F(Attributes, AFillKeepsCopiesOfItsLinesAfterTheCallerFreesTheHandles)
{
    API_AttributeDef defs = Handles(TwoLines());
    API_Attribute fill = Record(API_FilltypeID, "Hatch");
    // Must agree with the two lines in the item handle; the refused-fill rows show the host checks
    // the count against the handle's size.
    fill.filltype.lineItemCount = 2;
    fill.filltype.xSpacing = 0.25;
    ASSERT_EQ(Create(fill, &defs), NoError);
    // The handles are freed and nulled before the stored fill is looked at, so the lines found
    // afterwards must be the host's own copies.
    ASSERT_EQ(Table().ACAPI_DisposeAttrDefsHdls(&defs), NoError);
    EXPECT_EQ(defs.fillLineItems, nullptr);
    EXPECT_EQ(defs.fillLineLengths, nullptr);

    // The fill just created is the last entry of the project's fill list.
    const hostsim::Attribute& stored = host.GetProject().attributes["fills"].back();
    const auto& lines = std::get<hostsim::FillFields>(stored.fields).lines;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].spacing, 1.5);
    // 0.3 is the second component of the first line's offset pair {0.2, 0.3}.
    EXPECT_EQ(lines[0].offsetY, 0.3);
    EXPECT_EQ(lines[0].parts, (std::vector<double>{0.4, -0.1}));
    EXPECT_EQ(lines[1].parts, (std::vector<double>{0.7}));
    API_Attribute read = Record(API_FilltypeID, "Hatch");
    ASSERT_EQ(Table().ACAPI_Attribute_Get(&read), NoError);
    // A read gives back the line count and spacing that were stored with the record.
    EXPECT_EQ(read.filltype.lineItemCount, 2);
    EXPECT_EQ(read.filltype.xSpacing, 0.25);
}

struct BadFill : testsupport::NamedCase {
    FillDefinition definition;
    // Written into the record's lineItemCount; rows pair it with a handle that cannot back it.
    Int32 lineItemCount;
};

class RefusedFill : public Attributes, public ::testing::WithParamInterface<BadFill> {};

TEST_P(RefusedFill, CreatesNothing)
{
    // Each row's handles are freed after the call whatever it returned, and the name lookup shows
    // no fill was left behind.
    API_AttributeDef defs = Handles(GetParam().definition);
    API_Attribute fill = Record(API_FilltypeID, "Hatch");
    fill.filltype.lineItemCount = GetParam().lineItemCount;
    EXPECT_EQ(Create(fill, &defs), APIERR_BADPARS);
    Table().ACAPI_DisposeAttrDefsHdls(&defs);
    API_Attribute read = Record(API_FilltypeID, "Hatch");
    EXPECT_EQ(Table().ACAPI_Attribute_Get(&read), APIERR_BADNAME);
}

// Takes the definition by value, so the sizes are changed on a copy and TwoLines stays unchanged
// for the other rows.
FillDefinition With(FillDefinition definition, GSSize itemBytes, GSSize lengthBytes)
{
    definition.itemBytes = itemBytes;
    definition.lengthBytes = lengthBytes;
    return definition;
}

// Start 3 with one part needs lengths[3], but only three lengths exist, indexes 0 to 2.
FillDefinition PartBeyondTheLengths()
{
    FillDefinition definition = TwoLines();
    definition.lines[1].firstPart = 3;
    return definition;
}

// Rows: a count of 3 against two stored lines; an item handle one byte short of two lines; a
// length handle of two doubles when the lines need three; a part range past the lengths; and a
// negative count with otherwise valid handles.
INSTANTIATE_TEST_SUITE_P(Attributes, RefusedFill,
                         ::testing::ValuesIn(std::vector<BadFill>{
                             {{"MoreLinesThanTheItemHandleHolds"}, TwoLines(), 3},
                             {{"ItemHandleTooSmall"}, With(TwoLines(), sizeof(API_FillLine) * 2 - 1, -1), 2},
                             {{"LengthHandleTooSmall"}, With(TwoLines(), -1, sizeof(double) * 2), 2},
                             {{"PartBeyondTheLengths"}, PartBeyondTheLengths(), 2},
                             {{"NegativeLineCount"}, TwoLines(), -1},
                         }),
                         testsupport::CaseName());

// The caller's location object is freed right after the creations, yet reads still return its
// path, so the host stores its own copy. Each read allocates a new IO::Location that the reader
// owns and must delete, and a surface made without one reads back null.
TEST_F(Attributes, ASurfaceTextureIsCopiedInAndAllocatedAnewForEachReader)
{
    auto location = std::make_unique<IO::Location>("/textures/brick.jpg");
    API_Attribute surface = Record(API_MaterialID, "Brick");
    surface.material.texture.fileLocation = location.get();
    const GS::UniString textureName("Brick texture");
    // Copies GetLength() code units of the name into the record's fixed array.
    std::copy(textureName.ToUStr(), textureName.ToUStr() + textureName.GetLength(), surface.material.texture.name);
    surface.material.texture.xSize = 0.25;
    // A flag pattern with high and low bits set, so a partial copy of statusFlags would show up
    // when it is read back.
    surface.material.texture.statusFlags = 0xA5;
    surface.material.transparencyPercent = 15;
    API_Attribute plain = Record(API_MaterialID, "Plain");
    ASSERT_EQ(Create(surface), NoError);
    ASSERT_EQ(Create(plain), NoError);
    location.reset();  // the host keeps no pointer of the caller's

    API_Attribute read = Record(API_MaterialID, "Brick");
    ASSERT_EQ(Table().ACAPI_Attribute_Get(&read), NoError);
    ASSERT_NE(read.material.texture.fileLocation, nullptr);
    // Takes ownership of the location this read allocated, so it is deleted when the test ends.
    const std::unique_ptr<IO::Location> owned(read.material.texture.fileLocation);
    EXPECT_EQ(owned->ToDisplayText().ToUtf8(), "/textures/brick.jpg");
    EXPECT_EQ(GS::UniString(read.material.texture.name).ToUtf8(), "Brick texture");
    EXPECT_EQ(read.material.texture.xSize, 0.25);
    EXPECT_EQ(read.material.texture.statusFlags, 0xA5);
    EXPECT_EQ(read.material.transparencyPercent, 15);
    API_Attribute again = Record(API_MaterialID, "Brick");
    ASSERT_EQ(Table().ACAPI_Attribute_Get(&again), NoError);
    // A second read allocates again; owning both and comparing their addresses checks that reads
    // never share one object.
    const std::unique_ptr<IO::Location> second(again.material.texture.fileLocation);
    EXPECT_NE(second.get(), owned.get()) << "each reader gets a location of its own";

    API_Attribute readPlain = Record(API_MaterialID, "Plain");
    ASSERT_EQ(Table().ACAPI_Attribute_Get(&readPlain), NoError);
    // Reading a surface stored without a texture location must not hand out an object, so there is
    // nothing to delete.
    EXPECT_EQ(readPlain.material.texture.fileLocation, nullptr);
}

TEST_F(Attributes, ModificationReplacesTheFieldsAndKeepsWhatNamesAndSortsTheAttribute)
{
    GS::UniString manufacturer("Porix");
    GS::UniString description("Block");
    API_Attribute brick = BrickRecord(&manufacturer, &description);
    API_Attribute other = Record(API_BuildingMaterialID, "Other");
    ASSERT_EQ(CreateBrick(brick), NoError);
    ASSERT_EQ(Create(other), NoError);
    // Changed after the creation returned; the stored text below still reads the old value because
    // the host copied it.
    manufacturer = GS::UniString("changed after the call");
    const hostsim::Attribute& stored = host.GetProject().attributes["buildingMaterials"][0];
    EXPECT_EQ(std::get<hostsim::BuildingMaterialFields>(stored.fields).manufacturer, "Porix");
    EXPECT_EQ(std::get<hostsim::BuildingMaterialFields>(stored.fields).description, "Block");

    // A fresh record whose only set field is density; it names the brick by GUID, and its new name
    // renames the brick.
    API_Attribute change = Record(API_BuildingMaterialID, "Renamed");
    change.header.guid = brick.header.guid;
    change.buildingMaterial.density = 500.0;
    ASSERT_EQ(InCommand([&] { return Table().ACAPI_Attribute_Modify(&change, nullptr); }), NoError);
    // The index and GUID stay, while the stamp is renewed by the modification.
    EXPECT_EQ(IndexOf(change.header.index), 1);
    EXPECT_EQ(change.header.guid, brick.header.guid);
    EXPECT_NE(change.header.modiTime, brick.header.modiTime);

    API_Attribute read = Record(API_BuildingMaterialID, "Renamed");
    ASSERT_EQ(Table().ACAPI_Attribute_Get(&read), NoError);
    EXPECT_EQ(read.buildingMaterial.density, 500.0);
    // connectionPriority was 7 before and the change record left it zero, so every numeric field
    // comes from the new record as a whole.
    EXPECT_EQ(read.buildingMaterial.connectionPriority, 0) << "the fields are replaced, not merged";
    const hostsim::Attribute& changed = host.GetProject().attributes["buildingMaterials"][0];
    // Text pointers are handled differently from numbers: a null pointer leaves the stored text as
    // it was instead of clearing it.
    EXPECT_EQ(std::get<hostsim::BuildingMaterialFields>(changed.fields).manufacturer, "Porix")
        << "a text the record leaves null stays";
    API_Attribute oldName = Record(API_BuildingMaterialID, "Ziegel \xC3\xBC");
    // The old name is gone after the rename and no longer finds anything.
    EXPECT_EQ(Table().ACAPI_Attribute_Get(&oldName), APIERR_BADNAME);

    API_Attribute clash = Record(API_BuildingMaterialID, "Other");
    clash.header.index = API_AttributeIndex(1);
    // Renaming the brick, found here by index 1, to the other material's name is refused just as a
    // duplicate creation is.
    EXPECT_EQ(InCommand([&] { return Table().ACAPI_Attribute_Modify(&clash, nullptr); }), APIERR_NAMEALREADYUSED);
}

// ---- Composites ----

// A composite's skins and contour lines as a caller hands them over in handles.
struct CompositeDefinition {
    // Goes into the record's skinCount, which the host checks against the skin handle's size.
    Int16 skinCount = 0;
    double totalThickness = 0.0;
    std::vector<API_CWallComponent> skins;
    std::vector<API_CWallLineComponent> lines;
    // kNoHandle is -2 so it stays distinct from the -1 that means a handle of exactly the entries'
    // size.
    GSSize skinBytes = -1;  // the handle's size; -1: exactly what the entries take; kNoHandle: none
    GSSize lineBytes = -1;
};

// The only negative size HandleOf treats as no handle at all; any other size below zero counts as
// -1.
constexpr GSSize kNoHandle = -2;

template <typename Entry>
Entry** HandleOf(const std::vector<Entry>& entries, GSSize bytes)
{
    if (bytes == kNoHandle)
        return nullptr;
    // Example: three skins with bytes -1 give a handle of 3 * sizeof(API_CWallComponent); bytes
    // set to one less give a handle that cannot hold the third skin.
    const GSSize size = bytes >= 0 ? bytes : static_cast<GSSize>(entries.size() * sizeof(Entry));
    GSHandle handle = BMAllocateHandle(size, ALLCLEAR, 0);
    // Copies no more than the handle's size, so a short handle holds a truncated prefix of the
    // entries.
    std::memcpy(*handle, entries.data(),
                std::min<std::size_t>(static_cast<std::size_t>(size), entries.size() * sizeof(Entry)));
    return reinterpret_cast<Entry**>(handle);
}

API_AttributeDefExt CompositeHandles(const CompositeDefinition& definition)
{
    // Zero-initialised, so any extended field other than the two handles is null; the caller frees
    // the handles through ACAPI_DisposeAttrDefsHdlsExt.
    API_AttributeDefExt defs{};
    defs.compositeSkins = HandleOf(definition.skins, definition.skinBytes);
    defs.compositeLines = HandleOf(definition.lines, definition.lineBytes);
    return defs;
}

API_Attribute WallRecord(const std::string& name, const CompositeDefinition& definition)
{
    // Only the skin count and total thickness travel in the record; the skins and lines themselves
    // travel in the handles built from the same definition.
    API_Attribute record = Record(API_CompWallID, name);
    record.compWall.skinCount = definition.skinCount;
    record.compWall.totalThickness = definition.totalThickness;
    return record;
}

// Brick (building material 1), insulation (2), brick; the thicknesses add up to 0.6 only within
// rounding. Solid (line type 1) outside and inside, dashed (2) between the skins.
CompositeDefinition BrickInsulationBrick()
{
    CompositeDefinition definition;
    definition.skinCount = 3;
    definition.totalThickness = 0.6;
    // Each skin is building material, frame pen, flags and thickness, as the stored-skin check
    // below reads them back. Summed left to right in doubles, 0.1, 0.2 and 0.3 give
    // 0.6000000000000001, not 0.6, so the host's sum check must allow that rounding while still
    // refusing 0.6 plus 2e-9.
    definition.skins = {
        {API_AttributeIndex(1), 1, 1, 0.1}, {API_AttributeIndex(2), 2, 0, 0.2}, {API_AttributeIndex(1), 3, 4, 0.3}};
    // Each contour line is line type and pen; there are four, one more than the skins, and the row
    // that cuts a byte off the fourth is refused.
    definition.lines = {
        {API_AttributeIndex(1), 1}, {API_AttributeIndex(2), 5}, {API_AttributeIndex(2), 6}, {API_AttributeIndex(1), 7}};
    return definition;
}

class Composites : public Attributes {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so the attributes below go into the prepared host.
        Attributes::SetUp();
        API_Attribute brick = Record(API_BuildingMaterialID, "Brick");
        API_Attribute insulation = Record(API_BuildingMaterialID, "Insulation");
        API_Attribute dashed = Record(API_LinetypeID, "Dashed");
        ASSERT_EQ(Create(brick), NoError);
        ASSERT_EQ(Create(insulation), NoError);
        ASSERT_EQ(Create(dashed), NoError);
        // Insulation at 2 means brick is building material 1; Dashed at 2 means the project
        // already holds line type 1, which BrickInsulationBrick uses for its outer lines.
        ASSERT_EQ(IndexOf(insulation.header.index), 2);
        ASSERT_EQ(IndexOf(dashed.header.index), 2);
    }

    GSErrCode CreateExt(API_Attribute& record, API_AttributeDefExt* defs)
    {
        // Every extended creation and modification in these tests runs in a command of its own,
        // since outside one they are refused.
        return InCommand([&] { return Table().ACAPI_Attribute_CreateExt(&record, defs); });
    }

    GSErrCode ModifyExt(API_Attribute& record, API_AttributeDefExt* defs)
    {
        return InCommand([&] { return Table().ACAPI_Attribute_ModifyExt(&record, defs); });
    }

    // Reads the composite's fields at a position of the project's list; at() throws on a position
    // the list lacks instead of reading past it.
    const hostsim::CompositeFields& Stored(std::size_t position)
    {
        return std::get<hostsim::CompositeFields>(host.GetProject().attributes["composites"].at(position).fields);
    }
};

TEST_F(Composites, KeepCopiesOfTheirSkinsAndLinesInOrder)
{
    API_AttributeDefExt defs = CompositeHandles(BrickInsulationBrick());
    API_Attribute wall = WallRecord("Wall 60", BrickInsulationBrick());
    ASSERT_EQ(CreateExt(wall, &defs), NoError);
    EXPECT_EQ(IndexOf(wall.header.index), 1);
    EXPECT_NE(wall.header.guid, APINULLGuid);
    // What the caller does with its handles afterwards does not reach the composite.
    (*defs.compositeSkins)[0].thickness = 9.0;
    (*defs.compositeLines)[3].lineType = API_AttributeIndex(2);
    ASSERT_EQ(Table().ACAPI_DisposeAttrDefsHdlsExt(&defs), NoError);

    const hostsim::CompositeFields& stored = Stored(0);
    EXPECT_EQ(stored.skinCount, 3);
    EXPECT_EQ(stored.totalThickness, 0.6);
    // Comparing tuples checks the order of the skins as well as their values.
    std::vector<std::tuple<Int32, Int16, Int16, double>> skins;
    for (const hostsim::CompositeSkin& skin : stored.skins)
        skins.emplace_back(skin.buildingMaterial, skin.framePen, skin.flags, skin.thickness);
    EXPECT_EQ(skins,
              (std::vector<std::tuple<Int32, Int16, Int16, double>>{{1, 1, 1, 0.1}, {2, 2, 0, 0.2}, {1, 3, 4, 0.3}}));
    std::vector<std::pair<Int32, Int16>> lines;
    for (const hostsim::CompositeLine& line : stored.lines)
        lines.emplace_back(line.lineType, line.pen);
    EXPECT_EQ(lines, (std::vector<std::pair<Int32, Int16>>{{1, 1}, {2, 5}, {2, 6}, {1, 7}}));

    API_Attribute read = Record(API_CompWallID, "Wall 60");
    ASSERT_EQ(Table().ACAPI_Attribute_Get(&read), NoError);
    EXPECT_EQ(read.compWall.skinCount, 3);
    EXPECT_EQ(read.compWall.totalThickness, 0.6);
    EXPECT_EQ(read.header.guid, wall.header.guid);
}

// BMLiveBlockCount is compared before and after: building the two handles adds exactly 2 live
// blocks, disposing removes both and nulls the pointers, and calling again on nulled handles is
// allowed while a null definition pointer is refused.
TEST_F(Composites, DisposingKillsAndNullsBothHandles)
{
    const Int32 before = BMLiveBlockCount();
    API_AttributeDefExt defs = CompositeHandles(BrickInsulationBrick());
    ASSERT_EQ(BMLiveBlockCount(), before + 2);
    ASSERT_EQ(Table().ACAPI_DisposeAttrDefsHdlsExt(&defs), NoError);
    EXPECT_EQ(defs.compositeSkins, nullptr);
    EXPECT_EQ(defs.compositeLines, nullptr);
    EXPECT_EQ(BMLiveBlockCount(), before);
    EXPECT_EQ(Table().ACAPI_DisposeAttrDefsHdlsExt(&defs), NoError) << "null handles are nothing to kill";
    EXPECT_EQ(Table().ACAPI_DisposeAttrDefsHdlsExt(nullptr), APIERR_BADPARS);
}

TEST_F(Composites, ModificationReplacesSkinsAndLinesAndKeepsGuidIndexAndFolder)
{
    API_AttributeDefExt defs = CompositeHandles(BrickInsulationBrick());
    API_Attribute other = WallRecord("Other", BrickInsulationBrick());
    API_Attribute wall = WallRecord("Wall 60", BrickInsulationBrick());
    // Both creations read the same handles, which works only because the host copies from them and
    // leaves them as they were.
    ASSERT_EQ(CreateExt(other, &defs), NoError);
    ASSERT_EQ(CreateExt(wall, &defs), NoError);
    Table().ACAPI_DisposeAttrDefsHdlsExt(&defs);
    API_AttributeFolder folder;
    folder.typeID = API_CompWallID;
    folder.path.Push(GS::UniString("Outer"));
    ASSERT_EQ(InCommand([&] { return Table().ACAPI_Attribute_CreateFolder(folder); }), NoError);
    GS::Array<API_Guid> ids;
    ids.Push(wall.header.guid);
    // Moves the second wall into the folder so the modification below can be checked for keeping
    // its place; the empty braces move no folders.
    ASSERT_EQ(InCommand([&] { return Table().ACAPI_Attribute_Move({}, ids, folder); }), NoError);

    CompositeDefinition single;
    single.skinCount = 1;
    single.totalThickness = 0.24;
    single.skins = {{API_AttributeIndex(2), 4, 2, 0.24}};
    // One skin with two contour lines, again one line more than skins.
    single.lines = {{API_AttributeIndex(2), 8}, {API_AttributeIndex(1), 9}};
    API_AttributeDefExt changed = CompositeHandles(single);
    API_Attribute change = WallRecord("Wall 24", single);
    change.header.guid = wall.header.guid;
    ASSERT_EQ(ModifyExt(change, &changed), NoError);
    Table().ACAPI_DisposeAttrDefsHdlsExt(&changed);
    // The wall was created second, so it keeps index 2 and its GUID through the modification,
    // while its name, skins and lines are replaced.
    EXPECT_EQ(IndexOf(change.header.index), 2);
    EXPECT_EQ(change.header.guid, wall.header.guid);

    const hostsim::Attribute& stored = host.GetProject().attributes["composites"][1];
    EXPECT_EQ(stored.name, "Wall 24");
    EXPECT_EQ(stored.index, 2);
    EXPECT_EQ(GSGuid2APIGuid(stored.guid), wall.header.guid);
    // The folder path survives the modification; a modification does not move the attribute back
    // to the top.
    EXPECT_EQ(stored.folder, std::vector<std::string>{"Outer"});
    const hostsim::CompositeFields& fields = Stored(1);
    EXPECT_EQ(fields.skinCount, 1);
    EXPECT_EQ(fields.totalThickness, 0.24);
    ASSERT_EQ(fields.skins.size(), 1u);
    EXPECT_EQ(fields.skins[0].buildingMaterial, 2);
    EXPECT_EQ(fields.skins[0].framePen, 4);
    EXPECT_EQ(fields.skins[0].flags, 2);
    ASSERT_EQ(fields.lines.size(), 2u);
    EXPECT_EQ(fields.lines[0].pen, 8);
    EXPECT_EQ(fields.lines[1].lineType, 1);
    // The first composite still has three skins, so the new handles went only into the attribute
    // the GUID named.
    EXPECT_EQ(Stored(0).skins.size(), 3u) << "the other composite keeps its skins";
}

TEST_F(Composites, ThePlainCallsRefuseThemAndTheExtendedCallsTakeOtherTypesAsThePlainOnes)
{
    API_Attribute plain = WallRecord("Plain", BrickInsulationBrick());
    // The plain Create has no way to pass skins, so a composite through it is refused and nothing
    // is left under the name.
    EXPECT_EQ(Create(plain), APIERR_BADPARS);
    API_Attribute absent = Record(API_CompWallID, "Plain");
    EXPECT_EQ(Table().ACAPI_Attribute_Get(&absent), APIERR_BADNAME);

    API_AttributeDefExt defs = CompositeHandles(BrickInsulationBrick());
    API_Attribute wall = WallRecord("Wall 60", BrickInsulationBrick());
    ASSERT_EQ(CreateExt(wall, &defs), NoError);
    Table().ACAPI_DisposeAttrDefsHdlsExt(&defs);
    API_Attribute change = WallRecord("Wall 60", BrickInsulationBrick());
    change.header.index = wall.header.index;
    // Found by index, with the same name and count; the plain Modify is refused and the stored
    // skins are untouched.
    EXPECT_EQ(InCommand([&] { return Table().ACAPI_Attribute_Modify(&change, nullptr); }), APIERR_BADPARS);
    EXPECT_EQ(Stored(0).skins.size(), 3u);

    API_Attribute layer = Record(API_LayerID, "Walls");
    layer.header.flags = APILay_Hidden;
    // A null definition is accepted for a type without handles: the extended call then behaves as
    // the plain one for a layer.
    ASSERT_EQ(CreateExt(layer, nullptr), NoError);
    EXPECT_EQ(IndexOf(layer.header.index), 1);
    // The layer's own bits are replaced (hidden goes), and a bit beyond them is kept as it came.
    layer.header.flags = APILay_Locked | APILay_ForceToWire | 0x0100;
    layer.layer.intersectionGroup = 7;
    ASSERT_EQ(ModifyExt(layer, nullptr), NoError);
    API_Attribute read = Record(API_LayerID, "Walls");
    ASSERT_EQ(Table().ACAPI_Attribute_Get(&read), NoError);
    EXPECT_EQ(read.header.flags, APILay_Locked | APILay_ForceToWire | 0x0100);
    EXPECT_EQ(read.layer.intersectionGroup, 7);
    // Whatever the host holds, it saves so that it opens again.
    testsupport::TempFolder folder;
    std::string error;
    // The round trip checks that the layer's flag bits and the composite can be written to and
    // read from a project file; a failure message ends up in error.
    ASSERT_TRUE(hostsim::SaveProject(host.GetProject(), folder / "project.json", &error)) << error;
    hostsim::Project reopened;
    EXPECT_TRUE(hostsim::LoadProject(folder / "project.json", &reopened, &error)) << error;
}

struct HeaderFlagsCase : testsupport::NamedCase {
    // The attribute type of the row's record; a composite row also needs handles.
    API_AttrTypeID type;
    GSFlags created;
    GSFlags modified;
};

// Reuses the Composites fixture so the building materials and line type a composite needs already
// exist.
class HeaderFlags : public Composites, public ::testing::WithParamInterface<HeaderFlagsCase> {
protected:
    // A record of the row's type; a composite with its skins and lines in `defs`.
    API_Attribute Make(GSFlags flags, API_AttributeDefExt* defs)
    {
        // Only a composite row allocates handles into *defs; other rows leave defs as the caller
        // passed it, zeroed or already disposed.
        const bool composite = GetParam().type == API_CompWallID;
        API_Attribute record =
            composite ? WallRecord("Flagged", BrickInsulationBrick()) : Record(GetParam().type, "Flagged");
        if (composite)
            *defs = CompositeHandles(BrickInsulationBrick());
        record.header.flags = flags;
        return record;
    }

    API_AttributeDefExt* DefsOfRow(API_AttributeDefExt* defs) const
    {
        // Only the composite row passes its handles; every other type takes the extended calls
        // with a null definition.
        return GetParam().type == API_CompWallID ? defs : nullptr;
    }

    GSFlags ReadFlags()
    {
        API_Attribute read = Record(GetParam().type, "Flagged");
        EXPECT_EQ(Table().ACAPI_Attribute_Get(&read), NoError);
        // A surface read may allocate a texture location that the reader owns, so it is deleted
        // here before the record goes out of scope.
        if (GetParam().type == API_MaterialID)
            delete read.material.texture.fileLocation;  // a surface read may hand one out
        return read.header.flags;
    }
};

// Every bit of the header's flag word is kept by a creation and replaced by a modification.
TEST_P(HeaderFlags, AreKeptByACreationAndReplacedByAModification)
{
    // Zeroed so disposing it after a non-composite call frees nothing; disposal of null handles is
    // allowed, as DisposingKillsAndNullsBothHandles shows.
    API_AttributeDefExt defs{};
    API_Attribute created = Make(GetParam().created, &defs);
    ASSERT_EQ(CreateExt(created, DefsOfRow(&defs)), NoError);
    Table().ACAPI_DisposeAttrDefsHdlsExt(&defs);
    EXPECT_EQ(ReadFlags(), GetParam().created);

    // The second Make overwrites defs, whose handles the disposal above has already freed and
    // nulled.
    API_Attribute changed = Make(GetParam().modified, &defs);
    // The modification names the attribute by the GUID its creation wrote back, and keeps the name
    // "Flagged" so ReadFlags finds it.
    changed.header.guid = created.header.guid;
    ASSERT_EQ(ModifyExt(changed, DefsOfRow(&defs)), NoError);
    Table().ACAPI_DisposeAttrDefsHdlsExt(&defs);
    EXPECT_EQ(ReadFlags(), GetParam().modified);
}

// Each row's two values share no bits, so a merge would show up as extra bits; the profile row's
// all-ones word checks that every bit of the word is kept.
INSTANTIATE_TEST_SUITE_P(Attributes, HeaderFlags,
                         ::testing::ValuesIn(std::vector<HeaderFlagsCase>{
                             {{"Fill"}, API_FilltypeID, 0x000A, 0x0005},
                             {{"LineTypeLosesItsScaleWithPlanBit"}, API_LinetypeID, 0x0002, 0x0000},
                             {{"Composite"}, API_CompWallID, 0x0003, 0x000C},
                             {{"Surface"}, API_MaterialID, 0x8001, 0x0040},
                             {{"Profile"}, API_ProfileID, 0x0100, 0xFFFFFFFF},
                             {{"BuildingMaterial"}, API_BuildingMaterialID, 0x0004, 0x0010},
                         }),
                         testsupport::CaseName());

// What is wrong with a composite that a creation or modification hands over.
struct CompositeCall {
    // Starts as the valid three-skin wall; each row spoils one thing in it.
    CompositeDefinition definition = BrickInsulationBrick();
    // False passes a null definition to the extended calls.
    bool withDefs = true;
    // False makes the calls outside an undoable command.
    bool inCommand = true;
};

struct BadComposite : testsupport::NamedCase {
    std::function<void(CompositeCall&)> spoil;
    // All rows but the one outside a command expect a bad-parameter refusal.
    GSErrCode expected = APIERR_BADPARS;
};

class RefusedComposite : public Composites, public ::testing::WithParamInterface<BadComposite> {};

TEST_P(RefusedComposite, IsNeitherCreatedNorTakenByAModificationAndChangesNothing)
{
    // A valid composite that the modification below tries to overwrite; the project's JSON taken
    // after it is the picture nothing may change.
    API_AttributeDefExt valid = CompositeHandles(BrickInsulationBrick());
    API_Attribute existing = WallRecord("Existing", BrickInsulationBrick());
    ASSERT_EQ(CreateExt(existing, &valid), NoError);
    Table().ACAPI_DisposeAttrDefsHdlsExt(&valid);
    const std::string before = hostsim::ProjectToJson(host.GetProject());

    CompositeCall call;
    GetParam().spoil(call);
    API_AttributeDefExt defs = CompositeHandles(call.definition);
    API_AttributeDefExt* given = call.withDefs ? &defs : nullptr;
    // Runs the call inside or outside a command as the row says, with the same lambda in both
    // cases.
    const auto run = [&](auto function) { return call.inCommand ? InCommand(function) : function(); };
    API_Attribute created = WallRecord("Wall", call.definition);
    API_Attribute changed = WallRecord("Existing", call.definition);
    changed.header.guid = existing.header.guid;
    // A valid name and a valid modification target, so only the row's spoiling can cause the
    // refusal.
    EXPECT_EQ(run([&] { return Table().ACAPI_Attribute_CreateExt(&created, given); }), GetParam().expected);
    EXPECT_EQ(run([&] { return Table().ACAPI_Attribute_ModifyExt(&changed, given); }), GetParam().expected);
    // Disposes the row's handles even when one is missing; a null handle is simply skipped.
    Table().ACAPI_DisposeAttrDefsHdlsExt(&defs);
    EXPECT_EQ(hostsim::ProjectToJson(host.GetProject()), before);
}

// Sizes are byte-exact: three skins less one byte, and four lines less one byte, since lines
// number skins plus one. MoreSkinsThanTheHandlesHold states four skins while the handle still
// holds three. ZeroThickness and NegativeThickness adjust the other figures so the total still
// matches the skins and only the bad skin is refused: 0.1 + 0 + 0.3 is 0.4, and 0.1 - 0.2 + 0.7 is
// 0.6.
INSTANTIATE_TEST_SUITE_P(
    Attributes, RefusedComposite,
    ::testing::ValuesIn(std::vector<BadComposite>{
        {{"NoDefinition"}, [](CompositeCall& c) { c.withDefs = false; }},
        {{"NoSkinHandle"}, [](CompositeCall& c) { c.definition.skinBytes = kNoHandle; }},
        {{"NoLineHandle"}, [](CompositeCall& c) { c.definition.lineBytes = kNoHandle; }},
        {{"SkinHandleTooSmall"}, [](CompositeCall& c) { c.definition.skinBytes = 3 * sizeof(API_CWallComponent) - 1; }},
        {{"LineHandleOneByteShortOfALineMoreThanSkins"},
         [](CompositeCall& c) { c.definition.lineBytes = 4 * sizeof(API_CWallLineComponent) - 1; }},
        {{"MoreSkinsThanTheHandlesHold"},
         [](CompositeCall& c) {
             c.definition.skinCount = 4;
             c.definition.totalThickness = 0.7;
         }},
        {{"NoSkins"},
         [](CompositeCall& c) {
             c.definition.skinCount = 0;
             c.definition.totalThickness = 0.0;
         }},
        {{"UnknownBuildingMaterial"},
         [](CompositeCall& c) { c.definition.skins[1].buildingMaterial = API_AttributeIndex(3); }},
        {{"BuildingMaterialZero"},
         [](CompositeCall& c) { c.definition.skins[0].buildingMaterial = API_AttributeIndex(0); }},
        {{"ZeroThickness"},
         [](CompositeCall& c) {
             c.definition.skins[1].thickness = 0.0;
             c.definition.totalThickness = 0.4;
         }},
        {{"NegativeThickness"},
         [](CompositeCall& c) {
             c.definition.skins[1].thickness = -0.2;
             c.definition.skins[2].thickness = 0.7;
         }},
        {{"TotalBeyondTheSumOfTheSkins"}, [](CompositeCall& c) { c.definition.totalThickness = 0.6 + 2e-9; }},
        {{"UnknownLineType"}, [](CompositeCall& c) { c.definition.lines[3].lineType = API_AttributeIndex(3); }},
        {{"InfiniteSkin"},
         [](CompositeCall& c) {
             c.definition.skins[1].thickness = std::numeric_limits<double>::infinity();
             c.definition.totalThickness = std::numeric_limits<double>::infinity();
         }},
        {{"NegativeBuildingMaterial"},
         [](CompositeCall& c) { c.definition.skins[2].buildingMaterial = API_AttributeIndex(-5); }},
        {{"OutsideAnUndoableCommand"}, [](CompositeCall& c) { c.inCommand = false; }, APIERR_NEEDSUNDOSCOPE},
    }),
    testsupport::CaseName());

// ---- Records the host does not store ----

// A surface or building material that names a fill or surface the project does not have, or a
// record holding a real that is not finite: a real host stores neither, and no project file could
// hold them.
struct BadRecord : testsupport::NamedCase {
    API_AttrTypeID type;
    std::function<void(API_Attribute&)> spoil;
};

class RefusedRecord : public Attributes, public ::testing::WithParamInterface<BadRecord> {};

TEST_P(RefusedRecord, IsNeitherCreatedNorTakenByAModification)
{
    API_Attribute existing = Record(GetParam().type, "Existing");
    // The record's referencing indexes are left at 0, which names nothing, so this creation is
    // valid and the spoiled copies fail on the row's field alone.
    ASSERT_EQ(Create(existing), NoError) << "index 0 names none";
    const std::string before = hostsim::ProjectToJson(host.GetProject());

    API_Attribute created = Record(GetParam().type, "New");
    API_Attribute changed = Record(GetParam().type, "Existing");
    changed.header.guid = existing.header.guid;
    // The same spoiling goes into a new record and into a modification of the existing one, and
    // both must be refused with the project's JSON unchanged.
    GetParam().spoil(created);
    GetParam().spoil(changed);
    EXPECT_EQ(Create(created), APIERR_BADPARS);
    EXPECT_EQ(InCommand([&] { return Table().ACAPI_Attribute_Modify(&changed, nullptr); }), APIERR_BADPARS);
    EXPECT_EQ(hostsim::ProjectToJson(host.GetProject()), before);
}

// Used where the row needs an infinite real; the density row negates it.
constexpr double Infinity = std::numeric_limits<double>::infinity();

// Index 2 is an unknown fill while 1 exists, as the composite-deletion test relies on. The
// cut-surface row sets a valid cutFill of 1 so that only surface 1, absent from this fixture, can
// be the fault. The name rows put byte sequences into the 8-bit name that the test names call not
// UTF-8, a lone surrogate and a cut character.
INSTANTIATE_TEST_SUITE_P(
    Attributes, RefusedRecord,
    ::testing::ValuesIn(std::vector<BadRecord>{
        {{"SurfaceOfAnUnknownFill"},
         API_MaterialID,
         [](API_Attribute& a) { a.material.vectorialFill = API_AttributeIndex(2); }},
        {{"SurfaceOfANegativeFill"},
         API_MaterialID,
         [](API_Attribute& a) { a.material.vectorialFill = API_AttributeIndex(-1); }},
        {{"BuildingMaterialOfAnUnknownCutFill"},
         API_BuildingMaterialID,
         [](API_Attribute& a) { a.buildingMaterial.cutFill = API_AttributeIndex(2); }},
        {{"BuildingMaterialOfAnUnknownCutSurface"},
         API_BuildingMaterialID,
         [](API_Attribute& a) {
             a.buildingMaterial.cutFill = API_AttributeIndex(1);
             a.buildingMaterial.cutSurface = API_AttributeIndex(1);
         }},
        {{"InfiniteTextureHeight"}, API_MaterialID, [](API_Attribute& a) { a.material.texture.ySize = Infinity; }},
        {{"SurfaceColourNaN"}, API_MaterialID, [](API_Attribute& a) { a.material.surfaceColor.green = std::nan(""); }},
        {{"InfiniteDensity"}, API_BuildingMaterialID, [](API_Attribute& a) { a.buildingMaterial.density = -Infinity; }},
        {{"FillSpacingNaN"}, API_FilltypeID, [](API_Attribute& a) { a.filltype.ySpacing = std::nan(""); }},
        {{"InfiniteLinePeriod"}, API_LinetypeID, [](API_Attribute& a) { a.linetype.period = Infinity; }},
        // The 8-bit name is UTF-8; other bytes are no name a project file could hold.
        {{"NameNotUtf8"}, API_FilltypeID, [](API_Attribute& a) { std::strcpy(a.header.name, "Ziegel \xFF"); }},
        {{"NameOfALoneSurrogate"},
         API_FilltypeID,
         [](API_Attribute& a) { std::strcpy(a.header.name, "\xED\xB0\x80"); }},
        // A name that ends within a character: its check must not read on past the name.
        {{"NameEndingInACutCharacter"},
         API_FilltypeID,
         [](API_Attribute& a) { std::strcpy(a.header.name, (std::string(40, 'A') + "\xF0").c_str()); }},
    }),
    testsupport::CaseName());

// A deletion would leave another attribute naming what the project no longer has: it is refused,
// and what the host holds still saves to a file that opens.
TEST_F(Composites, AnAttributeThatAnotherNamesIsNotDeleted)
{
    // The wall names building materials 1 and 2 and line types 1 and 2; Glass names fill 1; Clay,
    // building material 3, names fill 1 and Glass, so every deletion below would leave something
    // pointing at nothing.
    API_AttributeDefExt defs = CompositeHandles(BrickInsulationBrick());
    API_Attribute wall = WallRecord("Wall", BrickInsulationBrick());
    ASSERT_EQ(CreateExt(wall, &defs), NoError);
    Table().ACAPI_DisposeAttrDefsHdlsExt(&defs);
    API_Attribute glass = Record(API_MaterialID, "Glass");
    glass.material.vectorialFill = API_AttributeIndex(1);
    ASSERT_EQ(Create(glass), NoError);
    API_Attribute clay = Record(API_BuildingMaterialID, "Clay");
    clay.buildingMaterial.cutFill = API_AttributeIndex(1);
    clay.buildingMaterial.cutSurface = glass.header.index;
    ASSERT_EQ(Create(clay), NoError);
    const std::string before = hostsim::ProjectToJson(host.GetProject());

    // Clay at 3 is named by nothing, yet the list is refused as a whole because Insulation at 2 is
    // named by the wall's skin.
    EXPECT_EQ(InCommand([] { return DeleteByIndexes(API_BuildingMaterialID, {3, 2}); }), APIERR_REFERENCEEXIST);
    // Dashed is named by the wall's inner contour lines.
    EXPECT_EQ(InCommand([] { return DeleteByIndexes(API_LinetypeID, {2}); }), APIERR_REFERENCEEXIST);
    // Fill 1 is named by both Glass and Clay.
    EXPECT_EQ(InCommand([] { return DeleteByIndexes(API_FilltypeID, {1}); }), APIERR_REFERENCEEXIST);
    EXPECT_EQ(InCommand([&] { return Table().ACAPI_Attribute_Delete(glass.header); }), APIERR_REFERENCEEXIST);
    // Four refused deletions leave the project's JSON exactly as it was before them.
    EXPECT_EQ(hostsim::ProjectToJson(host.GetProject()), before);

    const testsupport::TempFolder folder;
    std::string error;
    ASSERT_TRUE(hostsim::SaveProject(host.GetProject(), folder / "project.json", &error)) << error;
    hostsim::Project loaded;
    EXPECT_TRUE(hostsim::LoadProject(folder / "project.json", &loaded, &error)) << error;

    // Once nothing names them, they go.
    EXPECT_EQ(InCommand([&] { return Table().ACAPI_Attribute_Delete(clay.header); }), NoError);
    EXPECT_EQ(InCommand([&] { return Table().ACAPI_Attribute_Delete(glass.header); }), NoError);
    EXPECT_EQ(InCommand([&] { return Table().ACAPI_Attribute_Delete(wall.header); }), NoError);
    EXPECT_EQ(InCommand([] { return DeleteByIndexes(API_BuildingMaterialID, {2}); }), NoError);
    EXPECT_EQ(InCommand([] { return DeleteByIndexes(API_LinetypeID, {2}); }), NoError);
}

// ---- Classification and property values ----

class AttributeProperties : public Attributes {
protected:
    void SetUp() override
    {
        // The brick needs its surfaces in place before anything is classified; the classification
        // items and the property definition below hang their GUIDs on the fixture's fields.
        ASSERT_EQ(CreateBrick(brick), NoError);
        API_ClassificationSystem system;
        system.name = "Porix";
        API_ClassificationSystem second;
        second.name = "Other";
        ASSERT_EQ(InCommand([&] { return Table().ACAPI_Classification_CreateClassificationSystem(system); }), NoError);
        ASSERT_EQ(InCommand([&] { return Table().ACAPI_Classification_CreateClassificationSystem(second); }), NoError);
        // Walls and Roofs belong to the first system and X to the second, so adding Roofs can
        // replace Walls while X stays.
        for (auto [item, id, systemGuid] : {std::tuple{&walls, "W", system.guid}, std::tuple{&roofs, "R", system.guid},
                                            std::tuple{&elsewhere, "X", second.guid}}) {
            item->id = id;
            // The structured bindings are copied into init-captures, since C++17 lambdas cannot
            // capture structured bindings directly.
            ASSERT_EQ(InCommand([&, item = item, systemGuid = systemGuid] {
                          return Table().ACAPI_Classification_CreateClassificationItem(*item, systemGuid, APINULLGuid,
                                                                                       APINULLGuid);
                      }),
                      NoError);
        }
        API_PropertyGroup group;
        group.name = "Porix";
        ASSERT_EQ(InCommand([&] { return Table().ACAPI_Property_CreatePropertyGroup(group); }), NoError);
        density.groupGuid = group.guid;
        density.name = "Density";
        density.collectionType = API_PropertySingleCollectionType;
        density.valueType = API_PropertyRealValueType;
        // The definition is available to attributes classified as Roofs only, with a default of
        // 1.5.
        density.availability.Push(roofs.guid);
        density.defaultValue.basicValue.singleVariant.variant.type = API_PropertyRealValueType;
        density.defaultValue.basicValue.singleVariant.variant.doubleValue = 1.5;
        ASSERT_EQ(InCommand([&] { return Table().ACAPI_Property_CreatePropertyDefinition(density); }), NoError);
    }

    // A real value for the density definition, the only definition the fixture makes available.
    API_Property Value(double value) const
    {
        API_Property property;
        property.definition.guid = density.guid;
        property.value.singleVariant.variant.type = API_PropertyRealValueType;
        property.value.singleVariant.variant.doubleValue = value;
        return property;
    }

    // A default member initialiser, so the brick record exists before SetUp creates it; its texts
    // are null.
    API_Attribute brick = BrickRecord(nullptr, nullptr);
    API_ClassificationItem walls;
    API_ClassificationItem roofs;
    API_ClassificationItem elsewhere;
    API_PropertyDefinition density;
};

TEST_F(AttributeProperties, OneItemPerSystemDecidesWhichValuesTheAttributeTakes)
{
    const API_Attr_Head& head = brick.header;
    EXPECT_EQ(InCommand([&] { return Table().ACAPI_Attribute_AddClassificationItem(head, walls.guid); }), NoError);
    EXPECT_EQ(InCommand([&] { return Table().ACAPI_Attribute_AddClassificationItem(head, elsewhere.guid); }), NoError);
    // The brick is classified as Walls, which the definition's availability does not include, so a
    // value cannot be set.
    EXPECT_EQ(InCommand([&] { return Table().ACAPI_Attribute_SetProperty(head, Value(2.5)); }), APIERR_BADPARS)
        << "the definition is not available to walls";

    API_Property read;
    // The value can still be read: status not evaluated, marked default and carrying the default
    // 1.5.
    ASSERT_EQ(Table().ACAPI_Attribute_GetPropertyValue(head, density.guid, read), NoError);
    EXPECT_EQ(read.definition.name.ToUtf8(), "Density");
    EXPECT_EQ(read.status, API_Property_NotEvaluated);
    EXPECT_TRUE(read.isDefault);
    EXPECT_EQ(read.value.singleVariant.variant.doubleValue, 1.5);

    // Roofs replace walls, as both are of one system; the other system's item stays.
    EXPECT_EQ(InCommand([&] { return Table().ACAPI_Attribute_AddClassificationItem(head, roofs.guid); }), NoError);
    const std::vector<GS::Guid>& items = host.GetProject().attributes["buildingMaterials"][0].classificationItems;
    EXPECT_EQ(items, (std::vector<GS::Guid>{APIGuid2GSGuid(elsewhere.guid), APIGuid2GSGuid(roofs.guid)}));
    // Now that the brick is classified as Roofs, setting works, and the value read back is 2.5, no
    // longer marked default.
    EXPECT_EQ(InCommand([&] { return Table().ACAPI_Attribute_SetProperty(head, Value(2.5)); }), NoError);
    ASSERT_EQ(Table().ACAPI_Attribute_GetPropertyValue(head, density.guid, read), NoError);
    EXPECT_EQ(read.status, API_Property_HasValue);
    EXPECT_FALSE(read.isDefault);
    EXPECT_EQ(read.value.singleVariant.variant.doubleValue, 2.5);

    // A real value under a string type tag is refused.
    API_Property wrongType = Value(0.0);
    wrongType.value.singleVariant.variant.type = API_PropertyStringValueType;
    EXPECT_EQ(InCommand([&] { return Table().ACAPI_Attribute_SetProperty(head, wrongType); }), APIERR_BADPARS);
    // No project file holds these: the value stays as it was.
    for (const double unfit : {std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_EQ(InCommand([&] { return Table().ACAPI_Attribute_SetProperty(head, Value(unfit)); }), APIERR_BADPARS);
    ASSERT_EQ(Table().ACAPI_Attribute_GetPropertyValue(head, density.guid, read), NoError);
    EXPECT_EQ(read.value.singleVariant.variant.doubleValue, 2.5);
    EXPECT_EQ(InCommand([&] { return Table().ACAPI_Attribute_AddClassificationItem(head, density.guid); }),
              APIERR_BADPARS)
        << "not a classification item";
    // A classification item's GUID is not a property definition, so a read with it is refused.
    EXPECT_EQ(Table().ACAPI_Attribute_GetPropertyValue(head, walls.guid, read), APIERR_BADPARS);
    API_Attr_Head unknown = head;
    unknown.index = API_AttributeIndex(9);
    // Index 9 names no building material, and the read is refused with a bad-parameter code.
    EXPECT_EQ(Table().ACAPI_Attribute_GetPropertyValue(unknown, density.guid, read), APIERR_BADPARS);
}

TEST_F(AttributeProperties, AValueComesWithTheDefinitionAsItIsNow)
{
    const API_Attr_Head& head = brick.header;
    ASSERT_EQ(InCommand([&] { return Table().ACAPI_Attribute_AddClassificationItem(head, roofs.guid); }), NoError);
    // Returns the definition name a read reports, or "error" followed by the code, so a failing
    // read shows as a plain string mismatch.
    const auto nameRead = [&](const API_Guid& definition) {
        API_Property read;
        const GSErrCode result = Table().ACAPI_Attribute_GetPropertyValue(head, definition, read);
        return result == NoError ? read.definition.name.ToUtf8() : "error " + std::to_string(result);
    };
    EXPECT_EQ(nameRead(density.guid), "Density");

    API_PropertyDefinition renamed = density;
    renamed.name = "Dry density";
    // Changing the definition through a command changes the name every read reports, and the undo
    // restores it.
    ASSERT_EQ(InCommand([&] { return Table().ACAPI_Property_ChangePropertyDefinition(renamed); }), NoError);
    EXPECT_EQ(nameRead(density.guid), "Dry density");
    ASSERT_EQ(host.Undo(), NoError);
    EXPECT_EQ(nameRead(density.guid), "Density");

    // Edits the project's definition directly, outside any command; the next read reports the
    // edited name, so reads go to the project's definition as it stands.
    for (hostsim::PropertyGroup& group : host.GetProject().propertyGroups)
        for (hostsim::PropertyDefinition& definition : group.definitions)
            if (definition.guid == APIGuid2GSGuid(density.guid))
                definition.name = "Bulk density";
    EXPECT_EQ(nameRead(density.guid), "Bulk density");

    // A copy of density with its GUID nulled, so the creation hands out a new definition; the undo
    // removes it again, and a read by its GUID is then refused.
    API_PropertyDefinition porosity = density;
    porosity.guid = APINULLGuid;
    porosity.name = "Porosity";
    ASSERT_EQ(InCommand([&] { return Table().ACAPI_Property_CreatePropertyDefinition(porosity); }), NoError);
    EXPECT_EQ(nameRead(porosity.guid), "Porosity");
    ASSERT_EQ(host.Undo(), NoError);
    EXPECT_EQ(nameRead(porosity.guid), "error " + std::to_string(APIERR_BADPARS));
    EXPECT_EQ(nameRead(density.guid), "Bulk density");
}

// ---- Folders ----

API_AttributeFolder Folder(API_AttrTypeID type, const std::vector<std::string>& path)
{
    // A folder of the given type named by its path from the top; an empty path is the top level
    // itself.
    API_AttributeFolder folder;
    folder.typeID = type;
    for (const std::string& name : path)
        folder.path.Push(GS::UniString(name));
    return folder;
}

// Joins each subfolder's path as "/a/b", in the order the listing gives them.
std::vector<std::string> Paths(const API_AttributeFolderContent& content)
{
    std::vector<std::string> paths;
    for (const API_AttributeFolder& folder : content.subFolders) {
        std::string path;
        for (const GS::UniString& name : folder.path)
            path += "/" + name.ToUtf8();
        paths.push_back(path);
    }
    return paths;
}

TEST_F(Attributes, FoldersAreMadeUnderTheirParentListedByAppendingAndFilledByMoving)
{
    // Porix goes under the top level, Walls under Porix; orphan names a parent that does not
    // exist; again repeats Porix; root is the top level, which cannot be created.
    API_AttributeFolder porix = Folder(API_BuildingMaterialID, {"Porix"});
    API_AttributeFolder walls = Folder(API_BuildingMaterialID, {"Porix", "Walls"});
    API_AttributeFolder orphan = Folder(API_BuildingMaterialID, {"None", "Walls"});
    API_AttributeFolder again = Folder(API_BuildingMaterialID, {"Porix"});
    API_AttributeFolder root = Folder(API_BuildingMaterialID, {});
    ASSERT_EQ(InCommand([&] { return Table().ACAPI_Attribute_CreateFolder(porix); }), NoError);
    ASSERT_EQ(InCommand([&] { return Table().ACAPI_Attribute_CreateFolder(walls); }), NoError);
    EXPECT_EQ(InCommand([&] { return Table().ACAPI_Attribute_CreateFolder(orphan); }), APIERR_BADPARS);
    EXPECT_EQ(InCommand([&] { return Table().ACAPI_Attribute_CreateFolder(again); }), APIERR_NAMEALREADYUSED);
    EXPECT_EQ(InCommand([&] { return Table().ACAPI_Attribute_CreateFolder(root); }), APIERR_BADPARS);
    EXPECT_NE(porix.guid, APINULLGuid);
    EXPECT_NE(porix.guid, walls.guid);

    API_Attribute brick = BrickRecord(nullptr, nullptr);
    API_Attribute layer = Record(API_LayerID, "Walls");
    ASSERT_EQ(CreateBrick(brick), NoError);
    ASSERT_EQ(Create(layer), NoError);
    GS::Array<API_Guid> ids;
    ids.Push(brick.header.guid);
    GS::Array<API_Guid> wrongType;
    wrongType.Push(layer.header.guid);
    // The layer is not a building material, so it cannot go into a building-material folder, and
    // nothing moves into a folder that does not exist.
    EXPECT_EQ(InCommand([&] { return Table().ACAPI_Attribute_Move({}, wrongType, walls); }), APIERR_BADPARS);
    EXPECT_EQ(InCommand([&] { return Table().ACAPI_Attribute_Move({}, ids, orphan); }), APIERR_BADPARS);
    ASSERT_EQ(InCommand([&] { return Table().ACAPI_Attribute_Move({}, ids, walls); }), NoError);

    // Listing appends: the caller's earlier entries stay.
    API_AttributeFolderContent content;
    ASSERT_EQ(Table().ACAPI_Attribute_GetFolderContent(root, content), NoError);
    EXPECT_EQ(Paths(content), std::vector<std::string>{"/Porix"});
    EXPECT_EQ(content.attributeIds.GetSize(), 0u);
    API_AttributeFolder byGuid;
    byGuid.guid = walls.guid;
    // A folder named by GUID alone is found; Walls has no subfolders, so Paths stays {"/Porix"}
    // while the brick's GUID is appended to the attribute list.
    ASSERT_EQ(Table().ACAPI_Attribute_GetFolderContent(byGuid, content), NoError);
    EXPECT_EQ(Paths(content), std::vector<std::string>{"/Porix"});
    ASSERT_EQ(content.attributeIds.GetSize(), 1u);
    EXPECT_EQ(content.attributeIds[0], brick.header.guid);
    // Listing Porix appends its subfolder Walls behind the top level's /Porix.
    ASSERT_EQ(Table().ACAPI_Attribute_GetFolderContent(porix, content), NoError);
    EXPECT_EQ(Paths(content), (std::vector<std::string>{"/Porix", "/Porix/Walls"}));
    EXPECT_EQ(Table().ACAPI_Attribute_GetFolderContent(orphan, content), APIERR_BADPARS);

    // Moving a folder takes what it holds along; a folder cannot go into itself.
    GS::Array<API_AttributeFolder> moved;
    moved.Push(walls);
    // Moving Walls into itself is refused; moving it to the top succeeds and carries the brick
    // with it, so the brick's folder path becomes {"Walls"}.
    EXPECT_EQ(InCommand([&] { return Table().ACAPI_Attribute_Move(moved, {}, walls); }), APIERR_BADPARS);
    ASSERT_EQ(InCommand([&] { return Table().ACAPI_Attribute_Move(moved, {}, root); }), NoError);
    EXPECT_EQ(host.GetProject().attributes["buildingMaterials"][0].folder, std::vector<std::string>{"Walls"});
    API_AttributeFolderContent top;
    ASSERT_EQ(Table().ACAPI_Attribute_GetFolderContent(root, top), NoError);
    EXPECT_EQ(Paths(top), (std::vector<std::string>{"/Porix", "/Walls"}));
}

// ---- Changes outside an undoable command ----

struct OutsideCall : testsupport::NamedCase {
    // Makes one changing call with minimal arguments and returns its code.
    std::function<GSErrCode()> call;
};

class AttributeChangeOutsideACommand : public Attributes, public ::testing::WithParamInterface<OutsideCall> {};

TEST_P(AttributeChangeOutsideACommand, IsRefusedAndChangesNothing)
{
    // The project's JSON before and after shows the refused call changed nothing.
    const std::string before = hostsim::ProjectToJson(host.GetProject());
    EXPECT_EQ(GetParam().call(), APIERR_NEEDSUNDOSCOPE);
    EXPECT_EQ(hostsim::ProjectToJson(host.GetProject()), before);
}

// Each row expects APIERR_NEEDSUNDOSCOPE even where its arguments are default or empty, such as a
// null classification GUID, an empty move or a zeroed library part.
INSTANTIATE_TEST_SUITE_P(
    Attributes, AttributeChangeOutsideACommand,
    ::testing::ValuesIn(std::vector<OutsideCall>{
        {{"Create"},
         [] {
             API_Attribute layer = Record(API_LayerID, "Walls");
             return Table().ACAPI_Attribute_Create(&layer, nullptr);
         }},
        {{"Modify"},
         [] {
             API_Attribute fill = Record(API_FilltypeID, "Solid Fill");
             return Table().ACAPI_Attribute_Modify(&fill, nullptr);
         }},
        {{"AddClassificationItem"},
         [] { return Table().ACAPI_Attribute_AddClassificationItem(Record(API_FilltypeID, "Solid Fill").header, {}); }},
        {{"SetProperty"},
         [] { return Table().ACAPI_Attribute_SetProperty(Record(API_FilltypeID, "Solid Fill").header, {}); }},
        {{"CreateFolder"},
         [] {
             API_AttributeFolder folder = Folder(API_FilltypeID, {"New"});
             return Table().ACAPI_Attribute_CreateFolder(folder);
         }},
        {{"Move"}, [] { return Table().ACAPI_Attribute_Move({}, {}, Folder(API_FilltypeID, {})); }},
        {{"Delete"},
         [] {
             API_Attr_Head head = Record(API_FilltypeID).header;
             head.index = API_AttributeIndex(1);
             return Table().ACAPI_Attribute_Delete(head);
         }},
        {{"DeleteMore"}, [] { return DeleteByIndexes(API_FilltypeID, {1}); }},
        {{"RegisterLibraryPart"},
         [] {
             API_LibPart part{};
             return Table().ACAPI_LibraryPart_Register(&part);
         }},
    }),
    testsupport::CaseName());

}  // namespace
