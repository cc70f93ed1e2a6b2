// The JSON member readers: which kinds of value each reads in its two forms, what it stores, and
// what the GUID and date readers report. Bound to the simulated host, which keeps the reports.
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include "HostBinding.hpp"
#include "HostTestSupport.hpp"
#include "Simulator.hpp"
#include "utils/RapidJsonParsers.hpp"

// Passed to the host's BindInProcess in SetUp, so that every reader under test runs bound to the
// simulated host, whose journal collects the reports they write.
extern "C" GSErrCode HostGlue_Bind(const HostFunctionTable* table, const HostLoadData* loadData);

namespace {

using namespace ulbar::RapidJsonParsers;

// What a reader answered and what its output held afterwards, as text.
struct Reading {
    // The reader's boolean answer; a false answer paired with the start text means the output was
    // left alone.
    bool read = false;
    // The output after the read, rendered by the Text overload for its type.
    std::string out;

    // Lets EXPECT_EQ compare a whole reading at once, so the answer and the stored value are
    // checked together.
    friend bool operator==(const Reading& left, const Reading& right)
    {
        return left.read == right.read && left.out == right.out;
    }
};

// Gives gtest a readable failure message, such as read "1" or not read "777", instead of raw
// bytes.
std::ostream& operator<<(std::ostream& stream, const Reading& reading)
{
    return stream << (reading.read ? "read " : "not read ") << '"' << reading.out << '"';
}

// A reading and the reports the host received during it.
struct ReportedReading {
    // The answer and the output text of the single read.
    Reading reading;
    // Report texts taken from the host journal, which Reported clears just before the read.
    std::vector<std::string> reports;
};

// Parse errors are not checked here; each test asserts HasParseError itself so that a malformed
// case names its JSON text.
rapidjson::Document Parse(const std::string& json)
{
    rapidjson::Document document;
    // Passing the size makes the string's length, not a terminating nul, bound the text that
    // rapidjson parses.
    document.Parse(json.c_str(), json.size());
    return document;
}

// Fallback for numbers through an ostream: a short read from 70000 prints "4464", and a double of
// 5.0 prints "5", which is why DoubleWithFraction expects "5".
template <typename Out>
std::string Text(const Out& out)
{
    std::ostringstream text;
    text << out;
    return text.str();
}

// Needed because an ostream would print a bool as "1" or "0", while the cases expect "true" and
// "false".
std::string Text(bool out)
{
    return out ? "true" : "false";
}

// Turns the string into UTF-8, so a UniString and a std::string holding the same text compare
// equal in the cases.
std::string Text(const GS::UniString& out)
{
    return out.ToUtf8();
}

// Renders the GUID through GS::Guid's text form, which is upper case, so the lower-case input in
// the Guid case is expected back in upper case.
std::string Text(const API_Guid& out)
{
    return APIGuid2GSGuid(out).ToUniString().ToUtf8();
}

// Prints all eight fields, including millisecond and dayOfWeek, so a field the reader never writes
// still shows its start value.
std::string Text(const GSTimeRecord& out)
{
    return std::to_string(out.year) + "-" + std::to_string(out.month) + "-" + std::to_string(out.day) + " " +
           std::to_string(out.hour) + ":" + std::to_string(out.minute) + ":" + std::to_string(out.second) + " ms " +
           std::to_string(out.millisecond) + " weekday " + std::to_string(out.dayOfWeek);
}

// Prints dayOfWeek as well, so a value the reader never writes keeps the start value 9 in the
// expected text.
std::string Text(const GSDateRecord& out)
{
    return std::to_string(out.year) + "-" + std::to_string(out.month) + "-" + std::to_string(out.day) + " weekday " +
           std::to_string(out.dayOfWeek);
}

// One reader in its two forms: keyed, on the member "m" of an object, and value-only, on a value.
// Each starts from the same output, so a false answer shows whether the output was left alone.
struct Reader {
    // Reads the member "m" of the given value, which need not be an object; the negative cases
    // pass arrays and bare values.
    std::function<Reading(const JsonValue& object)> keyed;
    // Reads the given value itself, with no member name.
    std::function<Reading(const JsonValue& value)> valueOnly;
    std::string start;  // the output before the read, as text
};

// The pointer types pick, from each overloaded reader name, the overload whose output is Out, so
// one name serves both forms.
template <typename Out>
Reader MakeReader(bool (*keyed)(const JsonValue&, const char*, Out&), bool (*valueOnly)(const JsonValue&, Out&),
                  Out start)
{
    // Each lambda copies start into a fresh output on every call, so no read sees the result of an
    // earlier one.
    return {[=](const JsonValue& object) {
                Out out = start;
                // Every keyed read looks up the same member name, "m", which the cases build their
                // objects around.
                const bool read = keyed(object, "m", out);
                return Reading{read, Text(out)};
            },
            [=](const JsonValue& value) {
                Out out = start;
                const bool read = valueOnly(value, out);
                return Reading{read, Text(out)};
            },
            Text(start)};
}

// The start value true differs from the false that EveryReader reads, so a successful read is told
// apart from an untouched output.
const Reader BoolReader = MakeReader<bool>(&ReadBoolFromJsonObj, &ReadBoolFromJsonObj, true);
// 777 fits every integer type used below and equals none of the expected results, so an unchanged
// output shows as "777".
const Reader ShortReader = MakeReader<short>(&ReadShortFromJsonObj, &ReadShortFromJsonObj, 777);
const Reader IntReader = MakeReader<int>(&ReadIntFromJsonObj, &ReadIntFromJsonObj, 777);
const Reader UIntReader = MakeReader<unsigned int>(&ReadUIntFromJsonObj, &ReadUIntFromJsonObj, 777);
const Reader LongReader = MakeReader<long long>(&ReadLongFromJsonObj, &ReadLongFromJsonObj, 777);
const Reader UShortReader = MakeReader<unsigned short>(&ReadUShortFromJsonObj, &ReadUShortFromJsonObj, 777);
// 7.5 differs from 5 and 5.5, the doubles the cases expect.
const Reader DoubleReader = MakeReader<double>(&ReadDoubleFromJsonObj, &ReadDoubleFromJsonObj, 7.5);
// "left over" differs from every string the cases read, so a string left alone is plain in a
// failure message.
const Reader StdStringReader =
    MakeReader<std::string>(&ReadStringFromJsonObj, &ReadStringFromJsonObj, std::string("left over"));
const Reader UniStringReader =
    MakeReader<GS::UniString>(&ReadStringFromJsonObj, &ReadStringFromJsonObj, GS::UniString("left over"));

// Start value of the GUID reader, distinct from the GUID that the cases read.
const API_Guid StartGuid = GSGuid2APIGuid(GS::Guid("11111111-2222-4333-8444-555555555555"));
const Reader GuidReader = MakeReader<API_Guid>(&ReadGuidFromJsonObj, &ReadGuidFromJsonObj, StartGuid);
// Text that the GUID failure cases expect in place of the start value, so a failed GUID read still
// writes its output.
const std::string ZeroGuid = "00000000-0000-0000-0000-000000000000";

// Fields the date readers never write hold 999 and 9 here.
const GSTimeRecord StartTime = {1111, 11, 11, 11, 11, 11, 999, 9};
// The day fields are all 11 and dayOfWeek is 9, so the expected texts show which fields a date
// read has changed.
const GSDateRecord StartDate = {1111, 11, 11, 9};
// Text of an unchanged time record, the start of the time readers and the output that a false
// answer is compared with.
const std::string UntouchedTime = Text(StartTime);
const std::string UntouchedDate = Text(StartDate);

// The date readers: keyed with a format, or value-only with their own.
Reader TimeReader(const char* format)
{
    // Captures the format by value, so the keyed read always uses the format given when the Reader
    // was made.
    return {[=](const JsonValue& object) {
                GSTimeRecord out = StartTime;
                const bool read = ReadDateTimeFromJsonObj(object, "m", out, format);
                return Reading{read, Text(out)};
            },
            [](const JsonValue& value) {
                GSTimeRecord out = StartTime;
                // The value-only overload takes no format argument; the cases expect it to read
                // "%Y-%m-%d %H:%M:%S" and "%Y-%m-%d" texts just as the keyed form does.
                const bool read = ReadDateTimeFromJsonObj(value, out);
                return Reading{read, Text(out)};
            },
            UntouchedTime};
}

Reader DateReader(const char* format)
{
    return {[=](const JsonValue& object) {
                GSDateRecord out = StartDate;
                // The keyed date reader gets the caller's format; DateWithItsOwnFormat uses
                // "%d.%m.%Y".
                const bool read = ReadDateFromJsonObj(object, "m", out, format);
                return Reading{read, Text(out)};
            },
            [](const JsonValue& value) {
                GSDateRecord out = StartDate;
                const bool read = ReadDateFromJsonObj(value, out);
                return Reading{read, Text(out)};
            },
            UntouchedDate};
}

// Fixture shared by all suites below; it owns the simulated host the readers report to.
class JsonReaders : public ::testing::Test {
protected:
    // ASSERT_EQ stops the test when binding fails, so no reader runs without the host it writes
    // reports to.
    void SetUp() override { ASSERT_EQ(host.BindInProcess(&HostGlue_Bind, "/nonexistent/Support.bundle", 0), NoError); }

