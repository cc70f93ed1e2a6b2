// The stand-in class library: text conversion, GUIDs, paths, files, memory, alerts and resources.
#include <cstring>
#include <filesystem>
#include <iterator>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "API_Guid.hpp"
#include "CH.hpp"
#include "HostMemory.hpp"
#include "DG/Alert.hpp"
#include "GS/Array.hpp"
#include "GS/Guid.hpp"
#include "GS/UniString.hpp"
#include "HostRuntime.hpp"
#include "IO/File.hpp"
#include "IO/Folder.hpp"
#include "IO/Location.hpp"
#include "HostResources.hpp"
#include "HostTestSupport.hpp"

namespace {

using testsupport::TempFolder;
using testsupport::WriteFile;

// ---------------------------------------------------------------------------------------------
// UTF-8 to UTF-16

struct Utf8Case : testsupport::NamedCase {
    // The input bytes, which may hold more than the converter is told to read.
    std::string bytes;
    // How many of the bytes the converter is given; the rest must stay unread.
    std::size_t length;
    // The UTF-16 the converter must give back for the first `length` bytes.
    std::u16string expected;
};

// Builds a byte string from unsigned values, so bytes above 0x7F can be written as plain numbers.
std::string Bytes(std::initializer_list<unsigned char> values)
{
    return std::string(values.begin(), values.end());
}

// A case that hands over every byte. The length is taken before `bytes` is moved into the case,
// since a moved-from string's size is not specified.
Utf8Case Whole(const char* name, std::string bytes, std::u16string expected)
{
    const std::size_t length = bytes.size();
    return {{name}, std::move(bytes), length, std::move(expected)};
}

class Utf8ToUtf16Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToUtf16Test, ConvertsAndReplacesEachInvalidPiece)
{
    const Utf8Case& sample = GetParam();
    // Passes `length`, not the string's size, so the cut-short rows check that nothing past
    // `length` is read.
    EXPECT_EQ(GS::Utf8ToUtf16(sample.bytes.data(), sample.length), sample.expected);
}

// Each invalid piece becomes one U+FFFD. A sequence cut short or followed by another lead byte, an
// overlong form, an encoded surrogate or a value past the Unicode range each give one replacement
// for the whole piece. Each byte that can never appear in UTF-8 gives its own, so ByteNeverInUtf8
// yields two. ASCII after a broken sequence survives.
INSTANTIATE_TEST_SUITE_P(Table, Utf8ToUtf16Test,
                         ::testing::ValuesIn(std::vector<Utf8Case>{
                             Whole("Empty", "", u""),
                             Whole("Ascii", "Porix 27", u"Porix 27"),
                             Whole("TwoByte", Bytes({0x43, 0xC3, 0xA9, 0x2C, 0xC3, 0x9F}), u"C\u00E9,\u00DF"),
                             Whole("ThreeByte", Bytes({0xE2, 0x82, 0xAC, 0x31}), u"\u20AC1"),
                             Whole("FourByteBecomesSurrogatePair", Bytes({0xF0, 0x9F, 0x98, 0x80}), u"\xD83D\xDE00"),
                             Whole("HighestCodePoint", Bytes({0xF4, 0x8F, 0xBF, 0xBF}), u"\xDBFF\xDFFF"),
                             Whole("LoneContinuationByte", Bytes({0x61, 0x80, 0x62}), u"a\uFFFDb"),
                             Whole("ByteNeverInUtf8", Bytes({0x61, 0xFF, 0xFE, 0x62}), u"a\uFFFD\uFFFDb"),
                             Whole("SequenceCutByAscii", Bytes({0xE2, 0x82, 0x41}), u"\uFFFDA"),
                             Whole("LeadFollowedByLead", Bytes({0xC3, 0xC3, 0xA9}), u"\uFFFD\u00E9"),
                             Whole("TruncatedAtEnd", Bytes({0x61, 0xF0, 0x9F, 0x98}), u"a\uFFFD"),
                             Whole("LeadAloneAtEnd", Bytes({0x61, 0xE2}), u"a\uFFFD"),
                             Whole("OverlongSlash", Bytes({0xC0, 0xAF, 0x61}), u"\uFFFDa"),
                             Whole("OverlongThreeByteNul", Bytes({0xE0, 0x80, 0x80}), u"\uFFFD"),
                             Whole("OverlongFourByte", Bytes({0xF0, 0x82, 0x82, 0xAC}), u"\uFFFD"),
                             Whole("EncodedHighSurrogate", Bytes({0xED, 0xA0, 0x80, 0x61}), u"\uFFFDa"),
                             Whole("EncodedLowSurrogate", Bytes({0xED, 0xBF, 0xBF}), u"\uFFFD"),
                             Whole("BeyondUnicode", Bytes({0xF4, 0x90, 0x80, 0x80}), u"\uFFFD"),
                             // The full sequence lies in memory, but only part of it is handed over.
                             {"StopsAtLengthInsideThreeByte", Bytes({0xE2, 0x82, 0xAC}), 2, u"\uFFFD"},
                             {"StopsAtLengthInsideFourByte", Bytes({0x61, 0xF0, 0x9F, 0x98, 0x80}), 4, u"a\uFFFD"},
                             {"StopsAtLengthBeforeAscii", "abc", 2, u"ab"},
                             // ASCII is copied sixteen bytes at a time: sequences just after,
                             // across and inside such blocks, and a length that ends inside one.
                             Whole("LongAsciiRun", "Porix catalogue 2027 blocks", u"Porix catalogue 2027 blocks"),
                             Whole("TwoByteAfterABlock", "abcdefghijklmnop\xC3\xA9ij", u"abcdefghijklmnop\u00E9ij"),
                             Whole("ThreeByteAcrossABlock", "abcdefghijklmn\xE2\x82\xAC", u"abcdefghijklmn\u20AC"),
                             Whole("InvalidByteInsideABlock",
                                   "abc\xFF"
                                   "defghijklmnopqrstu",
                                   u"abc\uFFFDdefghijklmnopqrstu"),
                             Whole("FourByteAfterTwoBlocks", "abcdefghijklmnop0123456789abcdef\xF0\x9F\x98\x80",
                                   u"abcdefghijklmnop0123456789abcdef\xD83D\xDE00"),
                             {"StopsAtLengthInsideABlock", "abcdefghijklmnop0123456789abcdef", 15, u"abcdefghijklmno"},
                             {"StopsAtLengthInsideSequenceAfterABlock", "abcdefghijklmnop\xE2\x82\xAC", 18,
                              u"abcdefghijklmnop\uFFFD"},
                         }),
                         testsupport::CaseName());

// ---------------------------------------------------------------------------------------------
// UTF-16 to UTF-8

struct Utf16Case : testsupport::NamedCase {
    // The UTF-16 units, all handed over, and the UTF-8 bytes they must give.
    std::u16string units;
    std::string expected;
};

class Utf16ToUtf8Test : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16ToUtf8Test, ConvertsAndReplacesUnpairedSurrogates)
{
    const Utf16Case& sample = GetParam();
    EXPECT_EQ(GS::Utf16ToUtf8(sample.units.data(), sample.units.size()), sample.expected);
}

