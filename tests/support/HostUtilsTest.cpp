// The support library's host helpers where host versions differ, bound in this process to the
// simulated host of this build's version: how an element type's name is asked for, and how a host
// memory block of attribute indexes reaches the host.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BM/Memory.hpp"
#include "BoundSupportLibrary.hpp"
#include "HostUtils.hpp"
#include "TestSupport.hpp"
#include "generic/Attribute.hpp"

namespace {

using testsupport::BoundSupportLibrary;

// ---- Element type names ----

struct ElemTypeNameCase : testsupport::NamedCase {
    API_ElemTypeID type;
    std::string typeName;
};

class ElemTypeName : public BoundSupportLibrary, public ::testing::WithParamInterface<ElemTypeNameCase> {};

TEST_P(ElemTypeName, IsTheHostsNameOfTheType)
{
    EXPECT_EQ(ulbar::ElemID_To_Name(GetParam().type).ToUtf8(), GetParam().typeName);
}

const ElemTypeNameCase elemTypeNameCases[] = {
    {{"Wall"}, API_WallID, "Wall"},
    {{"Beam"}, API_BeamID, "Beam"},
    {{"Slab"}, API_SlabID, "Slab"},
    {{"NoType"}, API_ZombieElemID, ""},
    {{"TypeTheHostDoesNotKnow"}, static_cast<API_ElemTypeID>(99), ""},
};

INSTANTIATE_TEST_SUITE_P(Support, ElemTypeName, ::testing::ValuesIn(elemTypeNameCases), testsupport::CaseName());

// The host call this version makes for a name, and its arguments as the host journals them.
struct HostCall {
    std::string function;
    std::vector<std::string> args;
};

HostCall ElemTypeNameCall()
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return {"ACAPI_Element_GetElemTypeName", {"3:0", "\"\""}};
#elif HOST_HAS_ELEM_TYPE_RECORD
    return {"ACAPI_Goodies_GetElemTypeName", {"3:0", "\"\""}};
#else
    return {"ACAPI_Goodies", {std::to_string(HostFourCharCode("GETN")), "ptr", "ptr", "null", "null"}};
#endif
}

std::vector<std::string> JournaledArgs(const host::Journal& journal, const std::string& function)
{
    const std::vector<host::JournalEntry> calls = journal.CallsOf(function);
    return calls.size() == 1 ? calls[0].args : std::vector<std::string>{"calls: " + std::to_string(calls.size())};
}

TEST_F(BoundSupportLibrary, ElementTypeNameIsAskedForWithThisVersionsCall)
{
    EXPECT_EQ(ulbar::ElemID_To_Name(API_BeamID).ToUtf8(), "Beam");
    EXPECT_EQ(JournaledArgs(host.GetJournal(), ElemTypeNameCall().function), ElemTypeNameCall().args);
}

TEST_F(BoundSupportLibrary, ElementTypeNameIsEmptyWhenTheHostFails)
{
    host.GetFaultPlan().Fail(ElemTypeNameCall().function, APIERR_BADPARS);
    EXPECT_EQ(ulbar::ElemID_To_Name(API_WallID).ToUtf8(), "");
}

// ---- Deleting attributes by a block of indexes ----

// A host memory block holding `indexes`, cut or padded with zero bytes to `bytes`.
class IndexBlock {
public:
    IndexBlock(const std::vector<Int32>& indexes, GSSize bytes) : block_(BMAllocatePtr(bytes, ALLCLEAR, 0))
    {
        const std::size_t copied = std::min(static_cast<std::size_t>(bytes), indexes.size() * sizeof(Int32));
        if (block_ != nullptr && copied > 0)
            std::memcpy(block_, indexes.data(), copied);
    }
    ~IndexBlock() { BMKillPtr(&block_); }
    IndexBlock(const IndexBlock&) = delete;
    IndexBlock& operator=(const IndexBlock&) = delete;

    API_AttributeIndex* Indexes() const { return reinterpret_cast<API_AttributeIndex*>(block_); }

private:
    GSPtr block_;
};

