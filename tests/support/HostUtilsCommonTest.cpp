// The support library's host helpers that are the same in every host version: the holders of GUID
// handles, reports written with an alert, and the type and variation of toolbox items.
#include <climits>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "BM/Memory.hpp"
#include "BoundSupportLibrary.hpp"
#include "HostMemory.hpp"
#include "HostTestSupport.hpp"
#include "HostUtils.hpp"

namespace {

using testsupport::BoundSupportLibrary;

using ulbar::ACDoublePtrGuidRaii;

// ---- Holders of GUID handles ----

static_assert(!std::is_copy_constructible_v<ACDoublePtrGuidRaii<API_Guid>> &&
                  !std::is_copy_assignable_v<ACDoublePtrGuidRaii<API_Guid>>,
              "a copy would release the handle twice");

const char* const presetGuid = "FFFFFFFF-0000-4000-8000-000000000000";
const char* const layerGuid = "1A1A1A1A-0000-4000-8000-000000000000";

API_Guid Guid(const std::string& text)
{
    return GSGuid2APIGuid(GS::Guid(text.c_str()));
}

// GUID n of a list, counted from 1.
std::string GuidText(unsigned int number)
{
    return "0000000" + std::to_string(number) + "-0000-4000-8000-000000000000";
}

GS::Array<API_Guid> Guids(unsigned int count)
{
    GS::Array<API_Guid> guids;
    for (unsigned int number = 1; number <= count; ++number)
        guids.Push(Guid(GuidText(number)));
    return guids;
}

// What a record holds before the fill: fields the fill must overwrite and fields it must keep.
void Preset(API_Guid& guid)
{
    guid = Guid(presetGuid);
}

void Preset(API_Elem_Head& head)
{
    head.typeID = API_WallID;
    head.variationID = 5;
    head.guid = Guid(presetGuid);
    head.floorInd = 3;
    head.layer = Guid(layerGuid);
}

std::string Text(const API_Guid& guid)
{
    return APIGuid2GSGuid(guid).ToUniString().ToUtf8();
}

// type/variation/GUID/floor/layer
std::string Text(const API_Elem_Head& head)
{
    return std::to_string(head.typeID) + "/" + std::to_string(head.variationID) + "/" + Text(head.guid) + "/" +
           std::to_string(head.floorInd) + "/" + Text(head.layer);
}

// The records of a holder of `records` preset records after a fill with `guids` GUIDs; with
// `errorState` the holder says that its handle is not valid.
template <typename Record>
std::vector<std::string> Filled(unsigned int records, unsigned int guids, bool errorState = false)
{
    ACDoublePtrGuidRaii<Record> holder(records);
    if (holder.handle == nullptr)
        return {"no handle"};
    for (unsigned int i = 0; i < holder.count; ++i)
        Preset((*holder.handle)[i]);
    if (errorState)
        holder.error = APIERR_GENERAL;
    holder.fill(nullptr, Guids(guids));
    std::vector<std::string> texts;
    for (unsigned int i = 0; i < records; ++i)
        texts.push_back(Text((*holder.handle)[i]));
    return texts;
}

struct FillCase : testsupport::NamedCase {
    std::function<std::vector<std::string>()> fill;
    std::vector<std::string> records;
};

class Fill : public testsupport::FreshRuntime, public ::testing::WithParamInterface<FillCase> {};

TEST_P(Fill, WritesTheGuidsInOrderIntoTheHoldersOwnRecords)
{
    EXPECT_EQ(GetParam().fill(), GetParam().records);
}

const std::string presetHead = "1/5/" + std::string(presetGuid) + "/3/" + layerGuid;

std::string FilledHead(unsigned int number)
{
    return "0/5/" + GuidText(number) + "/3/" + layerGuid;
}

const FillCase fillCases[] = {
    {{"TwoHeadsWithTwoGuids"}, [] { return Filled<API_Elem_Head>(2, 2); }, {FilledHead(1), FilledHead(2)}},
    {{"MoreHeadsThanGuids"}, [] { return Filled<API_Elem_Head>(3, 2); }, {FilledHead(1), FilledHead(2), presetHead}},
    {{"MoreGuidsThanHeads"}, [] { return Filled<API_Elem_Head>(2, 3); }, {FilledHead(1), FilledHead(2)}},
    {{"HeadsOfAHolderInTheErrorState"}, [] { return Filled<API_Elem_Head>(2, 2, true); }, {presetHead, presetHead}},
    {{"TwoGuidRecordsWithTwoGuids"}, [] { return Filled<API_Guid>(2, 2); }, {GuidText(1), GuidText(2)}},
    {{"MoreGuidRecordsThanGuids"}, [] { return Filled<API_Guid>(3, 1); }, {GuidText(1), presetGuid, presetGuid}},
    {{"NoRecords"}, [] { return Filled<API_Guid>(0, 2); }, {}},
};

INSTANTIATE_TEST_SUITE_P(Support, Fill, ::testing::ValuesIn(fillCases), testsupport::CaseName());

class GuidHolder : public testsupport::FreshRuntime {};

TEST_F(GuidHolder, AllocatesItsRecordsZeroFilledAndReleasesThemOnce)
{
    const Int32 before = BMLiveBlockCount();
    {
        const ACDoublePtrGuidRaii<API_Elem_Head> holder(3);
        EXPECT_EQ(holder.error, 0);
        EXPECT_EQ(holder.count, 3u);
        ASSERT_NE(holder.handle, nullptr);
        EXPECT_EQ(BMGetHandleSize(reinterpret_cast<GSConstHandle>(holder.handle)), 3 * sizeof(API_Elem_Head));
        const API_Elem_Head zero{};
        EXPECT_EQ(Text((*holder.handle)[2]), Text(zero));
        EXPECT_EQ(BMLiveBlockCount(), before + 1);
    }
    EXPECT_EQ(BMLiveBlockCount(), before);
}

struct RefusedHolderCase : testsupport::NamedCase {
    bool handleRefused;
    unsigned int records;
};

class RefusedGuidHolder : public testsupport::FreshRuntime, public ::testing::WithParamInterface<RefusedHolderCase> {};

// A holder without its handle says so, holds no records and leaves nothing allocated.
TEST_P(RefusedGuidHolder, IsInTheErrorStateWithoutRecords)
{
    if (GetParam().handleRefused)
        host::TheFaultPlan().Fail("BMAllocateHandle", APIERR_MEMFULL);
    const Int32 before = BMLiveBlockCount();
    {
        ACDoublePtrGuidRaii<API_Guid> holder(GetParam().records);
        holder.fill(nullptr, Guids(2));
        EXPECT_EQ(holder.error, APIERR_MEMFULL);
        EXPECT_EQ(holder.count, 0u);
        EXPECT_EQ(holder.handle, nullptr);
    }
    EXPECT_EQ(BMLiveBlockCount(), before);
}

const RefusedHolderCase refusedHolderCases[] = {
    {{"HandleRefusedByTheHost"}, true, 2},
    // 2^28 + 1 records of 16 bytes: a size that a 32-bit host size would wrap to 16 bytes.
    {{"SizeBeyondWhatAHandleHolds"}, false, (1u << 28) + 1},
    {{"LargestCount"}, false, UINT_MAX},
};

INSTANTIATE_TEST_SUITE_P(Support, RefusedGuidHolder, ::testing::ValuesIn(refusedHolderCases), testsupport::CaseName());

// ---- Reports ----

struct ReportCase : testsupport::NamedCase {
    std::string text;  // UTF-8
};

class Report : public BoundSupportLibrary, public ::testing::WithParamInterface<ReportCase> {};

// The text reaches the report window as it is, with an alert; the host is handed a fixed format,
// so that no per-cent sign of the text makes it read arguments that were never passed.
TEST_P(Report, ShowsTheTextUnchangedWithAnAlert)
{
    EXPECT_EQ(ulbar::WriteReport_utf8_Alert(GS::UniString(GetParam().text.c_str())), NoError);

    EXPECT_EQ(testsupport::ReportTexts(host.GetJournal()), std::vector<std::string>{GetParam().text});
    const std::vector<host::JournalEntry> calls = host.GetJournal().CallsOf("ACAPI_WriteReport");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"\"%s\"", "1"}));
}