// Every unpaired surrogate, high or low, at the end or before another unit, becomes the three-byte
// encoding of U+FFFD. A low unit before a high one is two unpaired units, so ReversedPair gives
// two replacements.
INSTANTIATE_TEST_SUITE_P(Table, Utf16ToUtf8Test,
                         ::testing::ValuesIn(std::vector<Utf16Case>{
                             {"Ascii", u"Porix", "Porix"},
                             {"TwoAndThreeByte", u"\u00E9\u20AC", Bytes({0xC3, 0xA9, 0xE2, 0x82, 0xAC})},
                             {"SurrogatePair", u"\xD83D\xDE00", Bytes({0xF0, 0x9F, 0x98, 0x80})},
                             {"HighSurrogateAtEnd", u"a\xD83D", Bytes({0x61, 0xEF, 0xBF, 0xBD})},
                             {"HighSurrogateBeforeLetter",
                              u"\xD83D"
                              u"a",
                              Bytes({0xEF, 0xBF, 0xBD, 0x61})},
                             {"LowSurrogateAlone", u"\xDE00", Bytes({0xEF, 0xBF, 0xBD})},
                             {"ReversedPair", u"\xDE00\xD83D", Bytes({0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD})},
                             // ASCII is copied sixteen units at a time: other units just after,
                             // inside and at the end of such blocks.
                             {"LongAsciiRun", u"Porix catalogue 2027 blocks", "Porix catalogue 2027 blocks"},
                             {"TwoByteAfterABlock", u"abcdefghijklmnop\u00E9fg",
                              "abcdefghijklmnop\xC3\xA9"
                              "fg"},
                             {"TwoByteInsideABlock", u"ab\u00E9defghijklmnopqrs",
                              "ab\xC3\xA9"
                              "defghijklmnopqrs"},
                             {"AsciiTailAfterPair", u"abcdefghijklmnop\xD83D\xDE00xyz",
                              "abcdefghijklmnop\xF0\x9F\x98\x80xyz"},
                             {"HighSurrogateEndsABlock", u"abcdefghijklmno\xD83D", "abcdefghijklmno\xEF\xBF\xBD"},
                             {"UnitWithLowByteOnly", u"abc\u0141defghijklmnopqrs",
                              "abc\xC5\x81"
                              "defghijklmnopqrs"},
                             {"ManyThreeByteUnits", u"\u20AC\u20AC\u20AC\u20AC\u20AC\u20AC\u20AC\u20AC",
                              "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"
                              "\xE2\x82\xAC\xE2\x82\xAC"},
                         }),
                         testsupport::CaseName());

TEST(UniStringTest, Utf8RoundTripKeepsEveryPlane)
{
    // Five code points of one, two, three and four bytes. The four-byte one takes a surrogate
    // pair, so the string holds six UTF-16 units, and both ToUtf8 and ToCStr must give the same
    // bytes back.
    const std::string text = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";
    const GS::UniString converted(text);
    EXPECT_EQ(converted.GetLength(), 6u);  // the emoji takes two units
    EXPECT_EQ(converted.ToUtf8(), text);
    EXPECT_STREQ(converted.ToCStr().Get(), text.c_str());
}

// ---------------------------------------------------------------------------------------------
// GUIDs

// What a text that is no GUID reads as.
const std::string NullGuid = "00000000-0000-0000-0000-000000000000";

// One text to parse and the uppercase form it must read as, or NullGuid when it must be refused.
struct GuidTextCase : testsupport::NamedCase {
    const char* text;
    std::string canonical;  // NullGuid when the text is no GUID
};

class GuidTextTest : public ::testing::TestWithParam<GuidTextCase> {};

TEST_P(GuidTextTest, ParsesOnlyTheHyphenatedForm)
{
    const GuidTextCase& sample = GetParam();
    const bool valid = sample.canonical != NullGuid;

    // Parsing from a char pointer and from a UniString must agree, and a refused text must read as
    // a null GUID.
    const GS::Guid fromText(sample.text);
    EXPECT_EQ(fromText.IsNull(), !valid);
    EXPECT_EQ(fromText.ToUniString().ToUtf8(), sample.canonical);

    const GS::Guid fromUniString{GS::UniString(sample.text)};
    EXPECT_EQ(fromUniString, fromText);

    // A failed conversion must not leave the previous value behind.
    GS::Guid reused("01234567-89AB-CDEF-0123-456789ABCDEF");
    EXPECT_EQ(reused.ConvertFromString(sample.text), valid ? 0 : GS::GUIDInvalidString);
    EXPECT_EQ(reused, fromText);
}

// Only hexadecimal groups of 8, 4, 4, 4 and 12 digits joined by hyphens parse, in any letter case,
// and they print in uppercase. Braces, missing or moved hyphens, a wrong length and any non-hex
// character, a space, sign or non-ASCII byte included, are refused.
INSTANTIATE_TEST_SUITE_P(
    Table, GuidTextTest,
    ::testing::ValuesIn(std::vector<GuidTextCase>{
        {"UpperCase", "3F2504E0-4F89-11D3-9A0C-0305E82C3301", "3F2504E0-4F89-11D3-9A0C-0305E82C3301"},
        {"LowerCase", "3f2504e0-4f89-11d3-9a0c-0305e82c3301", "3F2504E0-4F89-11D3-9A0C-0305E82C3301"},
        {"MixedCase", "aBcDeF01-2345-6789-AbCd-Ef0123456789", "ABCDEF01-2345-6789-ABCD-EF0123456789"},
        {"Empty", "", NullGuid},
        {"OneShort", "3F2504E0-4F89-11D3-9A0C-0305E82C330", NullGuid},
        {"OneLong", "3F2504E0-4F89-11D3-9A0C-0305E82C33011", NullGuid},
        {"Braces", "{3F2504E0-4F89-11D3-9A0C-0305E82C3301}", NullGuid},
        {"BracesInsteadOfEnds", "{F2504E0-4F89-11D3-9A0C-0305E82C330}", NullGuid},
        {"NoHyphens", "3F2504E04F8911D39A0C0305E82C3301", NullGuid},
        {"HyphenOneEarly", "3F2504E-04F89-11D3-9A0C-0305E82C3301", NullGuid},
        {"HyphenOneLate", "3F2504E04-F89-11D3-9A0C-0305E82C3301", NullGuid},
        {"LastHyphenMoved", "3F2504E0-4F89-11D3-9A0C0-305E82C3301", NullGuid},
        {"NonHexLetter", "3F2504E0-4F89-11D3-9A0C-0305E82C33G1", NullGuid},
        {"NonHexInFirstGroup", "3F25 4E0-4F89-11D3-9A0C-0305E82C3301", NullGuid},
        {"SignInGroup", "3F2504E0-+F89-11D3-9A0C-0305E82C3301", NullGuid},
        {"NonAsciiInsteadOfHex", "3F2504E0-4F89-11D3-9A0C-0305E82C33\xC3\xA9", NullGuid},
    }),
    testsupport::CaseName());

TEST(GuidTest, NullPointerTextIsInvalid)
{
    // A null text pointer is refused like a bad text and also clears a GUID that held a value.
    GS::Guid guid("01234567-89AB-CDEF-0123-456789ABCDEF");
    EXPECT_EQ(guid.ConvertFromString(static_cast<const char*>(nullptr)), GS::GUIDInvalidString);
    EXPECT_TRUE(guid.IsNull());
}

