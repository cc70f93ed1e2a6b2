// Base64 and base64url coding: RFC 4648's test vectors in both alphabets, where decoding stops, the
// base64url length check, and the text forms' bytes and characters.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.hpp"
#include "crypt/Base64.hpp"
#include "crypt/Crypt.hpp"

namespace {

using Bytes = std::vector<unsigned char>;

// Each char becomes an unsigned char, so text bytes above 0x7F compare as 128 to 255 and not as
// negative values.
Bytes BytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Puts the ulbar decoders' arrays in the same form as the expected bytes, so EXPECT_EQ can compare
// them.
Bytes BytesOf(const GS::Array<unsigned char>& array)
{
    return Bytes(array.begin(), array.end());
}

// One character per byte, as the text decoders make them.
std::u16string Latin1(const Bytes& bytes)
{
    // Widens each byte to the UTF-16 unit of the same value, so the byte 0xFF becomes U+00FF.
    return std::u16string(bytes.begin(), bytes.end());
}

// What B64_Encode answered: whether it was null, and its text.
struct EncodedBlock {
    // Starts true, so the early return for a null block reports null with an empty text.
    bool null = true;
    std::string text;
};

EncodedBlock Encode(const unsigned char* data, std::size_t length)
{
    EncodedBlock result;
    // The block is copied into the result and then freed with B64_Free before returning, so no
    // test holds a block past this call.
    char* const block = B64_Encode(data, length);
    if (block == nullptr)
        return result;
    result.null = false;
    // Copying a char* reads up to the first NUL, so this takes the block as a NUL-ended text.
    result.text = block;
    B64_Free(block);
    return result;
}

// What B64_Decode answered: whether it was null, the bytes it stored the count of, and the byte after them.
struct DecodedBlock {
    bool null = true;
    Bytes bytes;
    // Stays -1 when no size was stored, which no real byte (0 to 255) can equal, so an expected 0
    // then fails.
    int terminator = -1;
};

DecodedBlock Decode(const char* text, std::size_t length)
{
    DecodedBlock result;
    // SIZE_MAX marks "not written": if B64_Decode leaves the size alone, no bytes are recorded and
    // the terminator stays -1.
    std::size_t size = SIZE_MAX;
    unsigned char* const block = B64_Decode(text, length, &size);
    if (block == nullptr)
        return result;
    result.null = false;
    if (size != SIZE_MAX) {
        result.bytes.assign(block, block + size);
        // Reads the byte just past the counted ones; the tests expect 0 there, the NUL that lets
        // DecodedSizeIsOptional read the block as a C string.
        result.terminator = block[size];
    }
    B64_Free(block);
    return result;
}

DecodedBlock Decode(const std::string& text)
{
    // Passes size() and not a strlen, so a NUL inside the std::string stays within the length
    // given.
    return Decode(text.c_str(), text.size());
}

// The bytes 0 to 255 in order, and their text in both alphabets.
std::string AllByteValues()
{
    std::string bytes;
    for (int value = 0; value < 256; ++value)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

// 256 bytes are 85 whole groups (255 bytes, 340 characters) plus one byte, which gives two
// characters and two pads: 344 characters.
const std::string AllBytesStandard =
    "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+P0BBQkNERUZHSElK"
    "S0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3BxcnN0dXZ3eHl6e3x9fn+AgYKDhIWGh4iJiouMjY6PkJGSk5SV"
    "lpeYmZqbnJ2en6ChoqOkpaanqKmqq6ytrq+wsbKztLW2t7i5uru8vb6/wMHCw8TFxsfIycrLzM3Oz9DR0tPU1dbX2Nna29zd3t/g"
    "4eLj5OXm5+jp6uvs7e7v8PHy8/T19vf4+fr7/P3+/w==";
// The same groups with no padding, so the last byte gives just two characters: 342 in all.
const std::string AllBytesUrl =
    "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0-P0BBQkNERUZHSElK"
    "S0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3BxcnN0dXZ3eHl6e3x9fn-AgYKDhIWGh4iJiouMjY6PkJGSk5SV"
    "lpeYmZqbnJ2en6ChoqOkpaanqKmqq6ytrq-wsbKztLW2t7i5uru8vb6_wMHCw8TFxsfIycrLzM3Oz9DR0tPU1dbX2Nna29zd3t_g"
    "4eLj5OXm5-jp6uvs7e7v8PHy8_T19vf4-fr7_P3-_w";

// ---- Both alphabets on known vectors ----

struct VectorCase : testsupport::NamedCase {
    std::string bytes;
    std::string standard;
    // The url text never carries pads; the standard one always pads to a multiple of four.
    std::string url;
};

// Every row runs both the encoding test and the decoding test.
class Vectors : public ::testing::TestWithParam<VectorCase> {};

TEST_P(Vectors, EncodeToTheVector)
{
    const VectorCase& row = GetParam();
    const Bytes bytes = BytesOf(row.bytes);
    const EncodedBlock block = Encode(bytes.data(), bytes.size());
    EXPECT_FALSE(block.null);
    EXPECT_EQ(block.text, row.standard);
    // The ulbar wrappers answer texts, turned to UTF-8 here, and must give exactly what B64_Encode
    // gives.
    EXPECT_EQ(ulbar::Base64Encode(bytes.data(), bytes.size()).ToUtf8(), row.standard);
    EXPECT_EQ(ulbar::Base64UrlEncode(bytes.data(), bytes.size()).ToUtf8(), row.url);
}

TEST_P(Vectors, DecodeFromTheVector)
{
    const VectorCase& row = GetParam();
    const Bytes bytes = BytesOf(row.bytes);
    const DecodedBlock block = Decode(row.standard);
    EXPECT_FALSE(block.null);
    EXPECT_EQ(block.bytes, bytes);
    // Even the empty vector is followed by a 0 byte.
    EXPECT_EQ(block.terminator, 0);
    EXPECT_EQ(BytesOf(ulbar::Base64Decode(GS::UniString(row.standard))), bytes);
    EXPECT_EQ(BytesOf(ulbar::Base64UrlDecode(GS::UniString(row.url))), bytes);
    // A padded standard text has a length divisible by four and decodes unchanged.
    EXPECT_EQ(BytesOf(ulbar::Base64UrlDecode(GS::UniString(row.standard))), bytes);
    // The text decoder answers one character per decoded byte, so "+/8=" gives U+00FB U+00FF.
    EXPECT_EQ(ulbar::UniBase64Decode(GS::UniString(row.standard)).Units(), Latin1(bytes));
    EXPECT_EQ(ulbar::UniBase64UrlDecode(GS::UniString(row.url)).Units(), Latin1(bytes));
}

// The 255-byte row ends on a group boundary, 85 groups of four characters with no pad; the
// 254-byte row keeps 84 groups (336 characters) and writes its last group out, since the third
// character of a two-byte group carries no bits of a third byte and so differs from the 256-byte
// text's.
INSTANTIATE_TEST_SUITE_P(Table, Vectors,
                         ::testing::ValuesIn(std::vector<VectorCase>{
                             // RFC 4648, section 10.
                             {{"Empty"}, "", "", ""},
                             {{"f"}, "f", "Zg==", "Zg"},
                             {{"fo"}, "fo", "Zm8=", "Zm8"},
                             {{"foo"}, "foo", "Zm9v", "Zm9v"},
                             {{"foob"}, "foob", "Zm9vYg==", "Zm9vYg"},
                             {{"fooba"}, "fooba", "Zm9vYmE=", "Zm9vYmE"},
                             {{"foobar"}, "foobar", "Zm9vYmFy", "Zm9vYmFy"},
                             // The two characters where the alphabets differ.
                             {{"PlusAndSlash"}, "\xFB\xFF", "+/8=", "-_8"},
                             {{"PlusAndSlashInWholeGroups"}, "\xFB\xEF\xFF\xFB\xFF", "++//+/8=", "--__-_8"},
                             // Long enough for whole groups taken together, ending after 0, 1 and 2 bytes of a group.
                             {{"AllByteValues"}, AllByteValues(), AllBytesStandard, AllBytesUrl},
                             {{"AllByteValuesButOne"},
                              AllByteValues().substr(0, 255),
                              AllBytesStandard.substr(0, 340),
                              AllBytesUrl.substr(0, 340)},
                             {{"AllByteValuesButTwo"},
                              AllByteValues().substr(0, 254),
                              AllBytesStandard.substr(0, 336) + "/P0=",
                              AllBytesUrl.substr(0, 336) + "_P0"},
                         }),
                         testsupport::CaseName());

// ---- Where decoding stops ----

struct StopCase : testsupport::NamedCase {
    std::string text;
    // Given apart from the text, so it can end the decoding before the text's end or cover a NUL
    // inside it.
    std::size_t length;
    std::string bytes;
};

class DecodingStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(DecodingStops, KeepsWhatCameBefore)
{
    const StopCase& row = GetParam();
    const DecodedBlock block = Decode(row.text.c_str(), row.length);
    EXPECT_FALSE(block.null);
    EXPECT_EQ(block.bytes, BytesOf(row.bytes));
    // A block cut short still ends with a 0 byte.
    EXPECT_EQ(block.terminator, 0);
}

const std::string Foobar = "Zm9vYmFy";

// The standard decoder stops at the first character outside its alphabet, a pad included, or at
// the length, whichever comes first; a last group of n characters gives n - 1 bytes, so "Zm9vY"
// keeps only "foo", and "Zh" keeps "f" with the bits left over from its second character dropped.
INSTANTIATE_TEST_SUITE_P(Table, DecodingStops,
                         ::testing::ValuesIn(std::vector<StopCase>{
                             {{"EmptyText"}, "", 0, ""},
                             {{"AtALineBreak"}, "Zm9v\nYmFy", 9, "foo"},
                             {{"AtASpace"}, "Zm9v YmFy", 9, "foo"},
                             {{"AtAPadCharacterInTheMiddle"}, "Zg==Zm9v", 8, "f"},
                             {{"AtANulWithinTheLength"}, std::string("Zm9v\0YmFy", 9), 9, "foo"},
                             {{"AtAByteAboveAscii"}, "Zm9v\xC3\xA9YmFy", 10, "foo"},
                             {{"AtTheUrlAlphabetsCharacters"}, "Zm9vYmE-_8", 10, "fooba"},
                             {{"InsideAGroup"}, "Zm9vY.Fy", 8, "foo"},
                             {{"LastGroupOfOneGivesNoByte"}, "Zm9vY", 5, "foo"},
                             {{"LastGroupOfTwoGivesOneByte"}, "Zm9vYg", 6, "foob"},
                             {{"LastGroupOfThreeGivesTwoBytes"}, "Zm9vYmE", 7, "fooba"},
                             {{"LeftoverBitsOfAPartialGroupAreDropped"}, "Zh", 2, "f"},
                             {{"AfterLengthCharacters"}, Foobar, 4, "foo"},
                             {{"AfterLengthCharactersInsideAGroup"}, Foobar, 7, "fooba"},
                             {{"AtZeroLength"}, Foobar, 0, ""},
                         }),
                         testsupport::CaseName());

// A stop at every place of a long text, by each kind of stop, keeps exactly the bytes of the
// characters before it: three per whole group and n - 1 for a last group of n.
TEST(DecodingStopsAnywhere, KeepsTheBytesOfTheCharactersBefore)
{
    // 48 bytes are exactly 16 groups of 64 characters with no pads, so every place from 0 to 64
    // falls at a group's start or inside one.
    const std::string bytes = AllByteValues().substr(0, 48);
    const std::string text = AllBytesStandard.substr(0, 64);
    std::vector<std::string> decoded;
    std::vector<std::string> expected;
    for (std::size_t place = 0; place <= text.size(); ++place) {
        // For place 7: 7 / 4 * 3 = 3 bytes from the whole group, and 7 % 4 = 3 characters give 2
        // more, so 5 bytes; place 5 keeps 3, since one character makes no byte.
        const std::size_t kept = place / 4 * 3 + (place % 4 > 1 ? place % 4 - 1 : 0);
        // A pad, a line break and a NUL are each put in at the place; the text after them is whole
        // and must not be read.
        for (const char stop : {'=', '\n', '\0'}) {
            std::string stopped = text;
            stopped.insert(place, 1, stop);
            const Bytes got = Decode(stopped).bytes;
            // Place and stop lead each entry, so one failing comparison of the two lists shows
            // every place and stop that went wrong.
            decoded.push_back(std::to_string(place) + stop + std::string(got.begin(), got.end()));
            expected.push_back(std::to_string(place) + stop + bytes.substr(0, kept));
        }
        // The full text's c_str() is given, so characters past the length are there to read and
        // must be left alone.
        const Bytes got = Decode(text.c_str(), place).bytes;
        decoded.push_back(std::to_string(place) + std::string(got.begin(), got.end()));
        expected.push_back(std::to_string(place) + bytes.substr(0, kept));
    }
    EXPECT_EQ(decoded, expected);
}

// ---- Inputs that are not there ----

TEST(MissingInput, NullTextIsTheEmptyText)
{
    // A null text with a nonzero length answers an empty block, not null, still ended by a 0 byte.
    const DecodedBlock block = Decode(nullptr, 8);
    EXPECT_FALSE(block.null);
    EXPECT_EQ(block.bytes, Bytes());
    EXPECT_EQ(block.terminator, 0);
}

TEST(MissingInput, NullDataIsNoBytes)
{
    // Null data with a nonzero length answers the empty text, from both B64_Encode and the ulbar
    // wrapper.
    const EncodedBlock block = Encode(nullptr, 8);
    EXPECT_FALSE(block.null);
    EXPECT_EQ(block.text, "");
    EXPECT_EQ(ulbar::Base64Encode(nullptr, 8).ToUtf8(), "");
}

TEST(MissingInput, DecodedSizeIsOptional)
{
    // With no place to store the size, the result is still ended by a 0 byte, so it reads as a C
    // string.
    unsigned char* const block = B64_Decode(Foobar.c_str(), Foobar.size(), nullptr);
    ASSERT_NE(block, nullptr);
    // "foobar" has no zero byte, so reading up to the first NUL takes all of it.
    const std::string decoded(reinterpret_cast<const char*>(block));
    B64_Free(block);
    EXPECT_EQ(decoded, "foobar");
}

// A length whose text would not fit in memory's address range answers null (and an empty text)
// before anything is read: the one byte given here is all there is.
TEST(MemoryRunsOut, TextTooLongForAnyBlockIsNull)
{
    const unsigned char oneByte = 'f';
    EXPECT_TRUE(Encode(&oneByte, SIZE_MAX).null);
    // With SIZE_MAX = 4k + 3 and k = SIZE_MAX / 4, this length needs k + 1 groups, 4k + 4 =
    // SIZE_MAX + 1 characters, one past what a size_t holds; one byte less would need only 4k.
    EXPECT_TRUE(Encode(&oneByte, SIZE_MAX / 4 * 3 + 1).null);
    // The ulbar wrapper answers the empty text rather than null.
    EXPECT_EQ(ulbar::Base64Encode(&oneByte, ULONG_MAX).ToUtf8(), "");
}

// ---- The base64url length check ----

// What a base64url decoder answered, or the text it threw.
struct UrlDecoded {
    Bytes bytes;
    std::u16string characters;
    // Both thrown texts stay empty when nothing is thrown, so an empty expected text means "no
    // throw".
    std::string thrown;
    std::string thrownByText;
};

UrlDecoded DecodeUrl(const GS::UniString& text)
{
    UrlDecoded result;
    // Each decoder is tried apart, so a throw from the first still lets the second run and be
    // checked.
    try {
        result.bytes = BytesOf(ulbar::Base64UrlDecode(text));
    } catch (const char* thrown) {
        result.thrown = thrown;
    }
    try {
        result.characters = ulbar::UniBase64UrlDecode(text).Units();
    } catch (const char* thrown) {
        result.thrownByText = thrown;
    }
    return result;
}

struct UrlCase : testsupport::NamedCase {
    std::u16string text;
    std::string bytes;
    std::string thrown;  // empty: nothing is thrown
};

class UrlDecoding : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlDecoding, DecodesOrThrowsForALengthOfOneModuloFour)
{
    const UrlCase& row = GetParam();
    const UrlDecoded decoded = DecodeUrl(GS::UniString(row.text));
    EXPECT_EQ(decoded.thrown, row.thrown);
    // The byte decoder and the text decoder must throw the same text for the same input.
    EXPECT_EQ(decoded.thrownByText, row.thrown);
    EXPECT_EQ(decoded.bytes, BytesOf(row.bytes));
    EXPECT_EQ(decoded.characters, Latin1(BytesOf(row.bytes)));
}

const std::string Illegal = "Illegal base64url string!";

INSTANTIATE_TEST_SUITE_P(Table, UrlDecoding,
                         ::testing::ValuesIn(std::vector<UrlCase>{
                             {{"Empty"}, u"", "", ""},
                             {{"OneCharacter"}, u"Z", "", Illegal},
                             {{"FiveCharacters"}, u"Zm9vY", "", Illegal},
                             {{"NineCharacters"}, u"Zm9vYmFyZ", "", Illegal},
                             {{"FiveCharactersThatAreNoBase64"}, u"#####", "", Illegal},
                             {{"FiveUnitsOfSixBytes"}, u"Zm9v\u00E9", "", Illegal},
                             {{"SixCharactersGetTwoPads"}, u"Zm9vYg", "foob", ""},
                             {{"SevenCharactersGetOnePad"}, u"Zm9vYmE", "fooba", ""},
                             {{"AlreadyPadded"}, u"Zm9vYg==", "foob", ""},
                             {{"UrlAlphabet"}, u"-_8", "\xFB\xFF", ""},
                             {{"StandardAlphabetToo"}, u"+/8", "\xFB\xFF", ""},
                             {{"StopsAtANonAsciiCharacter"}, u"Zm9v\u00E9Z", "foo", ""},
                         }),
                         testsupport::CaseName());

// ---- Texts: their bytes encoded, decoded bytes as characters ----

struct TextEncodeCase : testsupport::NamedCase {
    std::u16string text;
    std::string standard;
    std::string url;
};

class TextEncoding : public ::testing::TestWithParam<TextEncodeCase> {};

TEST_P(TextEncoding, EncodesTheTextsBytes)
{
    const TextEncodeCase& row = GetParam();
    // The text's UTF-8 bytes are what is encoded: U+00E9 is two bytes and gives "w6k=", three
    // characters and a pad.
    EXPECT_EQ(ulbar::UniBase64Encode(GS::UniString(row.text)).ToUtf8(), row.standard);
    EXPECT_EQ(ulbar::UniBase64UrlEncode(GS::UniString(row.text)).ToUtf8(), row.url);
}

// In "a\0b" the 'b' never reaches the output: the bytes are 'a', 0, 0, which make the one whole
// group "YQAA".
INSTANTIATE_TEST_SUITE_P(Table, TextEncoding,
                         ::testing::ValuesIn(std::vector<TextEncodeCase>{
                             {{"Empty"}, u"", "", ""},
                             {{"Ascii"}, u"foobar", "Zm9vYmFy", "Zm9vYmFy"},
                             {{"AsciiWithPad"}, u"foob", "Zm9vYg==", "Zm9vYg"},
                             // Every byte of the conversion, however many a character takes.
                             {{"TwoByteCharacter"}, u"\u00E9", "w6k=", "w6k"},
                             {{"AsciiThenTwoByteCharacter"}, u"a\u00E9", "YcOp", "YcOp"},
                             {{"SurrogatePair"}, u"\U0001F600", "8J+YgA==", "8J-YgA"},
                             // The converted text ends at its NUL; zeros follow up to the length.
                             {{"NulInsideAsciiText"}, std::u16string(u"a\0b", 3), "YQAA", "YQAA"},
                         }),
                         testsupport::CaseName());

struct TextDecodeCase : testsupport::NamedCase {
    // The same bytes in each alphabet: the standard text padded, the url text not.
    std::u16string standard;
    std::u16string url;
    std::u16string characters;
};

class TextDecoding : public ::testing::TestWithParam<TextDecodeCase> {};

TEST_P(TextDecoding, GivesOneCharacterPerByte)
{
    const TextDecodeCase& row = GetParam();
    EXPECT_EQ(ulbar::UniBase64Decode(GS::UniString(row.standard)).Units(), row.characters);
    EXPECT_EQ(ulbar::UniBase64UrlDecode(GS::UniString(row.url)).Units(), row.characters);
}

// The standard text of the last row is nine units with no throw, since the length check belongs to
// the url decoder; its url text is eight units, passes the check, and stops at U+00E9 after "foo".
INSTANTIATE_TEST_SUITE_P(Table, TextDecoding,
                         ::testing::ValuesIn(std::vector<TextDecodeCase>{
                             {{"Ascii"}, u"Zm9vYmFy", u"Zm9vYmFy", u"foobar"},
                             {{"ByteAboveAsciiIsItsLatin1Character"}, u"/w==", u"_w", u"\u00FF"},
                             {{"BytesAreNotReadAsUtf8"}, u"w6k=", u"w6k", u"\u00C3\u00A9"},
                             {{"ZeroByteIsACharacter"}, u"AA==", u"AA", std::u16string(1, u'\0')},
                             {{"NonAsciiCharacterEndsTheReading"}, u"Zm9v\u00E9Zm9v", u"Zm9v\u00E9Zm9", u"foo"},
                         }),
                         testsupport::CaseName());

}  // namespace