const ReportCase reportCases[] = {
    {{"PlainText"}, "Building materials data file could not be found"},
    {{"PerCentSigns"}, "100% done: %s %d %n %% %"},
    {{"NonAsciiLetters"}, "Ziegel \xC3\xBC \xE2\x82\xAC"},
    {{"Empty"}, ""},
};

INSTANTIATE_TEST_SUITE_P(Support, Report, ::testing::ValuesIn(reportCases), testsupport::CaseName());

TEST_F(BoundSupportLibrary, ReportAnswersTheHostsCode)
{
    host.GetFaultPlan().Fail("ACAPI_WriteReport", APIERR_REFUSEDCMD);
    EXPECT_EQ(ulbar::WriteReport_utf8_Alert(GS::UniString("text")), APIERR_REFUSEDCMD);
    EXPECT_EQ(testsupport::ReportTexts(host.GetJournal()), std::vector<std::string>{});
}

// ---- Toolbox items ----

TEST(ToolboxHelpers, TypeAndVariationAreTheItemsFirstAndSecondFields)
{
    API_ToolBoxItem item{API_ColumnID, 4};
    EXPECT_EQ(ulbar::ToolboxHelpers::GetTypeId(item), API_ColumnID);
    EXPECT_EQ(ulbar::ToolboxHelpers::GetVariationId(item), 4);

    ulbar::ToolboxHelpers::SetTypeId(item, API_SlabID);
    EXPECT_EQ(item.typeID, API_SlabID);
    EXPECT_EQ(item.variationID, 4);
    ulbar::ToolboxHelpers::SetVariationId(item, 9);
    EXPECT_EQ(item.typeID, API_SlabID);
    EXPECT_EQ(item.variationID, 9);
}

}  // namespace