TEST(GuidTest, ApiGuidFieldsFollowTheTextAndRoundTrip)
{
    const GS::Guid guid("3F2504E0-4F89-11D3-9A0C-0305E82C3301");
    // The API_Guid fields follow the text groups in order: the first three groups become time_low,
    // time_mid and time_hi_and_version. The fourth splits into its two bytes, and the last twelve
    // digits become the six node bytes.
    const API_Guid api = GSGuid2APIGuid(guid);
    EXPECT_EQ(api.time_low, 0x3F2504E0u);
    EXPECT_EQ(api.time_mid, 0x4F89u);
    EXPECT_EQ(api.time_hi_and_version, 0x11D3u);
    EXPECT_EQ(api.clock_seq_hi_and_reserved, 0x9Au);
    EXPECT_EQ(api.clock_seq_low, 0x0Cu);
    const UInt8 node[6] = {0x03, 0x05, 0xE8, 0x2C, 0x33, 0x01};
    EXPECT_EQ(std::memcmp(api.node, node, sizeof node), 0);

    EXPECT_EQ(APIGuid2GSGuid(api), guid);
    EXPECT_EQ(APIGuid2GSGuid(api).ToUniString().ToUtf8(), "3F2504E0-4F89-11D3-9A0C-0305E82C3301");
    EXPECT_TRUE(APIGuid2GSGuid(APINULLGuid).IsNull());

    API_Guid other = api;
    // Flipping one bit of the last node byte must make the GUIDs differ and must survive a round
    // trip, so that byte takes part in both the comparison and the conversion.
    other.node[5] ^= 1;
    EXPECT_NE(other, api);
    EXPECT_EQ(GSGuid2APIGuid(APIGuid2GSGuid(other)), other);
}

// ---------------------------------------------------------------------------------------------
// Byte strings

TEST(ByteStringTest, TruncatedNullTextIsTheEmptyText)
{
    // Truncating a null source leaves an empty string in the destination, not its old content.
    char text[8] = "kept";
    CHTruncate(nullptr, text, sizeof text);
    EXPECT_STREQ(text, "");
}

// ---------------------------------------------------------------------------------------------
// Locations

