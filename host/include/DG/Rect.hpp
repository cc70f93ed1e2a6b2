/*
 * Holds a rectangle as four 16-bit sides and derives its width and height by subtraction; the
 * constructor does not check that right is at least left or bottom at least top.
 */
#pragma once
// A rectangle of the host's dialog and drawing library: sides as 16-bit integers.
#include "GS/Types.hpp"

namespace DG {

class Rect {
public:
    constexpr Rect() = default;
    constexpr Rect(short leftSide, short topSide, short rightSide, short bottomSide)
        : left(leftSide), top(topSide), right(rightSide), bottom(bottomSide)
    {
    }

    constexpr short GetLeft() const { return left; }
    constexpr short GetTop() const { return top; }
    constexpr short GetRight() const { return right; }
    constexpr short GetBottom() const { return bottom; }
    // The difference is taken in int and narrowed to short: Rect(10, 20, 110, 70) gives width 100
    // and height 50.
    constexpr short GetWidth() const { return static_cast<short>(right - left); }
    constexpr short GetHeight() const { return static_cast<short>(bottom - top); }

private:
    short left = 0;
    short top = 0;
    short right = 0;
    short bottom = 0;
};

}  // namespace DG
