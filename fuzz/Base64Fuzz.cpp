// Feeds arbitrary bytes to the base64 decoders (B64_Decode and ulbar::Base64Decode with its text
// form) and to the base64url decoder. Each may only stop reading early or, for base64url, throw its
// length error; what they decode is checked against a plain decoder that reads one character at a
// time, and the bytes themselves, encoded in either alphabet, must decode back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "crypt/Base64.hpp"
#include "crypt/Crypt.hpp"

namespace {

const char* const LengthError = "Illegal base64url string!";

void Require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "base64: %s\n", what);
    std::abort();
}

// Decodes at most `length` characters one at a time, up to the first '=' or character outside the
// alphabet; a last group of n characters gives n - 1 bytes.
std::string PlainDecode(const char* text, std::size_t length)
{
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    std::uint32_t bits = 0;
    int pending = 0;
    for (std::size_t i = 0; i < length && text[i] != '\0'; ++i) {
        const std::size_t value = alphabet.find(text[i]);
        if (value == std::string::npos)
            break;
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        pending += 6;
        if (pending >= 8) {
            pending -= 8;
            bytes.push_back(static_cast<char>(bits >> pending));
        }
    }
    return bytes;
}

std::string BlockDecode(const char* text, std::size_t length)
{
    std::size_t size = 0;
    unsigned char* const block = B64_Decode(text, length, &size);
    Require(block != nullptr, "B64_Decode ran out of memory");
    Require(block[size] == 0, "B64_Decode left no zero byte after the data");
    std::string bytes(reinterpret_cast<const char*>(block), size);
    B64_Free(block);
    return bytes;
}

std::string Bytes(const GS::Array<unsigned char>& array)
{
    return std::string(array.begin(), array.end());
}

std::u16string Characters(const std::string& bytes)
{
    std::u16string characters;
    for (const char byte : bytes)
        characters.push_back(static_cast<unsigned char>(byte));
    return characters;
}

// The text with the base64url characters in the standard alphabet's places.
std::string StandardForm(std::string text)
{
    for (char& c : text)
        c = c == '-' ? '+' : c == '_' ? '/' : c;
    return text;
}

void DecodeTexts(const GS::UniString& text)
{
    const std::string converted = text.ToUtf8();
    const std::string expected = PlainDecode(converted.c_str(), converted.size());
    Require(Bytes(ulbar::Base64Decode(text)) == expected, "Base64Decode");
    Require(ulbar::UniBase64Decode(text).Units() == Characters(expected), "UniBase64Decode");

    const std::string expectedUrl = PlainDecode(StandardForm(converted).c_str(), converted.size());
    const bool illegal = text.GetLength() % 4 == 1;
    try {
        Require(Bytes(ulbar::Base64UrlDecode(text)) == expectedUrl, "Base64UrlDecode");
        Require(!illegal, "Base64UrlDecode read a text of a length of 1 modulo 4");
    } catch (const char* thrown) {
        Require(illegal && std::strcmp(thrown, LengthError) == 0, "Base64UrlDecode threw");
    }
    try {
        Require(ulbar::UniBase64UrlDecode(text).Units() == Characters(expectedUrl), "UniBase64UrlDecode");
        Require(!illegal, "UniBase64UrlDecode read a text of a length of 1 modulo 4");
    } catch (const char* thrown) {
        Require(illegal && std::strcmp(thrown, LengthError) == 0, "UniBase64UrlDecode threw");
    }
}

void RoundTrip(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    char* const text = B64_Encode(data, size);
    Require(text != nullptr, "B64_Encode ran out of memory");
    const std::string encoded = text;
    B64_Free(text);
    Require(encoded.size() == (size + 2) / 3 * 4, "B64_Encode's length");
    Require(BlockDecode(encoded.c_str(), encoded.size()) == bytes, "B64_Encode does not decode back");
    const GS::UniString url = ulbar::Base64UrlEncode(data, size);
    Require(Bytes(ulbar::Base64UrlDecode(url)) == bytes, "Base64UrlEncode does not decode back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The bytes as a text of exactly `size` characters, not NUL-terminated, read whole and in part.
    const char* const text = reinterpret_cast<const char*>(data);
    Require(BlockDecode(text, size) == PlainDecode(text, size), "B64_Decode");
    Require(BlockDecode(text, size / 2) == PlainDecode(text, size / 2), "B64_Decode of a part");

    DecodeTexts(GS::UniString(std::string(text, size)));
    RoundTrip(data, size);
    return 0;
}