TEST(LocationTest, AppendToLocalRefusesIllegalNamesAndKeepsThePath)
{
    // The location keeps no trailing separator. Each refused name must leave its display text
    // unchanged.
    IO::Location location("/data/porix/");
    for (const char* illegal : {"", ".", "..", "a/b", "/"}) {
        EXPECT_EQ(location.AppendToLocal(IO::Name(illegal)), IO::BadName) << '"' << illegal << '"';
        EXPECT_EQ(location.ToDisplayText().ToUtf8(), "/data/porix");
    }
    // A name with a NUL unit inside is refused too. The string is built first and its second unit
    // then zeroed, since a literal would end at the NUL.
    std::u16string withNul = u"ab";
    withNul[1] = 0;
    EXPECT_EQ(location.AppendToLocal(IO::Name(GS::UniString(withNul))), IO::BadName);

    // "..." is legal although "." and ".." are not, and a name with non-ASCII characters reaches
    // the native path as UTF-8.
    EXPECT_EQ(location.AppendToLocal(IO::Name("...")), IO::NoError);
    EXPECT_EQ(location.AppendToLocal(IO::Name("Ziegel \xC3\xA9")), IO::NoError);
    EXPECT_EQ(location.ToNativePath(), "/data/porix/.../Ziegel \xC3\xA9");

    // An empty location refuses any append and stays empty.
    IO::Location empty;
    EXPECT_NE(empty.AppendToLocal(IO::Name("a")), IO::NoError);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(LocationTest, AppendToRootAddsOneSeparator)
{
    // Appending under the root adds no second separator.
    IO::Location root("/");
    ASSERT_EQ(root.AppendToLocal(IO::Name("tmp")), IO::NoError);
    EXPECT_EQ(root.ToNativePath(), "/tmp");
}

TEST(LocationTest, DeleteLastLocalNameStopsAtRoot)
{
    // Names come off the end one at a time. At the root both calls answer IO::NoMoreLocalName, the
    // path stays "/", and the name handed to GetLastLocalName keeps its old value; an empty
    // location answers the same.
    IO::Location location("/a/bb/ccc");
    IO::Name last;
    ASSERT_EQ(location.GetLastLocalName(&last), IO::NoError);
    EXPECT_EQ(last.ToString().ToUtf8(), "ccc");

    ASSERT_EQ(location.DeleteLastLocalName(), IO::NoError);
    EXPECT_EQ(location.ToNativePath(), "/a/bb");
    ASSERT_EQ(location.DeleteLastLocalName(), IO::NoError);
    EXPECT_EQ(location.ToNativePath(), "/a");
    ASSERT_EQ(location.GetLastLocalName(&last), IO::NoError);
    EXPECT_EQ(last.ToString().ToUtf8(), "a");
    ASSERT_EQ(location.DeleteLastLocalName(), IO::NoError);
    EXPECT_EQ(location.ToNativePath(), "/");

    EXPECT_EQ(location.DeleteLastLocalName(), IO::NoMoreLocalName);
    EXPECT_EQ(location.ToNativePath(), "/");
    last = IO::Name("kept");
    EXPECT_EQ(location.GetLastLocalName(&last), IO::NoMoreLocalName);
    EXPECT_EQ(last.ToString().ToUtf8(), "kept");

    IO::Location empty;
    EXPECT_EQ(empty.DeleteLastLocalName(), IO::NoMoreLocalName);
    EXPECT_EQ(empty.GetLastLocalName(&last), IO::NoMoreLocalName);
}

TEST(LocationTest, TrailingSeparatorsDoNotMakeAnEmptyLastName)
{
    // Repeated trailing separators are ignored, both for the last name and when comparing with the
    // plain path.
    const IO::Location location("/a/b//");
    IO::Name last;
    ASSERT_EQ(location.GetLastLocalName(&last), IO::NoError);
    EXPECT_EQ(last.ToString().ToUtf8(), "b");
    EXPECT_EQ(location, IO::Location("/a/b"));
}

TEST(NameTest, MakeLegalGivesALegalName)
{
    // Each name that AppendToLocal refused becomes legal after MakeLegal. Which legal name results
    // is left open, except that slashes turn into underscores.
    for (const char* text : {"", ".", "..", "a/b", "/"}) {
        IO::Name name(text);
        name.MakeLegal();
        EXPECT_TRUE(name.IsLegal()) << '"' << text << '"';
    }
    IO::Name slashes("a/b/c");
    slashes.MakeLegal();
    EXPECT_EQ(slashes.ToString().ToUtf8(), "a_b_c");
}

// ---------------------------------------------------------------------------------------------
// Folders and files

class FileSystemTest : public testsupport::FreshRuntime {
protected:
    // Both helpers resolve paths under the fixture's temporary folder, which lives as long as the
    // test.
    IO::Location At(const std::string& relative) const { return IO::Location((temp_ / relative).c_str()); }
    bool IsFolder(const std::string& relative) const { return std::filesystem::is_directory(temp_ / relative); }

    TempFolder temp_;
};

TEST_F(FileSystemTest, FolderCreateMakesOneMissingLevel)
{
    // Create makes the missing folder, and succeeds again when the folder already exists.
    const IO::Folder created(At("new"), IO::Folder::Create);
    EXPECT_EQ(created.GetStatus(), IO::NoError);
    EXPECT_TRUE(IsFolder("new"));

    const IO::Folder again(At("new"), IO::Folder::Create);
    EXPECT_EQ(again.GetStatus(), IO::NoError);
}

TEST_F(FileSystemTest, FolderWithoutCreateDoesNotMakeIt)
{
    // Without Create, a missing folder answers FileNotFound and nothing is made on disk.
    const IO::Folder missing(At("missing"));
    EXPECT_EQ(missing.GetStatus(), IO::FileNotFound);
    EXPECT_FALSE(std::filesystem::exists(temp_.Path() / "missing"));
}

TEST_F(FileSystemTest, FolderCreateFailsWhenTheParentIsMissing)
{
    // Create makes one level only: with the parent missing it fails and makes neither folder.
    const IO::Folder folder(At("absent/child"), IO::Folder::Create);
    EXPECT_NE(folder.GetStatus(), IO::NoError);
    EXPECT_FALSE(std::filesystem::exists(temp_.Path() / "absent"));
}

TEST_F(FileSystemTest, FolderCreateFailsWhereAFileStands)
{
    // A regular file in the way gives IO::NotAFolder, and Contains then answers false. The file is
    // left untouched, and a folder below that file cannot be created either.
    WriteFile(temp_ / "occupied", "x");
    const IO::Folder folder(At("occupied"), IO::Folder::Create);
    EXPECT_EQ(folder.GetStatus(), IO::NotAFolder);
    EXPECT_FALSE(folder.Contains(IO::Name("anything")));
    EXPECT_TRUE(std::filesystem::is_regular_file(temp_.Path() / "occupied"));

    const IO::Folder below(At("occupied/child"), IO::Folder::Create);
    EXPECT_NE(below.GetStatus(), IO::NoError);
}

TEST_F(FileSystemTest, FolderContainsSeesFilesAndFolders)
{
    WriteFile(temp_ / "file.json", "{}");
    std::filesystem::create_directory(temp_.Path() / "sub");
    const IO::Folder folder(IO::Location(temp_.Path().c_str()));
    ASSERT_EQ(folder.GetStatus(), IO::NoError);
    EXPECT_TRUE(folder.Contains(IO::Name("file.json")));
    EXPECT_TRUE(folder.Contains(IO::Name("sub")));
    EXPECT_FALSE(folder.Contains(IO::Name("other")));
    // Contains finds only real entries, so ".." is not found although it names the parent.
    EXPECT_FALSE(folder.Contains(IO::Name("..")));
}

TEST_F(FileSystemTest, FaultPlanFailsOnlyTheNthFolder)
{
    constexpr GSErrCode injected = IO::AccessDenied;
    // Fail with nth 2 counts constructions of IO::Folder. The first and third succeed; the second
    // answers the injected code and makes no folder.
    host::TheFaultPlan().Fail("IO::Folder", injected, 2);
    const IO::Folder first(At("one"), IO::Folder::Create);
    const IO::Folder second(At("two"), IO::Folder::Create);
    const IO::Folder third(At("three"), IO::Folder::Create);
    EXPECT_EQ(first.GetStatus(), IO::NoError);
    EXPECT_EQ(second.GetStatus(), injected);
    EXPECT_EQ(third.GetStatus(), IO::NoError);
    EXPECT_TRUE(IsFolder("one"));
    EXPECT_FALSE(std::filesystem::exists(temp_.Path() / "two"));
    EXPECT_TRUE(IsFolder("three"));
}

TEST_F(FileSystemTest, FaultPlanWithoutNthFailsEveryCallUntilCleared)
{
    // Without nth, every IO::File construction fails until Clear, after which the real status
    // comes back.
    host::TheFaultPlan().Fail("IO::File", IO::Error);
    WriteFile(temp_ / "data", "x");
    EXPECT_EQ(IO::File(At("data")).GetStatus(), IO::Error);
    EXPECT_EQ(IO::File(At("data")).GetStatus(), IO::Error);
    host::TheFaultPlan().Clear();
    EXPECT_EQ(IO::File(At("data")).GetStatus(), IO::NoError);
}

TEST_F(FileSystemTest, FaultPlanCountsAgainFromOneAfterClearAndAsksByTextOrLiteralAlike)
{
    host::FaultPlan& plan = host::TheFaultPlan();
    // This construction raises the IO::Folder counter before Clear, so the later checks show the
    // count restarting from one.
    const IO::Folder before(At("before"), IO::Folder::Create);
    ASSERT_EQ(before.GetStatus(), IO::NoError);
    plan.Clear();
    // Other counters take the room the cleared ones left, so that nothing counts on a freed one.
    for (int other = 0; other < 16; ++other)
        plan.Check("other " + std::to_string(other));
    plan.Fail("IO::Folder", IO::AccessDenied, 2);
    // Right after Clear and Fail there is no count for IO::Folder. The Check here is call 1, and
    // the folder construction is call 2, so it gets the fault. CheckLiteral on a separate copy of
    // the text is call 3, so both lookups share one counter keyed by the text's content, not its
    // address.
    EXPECT_EQ(plan.CallCounts().count("IO::Folder"), 0u);
    EXPECT_FALSE(plan.Check("IO::Folder").has_value());
    EXPECT_EQ(IO::Folder(At("two"), IO::Folder::Create).GetStatus(), IO::AccessDenied);
    const std::string copy = "IO::Folder";
    EXPECT_FALSE(plan.CheckLiteral(copy.c_str()).has_value());
    EXPECT_EQ(plan.CallCounts().at("IO::Folder"), 3);
}

TEST_F(FileSystemTest, FaultPlanThrowMakesCheckThrow)
{
    // Throw with nth 2 makes only the second Check throw std::runtime_error, and other names are
    // unaffected. Without nth, the Folder constructor itself throws.
    host::TheFaultPlan().Throw("SomeOperation", 2);
    EXPECT_FALSE(host::TheFaultPlan().Check("SomeOperation").has_value());
    EXPECT_THROW(host::TheFaultPlan().Check("SomeOperation"), std::runtime_error);
    EXPECT_FALSE(host::TheFaultPlan().Check("SomeOperation").has_value());
    EXPECT_FALSE(host::TheFaultPlan().Check("OtherOperation").has_value());

    host::TheFaultPlan().Throw("IO::Folder");
    EXPECT_THROW(IO::Folder(At("x"), IO::Folder::Create), std::runtime_error);
}

TEST_F(FileSystemTest, FileReadsAWholeFile)
{
    // The content holds a NUL and non-ASCII bytes, so a read that stopped at the NUL or altered
    // bytes would differ. The NUL is pushed separately because a literal would end there.
    std::string content = "line one\nzwei \xC3\xA9\n";
    content.push_back('\0');
    content += "after nul";
    WriteFile(temp_ / "data.bin", content);

    IO::File file(At("data.bin"));
    ASSERT_EQ(file.GetStatus(), IO::NoError);
    UInt64 wideLength = 0;
    // Both the 64-bit and the 32-bit length queries answer the full size.
    ASSERT_EQ(file.GetDataLength(&wideLength), IO::NoError);
    EXPECT_EQ(wideLength, content.size());
    UInt32 length = 0;
    ASSERT_EQ(file.GetDataLength(&length), IO::NoError);
    ASSERT_EQ(length, content.size());

    ASSERT_EQ(file.Open(IO::File::ReadMode), IO::NoError);
    std::string read(length, '?');
    ASSERT_EQ(file.ReadBin(read.data(), length), IO::NoError);
    EXPECT_EQ(read, content);

    // At the end of the file, ReadBin without a count fails, while with a count it succeeds and
    // reports 0 bytes read. A second Close answers IO::NotOpened.
    char beyond = 0;
    EXPECT_NE(file.ReadBin(&beyond, 1), IO::NoError);
    USize count = 99;
    EXPECT_EQ(file.ReadBin(&beyond, 1, &count), IO::NoError);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(file.Close(), IO::NoError);
    EXPECT_EQ(file.Close(), IO::NotOpened);
}

TEST_F(FileSystemTest, MissingFileReportsItsStatus)
{
    // A missing file answers FileNotFound for its status, Open and GetDataLength, the last leaving
    // the length as it was. ReadBin answers NotOpened, and nothing is created.
    IO::File file(At("missing.json"));
    EXPECT_EQ(file.GetStatus(), IO::FileNotFound);
    EXPECT_FALSE(file.IsOpenable(IO::File::ReadMode));
    EXPECT_EQ(file.Open(IO::File::ReadMode), IO::FileNotFound);
    UInt64 length = 42;
    EXPECT_EQ(file.GetDataLength(&length), IO::FileNotFound);
    EXPECT_EQ(length, 42u);
    char buffer[4];
    EXPECT_EQ(file.ReadBin(buffer, sizeof buffer), IO::NotOpened);
    EXPECT_FALSE(std::filesystem::exists(temp_.Path() / "missing.json"));
}

TEST_F(FileSystemTest, FileOnAFolderIsNotAFile)
{
    std::filesystem::create_directory(temp_.Path() / "folder");
    // An IO::File pointed at a folder gets an error status.
    const IO::File file(At("folder"));
    EXPECT_NE(file.GetStatus(), IO::NoError);
}

TEST_F(FileSystemTest, FileWrittenThenReadBack)
{
    // Create makes the file; WriteEmptyMode then writes it from empty.
    IO::File file(At("out.txt"), IO::File::Create);
    ASSERT_EQ(file.GetStatus(), IO::NoError);
    ASSERT_EQ(file.Open(IO::File::WriteEmptyMode), IO::NoError);
    ASSERT_EQ(file.WriteBin("abc", 3), IO::NoError);
    ASSERT_EQ(file.Close(), IO::NoError);
    EXPECT_EQ(testsupport::ReadFile(temp_ / "out.txt"), "abc");
}

// Built with an explicit length of 3, since the NUL would otherwise end the string after one byte.
const std::string ChannelBytes("a\0\xFF", 3);

TEST_F(FileSystemTest, ChannelsMoveOneByteAtATime)
{
    {
        // The writing file lives in its own scope, so it is gone before the content is read back.
        IO::File file(At("bytes"), IO::File::Create);
        ASSERT_EQ(file.Open(IO::File::WriteEmptyMode), IO::NoError);
        IO::File::OutputChannel output = file.GetOutputChannel();
        EXPECT_EQ(output.Write(ChannelBytes[0]), IO::NoError);
        EXPECT_EQ(output.Write(ChannelBytes[1]), IO::NoError);
        EXPECT_EQ(output.Write(ChannelBytes[2]), IO::NoError);
        ASSERT_EQ(file.Close(), IO::NoError);
    }
    EXPECT_EQ(testsupport::ReadFile(temp_ / "bytes"), ChannelBytes);

    IO::File file(At("bytes"));
    ASSERT_EQ(file.Open(IO::File::ReadMode), IO::NoError);
    IO::File::InputChannel input = file.GetInputChannel();
    std::string read(4, '?');
    EXPECT_EQ(input.Read(read[0]), IO::NoError);
    EXPECT_EQ(input.Read(read[1]), IO::NoError);
    EXPECT_EQ(input.Read(read[2]), IO::NoError);
    // A fourth read past the three bytes answers IO::Error and leaves the '?' in place.
    EXPECT_EQ(input.Read(read[3]), IO::Error);
    EXPECT_EQ(read, ChannelBytes + "?");
}

TEST_F(FileSystemTest, ChannelsOfAFileThatIsNotOpenMoveNothing)
{
    WriteFile(temp_ / "bytes", ChannelBytes);
    IO::File file(At("bytes"));
    // On a file never opened, both channels answer IO::NotOpened, the byte stays '?' and the file
    // keeps its content.
    char byte = '?';
    EXPECT_EQ(file.GetInputChannel().Read(byte), IO::NotOpened);
    EXPECT_EQ(byte, '?');
    EXPECT_EQ(file.GetOutputChannel().Write('x'), IO::NotOpened);
    EXPECT_EQ(testsupport::ReadFile(temp_ / "bytes"), ChannelBytes);
}

TEST_F(FileSystemTest, ClaimedLengthIsWhatTheLengthQueriesAnswerUntilCleared)
{
    WriteFile(temp_ / "data", "abc");
    // 1 << 32 is one more than a UInt32 holds. The wide query answers it, while the narrow one
    // answers IO::Error and keeps its 7. After Clear the real length, 3, comes back.
    constexpr UInt64 FourGigabytes = UInt64{1} << 32;
    host::TheFaultPlan().ClaimFileLength(temp_ / "data", FourGigabytes);
    const IO::File file(At("data"));
    UInt64 wide = 0;
    EXPECT_EQ(file.GetDataLength(&wide), IO::NoError);
    EXPECT_EQ(wide, FourGigabytes);
    // The narrow query cannot hold it.
    UInt32 narrow = 7;
    EXPECT_EQ(file.GetDataLength(&narrow), IO::Error);
    EXPECT_EQ(narrow, 7u);

    host::TheFaultPlan().Clear();
    EXPECT_EQ(file.GetDataLength(&wide), IO::NoError);
    EXPECT_EQ(wide, 3u);
}

TEST_F(FileSystemTest, FaultPlanMakesAFileNotOpenable)
{
    WriteFile(temp_ / "data", "abc");
    // Only the first IsOpenable check fails; the second one reaches the file.
    host::TheFaultPlan().Fail("IO::File::IsOpenable", IO::Error, 1);
    const IO::File file(At("data"));
    EXPECT_FALSE(file.IsOpenable(IO::File::ReadMode));
    EXPECT_TRUE(file.IsOpenable(IO::File::ReadMode));
}

// Counts the process's open descriptors as listed in /proc/self/fd. Both counts of a test are
// taken the same way, so a descriptor the listing itself uses cancels out.
std::ptrdiff_t OpenDescriptorCount()
{
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
}

TEST_F(FileSystemTest, FileClosesItsFileWhenItGoes)
{
    WriteFile(temp_ / "data", "abc");
    // The count must be one higher while the file is open, and back to its earlier value once the
    // file is destroyed without a Close call.
    const std::ptrdiff_t before = OpenDescriptorCount();
    std::ptrdiff_t whileOpen = 0;
    {
        IO::File file(At("data"));
        EXPECT_EQ(file.Open(IO::File::ReadMode), IO::NoError);
        whileOpen = OpenDescriptorCount();
    }
    EXPECT_EQ(whileOpen, before + 1);
    EXPECT_EQ(OpenDescriptorCount(), before);
}

// ---------------------------------------------------------------------------------------------
// Host memory

class MemoryTest : public testsupport::FreshRuntime {
protected:
};

TEST_F(MemoryTest, ArrayRoomRefusedByTheFaultPlanThrowsAndLeavesTheArray)
{
    GS::Array<int> array{1, 2};
    // Failing the first SetCapacity throws std::bad_alloc and keeps the two elements. The next
    // call is not faulted and succeeds.
    host::TheFaultPlan().Fail("GS::Array::SetCapacity", 1, 1);
    EXPECT_THROW(array.SetCapacity(100), std::bad_alloc);
    EXPECT_EQ(array.GetSize(), 2u);
    EXPECT_NO_THROW(array.SetCapacity(100));
}

TEST_F(MemoryTest, HandleLifecycleKeepsTheLiveCount)
{
    // Each allocation raises BMLiveBlockCount by one and each kill lowers it. ALLCLEAR gives zero
    // bytes, BMKillHandle sets the handle to null, and killing a null handle changes nothing.
    const Int32 before = BMLiveBlockCount();
    GSHandle handle = BMAllocateHandle(64, ALLCLEAR, 0);
    ASSERT_NE(handle, nullptr);
    ASSERT_NE(*handle, nullptr);
    EXPECT_EQ(BMGetHandleSize(handle), 64);
    EXPECT_EQ(BMLiveBlockCount(), before + 1);
    for (GSSize i = 0; i < 64; ++i)
        ASSERT_EQ((*handle)[i], 0) << "byte " << i;

    BMKillHandle(&handle);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(BMLiveBlockCount(), before);
    BMKillHandle(&handle);
    EXPECT_EQ(BMLiveBlockCount(), before);
}

TEST_F(MemoryTest, ClearedHandleIsZeroEvenOverReusedMemory)
{
    // Dirty blocks of the same size first, so that a missing clear would show.
    for (int round = 0; round < 4; ++round) {
        GSHandle dirty = BMAllocateHandle(256, 0, 0);
        ASSERT_NE(dirty, nullptr);
        std::memset(*dirty, 0xA5, 256);
        BMKillHandle(&dirty);
        // Each round frees a 256-byte block filled with 0xA5 right before asking for a cleared
        // block of the same size.
        GSHandle clean = BMAllocateHandle(256, ALLCLEAR, 0);
        ASSERT_NE(clean, nullptr);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ((*clean)[i], 0) << "round " << round << " byte " << i;
        BMKillHandle(&clean);
    }
}

TEST_F(MemoryTest, ReallocKeepsContentAndSize)
{
    const Int32 before = BMLiveBlockCount();
    GSHandle handle = BMAllocateHandle(4, 0, 0);
    ASSERT_NE(handle, nullptr);
    std::memcpy(*handle, "abcd", 4);
    // Growing to 1000 keeps the first four bytes, and shrinking to 2 keeps the first two.
    // BMReallocHandle answers 0 on success, and the handle stays one live block throughout.
    ASSERT_EQ(BMReallocHandle(handle, 1000, 0, 0), 0);
    EXPECT_EQ(BMGetHandleSize(handle), 1000);
    EXPECT_EQ(std::memcmp(*handle, "abcd", 4), 0);
    ASSERT_EQ(BMReallocHandle(handle, 2, 0, 0), 0);
    EXPECT_EQ(BMGetHandleSize(handle), 2);
    EXPECT_EQ(std::memcmp(*handle, "ab", 2), 0);
    EXPECT_EQ(BMLiveBlockCount(), before + 1);
    BMKillHandle(&handle);
    EXPECT_EQ(BMLiveBlockCount(), before);
}

TEST_F(MemoryTest, InjectedFaultGivesNullAndLeaksNothing)
{
    const Int32 before = BMLiveBlockCount();
    // The second allocation returns null while the first and third succeed, so only two blocks
    // count as live.
    host::TheFaultPlan().Fail("BMAllocateHandle", -1, 2);
    GSHandle first = BMAllocateHandle(8, 0, 0);
    GSHandle second = BMAllocateHandle(8, 0, 0);
    GSHandle third = BMAllocateHandle(8, 0, 0);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(third, nullptr);
    EXPECT_EQ(BMLiveBlockCount(), before + 2);
    BMKillHandle(&first);
    BMKillHandle(&third);
    EXPECT_EQ(BMLiveBlockCount(), before);
}

TEST_F(MemoryTest, PointersCarryTheirSize)
{
    const Int32 before = BMLiveBlockCount();
    // A pointer reports the size it was made with. A negative handle size gives null and adds no
    // block.
    GSPtr pointer = BMAllocatePtr(10, ALLCLEAR, 0);
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(BMGetPtrSize(pointer), 10);
    EXPECT_EQ(BMLiveBlockCount(), before + 1);
    BMKillPtr(&pointer);
    EXPECT_EQ(pointer, nullptr);
    EXPECT_EQ(BMLiveBlockCount(), before);
    EXPECT_EQ(BMAllocateHandle(-1, 0, 0), nullptr);
    EXPECT_EQ(BMLiveBlockCount(), before);
}

// ---------------------------------------------------------------------------------------------
// Alerts

class AlertTest : public testsupport::FreshRuntime {
protected:
    // The alerts journaled so far, in the order shown.
    static std::vector<host::JournalEntry> Alerts()
    {
        return host::TheJournal().OfKind(host::JournalEntry::Kind::Alert);
    }
};

TEST_F(AlertTest, JournalsWhatWasShownAndTheAnswer)
{
    // The pushed answer 2 is returned. The two texts are joined by a newline, and the button
    // titles go into args.
    host::TheAlertAnswers().Push(2);
    const short answer = DGAlert(DG_WARNING, "Porix \xC3\xA9", "Large", "Small", "Yes", "No");
    EXPECT_EQ(answer, 2);

    const std::vector<host::JournalEntry> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].alertKind, DG_WARNING);
    EXPECT_EQ(alerts[0].title, "Porix \xC3\xA9");
    EXPECT_EQ(alerts[0].text, "Large\nSmall");
    EXPECT_EQ(alerts[0].args, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(alerts[0].answer, 2);
}

