/*
 * Parses 36-character hyphenated guid text into 16 bytes kept most significant first, prints them
 * back, hashes them, and converts them to and from the add-on interface's API_Guid by splitting
 * them into its big-endian fields. Both text constructors go through ConvertFromString, which
 * leaves the guid zeroed whenever the text is rejected.
 */
#include "GS/Guid.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "API_Guid.hpp"

namespace GS {

namespace {

// Value of one hex digit in either case, or -1, which ConvertFromString treats as a rejection; 'c'
// and 'C' both give 12.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Hyphen offsets of the 8-4-4-4-12 layout; every other offset of the 36 holds a hex digit.
bool IsHyphenPosition(std::size_t i)
{
    return i == 8 || i == 13 || i == 18 || i == 23;
}

}  // namespace

Guid::Guid(const char* text)
{
    ConvertFromString(text);
}

Guid::Guid(const UniString& text)
{
    ConvertFromString(text);
}

GSErrCode Guid::ConvertFromString(const UniString& text)
{
    return ConvertFromString(text.ToUtf8().c_str());
}

GSErrCode Guid::ConvertFromString(const char* text)
{
    // Cleared before any check, so every early return leaves a zero guid, never the previous
    // value.
    bytes_ = Bytes{};
    if (text == nullptr || std::strlen(text) != 36)
        return GUIDInvalidString;
    Bytes parsed{};
    std::size_t byte = 0;
    // i steps by 2 per byte and by 1 per hyphen: 32 digits and 4 hyphens fill the 36 characters
    // with exactly 16 bytes, so byte stays inside parsed.
    for (std::size_t i = 0; i < 36;) {
        if (IsHyphenPosition(i)) {
            if (text[i] != '-')
                return GUIDInvalidString;
            ++i;
            continue;
        }
        const int high = HexValue(text[i]);
        const int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0)
            return GUIDInvalidString;
        // High digit first: "a7" gives 10 * 16 + 7 = 167.
        parsed[byte++] = static_cast<UInt8>(high * 16 + low);
        i += 2;
    }
    bytes_ = parsed;
    return 0;
}

UniString Guid::ToUniString() const
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        // A hyphen before bytes 4, 6, 8 and 10 rebuilds the layout ConvertFromString expects;
        // digits come out uppercase whatever case was parsed.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        text.push_back(digits[bytes_[i] >> 4]);
        text.push_back(digits[bytes_[i] & 0xF]);
    }
    return UniString(text);
}

bool Guid::IsNull() const
{
    return bytes_ == Bytes{};
}

}  // namespace GS

std::size_t std::hash<GS::Guid>::operator()(const GS::Guid& guid) const noexcept
{
    // Each byte in turn is xored in and the value multiplied, the product wrapping modulo the
    // width of size_t.
    std::size_t value = 1469598103934665603ull;
    for (UInt8 byte : guid.GetBytes())
        value = (value ^ byte) * 1099511628211ull;
    return value;
}

// The text form reads the fields most significant byte first, as GS::Guid keeps its bytes.
API_Guid GSGuid2APIGuid(const GS::Guid& guid)
{
    const GS::Guid::Bytes& b = guid.GetBytes();
    API_Guid result;
    result.time_low = (UInt32(b[0]) << 24) | (UInt32(b[1]) << 16) | (UInt32(b[2]) << 8) | UInt32(b[3]);
    result.time_mid = static_cast<UInt16>((b[4] << 8) | b[5]);
    result.time_hi_and_version = static_cast<UInt16>((b[6] << 8) | b[7]);
    result.clock_seq_hi_and_reserved = b[8];
    result.clock_seq_low = b[9];
    for (int i = 0; i < 6; ++i)
        result.node[i] = b[10 + i];
    return result;
}

GS::Guid APIGuid2GSGuid(const API_Guid& guid)
{
    // The inverse of GSGuid2APIGuid: each field is split back high byte first.
    GS::Guid::Bytes b{};
    b[0] = static_cast<UInt8>(guid.time_low >> 24);
    b[1] = static_cast<UInt8>(guid.time_low >> 16);
    b[2] = static_cast<UInt8>(guid.time_low >> 8);
    b[3] = static_cast<UInt8>(guid.time_low);
    b[4] = static_cast<UInt8>(guid.time_mid >> 8);
    b[5] = static_cast<UInt8>(guid.time_mid);
    b[6] = static_cast<UInt8>(guid.time_hi_and_version >> 8);
    b[7] = static_cast<UInt8>(guid.time_hi_and_version);
    b[8] = guid.clock_seq_hi_and_reserved;
    b[9] = guid.clock_seq_low;
    for (int i = 0; i < 6; ++i)
        b[10 + i] = guid.node[i];
    return GS::Guid(b);
}

bool operator==(const API_Guid& left, const API_Guid& right)
{
    return left.time_low == right.time_low && left.time_mid == right.time_mid &&
           left.time_hi_and_version == right.time_hi_and_version &&
           left.clock_seq_hi_and_reserved == right.clock_seq_hi_and_reserved &&
           left.clock_seq_low == right.clock_seq_low && std::equal(left.node, left.node + 6, right.node);
}

bool operator!=(const API_Guid& left, const API_Guid& right)
{
    return !(left == right);
}
