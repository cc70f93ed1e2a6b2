// The support library's reads of attributes and pens, bound to the simulated host in this process:
// what they list, what a failing host call leaves, and what a pen record holds.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostBinding.hpp"
#include "Simulator.hpp"
#include "generic/Attribute.hpp"
#include "generic/Element.hpp"

// Declared with C linkage so its address can be handed to the simulated host, which binds the
// support library in this process through it.
extern "C" GSErrCode HostGlue_Bind(const HostFunctionTable* table, const HostLoadData* loadData);

namespace {

using ulbar::Attribute::Pen;

class AttributeQueries : public ::testing::Test {
protected:
    // Binding must answer NoError before any test runs. The bundle path names nothing on disk, and
    // the binding is still expected to succeed, so the tests do not depend on a bundle file.
    void SetUp() override { ASSERT_EQ(host.BindInProcess(&HostGlue_Bind, "/nonexistent/Support.bundle", 0), NoError); }

    // Adds fills named "Fill 2" to "Fill N" after the project's solid fill.
    GSErrCode AddFills(int last)
    {
        // All creations run inside one undoable command. The first create that fails ends the
        // loop, and its error becomes the command's answer; the fills made before it remain.
        return ACAPI_CallUndoableCommand("Fills", [&]() -> GSErrCode {
            // Starts at 2 because the solid fill already comes first, so the names follow list
            // order. AddFills(3) adds "Fill 2" and "Fill 3"; any `last` below 2 adds nothing.
            for (int index = 2; index <= last; ++index) {
                API_Attribute fill;
                fill.header.typeID = API_FilltypeID;
                // snprintf cuts the name to the header's buffer and always ends it with a NUL.
                std::snprintf(fill.header.name, sizeof fill.header.name, "Fill %d", index);
                if (const GSErrCode result = ACAPI_Attribute_Create(&fill, nullptr); result != NoError)
                    return result;
            }
            return NoError;
        });
    }