TEST_F(AlertTest, ScriptedAnswersAreUsedInOrderThenTheDefault)
{
    host::TheAlertAnswers().Push(1);
    host::TheAlertAnswers().Push(3);
    // Scripted answers are taken in order. Once they are used up, the alert answers with its
    // default, here 3 for three buttons.
    EXPECT_EQ(DGAlert(DG_INFORMATION, "t", "a", "", "A", "B", "C"), 1);
    EXPECT_EQ(DGAlert(DG_INFORMATION, "t", "b", "", "A", "B", "C"), 3);
    EXPECT_EQ(DGAlert(DG_INFORMATION, "t", "c", "", "A", "B", "C"), 3);

    const std::vector<host::JournalEntry> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 3u);
    EXPECT_EQ(alerts[0].text, "a");
    EXPECT_EQ(alerts[0].answer, 1);
    EXPECT_EQ(alerts[1].answer, 3);
    EXPECT_EQ(alerts[2].answer, 3);
}

TEST_F(AlertTest, UnscriptedAlertsTakeTheDefaultWhenNotInteractive)
{
    // Without a script each alert answers with its number of buttons, here 1, 2 and 3. An empty
    // second text adds no newline, so the first text is just "one".
    EXPECT_EQ(DGAlert(DG_ERROR, "t", "one", "", "OK"), 1);
    EXPECT_EQ(DGAlert(DG_ERROR, "t", "two", "", "OK", "Cancel"), 2);
    EXPECT_EQ(DGAlert(DG_ERROR, "t", "three", "", "A", "B", "C"), 3);
    const std::vector<host::JournalEntry> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 3u);
    EXPECT_EQ(alerts[0].args.size(), 1u);
    EXPECT_EQ(alerts[0].text, "one");
    EXPECT_EQ(alerts[2].args.size(), 3u);
    EXPECT_EQ(alerts[2].answer, 3);
}

