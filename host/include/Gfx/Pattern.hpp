#pragma once
// An 8 by 8 two-colour fill pattern: byte i is row i (repeating every 8 rows); in each byte the
// most significant bit is the leftmost column. A set bit paints the foreground colour, a clear bit
// the background colour.
#include <cstring>

#include "GS/Types.hpp"

namespace Gfx {

class Pattern {
public:
    Pattern() = default;
    explicit Pattern(const UInt8 rows[8]) { std::memcpy(bytes, rows, sizeof bytes); }

    bool IsSet(Int32 column, Int32 row) const { return (bytes[row & 7] & (0x80u >> (column & 7))) != 0; }

    UInt8 bytes[8] = {};
};

}  // namespace Gfx
