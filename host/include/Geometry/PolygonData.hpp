#pragma once
// The host's plain geometric records: a polygon edge that is an arc, and a box.
#include "GS/Types.hpp"

// The edge from vertex begIndex to vertex endIndex (numbered from 1) is an arc turning by arcAngle
// radians (positive: counter-clockwise).
struct PolyArcRec {
    Int32 begIndex = 0;
    Int32 endIndex = 0;
    double arcAngle = 0.0;
};

struct Box2DData {
    double xMin = 0.0;
    double yMin = 0.0;
    double xMax = 0.0;
    double yMax = 0.0;

    double GetWidth() const { return xMax - xMin; }
    double GetHeight() const { return yMax - yMin; }
};