TEST_F(AlertTest, AnswerBeyondTheButtonsIsRefusedAndTheScriptDropped)
{
    host::TheAlertAnswers().Push(1);
    host::TheAlertAnswers().Push(3);
    host::TheAlertAnswers().Push(1);
    // The first answer fits. The 3 exceeds the second alert's two buttons, so it is refused: the
    // default 2 is returned, the refusal records answer, button count and title, and the rest of
    // the script is dropped, so the third alert also gets 2. ResetRuntime clears the record.
    EXPECT_EQ(DGAlert(DG_WARNING, "first", "a", "", "Yes", "No"), 1);
    EXPECT_FALSE(host::TheAlertAnswers().Refused());

    EXPECT_EQ(DGAlert(DG_WARNING, "second", "b", "", "Yes", "No"), 2) << "the default answer";
    const std::optional<host::RefusedAnswer> refused = host::TheAlertAnswers().Refused();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->answer, 3);
    EXPECT_EQ(refused->buttonCount, 2);
    EXPECT_EQ(refused->title, "second");
    EXPECT_EQ(DGAlert(DG_WARNING, "third", "c", "", "Yes", "No"), 2) << "the 1 after the 3 was dropped";
    EXPECT_EQ(Alerts().at(1).answer, 2);

    host::ResetRuntime();
    EXPECT_FALSE(host::TheAlertAnswers().Refused());
}