// Adds layers "L1" to "L<count>" in one undoable command.
GSErrCode AddLayers(int count)
{
    return ACAPI_CallUndoableCommand("Layers", [count] {
        for (int number = 1; number <= count; ++number) {
            API_Attribute layer;
            layer.header.typeID = API_LayerID;
            std::snprintf(layer.header.name, sizeof layer.header.name, "L%d", number);
            if (const GSErrCode result = ACAPI_Attribute_Create(&layer, nullptr); result != NoError)
                return result;
        }
        return NoError;
    });
}

// A project with eight layers "L1" to "L8" at indexes 1 to 8.
class AttributeDeletion : public BoundSupportLibrary {
protected:
    void SetUp() override
    {
        BoundSupportLibrary::SetUp();
        ASSERT_EQ(AddLayers(8), NoError);
    }
};

std::vector<std::string> LayerNames()
{
    GS::Array<API_Attribute> layers;
    if (ulbar::Attribute::GetAttributes(API_LayerID, layers) != NoError)
        return {"the layers cannot be listed"};
    std::vector<std::string> names;
    for (const API_Attribute& layer : layers)
        names.push_back(layer.header.name);
    return names;
}

const std::vector<std::string> allLayers{"L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8"};

// What the host is handed: the type and the list (hosts 26 and 27), or a head naming the type and
// the block itself.
std::vector<std::string> DeleteMoreArgs(const std::string& list)
{
#if HOST_HAS_INDEX_LIST_DELETION
    return {std::to_string(API_LayerID), list};
#else
    static_cast<void>(list);
    return {std::to_string(API_LayerID) + ":\"\"", "ptr"};
#endif
}

#if HOST_HAS_INDEX_LIST_DELETION
#define BY_LIST_OR_BLOCK(list, block) list
#else
#define BY_LIST_OR_BLOCK(list, block) block
#endif

struct DeleteMoreCase : testsupport::NamedCase {
    std::vector<Int32> indexes;
    GSSize bytes;
    GSErrCode answer;
    std::string list;  // the list handed to hosts 26 and 27
    std::vector<std::string> remaining;
};

class DeleteMore : public AttributeDeletion, public ::testing::WithParamInterface<DeleteMoreCase> {};

TEST_P(DeleteMore, HandsTheBlocksIndexesToTheHostInBlockOrder)
{
    const DeleteMoreCase& row = GetParam();
    const IndexBlock block(row.indexes, row.bytes);
    API_Attr_Head head{};
    head.typeID = API_LayerID;
    GSErrCode answer = APIERR_GENERAL;

    ASSERT_EQ(ACAPI_CallUndoableCommand("Delete",
                                        [&] {
                                            answer = ulbar::Attribute_DeleteMore(head, block.Indexes());
                                            return NoError;
                                        }),
              NoError);

    EXPECT_EQ(answer, row.answer);
    EXPECT_EQ(JournaledArgs(host.GetJournal(), "ACAPI_Attribute_DeleteMore"), DeleteMoreArgs(row.list));
    EXPECT_EQ(LayerNames(), row.remaining);
}

const DeleteMoreCase deleteMoreCases[] = {
    {{"ThreeIndexesInTwelveBytes"}, {5, 3, 7}, 12, NoError, "[#5, #3, #7]", {"L1", "L2", "L4", "L6", "L8"}},
    // Hosts 26 and 27 get the whole indexes only; older hosts get the block and refuse a part index.
    {{"ThreeBytes"}, {5}, 3, BY_LIST_OR_BLOCK(NoError, APIERR_BADPARS), "[]", allLayers},
    {{"ThreeIndexesAndTwoBytesMore"},
     {2, 4, 6},
     14,
     BY_LIST_OR_BLOCK(NoError, APIERR_BADPARS),
     "[#2, #4, #6]",
     BY_LIST_OR_BLOCK((std::vector<std::string>{"L1", "L3", "L5", "L7", "L8"}), allLayers)},
    {{"AnIndexWithoutAnAttribute"}, {2, 9}, 8, APIERR_BADINDEX, "[#2, #9]", allLayers},
};

INSTANTIATE_TEST_SUITE_P(Support, DeleteMore, ::testing::ValuesIn(deleteMoreCases), testsupport::CaseName());

}  // namespace
