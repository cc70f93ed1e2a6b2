#pragma once
// The host's colour of images: red, green, blue and alpha, each a byte.
#include "GS/Types.hpp"

namespace Gfx {

class Color {
public:
    constexpr Color() : red(0), green(0), blue(0), alpha(255) {}
    constexpr Color(UInt8 r, UInt8 g, UInt8 b, UInt8 a = 255) : red(r), green(g), blue(b), alpha(a) {}

    friend constexpr bool operator==(const Color& left, const Color& right)
    {
        return left.red == right.red && left.green == right.green && left.blue == right.blue &&
               left.alpha == right.alpha;
    }
    friend constexpr bool operator!=(const Color& left, const Color& right) { return !(left == right); }

    UInt8 red;
    UInt8 green;
    UInt8 blue;
    UInt8 alpha;
};

}  // namespace Gfx