TEST_F(AlertTest, ResetForgetsScriptAndJournal)
{
    // ResetRuntime drops the journal and the unused scripted answer, so the next alert takes its
    // default, 2.
    host::TheAlertAnswers().Push(1);
    DGAlert(DG_INFORMATION, "t", "x", "", "A");
    host::TheAlertAnswers().Push(1);
    host::ResetRuntime();
    EXPECT_TRUE(host::TheJournal().Entries().empty());
    EXPECT_EQ(DGAlert(DG_INFORMATION, "t", "y", "", "A", "B"), 2);
}

// ---------------------------------------------------------------------------------------------
// The journal

}  // namespace

namespace host {

// Compares the ten fields listed, so EXPECT_EQ can compare entries and vectors of them. It sits in
// namespace host so that argument-dependent lookup finds it for host::JournalEntry.
bool operator==(const host::JournalEntry& left, const host::JournalEntry& right)
{
    return left.kind == right.kind && left.name == right.name && left.args == right.args &&
           left.result == right.result && left.injected == right.injected && left.title == right.title &&
           left.text == right.text && left.alertFlag == right.alertFlag && left.alertKind == right.alertKind &&
           left.answer == right.answer;
}

// Prints only the name and the sizes of args and text, so a failed comparison does not print the
// multi-megabyte text of the report entry.
std::ostream& operator<<(std::ostream& out, const host::JournalEntry& entry)
{
    return out << entry.name << "(" << entry.args.size() << " arguments, " << entry.text.size() << " bytes of text)";
}

}  // namespace host

