#pragma once
// A point of the plane, as the host's geometry library holds it.

namespace Geometry {

template <typename Coordinate>
struct Point2 {
    Coordinate x{};
    Coordinate y{};

    constexpr Point2() = default;
    constexpr Point2(Coordinate pointX, Coordinate pointY) : x(pointX), y(pointY) {}
};

}  // namespace Geometry
