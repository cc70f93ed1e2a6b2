#pragma once
// Base64 and base64url (RFC 4648, the URL-safe alphabet without pad characters) for byte buffers,
// host byte arrays and host texts, on top of B64_Encode and B64_Decode.
#include "GS/Array.hpp"
#include "GS/UniString.hpp"

namespace ulbar {

// The base64 text of the bytes, with pad characters; empty when memory runs out.
GS::UniString Base64Encode(const unsigned char* data, unsigned long length);

// The bytes of a base64 text, read as far as B64_Decode reads it; empty when memory runs out.
GS::Array<unsigned char> Base64Decode(const GS::UniString& text);

// The base64url text of the bytes: '-' and '_' for '+' and '/', no pad characters.
GS::UniString Base64UrlEncode(const unsigned char* data, unsigned long length);

// The bytes of a base64url text; padded texts and the standard alphabet's '+' and '/' are read too.
// Throws the text "Illegal base64url string!" (as const char*) when the length modulo 4 is 1.
GS::Array<unsigned char> Base64UrlDecode(const GS::UniString& text);

// The base64 (or base64url) text of the text's bytes in the host's default character code.
GS::UniString UniBase64Encode(const GS::UniString& text);
GS::UniString UniBase64UrlEncode(const GS::UniString& text);

// The decoded bytes as a text of one character per byte, U+0000 to U+00FF. The base64url form
// throws as Base64UrlDecode does.
GS::UniString UniBase64Decode(const GS::UniString& text);
GS::UniString UniBase64UrlDecode(const GS::UniString& text);

}  // namespace ulbar
