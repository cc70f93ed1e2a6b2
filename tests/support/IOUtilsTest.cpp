// The support library's paths and file tests, on the real file system through the host's file
// classes.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostPlatform.hpp"
#include "IO/Location.hpp"
#include "TestSupport.hpp"
#include "utils/IOUtils.hpp"

namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

// UTF-8, so the expectations can be plain std::string literals, non-ASCII ones included.
std::string Text(const GS::UniString& text)
{
    return text.ToUtf8();
}

// ---------------------------------------------------------------------------------------------
// Size texts

struct SizeCase : testsupport::NamedCase {
    UInt64 bytes;
    std::string expected;
};

class FileSizeToStrTest : public ::testing::TestWithParam<SizeCase> {};

// The unit is picked before rounding. 1048575 bytes is 1023.999 KB, so it prints as "1024.00 KB",
// not "1.00 MB". Terabytes are the largest unit, so 2^50 bytes print as "1024.00 TB".
TEST_P(FileSizeToStrTest, ShowsTheLargestUnitThatKeepsTheNumberAtOneOrMore)
{
    EXPECT_EQ(Text(ulbar::FileSizeToStr(GetParam().bytes)), GetParam().expected);
}

// 2^40 bytes, one terabyte in the 1024-based units of these rows.
constexpr UInt64 Tera = UInt64{1} << 40;

INSTANTIATE_TEST_SUITE_P(Table, FileSizeToStrTest,
                         ::testing::ValuesIn(std::vector<SizeCase>{
                             {{"Zero"}, 0, "0.00 B"},
                             {{"LargestByteCount"}, 1023, "1023.00 B"},
                             {{"OneKilobyte"}, 1024, "1.00 KB"},
                             {{"OneAndAHalfKilobytes"}, 1536, "1.50 KB"},
                             // 1023 and 1023/1024 KB, rounded to two decimals.
                             {{"JustBelowOneMegabyte"}, 1048575, "1024.00 KB"},
                             {{"OneMegabyte"}, 1048576, "1.00 MB"},
                             {{"OneAndAHalfGigabytes"}, 1610612736, "1.50 GB"},
                             {{"OneTerabyte"}, Tera, "1.00 TB"},
                             {{"ThousandTwentyFourTerabytesStayInTerabytes"}, Tera * 1024, "1024.00 TB"},
                             // Single precision: 16777215 and 1023/1024 round up to 2^24.
                             {{"LargestCount"}, UINT64_MAX, "16777216.00 TB"},
                         }),
                         testsupport::CaseName());

// ---------------------------------------------------------------------------------------------
// The temporary folder

struct TemporaryCase : testsupport::NamedCase {
    std::optional<std::string> tmpdir;  // none: unset
    std::string expected;
};

class GetSystemTempPathTest : public ::testing::TestWithParam<TemporaryCase> {};

