#pragma once
// Circle arcs of the host's geometry library, and the plane transformations that move them.
#include "Geometry/Point2.hpp"

namespace Geometry {

// A circle arc about an origo from a begin angle to an end angle (radians, from +x towards +y);
// counter-clockwise unless reflected.
class GenArc {
public:
    static GenArc CreateCircleArc(const Point2<double>& origo, double radius, double begAng, double endAng,
                                  bool reflected = false);

    const Point2<double>& GetOrigo() const { return origo_; }
    double GetMainAxisLength() const { return radius_; }
    double GetBegAng() const { return begAng_; }
    double GetEndAng() const { return endAng_; }
    bool IsReflected() const { return reflected_; }

private:
    Point2<double> origo_;
    double radius_ = 0.0;
    double begAng_ = 0.0;
    double endAng_ = 0.0;
    bool reflected_ = false;
};

// The angle the arc turns through from its begin to its end: in (0, 2 pi] for a counter-clockwise
// arc, negative for a reflected one. An arc whose ends meet is a full turn.
double GetArcAngle(const GenArc& arc);

// A straight segment.
struct Sector {
    Point2<double> c1;
    Point2<double> c2;
};

// A linear map of the plane followed by a translation.
class Transformation2D {
public:
    // The mirror image about the x axis: (x, y) -> (x, -y).
    static Transformation2D CreateMirrorX();

    Point2<double> Apply(const Point2<double>& point) const;
    // Whether the map turns the plane over, so that counter-clockwise becomes clockwise.
    bool IsMirror() const { return matrix_[0][0] * matrix_[1][1] - matrix_[0][1] * matrix_[1][0] < 0.0; }

private:
    double matrix_[2][2] = {{1.0, 0.0}, {0.0, 1.0}};
    Point2<double> offset_;
};

// The arc moved by the transformation into `result`. A transformation that flattens the arc into
// a segment answers false with the segment in `sector`; the ones offered here never do.
bool TransformArc(const Transformation2D& transformation, const GenArc& arc, GenArc& result, Sector& sector);

}  // namespace Geometry
