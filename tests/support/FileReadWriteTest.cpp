// Whole files read into memory and replaced with new content, on the real file system through the
// host's file classes; failures are planned through the host's fault plan.
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoundSupportLibrary.hpp"
#include "HostRuntime.hpp"
#include "HostTestSupport.hpp"
#include "IO/Location.hpp"
#include "TestSupport.hpp"
#include "utils/IOUtils.hpp"

namespace {

namespace fs = std::filesystem;

using Bytes = GS::Array<unsigned char>;

// Copies each byte as one char, so zero bytes and bytes above 0x7F stay in the string. Read
// results can then be compared with plain std::string expectations.
std::string ToString(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The reverse of ToString. It pushes every char, cast to unsigned char, onto a fresh array, so an
// empty string gives an empty array.
Bytes ToBytes(const std::string& text)
{
    Bytes bytes;
    for (const char each : text)
        bytes.Push(static_cast<unsigned char>(each));
    return bytes;
}

// How many descriptors the process has open.
std::ptrdiff_t OpenDescriptorCount()
{
    // Counts the entries listed under Linux's /proc/self/fd. Both counts in Run are taken the same
    // way, so a descriptor held by the listing itself appears in each count and cancels out of
    // their difference.
    return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
}

// What stands at a path: "nothing", "folder", or "file:" and its bytes.
std::string Standing(const std::string& path)
{
    // The folder test comes first. A folder also exists, so testing existence first would send a
    // folder to ReadFile as if it were a file.
    if (fs::is_directory(path))
        return "folder";
    if (!fs::exists(path))
        return "nothing";
    // An empty file gives just "file:", which is how the tables spell an empty result. For
    // example, the writers' "new" gives "file:new".
    return "file:" + testsupport::ReadFile(path);
}

// A whole-file test: the support library bound to a fresh host, and a folder for the file.
class WholeFileTest : public testsupport::BoundSupportLibrary {
protected:
    // A name the host has to convert for its reports.
    std::string Path() const { return folder_ / "Größe.dat"; }
    // Built from the full path on every call, so each call under test gets its own location for
    // the same file.
    IO::Location Location() const { return IO::Location(Path()); }
    // The report texts taken from the host journal. The tests compare the whole vector, so one
    // report too many or one missing fails.
    std::vector<std::string> Reports() const { return testsupport::ReportTexts(host::TheJournal()); }

    // Held as a fixture member, so a new folder is made with each test's fixture object.
    testsupport::TempFolder folder_;
};

// ---------------------------------------------------------------------------------------------
// Every failure, as the report window shows it

enum class Call { TextFileRead, FileRead, TextFileWrite, FileWrite };
// The state Run puts at the path before the call: no entry, a file holding OldContent, a
// zero-length file, or a folder.
enum class Before { Nothing, File, EmptyFile, Folder };

bool IsReader(Call call)
{
    // Readers and writers are checked the other way round. For readers the file must stay
    // unchanged and out may change; for writers out stays unchanged and the file may change.
    return call == Call::TextFileRead || call == Call::FileRead;
}

// What the readers find, and what the writers write over.
const std::string OldContent = "abcde";
// What the writers write.
const std::string NewContent = "new";
// What the reader's out holds before the call.
const std::string OutBefore = "before";

// How Standing describes what stood at the path before the call.
std::string Described(Before before)
{
    switch (before) {
        case Before::Nothing: return "nothing";
        case Before::File: return "file:" + OldContent;
        case Before::EmptyFile: return "file:";
        case Before::Folder: return "folder";
    }
    // Reached only by a value outside the four enumerators, because each case above returns.
    return "";
}

// What the fault plan makes of the call.
struct Plan {
    std::string operation;  // the planned fault; empty for none
    // The error the planned operation answers. Run installs it only when operation is non-empty.
    GSErrCode code = NoError;
    Int32 nth = 0;                        // 0: every call
    std::optional<UInt64> claimedLength;  // what the length queries answer instead of the file's length
};

// Builds a plan with one failing operation and no claimed length. With nth 3, only the third call
// of that operation fails, as the rows that keep two bytes expect.
Plan Fault(std::string operation, GSErrCode code, Int32 nth = 0)
{
    Plan plan;
    plan.operation = std::move(operation);
    plan.code = code;
    plan.nth = nth;
    return plan;
}

// Builds a plan with no fault, only a length that the host's length queries answer in place of the
// file's real length.
Plan ClaimedLength(UInt64 length)
{
    Plan plan;
    plan.claimedLength = length;
    return plan;
}

struct FailureCase : testsupport::NamedCase {
    Call call;
    Before before;
    Plan plan;
    std::string report;  // "{path}" stands for the display path
    // The code the call under test must answer.
    GSErrCode result;
    // Readers: what out holds afterwards (the file stays as it was). Writers: what stands at the
    // path afterwards.
    std::string left;
};

// Wraps the name in the NamedCase base and moves the strings into the row, so each table row stays
// a single call.
FailureCase Row(std::string name, Call call, Before before, Plan plan, std::string report, GSErrCode result,
                std::string left)
{
    return {{std::move(name)}, call, before, std::move(plan), std::move(report), result, std::move(left)};
}

struct FailureOutcome {
    GSErrCode result = NoError;
    std::vector<std::string> reports;
    std::string out;
    std::string after;
    std::ptrdiff_t descriptorsLeft = 0;  // open descriptors more than before the call
};

class FileFailureTest : public WholeFileTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    // Prepares the path according to row.before and installs the planned fault or claimed length.
    // It then calls exactly one of the four functions and gathers every observable effect into a
    // FailureOutcome.
    FailureOutcome Run(const FailureCase& row) const
    {
        if (row.before == Before::File)
            testsupport::WriteFile(Path(), OldContent);
        else if (row.before == Before::EmptyFile)
            testsupport::WriteFile(Path(), "");
        else if (row.before == Before::Folder)
            fs::create_directory(Path());
        if (!row.plan.operation.empty())
            host::TheFaultPlan().Fail(row.plan.operation, row.plan.code, row.plan.nth);
        if (row.plan.claimedLength)
            host::TheFaultPlan().ClaimFileLength(Path(), *row.plan.claimedLength);

        FailureOutcome outcome;
        // Counted after the setup and the planning, so only descriptors opened by the call itself
        // can make the difference non-zero.
        const std::ptrdiff_t descriptorsBefore = OpenDescriptorCount();
        // Both outs start as "before". A reader that fails before reading must leave them that
        // way, and writers never touch them.
        GS::UniString text(OutBefore.c_str());
        Bytes bytes = ToBytes(OutBefore);
        switch (row.call) {
            case Call::TextFileRead: outcome.result = ulbar::TextFileRead(Location(), text); break;
            case Call::FileRead: outcome.result = ulbar::FileRead(Location(), bytes); break;
            case Call::TextFileWrite: outcome.result = ulbar::TextFileWrite(Location(), NewContent.c_str()); break;
            case Call::FileWrite: outcome.result = ulbar::FileWrite(Location(), ToBytes(NewContent)); break;
        }
        // Taken right after the call, before Reports and Standing run, so the descriptors opened
        // by the test's own checks are not part of the difference.
        outcome.descriptorsLeft = OpenDescriptorCount() - descriptorsBefore;
        outcome.reports = Reports();
        // Only FileRead fills the byte array. Every other call is read back through the text,
        // which for both writers still holds "before".
        outcome.out = row.call == Call::FileRead ? ToString(bytes) : text.ToUtf8();
        outcome.after = Standing(Path());
        return outcome;
    }
};

TEST_P(FileFailureTest, ReportsOnceAnswersTheCodeAndLeavesWhatTheStepsBeforeLeft)
{
    const FailureCase& row = GetParam();
    std::string report = row.report;
    // Six is the length of "{path}". Each report row holds it once, so the display path takes its
    // place; TooLong, for example, becomes "File size error: '<path>' #APIERR_MEMFULL". A row
    // without it would make find answer npos, and replace would throw std::out_of_range.
    report.replace(report.find("{path}"), 6, Path());
    // For a reader, row.left is what out must hold, and the path must stand as it did before. For
    // a writer, out keeps OutBefore, and row.left is what stands at the path.
    const std::string out = IsReader(row.call) ? row.left : OutBefore;
    const std::string after = IsReader(row.call) ? Described(row.before) : row.left;

    const FailureOutcome outcome = Run(row);
    EXPECT_EQ(outcome.result, row.result);
    // Exactly one report per failure, compared as a one-element vector.
    EXPECT_EQ(outcome.reports, std::vector<std::string>{report});
    EXPECT_EQ(outcome.out, out);
    EXPECT_EQ(outcome.after, after);
    // Each step through the functions, failing ones included, must close whatever it opened.
    EXPECT_EQ(outcome.descriptorsLeft, 0);
}

// 2^32, that is 4294967296: one more than the largest 32-bit unsigned value.
constexpr UInt64 FourGigabytes = UInt64{1} << 32;
const std::string NotOpenable = "File is not openeable: '{path}'";
const std::string TooLong = "File size error: '{path}' #APIERR_MEMFULL";
// Standing's text for the old five-byte file, "file:abcde"; New is the text for the written
// three-byte file, "file:new".
const std::string Old = "file:" + OldContent;
const std::string New = "file:" + NewContent;

// Each row plans one failure. The byte rows expect one byte per channel call: a failing third Read
// leaves out as "ab", and a failing third Write leaves "file:ne". A creation error comes after the
// delete, leaving "nothing". Open and write errors after creation leave an empty file. A claimed
// length of six for the five-byte file runs the read past the end, answering IO::Error with all
// five bytes in out.
INSTANTIATE_TEST_SUITE_P(
    Table, FileFailureTest,
    ::testing::ValuesIn(std::vector<FailureCase>{
        // Readers, in the order of their steps.
        Row("TextReadOfNothing", Call::TextFileRead, Before::Nothing, {}, NotOpenable, ulbar::FileNotReadable,
            OutBefore),
        Row("ByteReadOfNothing", Call::FileRead, Before::Nothing, {}, NotOpenable, ulbar::FileNotReadable, OutBefore),
        Row("TextReadOfAFolder", Call::TextFileRead, Before::Folder, {}, NotOpenable, ulbar::FileNotReadable,
            OutBefore),
        Row("TextReadNotOpenable", Call::TextFileRead, Before::File, Fault("IO::File::IsOpenable", APIERR_GENERAL),
            NotOpenable, ulbar::FileNotReadable, OutBefore),
        Row("ByteReadFileObjectFails", Call::FileRead, Before::File, Fault("IO::File", APIERR_GENERAL), NotOpenable,
            ulbar::FileNotReadable, OutBefore),
        Row("TextReadOpenError", Call::TextFileRead, Before::File, Fault("IO::File::Open", APIERR_NOACCESSRIGHT),
            "File open error: '{path}' #APIERR_NOACCESSRIGHT", APIERR_NOACCESSRIGHT, OutBefore),
        Row("ByteReadOpenError", Call::FileRead, Before::File, Fault("IO::File::Open", APIERR_NOACCESSRIGHT),
            "File open error: '{path}' #APIERR_NOACCESSRIGHT", APIERR_NOACCESSRIGHT, OutBefore),
        Row("TextReadSizeError", Call::TextFileRead, Before::File, Fault("IO::File::GetDataLength", APIERR_BADPARS),
            "File size error: '{path}' #APIERR_BADPARS", APIERR_BADPARS, OutBefore),
        Row("ByteReadSizeError", Call::FileRead, Before::File, Fault("IO::File::GetDataLength", APIERR_BADPARS),
            "File size error: '{path}' #APIERR_BADPARS", APIERR_BADPARS, OutBefore),
        // A length that does not fit 32 bits, or that leaves no room for the text's end, is memory
        // the reader cannot have, however the file would be read.
        Row("TextReadOfFourGigabytesLessOne", Call::TextFileRead, Before::File, ClaimedLength(FourGigabytes - 1),
            TooLong, APIERR_MEMFULL, OutBefore),
        Row("ByteReadOfFourGigabytesLessOne", Call::FileRead, Before::File, ClaimedLength(FourGigabytes - 1), TooLong,
            APIERR_MEMFULL, OutBefore),
        // Cut to 32 bits, this length would read as 5 bytes.
        Row("TextReadOfFourGigabytesAndFive", Call::TextFileRead, Before::File, ClaimedLength(FourGigabytes + 5),
            TooLong, APIERR_MEMFULL, OutBefore),
        Row("ByteReadOfFourGigabytesAndFive", Call::FileRead, Before::File, ClaimedLength(FourGigabytes + 5), TooLong,
            APIERR_MEMFULL, OutBefore),
        Row("TextReadOfAnEmptyFile", Call::TextFileRead, Before::EmptyFile, {}, "File size is empty: '{path}'",
            ulbar::FileNotReadable, OutBefore),
        Row("ByteReadOfAnEmptyFileKeepsOut", Call::FileRead, Before::EmptyFile, {}, "File size is empty: '{path}'",
            ulbar::FileNotReadable, OutBefore),
        Row("TextReadBufferRefused", Call::TextFileRead, Before::File, Fault("GS_malloc", APIERR_GENERAL), TooLong,
            APIERR_MEMFULL, OutBefore),
        Row("ByteReadRoomRefused", Call::FileRead, Before::File, Fault("GS::Array::SetCapacity", APIERR_GENERAL),
            TooLong, APIERR_MEMFULL, OutBefore),
        Row("TextReadError", Call::TextFileRead, Before::File, Fault("IO::File::ReadBin", APIERR_READONLY),
            "File read error: '{path}' #APIERR_READONLY", APIERR_READONLY, OutBefore),
        Row("ByteReadErrorKeepsTheBytesBeforeIt", Call::FileRead, Before::File,
            Fault("IO::File::InputChannel::Read", APIERR_READONLY, 3), "File read error: '{path}' #APIERR_READONLY",
            APIERR_READONLY, "ab"),
        // A file that turns out shorter than its length.
        Row("ByteReadPastTheEnd", Call::FileRead, Before::File, ClaimedLength(OldContent.size() + 1),
            "File read error: '{path}' #???", IO::Error, OldContent),
        Row("TextReadCloseErrorKeepsTheText", Call::TextFileRead, Before::File,
            Fault("IO::File::Close", APIERR_GENERAL), "File close error: '{path}' #APIERR_GENERAL", APIERR_GENERAL,
            OldContent),
        Row("ByteReadCloseErrorKeepsTheBytes", Call::FileRead, Before::File, Fault("IO::File::Close", APIERR_GENERAL),
            "File close error: '{path}' #APIERR_GENERAL", APIERR_GENERAL, OldContent),

        // Writers, in the order of their steps.
        Row("TextWriteDeleteErrorKeepsTheOldFile", Call::TextFileWrite, Before::File,
            Fault("IO::FileSystem::Delete", APIERR_NOACCESSRIGHT), "File delete error: '{path}' #APIERR_NOACCESSRIGHT",
            APIERR_NOACCESSRIGHT, Old),
        Row("ByteWriteDeleteErrorKeepsTheOldFile", Call::FileWrite, Before::File,
            Fault("IO::FileSystem::Delete", IO::AccessDenied), "File delete error: '{path}' #???", IO::AccessDenied,
            Old),
        Row("TextWriteCreationErrorLeavesNoFile", Call::TextFileWrite, Before::File,
            Fault("IO::FileSystem::CreateFile", APIERR_GENERAL), "File creation error: '{path}' #APIERR_GENERAL",
            APIERR_GENERAL, "nothing"),
        Row("ByteWriteCreationErrorLeavesNoFile", Call::FileWrite, Before::Nothing,
            Fault("IO::FileSystem::CreateFile", APIERR_GENERAL), "File creation error: '{path}' #APIERR_GENERAL",
            APIERR_GENERAL, "nothing"),
        // A folder is no file: it is not deleted, so the file cannot be made.
        Row("TextWriteOverAFolderKeepsIt", Call::TextFileWrite, Before::Folder, {},
            "File creation error: '{path}' #???", IO::AlreadyExists, "folder"),
        Row("ByteWriteOverAFolderKeepsIt", Call::FileWrite, Before::Folder, {}, "File creation error: '{path}' #???",
            IO::AlreadyExists, "folder"),
        Row("TextWriteOpenErrorLeavesAnEmptyFile", Call::TextFileWrite, Before::File,
            Fault("IO::File::Open", APIERR_READONLY), "File open error: '{path}' #APIERR_READONLY", APIERR_READONLY,
            "file:"),
        Row("ByteWriteOpenErrorLeavesAnEmptyFile", Call::FileWrite, Before::File,
            Fault("IO::File::Open", APIERR_READONLY), "File open error: '{path}' #APIERR_READONLY", APIERR_READONLY,
            "file:"),
        Row("TextWriteError", Call::TextFileWrite, Before::File, Fault("IO::File::WriteBin", APIERR_MEMFULL),
            "File write error: '{path}' #APIERR_MEMFULL", APIERR_MEMFULL, "file:"),
        Row("ByteWriteErrorKeepsTheBytesBeforeIt", Call::FileWrite, Before::File,
            Fault("IO::File::OutputChannel::Write", APIERR_MEMFULL, 3), "File read write: '{path}' #APIERR_MEMFULL",
            APIERR_MEMFULL, "file:ne"),
        Row("TextWriteCloseErrorKeepsTheBytes", Call::TextFileWrite, Before::Nothing,
            Fault("IO::File::Close", APIERR_GENERAL), "File close error: '{path}' #APIERR_GENERAL", APIERR_GENERAL,
            New),
        Row("ByteWriteCloseErrorKeepsTheBytes", Call::FileWrite, Before::File, Fault("IO::File::Close", APIERR_GENERAL),
            "File close error: '{path}' #APIERR_GENERAL", APIERR_GENERAL, New),
    }),
    testsupport::CaseName());

// ---------------------------------------------------------------------------------------------
// Round trips

struct RoundTripCase : testsupport::NamedCase {
    // The exact bytes written, and expected back from the reader.
    std::string content;
};

struct RoundTrip {
    GSErrCode writeResult = NoError;
    std::string written;  // what stands at the path after the write
    GSErrCode readResult = NoError;
    // What out holds after the read.
    std::string read;
    // Reports from the write and the read together; a clean round trip has none.
    std::vector<std::string> reports;
};

class TextRoundTripTest : public WholeFileTest, public ::testing::WithParamInterface<RoundTripCase> {
protected:
    RoundTrip Run(const std::string& content) const
    {
        // A longer file stands there: the new one replaces it whole.
        testsupport::WriteFile(Path(), std::string(100, 'o'));
        RoundTrip trip;
        trip.writeResult = ulbar::TextFileWrite(Location(), content.c_str());
        // Read straight from the file system, not through the reader under test, so a write fault
        // and a read fault cannot hide each other.
        trip.written = Standing(Path());
        // Out starts non-empty, so a read that appended instead of replacing would show.
        GS::UniString text("before");
        trip.readResult = ulbar::TextFileRead(Location(), text);
        trip.read = text.ToUtf8();
        trip.reports = Reports();
        return trip;
    }
};

TEST_P(TextRoundTripTest, WritesTheBytesAsTheyAreAndReadsThemBack)
{
    const RoundTrip trip = Run(GetParam().content);
    EXPECT_EQ(trip.writeResult, NoError);
    EXPECT_EQ(trip.written, "file:" + GetParam().content);
    EXPECT_EQ(trip.readResult, NoError);
    EXPECT_EQ(trip.read, GetParam().content);
    EXPECT_EQ(trip.reports, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Table, TextRoundTripTest,
                         ::testing::ValuesIn(std::vector<RoundTripCase>{
                             {{"OneByte"}, "x"},
                             {{"Lines"}, "line one\r\nline two\n"},
                             {{"Utf8"}, "Ziegel Größe – 煉瓦 🧱"},
                             // The text is no format.
                             {{"PerCentSigns"}, "100 % %s %n"},
                         }),
                         testsupport::CaseName());

class ByteRoundTripTest : public WholeFileTest, public ::testing::WithParamInterface<RoundTripCase> {
protected:
    RoundTrip Run(const std::string& content) const
    {
        // Again 100 bytes stand at the path first, so a write of fewer bytes must truncate rather
        // than overwrite in place.
        testsupport::WriteFile(Path(), std::string(100, 'o'));
        RoundTrip trip;
        trip.writeResult = ulbar::FileWrite(Location(), ToBytes(content));
        trip.written = Standing(Path());
        // Out held more bytes than the file: they all go.
        Bytes bytes = ToBytes(std::string(200, 'b'));
        // The expected read is exactly the file's bytes, so the 200 earlier bytes must be dropped,
        // not appended to or partly overwritten.
        trip.readResult = ulbar::FileRead(Location(), bytes);
        trip.read = ToString(bytes);
        trip.reports = Reports();
        return trip;
    }
};

TEST_P(ByteRoundTripTest, WritesEveryByteAndReadsExactlyThemBack)
{
    const RoundTrip trip = Run(GetParam().content);
    EXPECT_EQ(trip.writeResult, NoError);
    EXPECT_EQ(trip.written, "file:" + GetParam().content);
    EXPECT_EQ(trip.readResult, NoError);
    EXPECT_EQ(trip.read, GetParam().content);
    EXPECT_EQ(trip.reports, std::vector<std::string>{});
}

// All 256 values from 0 to 255 in ascending order. Values above 127 pass through the char cast and
// come back out of ToBytes as the same unsigned bytes.
std::string EveryByteValue()
{
    std::string bytes;
    for (int value = 0; value < 256; ++value)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

// The length argument 6 keeps the embedded zeros, which the C-string constructor would cut at the
// first zero. The Utf8Text row shows that multi-byte text passes through the byte functions
// unchanged.
INSTANTIATE_TEST_SUITE_P(Table, ByteRoundTripTest,
                         ::testing::ValuesIn(std::vector<RoundTripCase>{
                             {{"OnlyAZero"}, std::string(1, '\0')},
                             {{"ZerosBetween"}, std::string("a\0\0b\xFF\0", 6)},
                             {{"EveryByteValue"}, EveryByteValue()},
                             {{"Utf8Text"}, "Ziegel Größe – 煉瓦 🧱"},
                         }),
                         testsupport::CaseName());

// ---------------------------------------------------------------------------------------------
// What the text reader makes of bytes, and empty writes

struct TextReadCase : testsupport::NamedCase {
    // The bytes the file holds; the text field below is what the reader must answer, as UTF-8.
    std::string bytes;
    std::string text;
};

class TextReadTest : public WholeFileTest, public ::testing::WithParamInterface<TextReadCase> {};

TEST_P(TextReadTest, TakesTheBytesAsUtf8UpToTheFirstZero)
{
    // Written directly, not through the writer under test, so the file holds exactly the row's
    // bytes, zeros included.
    testsupport::WriteFile(Path(), GetParam().bytes);
    GS::UniString text;
    EXPECT_EQ(ulbar::TextFileRead(Location(), text), NoError);
    EXPECT_EQ(text.ToUtf8(), GetParam().text);
    EXPECT_EQ(Reports(), std::vector<std::string>{});
}

// The rows show that reading stops at the first zero byte: "head\0tail" gives "head", and a
// leading zero gives the empty text. Invalid bytes are each replaced by a replacement sequence,
// and a leading byte order mark stays in the text.
INSTANTIATE_TEST_SUITE_P(Table, TextReadTest,
                         ::testing::ValuesIn(std::vector<TextReadCase>{
                             {{"ZeroEndsTheText"}, std::string("head\0tail", 9), "head"},
                             {{"ZeroFirst"}, std::string("\0tail", 5), ""},
                             {{"InvalidUtf8IsReplaced"}, "a\xFF-\xC3", "a\xEF\xBF\xBD-\xEF\xBF\xBD"},
                             {{"ByteOrderMarkIsKept"}, "\xEF\xBB\xBFtext", "\xEF\xBB\xBFtext"},
                         }),
                         testsupport::CaseName());

struct EmptyWriteCase : testsupport::NamedCase {
    Call call;
    // Not used by the FileWrite row, which always writes an empty array.
    const char* text;  // for the text writer
};

class EmptyWriteTest : public WholeFileTest, public ::testing::WithParamInterface<EmptyWriteCase> {
protected:
    GSErrCode Write(const EmptyWriteCase& row) const
    {
        // Writing nothing still replaces the file. The test expects the old five-byte file to
        // become an empty one, with NoError and no reports.
        return row.call == Call::TextFileWrite ? ulbar::TextFileWrite(Location(), row.text)
                                               : ulbar::FileWrite(Location(), Bytes());
    }
};

TEST_P(EmptyWriteTest, ReplacesTheFileWithAnEmptyOne)
{
    testsupport::WriteFile(Path(), OldContent);
    EXPECT_EQ(Write(GetParam()), NoError);
    EXPECT_EQ(Standing(Path()), "file:");
    EXPECT_EQ(Reports(), std::vector<std::string>{});
}

// A null text must behave exactly like the empty text.
INSTANTIATE_TEST_SUITE_P(Table, EmptyWriteTest,
                         ::testing::ValuesIn(std::vector<EmptyWriteCase>{
                             {{"EmptyText"}, Call::TextFileWrite, ""},
                             {{"NullTextIsTheEmptyText"}, Call::TextFileWrite, nullptr},
                             {{"EmptyArray"}, Call::FileWrite, nullptr},
                         }),
                         testsupport::CaseName());

}  // namespace