TEST_P(GetSystemTempPathTest, AnswersTmpdirAsItIsOrTmpWhenUnset)
{
    // While tmpdir lives, TMPDIR holds the row's value, or is unset for nullopt. The rows require
    // the value back unchanged, even when empty or ending in a slash, and "/tmp" only when it is
    // unset.
    const testsupport::ScopedVariable tmpdir("TMPDIR", GetParam().tmpdir);
    EXPECT_EQ(Text(ulbar::GetSystemTempPath()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, GetSystemTempPathTest,
                         ::testing::ValuesIn(std::vector<TemporaryCase>{
                             {{"Unset"}, std::nullopt, "/tmp"},
                             {{"EmptyIsKeptEmpty"}, "", ""},
                             {{"TrailingSeparatorIsKept"}, "/var/tmp/", "/var/tmp/"},
                             {{"NonAscii"}, "/home/jürgen/tmp", "/home/jürgen/tmp"},
                         }),
                         testsupport::CaseName());

// ---------------------------------------------------------------------------------------------
// Paths and names

struct PathCase : testsupport::NamedCase {
    // The call is deferred into a lambda so each row can pick its own AppendPath overload: a text
    // base, a location base, or a location with two names.
    std::function<GS::UniString()> call;
    std::string expected;
};

class AppendPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(AppendPathTest, AppendsEachNameAsOneName)
{
    EXPECT_EQ(Text(GetParam().call()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AppendPathTest,
    ::testing::ValuesIn(std::vector<PathCase>{
        // No location is made: the name comes back as it is, separator and all.
        {{"EmptyBaseTextGivesTheNameUnchanged"},
         [] { return ulbar::AppendPath(GS::UniString(), GS::UniString("Porix/Manual .pdf")); },
         "Porix/Manual .pdf"},
        {{"BaseText"},
         [] { return ulbar::AppendPath(GS::UniString("/data/Porix"), GS::UniString("Porix Manual.pdf")); },
         "/data/Porix/Porix Manual.pdf"},
        {{"BaseTextWithTrailingSeparator"},
         [] { return ulbar::AppendPath(GS::UniString("/data/Porix/"), GS::UniString("composites.json")); },
         "/data/Porix/composites.json"},
        {{"BaseLocation"},
         [] { return ulbar::AppendPath(IO::Location("/data"), GS::UniString("Größe")); },
         "/data/Größe"},
        {{"BaseLocationAndTwoNames"},
         [] {
             // The names are appended in order, each as a single path component.
             return ulbar::AppendPath(IO::Location("/data"), GS::UniString("Porix"), GS::UniString("composites.json"));
         },
         "/data/Porix/composites.json"},
        // The host refuses a name with a separator; the base stays as it was.
        {{"NameWithSeparatorIsNotAPath"},
         [] { return ulbar::AppendPath(IO::Location("/data"), GS::UniString("Porix/x.json")); },
         "/data"},
    }),
    testsupport::CaseName());

// The result is dropped; only the base is checked afterwards, and it must still read "/data".
TEST(AppendPathTest, LeavesTheBaseLocationAlone)
{
    const IO::Location base("/data");
    ulbar::AppendPath(base, GS::UniString("Porix"), GS::UniString("x.json"));
    EXPECT_EQ(Text(ulbar::ToDisplayText(base)), "/data");
}

struct FileNameCase : testsupport::NamedCase {
    std::string text;
    std::string expected;
};

class ConvertToValidFilenameTest : public ::testing::TestWithParam<FileNameCase> {};

// Separators become underscores, non-ASCII letters stay, and a name that names no file of its own
// ("" or "..") becomes "_".
TEST_P(ConvertToValidFilenameTest, KeepsALegalNameAndMakesAnIllegalOneLegal)
{
    EXPECT_EQ(Text(ulbar::ConvertToValidFilename(GS::UniString(GetParam().text))), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ConvertToValidFilenameTest,
                         ::testing::ValuesIn(std::vector<FileNameCase>{
                             {{"Legal"}, "Porix Manual (1.0.2).pdf", "Porix Manual (1.0.2).pdf"},
                             {{"NonAsciiIsLegal"}, "Ziegel Größe.json", "Ziegel Größe.json"},
                             {{"Separators"}, "Kelto/Venthora/Marlo", "Kelto_Venthora_Marlo"},
                             {{"Empty"}, "", "_"},
                             {{"ParentFolder"}, "..", "_"},
                         }),
                         testsupport::CaseName());

// The autorelease pool is drained before counting, so objects merely queued for release are not
// counted. A total of zero means the call leaves no platform object behind.
TEST(GetProgramsPathTest, AnswersTheLocalApplicationsFolderAndKeepsNothingAlive)
{
    EXPECT_EQ(Text(ulbar::GetProgramsPath()), "/usr/local/share/applications");
    host::DrainHostAutoreleasePool();
    EXPECT_EQ(host::CountLivePlatformObjects().Total(), 0);
}

// ---------------------------------------------------------------------------------------------
// Existence and sizes, on what stands at a path

enum class Standing { File, EmptyFile, Folder, Nothing, NothingUnderAFile };

// Makes what the case needs in the folder; answers the path the functions are asked about.
std::string MakeStanding(const TempFolder& folder, Standing standing)
{
    // Every case but the last works at "catalogue.json" in the folder. NothingUnderAFile returns a
    // path below a regular file, so the lookup fails at a component that is not a folder.
    switch (standing) {
        // 1536 bytes, so the size text in FileSizeTest is "1.50 KB".
        case Standing::File: testsupport::WriteFile(folder / "catalogue.json", std::string(1536, 'x')); break;
        case Standing::EmptyFile: testsupport::WriteFile(folder / "catalogue.json", ""); break;
        // A folder under the file's name, so the file tests meet a non-file at that path.
        case Standing::Folder: fs::create_directory(folder / "catalogue.json"); break;
        case Standing::Nothing: break;
        case Standing::NothingUnderAFile:
            testsupport::WriteFile(folder / "file", "x");
            return folder / "file/catalogue.json";
    }
    return folder / "catalogue.json";
}

struct ExistenceCase : testsupport::NamedCase {
    Standing standing;
    bool isFile;
    bool isFolder;
};

class ExistenceTest : public ::testing::TestWithParam<ExistenceCase> {};

TEST_P(ExistenceTest, TellsFilesFromFoldersAndLeavesEverythingAsItWas)
{
    const TempFolder folder;
    const std::string path = MakeStanding(folder, GetParam().standing);
    // Entries are listed before the queries and compared after them, so any file or folder the
    // queries created would show.
    const std::vector<std::string> before = testsupport::FolderEntries(folder.Path());

    // Both overloads, by location and by path text, must agree on every row.
    EXPECT_EQ(ulbar::IsFileExist(IO::Location(path)), GetParam().isFile);
    EXPECT_EQ(ulbar::IsFileExist(GS::UniString(path)), GetParam().isFile);
    EXPECT_EQ(ulbar::IsFolderExist(IO::Location(path)), GetParam().isFolder);
    EXPECT_EQ(ulbar::IsFolderExist(GS::UniString(path)), GetParam().isFolder);
    EXPECT_EQ(testsupport::FolderEntries(folder.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(Table, ExistenceTest,
                         ::testing::ValuesIn(std::vector<ExistenceCase>{
                             {{"File"}, Standing::File, true, false},
                             {{"EmptyFile"}, Standing::EmptyFile, true, false},
                             {{"Folder"}, Standing::Folder, false, true},
                             {{"Nothing"}, Standing::Nothing, false, false},
                             {{"NothingUnderAFile"}, Standing::NothingUnderAFile, false, false},
                         }),
                         testsupport::CaseName());

// With no path at all, both tests answer false.
TEST(ExistenceTest, AnEmptyPathNamesNothing)
{
    EXPECT_FALSE(ulbar::IsFileExist(GS::UniString()));
    EXPECT_FALSE(ulbar::IsFolderExist(GS::UniString()));
}

struct SizeOfCase : testsupport::NamedCase {
    Standing standing;
    UInt64 bytes;
    std::string text;
    bool debugLine;  // "Can't get file size: '<path>'" on the debug output
};

// bytes starts at zero, so an answer the call never set still reads as the failure value.
struct SizeAnswer {
    UInt64 bytes = 0;
    std::string debugOutput;
};

// The size by the location form, with what it wrote to the debug output.
SizeAnswer SizeByLocation(const std::string& path)
{
    ::testing::internal::CaptureStderr();
    // Capture starts just before GetFileSize, so the captured text holds only what that call
    // wrote.
    SizeAnswer answer;
    answer.bytes = ulbar::GetFileSize(IO::Location(path));
    answer.debugOutput = ::testing::internal::GetCapturedStderr();
    return answer;
}

struct SizeTextAnswer {
    std::string text;
    std::string debugOutput;
};

// The size text by the path text form, with what it wrote to the debug output.
SizeTextAnswer SizeTextByPath(const std::string& path)
{
    ::testing::internal::CaptureStderr();
    SizeTextAnswer answer;
    answer.text = Text(ulbar::GetFileSizeStr(GS::UniString(path)));
    answer.debugOutput = ::testing::internal::GetCapturedStderr();
    return answer;
}

class FileSizeTest : public ::testing::TestWithParam<SizeOfCase> {};

TEST_P(FileSizeTest, AnswersTheLengthOrZeroWithOneDebugLine)
{
    const TempFolder folder;
    const std::string path = MakeStanding(folder, GetParam().standing);
    // The line quotes the exact path the case made and ends in a newline. Only the rows with
    // debugLine set may write it.
    const std::string expectedDebug = GetParam().debugLine ? "Can't get file size: '" + path + "'\n" : "";

    const SizeAnswer size = SizeByLocation(path);
    EXPECT_EQ(size.bytes, GetParam().bytes);
    EXPECT_EQ(size.debugOutput, expectedDebug);
    // The path-text overload is checked for its size only, outside any capture.
    EXPECT_EQ(ulbar::GetFileSize(GS::UniString(path)), GetParam().bytes);

    const SizeTextAnswer text = SizeTextByPath(path);
    EXPECT_EQ(text.text, GetParam().text);
    EXPECT_EQ(text.debugOutput, expectedDebug);
}

// A folder gives 0 with a debug line, as a missing path does. An empty file gives 0 with no line,
// so only the debug output tells an empty file from a failed lookup.
INSTANTIATE_TEST_SUITE_P(Table, FileSizeTest,
                         ::testing::ValuesIn(std::vector<SizeOfCase>{
                             {{"File"}, Standing::File, 1536, "1.50 KB", false},
                             {{"EmptyFile"}, Standing::EmptyFile, 0, "0.00 B", false},
                             {{"Missing"}, Standing::Nothing, 0, "0.00 B", true},
                             {{"Folder"}, Standing::Folder, 0, "0.00 B", true},
                         }),
                         testsupport::CaseName());

}  // namespace
