#pragma once
// Basic integer types of the host's class libraries.
#include <cstddef>
#include <cstdint>

using Int8 = std::int8_t;
using UInt8 = std::uint8_t;
using Int16 = std::int16_t;
using UInt16 = std::uint16_t;
using Int32 = std::int32_t;
using UInt32 = std::uint32_t;
using Int64 = std::int64_t;
using UInt64 = std::uint64_t;
using USize = std::uint32_t;
using GSSize = std::int32_t;
using GSFlags = std::uint32_t;
using GSErrCode = Int32;
using GSResID = short;
// A resource module opened by the host; 0 is "no module".
using GSResModule = Int32;
using GSPtr = char*;
using GSConstPtr = const char*;
using GSHandle = char**;
using GSConstHandle = char* const*;

// Makes a four-character code ("GSPF") without multi-character literals.
constexpr Int32 HostFourCharCode(const char (&code)[5])
{
    return static_cast<Int32>((static_cast<UInt32>(static_cast<unsigned char>(code[0])) << 24) |
                              (static_cast<UInt32>(static_cast<unsigned char>(code[1])) << 16) |
                              (static_cast<UInt32>(static_cast<unsigned char>(code[2])) << 8) |
                              static_cast<UInt32>(static_cast<unsigned char>(code[3])));
}
