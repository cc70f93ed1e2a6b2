// GUID texts read into host GUIDs, with one report for a text that is no GUID.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoundSupportLibrary.hpp"
#include "GS/Guid.hpp"
#include "HostRuntime.hpp"
#include "HostTestSupport.hpp"
#include "TestSupport.hpp"
#include "utils/GuidUtils.hpp"

namespace {

// The exact text that each failed parse leaves in the host journal, so reports compare as plain
// strings.
const std::string InvalidReport = "Error: GS::GUIDInvalidString : ???";

// Renders a host GUID in its GS text form, so results compare with the table's strings; the
// LowerCase row expects upper-case output, so a lower-case text reads in but is not written back
// that way.
std::string Text(const API_Guid& guid)
{
    return APIGuid2GSGuid(guid).ToUniString().ToUtf8();
}

struct GuidTextCase : testsupport::NamedCase {
    std::string text;
    std::string expected;  // empty: no GUID
};

// All that one Read observes: the out-parameter form's result code and GUID, the by-value form's
// GUID, and the journal's reports after both calls.
struct GuidRead {
    GSErrCode result;
    std::string guid;
    std::string byValue;
    std::vector<std::string> reports;
};

class GuidText : public testsupport::BoundSupportLibrary, public ::testing::WithParamInterface<GuidTextCase> {
protected:
    // Both ToGuid forms run on the same text, so an invalid text must leave two reports. The
    // out-parameter starts non-zero, so the test can see that a failed parse writes the null GUID
    // and does not leave the caller's value in place.
    GuidRead Read(const std::string& text) const
    {
        API_Guid guid;
        guid.time_low = 0xFFFFFFFF;  // what the caller had before
        GuidRead read;
        read.result = ulbar::GuidUtils::ToGuid(text.c_str(), guid);
        read.guid = Text(guid);
        read.byValue = Text(ulbar::GuidUtils::ToGuid(text.c_str()));
        // Read after both calls, so the list holds the reports of both forms.
        read.reports = testsupport::ReportTexts(host::TheJournal());
        return read;
    }
};

const std::string NullGuid = "00000000-0000-0000-0000-000000000000";
const std::string Sample = "0A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9";

TEST_P(GuidText, GivesTheGuidOrZerosAndOneReportEach)
{
    const GuidTextCase& row = GetParam();
    // An empty expected marks an invalid text: "Words" must give GUIDInvalidString, NullGuid from
    // both forms, and InvalidReport twice. A valid text gives NoError and no report, and that
    // includes NullGuid itself.
    const bool valid = !row.expected.empty();
    const GuidRead read = Read(row.text);
    EXPECT_EQ(read.result, valid ? NoError : GS::GUIDInvalidString);
    EXPECT_EQ(read.guid, valid ? row.expected : NullGuid);
    EXPECT_EQ(read.byValue, valid ? row.expected : NullGuid);
    const std::vector<std::string> reports =
        valid ? std::vector<std::string>{} : std::vector<std::string>{InvalidReport, InvalidReport};
    EXPECT_EQ(read.reports, reports);
}

// Braces are optional but must pair, and hyphens are required. "BracesAroundTooLittle" holds only
// 35 characters and "TrailingCharacter" holds 37, so the rows need exactly the 36-character form.
INSTANTIATE_TEST_SUITE_P(Table, GuidText,
                         ::testing::ValuesIn(std::vector<GuidTextCase>{
                             {{"UpperCase"}, Sample, Sample},
                             {{"LowerCase"}, "0a1b2c3d-4e5f-4071-8293-a4b5c6d7e8f9", Sample},
                             {{"InBraces"}, "{" + Sample + "}", Sample},
                             {{"NullGuidIsAGuid"}, NullGuid, NullGuid},
                             {{"Empty"}, "", ""},
                             {{"OnlyTheOpeningBrace"}, "{" + Sample, ""},
                             {{"BracesAroundTooLittle"}, "{" + Sample.substr(1) + "}", ""},
                             {{"WithoutHyphens"}, "0A1B2C3D4E5F40718293A4B5C6D7E8F9", ""},
                             {{"TrailingCharacter"}, Sample + "0", ""},
                             {{"NotHex"}, "0A1B2C3D-4E5F-4071-8293-A4B5C6D7E8FG", ""},
                             {{"Words"}, "not a guid", ""},
                         }),
                         testsupport::CaseName());

struct UniqueIdCase : testsupport::NamedCase {
    std::string text;
    std::string expected;  // empty: no GUID
};

class LibraryPartId : public testsupport::BoundSupportLibrary, public ::testing::WithParamInterface<UniqueIdCase> {};

// Only the first 38 characters reach the parser.
TEST_P(LibraryPartId, GivesTheMainGuid)
{
    const UniqueIdCase& row = GetParam();
    // A single call, so an invalid id leaves one report. In "{Sample}garbage" the braced GUID is
    // 38 characters, so the garbage is cut off. The bare Sample is 36 characters and is parsed
    // whole. "BrokenMainGuid" ends its first GUID with X and fails, whatever follows it.
    EXPECT_EQ(Text(ulbar::GuidUtils::UnIdToGuid(row.text.c_str())), row.expected.empty() ? NullGuid : row.expected);
    const std::vector<std::string> reports =
        row.expected.empty() ? std::vector<std::string>{InvalidReport} : std::vector<std::string>{};
    EXPECT_EQ(testsupport::ReportTexts(host::TheJournal()), reports);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LibraryPartId,
    ::testing::ValuesIn(std::vector<UniqueIdCase>{
        {{"MainAndRevisionGuid"}, "{" + Sample + "}-{11111111-2222-3333-4444-555555555555}", Sample},
        {{"OnlyTheMainGuid"}, "{" + Sample + "}", Sample},
        {{"ShorterThanAGuidIsParsedWhole"}, Sample, Sample},
        {{"SecondGuidNeverReachesTheParser"}, "{" + Sample + "}garbage", Sample},
        {{"BrokenMainGuid"}, "{" + Sample.substr(0, 35) + "X}-{" + Sample + "}", ""},
        {{"Empty"}, "", ""},
    }),
    testsupport::CaseName());

}  // namespace