    hostsim::Host host;
};

// Keeps list order, so a comparison checks both which names came back and their order.
std::vector<std::string> Names(const GS::Array<API_Attribute>& attributes)
{
    std::vector<std::string> names;
    for (const API_Attribute& attribute : attributes)
        names.push_back(attribute.header.name);
    return names;
}

std::vector<int> Indexes(const GS::Array<Pen>& pens)
{
    std::vector<int> indexes;
    for (const Pen& pen : pens)
        indexes.push_back(pen.index);
    return indexes;
}

TEST_F(AttributeQueries, ListEveryAttributeOfATypeInIndexOrderAndEmptyTheListFirst)
{
    ASSERT_EQ(AddFills(3), NoError);
    GS::Array<API_Attribute> fills;
    // A stale entry is pushed first. The expected list holds only the project's three fills, so
    // GetAttributes must clear its output before filling it.
    fills.Push(API_Attribute());
    EXPECT_EQ(ulbar::Attribute::GetAttributes(API_FilltypeID, fills), NoError);
    EXPECT_EQ(Names(fills), (std::vector<std::string>{"Solid Fill", "Fill 2", "Fill 3"}));

    GS::Array<API_Attribute> buildingMaterials;
    // A new project has no building materials: the answer is NoError with an empty list, not an
    // error.
    EXPECT_EQ(ulbar::Attribute::GetAttributes(API_BuildingMaterialID, buildingMaterials), NoError);
    EXPECT_EQ(Names(buildingMaterials), std::vector<std::string>{});
}

#if HOST_HAS_ATTRIBUTE_INDEX_CLASS
TEST_F(AttributeQueries, AFailedListAnswersItsErrorWithAnEmptyList)
{
    // Only the by-type listing fails here, yet the stale entry must be gone too, so a failed list
    // never leaves old records behind.
    host.GetFaultPlan().Fail("ACAPI_Attribute_GetAttributesByType", APIERR_BADPARS);
    GS::Array<API_Attribute> fills;
    fills.Push(API_Attribute());
    EXPECT_EQ(ulbar::Attribute::GetAttributes(API_FilltypeID, fills), APIERR_BADPARS);
    EXPECT_EQ(Names(fills), std::vector<std::string>{});
}
#else
TEST_F(AttributeQueries, AnAttributeThatDoesNotReadIsLeftOutAndAFailedCountEmptiesTheList)
{
    ASSERT_EQ(AddFills(5), NoError);
    // The third attribute read fails, which is Fill 3 since reads go in index order. The list
    // skips it, and the query still answers NoError.
    host.GetFaultPlan().Fail("ACAPI_Attribute_Get", APIERR_BADINDEX, 3);
    GS::Array<API_Attribute> fills;
    EXPECT_EQ(ulbar::Attribute::GetAttributes(API_FilltypeID, fills), NoError);
    EXPECT_EQ(Names(fills), (std::vector<std::string>{"Solid Fill", "Fill 2", "Fill 4", "Fill 5"}));

    // A failing count is returned as the query's error and empties the list, although it held four
    // fills.
    host.GetFaultPlan().Fail("ACAPI_Attribute_GetNum", APIERR_BADPARS);
    EXPECT_EQ(ulbar::Attribute::GetAttributes(API_FilltypeID, fills), APIERR_BADPARS);
    EXPECT_EQ(Names(fills), std::vector<std::string>{});
}
#endif

#if HOST_HAS_ATTRIBUTE_INDEX_CLASS
// The count and read calls to fault differ by host version, so one test breaks the per-pen read on
// either.
const char* const PenCount = "ACAPI_Attribute_GetPenNum";
const char* const PenRead = "ACAPI_Attribute_GetPen";
#else
const char* const PenCount = "ACAPI_Attribute_GetNum";
const char* const PenRead = "ACAPI_Attribute_Get";
#endif

TEST_F(AttributeQueries, PensComeInIndexOrderWithoutThoseThatDoNotRead)
{
    const std::size_t palette = host.GetProject().pens.size();
    UInt32 count = 0;
    EXPECT_EQ(ulbar::Attribute::GetNumberOfPens(count), NoError);
    EXPECT_EQ(count, palette);

    // The second pen read fails: that pen is left out while the query as a whole still succeeds.
    host.GetFaultPlan().Fail(PenRead, APIERR_BADINDEX, 2);
    GS::Array<Pen> pens;
    EXPECT_EQ(ulbar::Attribute::GetPens(pens), NoError);
    std::vector<int> expected;
    for (int index = 1; index <= static_cast<int>(palette); ++index)
        expected.push_back(index);
    // Drops index 2, which sits at position 1 because the expected list starts at 1.
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(Indexes(pens), expected);

    // A failing count returns its error and empties the list that still holds the pens read above.
    host.GetFaultPlan().Fail(PenCount, APIERR_BADPARS);
    EXPECT_EQ(ulbar::Attribute::GetPens(pens), APIERR_BADPARS);
    EXPECT_EQ(Indexes(pens), std::vector<int>{});
}

TEST_F(AttributeQueries, APenCarriesItsColourWidthAndWholeDescription)
{
    // Pen 5 is stored at position 4, since GetPen counts from 1 and the project from 0. The
    // 127-character description checks that it is copied whole.
    hostsim::Pen& stored = host.GetProject().pens.at(4);
    stored.description = std::string(127, 'd');
    Pen pen;
    ASSERT_EQ(ulbar::Attribute::GetPen(pen, 5), NoError);
    EXPECT_EQ(pen.index, 5);
    EXPECT_EQ(pen.color.red, stored.red);
    EXPECT_EQ(pen.color.green, stored.green);
    EXPECT_EQ(pen.color.blue, stored.blue);
    EXPECT_EQ(pen.width, stored.width);
    EXPECT_EQ(std::string(pen.description), stored.description);

    // A pen that does not exist leaves the record as it was.
    const Pen before = pen;
    EXPECT_NE(ulbar::Attribute::GetPen(pen, 9999), NoError);
    EXPECT_EQ(pen.index, before.index);
    // memcmp covers the whole description buffer, so even bytes after the terminating NUL must be
    // unchanged by the failed read.
    EXPECT_EQ(std::memcmp(pen.description, before.description, sizeof pen.description), 0);
}

}  // namespace