    // Runs one read and answers it with the reports that it wrote.
    template <typename Read>
    ReportedReading Reported(Read read)
    {
        // Clearing first limits the collected reports to this one read; the keyed and value-only
        // reads are therefore checked separately.
        host.GetJournal().Clear();
        const Reading reading = read();
        return {reading, testsupport::ReportTexts(host.GetJournal())};
    }

    // The simulated host; its journal and fault plan are read and set by the tests.
    hostsim::Host host;
};

// ---- Kinds and values: both forms of every reader ----

struct KindCase : testsupport::NamedCase {
    Reader reader;
    // Embedded as the member "m" for the keyed form and parsed alone for the value-only form.
    std::string value;  // JSON text
    bool expectedRead;
    // An empty text means the start value is expected, so unchanged outputs need not be spelled
    // out per case.
    std::string expectedOut;  // empty: the output stays as it was
};

// Runs each KindCase on its own fixture, and so on a freshly bound host.
class JsonReaderKinds : public JsonReaders, public ::testing::WithParamInterface<KindCase> {};

TEST_P(JsonReaderKinds, BothFormsReadOnlyTheirKindAndStoreTheSameValue)
{
    const KindCase& test = GetParam();
    // Wraps the case's JSON as the member "m" so the keyed form reads the same text that the
    // value-only form reads bare, and any difference between the two forms shows up as a failed
    // expectation.
    const rapidjson::Document object = Parse(R"({"m": )" + test.value + "}");
    const rapidjson::Document value = Parse(test.value);
    ASSERT_FALSE(object.HasParseError() || value.HasParseError()) << test.value;
    // Kind cases expect no reports at all, whether the read succeeds or not.
    const ReportedReading expected{{test.expectedRead, test.expectedOut.empty() ? test.reader.start : test.expectedOut},
                                   {}};

    const ReportedReading keyed = Reported([&] { return test.reader.keyed(object); });
    const ReportedReading valueOnly = Reported([&] { return test.reader.valueOnly(value); });
    EXPECT_EQ(keyed.reading, expected.reading);
    EXPECT_EQ(keyed.reports, expected.reports);
    EXPECT_EQ(valueOnly.reading, expected.reading);
    EXPECT_EQ(valueOnly.reports, expected.reports);
}

// The cases fix the limits of each reader: ShortKeepsTheLow16Bits reads 70000 as 70000 − 65536 =
// 4464 and UShortKeepsTheLow16Bits reads 65537 as 1, while 3000000000, beyond signed 32 bits, is
// refused; DoubleFromInteger shows that "5" is not read as a double, though "5.0" and "5e0" are.
INSTANTIATE_TEST_SUITE_P(JsonReaders, JsonReaderKinds,
                         ::testing::ValuesIn(std::vector<KindCase>{
                             {{"BoolTrue"}, BoolReader, "true", true, "true"},
                             {{"BoolFalse"}, BoolReader, "false", true, "false"},
                             {{"BoolFromNumber"}, BoolReader, "1", false, ""},
                             {{"BoolFromWord"}, BoolReader, R"("true")", false, ""},
                             {{"ShortKeepsTheLow16Bits"}, ShortReader, "70000", true, "4464"},
                             {{"ShortNegative"}, ShortReader, "-2", true, "-2"},
                             {{"ShortBeyondSigned32Bits"}, ShortReader, "3000000000", false, ""},
                             {{"ShortFromReal"}, ShortReader, "1.0", false, ""},
                             {{"IntNegative"}, IntReader, "-7", true, "-7"},
                             {{"IntLargest"}, IntReader, "2147483647", true, "2147483647"},
                             {{"IntBeyondSigned32Bits"}, IntReader, "3000000000", false, ""},
                             {{"IntFromText"}, IntReader, R"("5")", false, ""},
                             {{"UIntLargest"}, UIntReader, "4294967295", true, "4294967295"},
                             {{"UIntFromNegative"}, UIntReader, "-1", false, ""},
                             {{"UIntBeyond32Bits"}, UIntReader, "4294967296", false, ""},
                             {{"LongNegative"}, LongReader, "-7", true, "-7"},
                             {{"LongBeyondSigned32Bits"}, LongReader, "5000000000", false, ""},
                             {{"UShortKeepsTheLow16Bits"}, UShortReader, "65537", true, "1"},
                             {{"UShortFromNegative"}, UShortReader, "-1", false, ""},
                             {{"DoubleFromInteger"}, DoubleReader, "5", false, ""},
                             {{"DoubleWithFraction"}, DoubleReader, "5.0", true, "5"},
                             {{"DoubleWithExponent"}, DoubleReader, "5e0", true, "5"},
                             {{"DoubleFromNull"}, DoubleReader, "null", false, ""},
                             {{"StdStringAsUtf8"},
                              StdStringReader,
                              R"("Zi\u00dfel")",
                              true,
                              "Zi\xC3\x9F"
                              "el"},
                             {{"StdStringUpToItsNul"}, StdStringReader, R"("before\u0000after")", true, "before"},
                             {{"StdStringFromNumber"}, StdStringReader, "5", false, ""},
                             {{"UniStringAsUtf8"},
                              UniStringReader,
                              R"("Zi\u00dfel")",
                              true,
                              "Zi\xC3\x9F"
                              "el"},
                             {{"UniStringUpToItsNul"}, UniStringReader, R"("before\u0000after")", true, "before"},
                             {{"UniStringFromArray"}, UniStringReader, R"(["text"])", false, ""},
                             {{"Guid"},
                              GuidReader,
                              R"("0a1b2c3d-4e5f-4071-8293-a4b5c6d7e8f9")",
                              true,
                              "0A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9"},
                             {{"GuidFromNumber"}, GuidReader, "5", false, ""},
                             {{"TimeFromNull"}, TimeReader("%Y-%m-%d"), "null", false, ""},
                             {{"DateFromBoolean"}, DateReader("%Y-%m-%d"), "true", false, ""},
                         }),
                         testsupport::CaseName());

// ---- Where the keyed form looks ----

// Every reader with a value it reads.
struct ReadableValue {
    // Used in failure messages to name the reader.
    std::string name;
    Reader reader;
    // JSON text that the reader does read, so that only where it is placed decides the answer.
    std::string value;
};

// One entry per reader, used to check where the keyed form looks for its member.
const std::vector<ReadableValue> EveryReader = {
    {"Bool", BoolReader, "false"},
    {"Short", ShortReader, "5"},
    {"Int", IntReader, "5"},
    {"UInt", UIntReader, "5"},
    {"Long", LongReader, "5"},
    {"UShort", UShortReader, "5"},
    {"Double", DoubleReader, "5.5"},
    {"StdString", StdStringReader, R"("text")"},
    {"UniString", UniStringReader, R"("text")"},
    {"Guid", GuidReader, R"("0A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9")"},
    {"DateTime", TimeReader("%Y-%m-%d"), R"("2024-04-02")"},
    {"Date", DateReader("%Y-%m-%d"), R"("2024-04-02")"},
};

// Each reader must read "m" when it is a direct member and leave the output untouched when the
// member has another name, lies one object deeper, sits in an array or is the bare value.
TEST_F(JsonReaders, KeyedFormReadsOnlyAMemberOfTheObjectItself)
{
    for (const ReadableValue& each : EveryReader) {
        const Reading untouched{false, each.reader.start};
        EXPECT_TRUE(each.reader.keyed(Parse(R"({"m": )" + each.value + "}")).read) << each.name;
        EXPECT_EQ(each.reader.keyed(Parse(R"({"n": )" + each.value + "}")), untouched) << each.name;
        EXPECT_EQ(each.reader.keyed(Parse(R"({"o": {"m": )" + each.value + "}}")), untouched) << each.name;
        EXPECT_EQ(each.reader.keyed(Parse("[" + each.value + "]")), untouched) << each.name;
        EXPECT_EQ(each.reader.keyed(Parse(each.value)), untouched) << each.name;
    }
    // All of these reads, including the failures, must leave the journal empty.
    EXPECT_TRUE(testsupport::ReportTexts(host.GetJournal()).empty());
}

TEST_F(JsonReaders, KeyedFormReadsTheFirstOfTwoMembersOfOneName)
{
    // With a repeated name, the keyed form reads the first member, 1, not the later 2.
    EXPECT_EQ(IntReader.keyed(Parse(R"({"m": 1, "m": 2})")), (Reading{true, "1"}));
    // A first member of the wrong kind makes the answer false, even though the second member holds
    // a readable int.
    EXPECT_EQ(IntReader.keyed(Parse(R"({"m": "one", "m": 2})")), (Reading{false, "777"}));
}

// ---- GUID and date readers: what they store and report ----

struct ReportedCase : testsupport::NamedCase {
    Reader reader;
    // The same JSON text is used for both forms.
    std::string value;  // JSON text; read keyed as the member "m" and value-only
    bool expectedRead;
    std::string expectedOut;  // empty: the output stays as it was
    // Report texts in the order the host received them; empty when the read must stay silent.
    std::vector<std::string> expectedReports;
};

class JsonReaderReports : public JsonReaders, public ::testing::WithParamInterface<ReportedCase> {};

// Unlike the kind cases, these compare the reports as well, which each form must write
// identically.
TEST_P(JsonReaderReports, BothFormsStoreAndReportTheSame)
{
    const ReportedCase& test = GetParam();
    const rapidjson::Document object = Parse(R"({"m": )" + test.value + "}");
    const rapidjson::Document value = Parse(test.value);
    ASSERT_FALSE(object.HasParseError() || value.HasParseError()) << test.value;
    const ReportedReading expected{{test.expectedRead, test.expectedOut.empty() ? test.reader.start : test.expectedOut},
                                   test.expectedReports};

    const ReportedReading keyed = Reported([&] { return test.reader.keyed(object); });
    const ReportedReading valueOnly = Reported([&] { return test.reader.valueOnly(value); });
    EXPECT_EQ(keyed.reading, expected.reading);
    EXPECT_EQ(keyed.reports, expected.reports);
    EXPECT_EQ(valueOnly.reading, expected.reading);
    EXPECT_EQ(valueOnly.reports, expected.reports);
}

// Prefix of the reports that the time reader writes, followed by the text it failed to read.
const std::string TimeError = "Error in parsing 'GSTimeRecord': ";
const std::string DateError = "Error in parsing 'GSDateRecord': ";
// The GUID failure cases expect this exact text, whatever the input.
const std::string GuidError = "Error: GS::GUIDInvalidString : ???";

// GUID failures answer false and still overwrite the output; DateFromNumber answers false without
// a report, and TimeTextThatEndsAfterTheDate reads the date and sets hour, minute and second to 0.
INSTANTIATE_TEST_SUITE_P(
    JsonReaders, JsonReaderReports,
    ::testing::ValuesIn(std::vector<ReportedCase>{
        {{"TextThatIsNoGuid"}, GuidReader, R"("not a guid")", false, ZeroGuid, {GuidError}},
        {{"EmptyTextForAGuid"}, GuidReader, R"("")", false, ZeroGuid, {GuidError}},
        {{"GuidCutShort"}, GuidReader, R"("0A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F")", false, ZeroGuid, {GuidError}},
        {{"DateAndTime"},
         TimeReader("%Y-%m-%d %H:%M:%S"),
         R"("2024-04-02 10:30:15")",
         true,
         "2024-4-2 10:30:15 ms 999 weekday 9",
         {}},
        {{"TimeTextThatDoesNotMatch"},
         TimeReader("%Y-%m-%d %H:%M:%S"),
         R"("02.04.2024")",
         false,
         "",
         {TimeError + "02.04.2024"}},
        // The text may end early: what the format still asks for stays 0.
        {{"TimeTextThatEndsAfterTheDate"},
         TimeReader("%Y-%m-%d %H:%M:%S"),
         R"("2024-04-02")",
         true,
         "2024-4-2 0:0:0 ms 999 weekday 9",
         {}},
        {{"EmptyTimeText"}, TimeReader("%Y-%m-%d %H:%M:%S"), R"("")", false, "", {TimeError}},
        {{"Date"}, DateReader("%Y-%m-%d"), R"("2024-04-02")", true, "2024-4-2 weekday 9", {}},
        {{"DateTextThatDoesNotMatch"},
         DateReader("%Y-%m-%d"),
         R"("2024/04/02")",
         false,
         "",
         {DateError + "2024/04/02"}},
        // The text is the report's argument, never its format.
        {{"DateTextWithPercentSigns"}, DateReader("%Y-%m-%d"), R"("%s%n%s")", false, "", {DateError + "%s%n%s"}},
        {{"DateFromNumber"}, DateReader("%Y-%m-%d"), "20240402", false, "", {}},
    }),
    testsupport::CaseName());

// The keyed forms with their caller's format, and the number form of the date-and-time reader.
struct KeyedDateCase : testsupport::NamedCase {
    // Only the keyed form is run here, because only it takes the caller's format.
    Reader reader;
    // A whole JSON object, unlike the other cases, which embed a value.
    std::string object;  // JSON text
    bool expectedRead;
    std::string expectedOut;  // empty: the output stays as it was
    std::vector<std::string> expectedReports;
};

class KeyedDateReaders : public JsonReaders, public ::testing::WithParamInterface<KeyedDateCase> {};

// Each case runs the keyed read once and checks its answer, output and reports.
TEST_P(KeyedDateReaders, ReadWithTheCallersFormatOrFromSeconds)
{
    const KeyedDateCase& test = GetParam();
    const rapidjson::Document object = Parse(test.object);
    ASSERT_FALSE(object.HasParseError()) << test.object;
    const ReportedReading read = Reported([&] { return test.reader.keyed(object); });
    EXPECT_EQ(read.reading,
              (Reading{test.expectedRead, test.expectedOut.empty() ? test.reader.start : test.expectedOut}));
    EXPECT_EQ(read.reports, test.expectedReports);
}

// Integer seconds are read as UTC from 1970-01-01: 86400 gives 1970-1-2, 1712053815 gives 2024-4-2
// 10:30:15 and -1 gives 1969-12-31 23:59:59, while 5000000000, a real 86400.0 or any number given
// to the date reader is refused without a report.
INSTANTIATE_TEST_SUITE_P(
    JsonReaders, KeyedDateReaders,
    ::testing::ValuesIn(std::vector<KeyedDateCase>{
        {{"TimeWithADateFormat"},
         TimeReader("%Y-%m-%d"),
         R"({"m": "2024-04-02"})",
         true,
         "2024-4-2 0:0:0 ms 999 weekday 9",
         {}},
        {{"TimeTextLongerThanTheFormat"},
         TimeReader("%Y-%m-%d"),
         R"({"m": "2024-04-02T10:30"})",
         true,
         "2024-4-2 0:0:0 ms 999 weekday 9",
         {}},
        {{"TimeTextThatDoesNotMatchTheFormat"},
         TimeReader("%Y-%m-%d"),
         R"({"m": "02.04.2024"})",
         false,
         "",
         {TimeError + "02.04.2024"}},
        {{"TimeZeroSeconds"}, TimeReader("%Y-%m-%d"), R"({"m": 0})", true, "1970-1-1 0:0:0 ms 999 weekday 9", {}},
        {{"TimeOneDayOfSeconds"},
         TimeReader("%Y-%m-%d"),
         R"({"m": 86400})",
         true,
         "1970-1-2 0:0:0 ms 999 weekday 9",
         {}},
        {{"TimeSecondsAreUtc"},
         TimeReader("%Y-%m-%d"),
         R"({"m": 1712053815})",
         true,
         "2024-4-2 10:30:15 ms 999 weekday 9",
         {}},
        {{"TimeSecondsBeforeTheEpoch"},
         TimeReader("%Y-%m-%d"),
         R"({"m": -1})",
         true,
         "1969-12-31 23:59:59 ms 999 weekday 9",
         {}},
        {{"TimeSecondsBeyond32Bits"}, TimeReader("%Y-%m-%d"), R"({"m": 5000000000})", false, "", {}},
        {{"TimeRealSeconds"}, TimeReader("%Y-%m-%d"), R"({"m": 86400.0})", false, "", {}},
        {{"DateWithItsOwnFormat"}, DateReader("%d.%m.%Y"), R"({"m": "02.04.2024"})", true, "2024-4-2 weekday 9", {}},
        {{"DateFromSeconds"}, DateReader("%Y-%m-%d"), R"({"m": 0})", false, "", {}},
    }),
    testsupport::CaseName());

// ---- Exceptions inside the date readers ----

struct ThrowingReport : testsupport::NamedCase {
    // Makes the first report throw; the reader then reports the exception instead.
    std::function<void(host::FaultPlan&)> plan;
    // A lambda because each case chooses the reader and the form; both forms of both readers
    // appear below.
    std::function<Reading()> read;  // reads a text that does not match, so that the reader reports
    // The single report expected in place of the one that threw.
    std::string expectedReport;
};

// Each case gets its own fixture, so a fault plan set for one case never reaches another.
class DateReaderExceptions : public JsonReaders, public ::testing::WithParamInterface<ThrowingReport> {};

TEST_P(DateReaderExceptions, BecomeOneReportAfterTheReadersMessageAndAFalseAnswer)
{
    const ThrowingReport& test = GetParam();
    // The plan must be set before the read, because the fault is triggered by the report the read
    // writes.
    test.plan(host.GetFaultPlan());
    const ReportedReading read = Reported(test.read);
    EXPECT_FALSE(read.reading.read);
    // Exactly one report, which holds the reader's prefix and the exception's message instead of
    // the mismatched text.
    EXPECT_EQ(read.reports, std::vector<std::string>{test.expectedReport});
}

// "02.04.2024" does not match "%Y-%m-%d", so each read below fails and tries to write a report.
const rapidjson::Document MismatchingObject = Parse(R"({"m": "02.04.2024"})");
const rapidjson::Document MismatchingValue = Parse(R"("02.04.2024")");

// Plans a standard exception from ACAPI_WriteReport.
void StandardException(host::FaultPlan& plan)
{
    plan.Throw("ACAPI_WriteReport", 1);
}

// Plans a host exception instead, so both kinds of exception are covered by the cases.
void HostException(host::FaultPlan& plan)
{
    plan.ThrowHostException("ACAPI_WriteReport", 1);
}

// Each case expects the reader's own prefix followed by the fault message, and a false answer
// whichever form throws.
INSTANTIATE_TEST_SUITE_P(JsonReaders, DateReaderExceptions,
                         ::testing::ValuesIn(std::vector<ThrowingReport>{
                             {{"TimeReaderStandardException"},
                              StandardException,
                              [] { return TimeReader("%Y-%m-%d").keyed(MismatchingObject); },
                              TimeError + "injected fault in ACAPI_WriteReport"},
                             {{"TimeReaderHostException"},
                              HostException,
                              [] { return TimeReader("%Y-%m-%d").valueOnly(MismatchingValue); },
                              TimeError + "injected fault in ACAPI_WriteReport"},
                             {{"DateReaderStandardException"},
                              StandardException,
                              [] { return DateReader("%Y-%m-%d").valueOnly(MismatchingValue); },
                              DateError + "injected fault in ACAPI_WriteReport"},
                             {{"DateReaderHostException"},
                              HostException,
                              [] { return DateReader("%Y-%m-%d").keyed(MismatchingObject); },
                              DateError + "injected fault in ACAPI_WriteReport"},
                         }),
                         testsupport::CaseName());

}  // namespace