namespace {

// The journal keeps entries packed in blocks of memory; whatever their sizes, each comes back as it
// was added, in order, also an entry larger than a block and the entries on both sides of it.
TEST(Journal, GivesBackEveryEntryAsItWasAdded)
{
    // 20000 calls alternate between two names, each with a second argument of 0 to 96 letters.
    // After call 12345, a report of 3 << 20 bytes of text, 3145728, and an alert are added, so the
    // report lands at index 12346.
    host::Journal journal;
    std::vector<host::JournalEntry> added;
    const auto add = [&](host::JournalEntry entry) {
        journal.Add(entry);
        added.push_back(std::move(entry));
    };
    for (int i = 0; i < 20000; ++i) {
        host::JournalEntry call;
        call.kind = host::JournalEntry::Kind::Call;
        call.name = i % 2 == 0 ? "ACAPI_Attribute_GetPropertyValue" : "ACAPI_Attribute_SetProperty";
        call.args = {std::to_string(i), std::string(static_cast<std::size_t>(i % 97), 'a'), ""};
        add(call);
        if (i == 12345) {
            host::JournalEntry report;
            report.kind = host::JournalEntry::Kind::Report;
            report.name = "report";
            report.text = std::string(3u << 20, 'r');
            report.alertFlag = true;
            add(report);
            host::JournalEntry alert;
            alert.kind = host::JournalEntry::Kind::Alert;
            alert.name = "alert";
            alert.title = "Porix";
            alert.args = {"OK", "", ""};
            alert.alertKind = -3;
            alert.answer = 1;
            add(alert);
        }
    }
    // SetResult changes entry 7 in place; the same change is made in `added` before the
    // comparison.
    journal.SetResult(7, -1);
    added[7].result = -1;

    EXPECT_EQ(journal.Entries(), added);
    // Odd i gives the SetProperty name, so 10000 of the 20000 calls carry it. OfKind finds only
    // the one report, and Clear empties both the entries and the name lookup.
    EXPECT_EQ(journal.CallsOf("ACAPI_Attribute_SetProperty").size(), 10000u);
    EXPECT_EQ(journal.OfKind(host::JournalEntry::Kind::Report), std::vector<host::JournalEntry>{added[12346]});
    journal.Clear();
    EXPECT_TRUE(journal.Entries().empty());
    EXPECT_TRUE(journal.CallsOf("ACAPI_Attribute_SetProperty").empty());
}

// ---------------------------------------------------------------------------------------------
// Resource modules

class ResourceModuleTest : public testsupport::FreshRuntime {
protected:
    void SetUp() override
    {
        FreshRuntime::SetUp();
        // The module holds two string lists, one of them with a negative id, and one prompt list.
        // An ASSERT failing here ends the test before its body runs.
        WriteFile(temp_ / "module.json",
                  R"({"STR#": {"32000": ["a", "b"], "-5": ["negative"]}, "STRp": {"32710": ["p"]}})");
        module_ = RSOpenModule((temp_ / "module.json").c_str());
        ASSERT_NE(module_, 0);
    }
    void TearDown() override
    {
        // The module is closed before the runtime is reset.
        RSCloseModule(module_);
        FreshRuntime::TearDown();
    }

    TempFolder temp_;
    GSResModule module_ = 0;
};

TEST_F(ResourceModuleTest, ReadsItemsFromOne)
{
    GS::UniString text;
    // Items count from 1, and a negative list id is read like any other.
    ASSERT_TRUE(RSGetIndString_ParamAdapter(&text, 32000, 1, module_));
    EXPECT_EQ(text.ToUtf8(), "a");
    ASSERT_TRUE(RSGetIndString_ParamAdapter(&text, 32000, 2, module_));
    EXPECT_EQ(text.ToUtf8(), "b");
    ASSERT_TRUE(RSGetIndString_ParamAdapter(&text, -5, 1, module_));
    EXPECT_EQ(text.ToUtf8(), "negative");
}

struct MissingItemCase : testsupport::NamedCase {
    GSResID listId;
    Int32 itemIndex;
};

class ResourceMissingItemTest : public ResourceModuleTest, public ::testing::WithParamInterface<MissingItemCase> {};

TEST_P(ResourceMissingItemTest, AnswersFalseAndLeavesTheTextAlone)
{
    GS::UniString text("unchanged");
    EXPECT_FALSE(RSGetIndString_ParamAdapter(&text, GetParam().listId, GetParam().itemIndex, module_));
    EXPECT_EQ(text.ToUtf8(), "unchanged");
}

// Item 0, a negative item, item 3 of a two-item list, an absent list and a list id present only as
// a prompt list all answer false. String lists and prompt lists are looked up by kind.
INSTANTIATE_TEST_SUITE_P(Table, ResourceMissingItemTest,
                         ::testing::ValuesIn(std::vector<MissingItemCase>{
                             {"ItemZero", 32000, 0},
                             {"ItemNegative", 32000, -1},
                             {"ItemPastTheEnd", 32000, 3},
                             {"MissingList", 32001, 1},
                             {"PromptListIsNotAStringList", 32710, 1},
                         }),
                         testsupport::CaseName());

TEST_F(ResourceModuleTest, ClosedOrUnknownModuleAnswersFalse)
{
    GS::UniString text("unchanged");
    // Handle 0, a handle never opened and a closed handle answer false with the text untouched.
    // RSGetStringList on the closed handle gives an empty list and sets found to false.
    EXPECT_FALSE(RSGetIndString_ParamAdapter(&text, 32000, 1, 0));
    EXPECT_FALSE(RSGetIndString_ParamAdapter(&text, 32000, 1, module_ + 1000));
    RSCloseModule(module_);
    EXPECT_FALSE(RSGetIndString_ParamAdapter(&text, 32000, 1, module_));
    EXPECT_EQ(text.ToUtf8(), "unchanged");
    bool found = true;
    EXPECT_TRUE(RSGetStringList(module_, RS_StringListKind, 32000, &found).empty());
    EXPECT_FALSE(found);
}

TEST_F(ResourceModuleTest, StringListsByKind)
{
    bool found = false;
    // The prompt kind finds 32710 but not the string list 32000, and the string kind finds both
    // items of 32000.
    const std::vector<GS::UniString> prompts = RSGetStringList(module_, RS_PromptListKind, 32710, &found);
    EXPECT_TRUE(found);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].ToUtf8(), "p");

    EXPECT_TRUE(RSGetStringList(module_, RS_PromptListKind, 32000, &found).empty());
    EXPECT_FALSE(found);
    EXPECT_EQ(RSGetStringList(module_, RS_StringListKind, 32000, &found).size(), 2u);
    EXPECT_TRUE(found);
}

TEST_F(ResourceModuleTest, ModulesAreIndependent)
{
    WriteFile(temp_ / "second.json", R"({"STR#": {"32000": ["other"]}})");
    // A second module gets its own handle and its own lists, and closing it leaves the first
    // module readable.
    const GSResModule second = RSOpenModule((temp_ / "second.json").c_str());
    ASSERT_NE(second, 0);
    EXPECT_NE(second, module_);
    GS::UniString text;
    ASSERT_TRUE(RSGetIndString_ParamAdapter(&text, 32000, 1, second));
    EXPECT_EQ(text.ToUtf8(), "other");
    EXPECT_FALSE(RSGetIndString_ParamAdapter(&text, 32000, 2, second));
    RSCloseModule(second);
    ASSERT_TRUE(RSGetIndString_ParamAdapter(&text, 32000, 2, module_));
    EXPECT_EQ(text.ToUtf8(), "b");
}

TEST_F(ResourceModuleTest, InjectedFaultAnswersFalse)
{
    // Only the first call is faulted: it answers false without touching the text, and the next
    // call reads the item.
    host::TheFaultPlan().Fail("RSGetIndString_ParamAdapter", -1, 1);
    GS::UniString text("unchanged");
    EXPECT_FALSE(RSGetIndString_ParamAdapter(&text, 32000, 1, module_));
    EXPECT_EQ(text.ToUtf8(), "unchanged");
    EXPECT_TRUE(RSGetIndString_ParamAdapter(&text, 32000, 1, module_));
}

struct BadModuleCase : testsupport::NamedCase {
    const char* content;
};

class BadModuleTest : public ::testing::TestWithParam<BadModuleCase> {
protected:
    TempFolder temp_;
};

TEST_P(BadModuleTest, OpensNothing)
{
    // Each malformed file must open nothing, which RSOpenModule answers as handle 0.
    WriteFile(temp_ / "bad.json", GetParam().content);
    EXPECT_EQ(RSOpenModule((temp_ / "bad.json").c_str()), 0);
}

// The content must be a JSON object of kinds, each an object of lists whose ids are whole numbers
// and whose items are strings. 32768 is refused as an id, while 32000 and -5 are accepted
// elsewhere.
INSTANTIATE_TEST_SUITE_P(Table, BadModuleTest,
                         ::testing::ValuesIn(std::vector<BadModuleCase>{
                             {"EmptyFile", ""},
                             {"NotJson", "'STR#' 32000 \"x\" { \"a\" }"},
                             {"TruncatedJson", R"({"STR#": {"32000": ["a")"},
                             {"TopLevelArray", R"([["a"]])"},
                             {"KindNotAnObject", R"({"STR#": ["a"]})"},
                             {"ListNotAnArray", R"({"STR#": {"32000": "a"}})"},
                             {"ItemNotAString", R"({"STR#": {"32000": ["a", 2]}})"},
                             {"ListIdNotANumber", R"({"STR#": {"list": ["a"]}})"},
                             {"ListIdWithTrailingText", R"({"STR#": {"32000x": ["a"]}})"},
                             {"ListIdEmpty", R"({"STR#": {"": ["a"]}})"},
                             {"ListIdOutOfRange", R"({"STR#": {"32768": ["a"]}})"},
                         }),
                         testsupport::CaseName());

TEST(ResourceOpenTest, MissingFileOrFolderOpensNothing)
{
    const TempFolder temp;
    // A missing file, a folder and a null path each open nothing.
    EXPECT_EQ(RSOpenModule((temp / "missing.json").c_str()), 0);
    EXPECT_EQ(RSOpenModule(temp.Path().c_str()), 0);
    EXPECT_EQ(RSOpenModule(nullptr), 0);
}

}  // namespace
