/*
 * Wraps the byte-level base64 codec for host strings and arrays, freeing the codec's blocks
 * inside. The url variants translate to and from the standard alphabet, so both directions pass
 * through Base64Encode and Base64Decode. The Uni variants convert text to bytes in the host's
 * default character code before encoding, and map each decoded byte to one character.
 */
#include "crypt/Crypt.hpp"

#include <cstring>
#include <string>

#include "crypt/Base64.hpp"

namespace ulbar {

namespace {

const char* const IllegalBase64Url = "Illegal base64url string!";

// A text's bytes in the host's default character code. A NUL inside the text ends the converted
// text, and the bytes after it read as zeros; the count stays that of the whole conversion, which
// for an ASCII text is its length.
std::string TextBytes(const GS::UniString& text)
{
    const GS::UniString::CStr converted = text.ToCStr(GS::CC_Default);
    std::string bytes(converted.GetLength(), '\0');
    std::memcpy(bytes.data(), converted.Get(), std::strlen(converted.Get()));
    return bytes;
}

GS::UniString Characters(const GS::Array<unsigned char>& bytes)
{
    GS::UniString text;
    text.SetCapacity(bytes.GetSize());
    for (const unsigned char byte : bytes)
        text.Append(static_cast<GS::UniChar>(byte));
    return text;
}

}  // namespace

GS::UniString Base64Encode(const unsigned char* data, unsigned long length)
{
    char* const encoded = B64_Encode(data, length);
    // A failed encoding returns the same empty text as encoding no bytes.
    if (encoded == nullptr)
        return GS::UniString();
    GS::UniString text(encoded);
    B64_Free(encoded);
    return text;
}

GS::Array<unsigned char> Base64Decode(const GS::UniString& text)
{
    GS::Array<unsigned char> bytes;
    const GS::UniString::CStr converted = text.ToCStr(GS::CC_Default);
    std::size_t size = 0;
    unsigned char* const decoded = B64_Decode(converted.Get(), text.GetLength(), &size);
    if (decoded == nullptr)
        return bytes;
    bytes.SetCapacity(static_cast<USize>(size));
    for (std::size_t i = 0; i < size; ++i)
        bytes.Push(decoded[i]);
    B64_Free(decoded);
    return bytes;
}

GS::UniString Base64UrlEncode(const unsigned char* data, unsigned long length)
{
    const GS::UniString standard = Base64Encode(data, length);
    GS::UniString url;
    url.SetCapacity(standard.GetLength());
    // The loop stops at the first '=', which a standard text has only at its end, so the pads are
    // dropped: "QQ==" becomes "QQ".
    for (USize i = 0; i < standard.GetLength() && standard[i] != u'='; ++i) {
        const GS::UniChar c = standard[i];
        url.Append(c == u'+' ? u'-' : c == u'/' ? u'_' : c);
    }
    return url;
}

GS::Array<unsigned char> Base64UrlDecode(const GS::UniString& text)
{
    const USize length = text.GetLength();
    // No whole byte count encodes to a remainder of 1, so that case throws the message as a const
    // char*. Remainders 2 and 3 get their pads back: "QUI" becomes "QUI=".
    if (length % 4 == 1)
        throw IllegalBase64Url;
    GS::UniString standard;
    standard.SetCapacity(length + 2);
    for (USize i = 0; i < length; ++i) {
        const GS::UniChar c = text[i];
        standard.Append(c == u'-' ? u'+' : c == u'_' ? u'/' : c);
    }
    if (length % 4 == 2)
        standard.Append("==");
    else if (length % 4 == 3)
        standard.Append("=");
    return Base64Decode(standard);
}

GS::UniString UniBase64Encode(const GS::UniString& text)
{
    const std::string bytes = TextBytes(text);
    return Base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

GS::UniString UniBase64UrlEncode(const GS::UniString& text)
{
    const std::string bytes = TextBytes(text);
    return Base64UrlEncode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

GS::UniString UniBase64Decode(const GS::UniString& text)
{
    // Each decoded byte becomes the character with the same code, 0 to 255.
    return Characters(Base64Decode(text));
}

GS::UniString UniBase64UrlDecode(const GS::UniString& text)
{
    return Characters(Base64UrlDecode(text));
}

}  // namespace ulbar
