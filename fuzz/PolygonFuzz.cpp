// Feeds the polygon predicates small polygons built from arbitrary bytes: they must end, and read no
// coordinate beyond those they were given.
//
// The bytes, read in order (missing bytes read as 0):
//   two counts of coordinates (each taken modulo 9), one byte of options (bit 0: repeat the first polygon's
//   first coordinate at its end, bit 1: the same for the second, bits 2 to 7: how many edges the spatial
//   polygon claims), four bytes of seed for the inner-point test, then the coordinates of both polygons and
//   the point, each a kind byte followed by its two values: an odd kind takes two 8-byte doubles (one that
//   is not finite becomes 0), an even kind two signed bytes in quarters, so that points land on shared
//   lines and corners often.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "PolyBool.hpp"

namespace {

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

    double Double()
    {
        uint8_t bytes[sizeof(double)] = {};
        for (uint8_t& byte : bytes)
            byte = Byte();
        double value = 0.0;
        std::memcpy(&value, bytes, sizeof value);
        return std::isfinite(value) ? value : 0.0;
    }

    API_Coord Coord()
    {
        if (Byte() % 2 == 1) {
            const double x = Double();
            return {x, Double()};
        }
        const double x = static_cast<int8_t>(Byte()) / 4.0;
        return {x, static_cast<int8_t>(Byte()) / 4.0};
    }

    uint32_t Seed()
    {
        uint32_t seed = 0;
        for (int i = 0; i < 4; ++i)
            seed = (seed << 8) | Byte();
        return seed;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Exactly as many coordinates as the polygon holds, so that a read beyond them leaves the allocation.
std::vector<API_Coord> ReadCoords(ByteReader& reader, int count, bool closed)
{
    std::vector<API_Coord> coords(static_cast<size_t>(count) + (closed && count > 0 ? 1 : 0));
    for (int i = 0; i < count; ++i)
        coords[static_cast<size_t>(i)] = reader.Coord();
    if (closed && count > 0)
        coords.back() = coords.front();
    return coords;
}

TPolygon PolygonOver(std::vector<API_Coord>& coords)
{
    return {static_cast<Int32>(coords.size()), 0, nullptr, coords.data()};
}

// The polygon's edges lifted into space, each at its own height.
std::vector<TPolyEdge3D> SpatialEdges(const std::vector<API_Coord>& coords)
{
    std::vector<TPolyEdge3D> edges;
    for (size_t i = 0; i + 1 < coords.size(); ++i) {
        const double z = static_cast<double>(i);
        edges.push_back({{{coords[i].x, coords[i].y, z}, {coords[i + 1].x, coords[i + 1].y, z}}, nullptr});
    }
    for (size_t i = 0; i + 1 < edges.size(); ++i)
        edges[i].next = &edges[i + 1];
    return edges;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ByteReader reader(data, size);
    const int firstCount = reader.Byte() % 9;
    const int secondCount = reader.Byte() % 9;
    const uint8_t options = reader.Byte();
    const uint32_t seed = reader.Seed();
    std::vector<API_Coord> firstCoords = ReadCoords(reader, firstCount, (options & 1) != 0);
    std::vector<API_Coord> secondCoords = ReadCoords(reader, secondCount, (options & 2) != 0);
    const API_Coord point = reader.Coord();

    const TPolygon first = PolygonOver(firstCoords);
    const TPolygon second = PolygonOver(secondCoords);
    Vertex(point, &first);
    IsOnEdge(point, &first);
    InnerPointSeeded(point, &first, seed);
    IsIntersectingPolygons(&first, &second);
    IsInnerPolygon(&first, &second);
    IsDisjunctPolygons(&first, &second);

    // A list may claim more edges than it links: the walk stops at its end.
    std::vector<TPolyEdge3D> edges = SpatialEdges(firstCoords);
    const TPoly3D spatial = {edges.empty() ? nullptr : &edges.front(), edges.empty() ? nullptr : &edges.back(), nullptr,
                             options >> 2};
    const TSection section = {point, secondCoords.empty() ? point : secondCoords.front()};
    IsEdge(&section, &spatial);
    return 0;
}
