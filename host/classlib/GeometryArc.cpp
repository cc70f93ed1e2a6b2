// Circle arcs of the geometry library and the plane transformations that move them.
#include <cmath>

#include "Geometry/Arc.hpp"

namespace Geometry {

namespace {

constexpr double FullTurn = 6.283185307179586;

// The angle brought into (0, 2 pi]: ends that meet make a full turn.
double IntoOneTurn(double angle)
{
    double result = std::fmod(angle, FullTurn);
    if (result <= 0.0)
        result += FullTurn;
    return result;
}

}  // namespace

GenArc GenArc::CreateCircleArc(const Point2<double>& origo, double radius, double begAng, double endAng, bool reflected)
{
    GenArc arc;
    arc.origo_ = origo;
    arc.radius_ = radius;
    arc.begAng_ = begAng;
    arc.endAng_ = endAng;
    arc.reflected_ = reflected;
    return arc;
}

double GetArcAngle(const GenArc& arc)
{
    if (arc.IsReflected())
        return -IntoOneTurn(arc.GetBegAng() - arc.GetEndAng());
    return IntoOneTurn(arc.GetEndAng() - arc.GetBegAng());
}

Transformation2D Transformation2D::CreateMirrorX()
{
    Transformation2D mirror;
    mirror.matrix_[1][1] = -1.0;
    return mirror;
}

Point2<double> Transformation2D::Apply(const Point2<double>& point) const
{
    return Point2<double>(matrix_[0][0] * point.x + matrix_[0][1] * point.y + offset_.x,
                          matrix_[1][0] * point.x + matrix_[1][1] * point.y + offset_.y);
}

bool TransformArc(const Transformation2D& transformation, const GenArc& arc, GenArc& result, Sector& /*sector*/)
{
    // The map's rotation: where it sends the +x axis. A mirror is that rotation after the mirror
    // about the x axis, so an angle a goes to rotation - a; otherwise to a + rotation.
    const Point2<double> origin = transformation.Apply(Point2<double>(0.0, 0.0));
    const Point2<double> xAxis = transformation.Apply(Point2<double>(1.0, 0.0));
    const double rotation = std::atan2(xAxis.y - origin.y, xAxis.x - origin.x);
    const bool mirror = transformation.IsMirror();
    const auto moved = [rotation, mirror](double angle) { return mirror ? rotation - angle : angle + rotation; };
    result =
        GenArc::CreateCircleArc(transformation.Apply(arc.GetOrigo()), arc.GetMainAxisLength(), moved(arc.GetBegAng()),
                                moved(arc.GetEndAng()), mirror ? !arc.IsReflected() : arc.IsReflected());
    return true;
}

}  // namespace Geometry
