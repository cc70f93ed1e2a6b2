/*
 * Vector arithmetic on API_Coord and API_Coord3D, and the geometry of points, segments
 * (API_Sector) and arcs built on it. The functions hold no state. The unnamed helpers carry the
 * shared steps: the RotatePoint overloads all go through TurnAbout, and both VectAngle overloads
 * go through AngleOfCutCosine. Angles are in radians. Tolerances are absolute, not scaled to the
 * lengths involved.
 */
#include "Geometry.hpp"

#include <cmath>
#include <cstdint>

#include "PolyBool.hpp"

namespace {

constexpr double EPS = 1e-6;
constexpr double ZeroTolerance = 1e-5;   // zero lengths and angles; GetArcOrigo's half circle
constexpr double LooseTolerance = 1e-4;  // ArcGetOrigo's half circle; vertical and horizontal sectors
constexpr double Pi = 3.141592653589793;
constexpr double TwoPi = 6.283185307179586;
constexpr double OneOverTwoPi = 0.15915494309189535;

struct SineCosine {
    double sine;
    double cosine;
};

SineCosine Turn(double angle)
{
    return {std::sin(angle), std::cos(angle)};
}

// The angle whose cosine is the given one cut towards zero to six decimals; 0 outside [-1, 1].
double AngleOfCutCosine(double cosine)
{
    if (std::isnan(cosine))
        return cosine;
    if (cosine < -1.5 || cosine > 1.5)  // only from overflowing lengths; keeps the cut within 32 bits
        return 0.0;
    // The int32 conversion cuts towards zero. A cosine of 1.0000001 from rounding becomes 1.0 and
    // gives 0 instead of NaN, and 0.9999999 becomes 0.999999, giving about 0.001414.
    const double cut = static_cast<std::int32_t>(cosine * 1000000.0) / 1000000.0;
    if (cut < -1.0 || cut > 1.0)
        return 0.0;
    return std::acos(cut);
}

// This is the standard rotation, counterclockwise for a positive angle with y upwards. Turning (1,
// 0) about the origin by pi/2 gives (0, 1) up to rounding.
API_Coord TurnAbout(double centreX, double centreY, double angle, double x, double y)
{
    const SineCosine turn = Turn(angle);
    const double dx = x - centreX;
    const double dy = y - centreY;
    return {centreX + turn.cosine * dx - turn.sine * dy, centreY + turn.sine * dx + turn.cosine * dy};
}

double Length(double x, double y)
{
    return std::sqrt(x * x + y * y);
}

}  // namespace

API_Coord AddVector(const API_Coord& a, const API_Coord& b)
{
    return {a.x + b.x, a.y + b.y};
}

API_Coord3D AddVector(const API_Coord3D& a, const API_Coord3D& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

// Gives b minus a, the vector from a to b: SubVector({1, 1}, {4, 5}) is {3, 4}.
API_Coord SubVector(const API_Coord& a, const API_Coord& b)
{
    return {b.x - a.x, b.y - a.y};
}

API_Coord3D SubVector(const API_Coord3D& a, const API_Coord3D& b)
{
    return {b.x - a.x, b.y - a.y, b.z - a.z};
}

API_Coord MulVector(const API_Coord& v, double scale)
{
    return {v.x * scale, v.y * scale};
}

API_Coord3D MulVector(const API_Coord3D& v, double scale)
{
    return {v.x * scale, v.y * scale, v.z * scale};
}

double VectLength(const API_Coord& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

double VectLength(const API_Coord3D& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

API_Coord UnitVector(const API_Coord& v)
{
    const double length = VectLength(v);
    if (length == 0.0)
        return {0.0, 0.0};
    return {v.x / length, v.y / length};
}

API_Coord3D UnitVector(const API_Coord3D& v)
{
    const double length = VectLength(v);
    if (length == 0.0)
        return {0.0, 0.0, 0.0};
    return {v.x / length, v.y / length, v.z / length};
}

double MultiScal(const API_Coord& a, const API_Coord& b)
{
    return a.x * b.x + a.y * b.y;
}

double MultiScal(const API_Coord3D& a, const API_Coord3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

API_Coord3D MultiVect(const API_Coord3D& a, const API_Coord3D& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

API_Coord3D CrossProd(const API_Coord3D& a, const API_Coord3D& b)
{
    return MultiVect(a, b);
}

// The limit is absolute, so long vectors need a smaller angle. (1, 0, 0) and (1000, 0.000002, 0)
// have a cross z of 2e-6 and count as not parallel. A zero vector counts as parallel to any
// vector.
bool ParallelVectors(const API_Coord3D& a, const API_Coord3D& b)
{
    const API_Coord3D cross = MultiVect(a, b);
    return std::fabs(cross.x) <= EPS && std::fabs(cross.y) <= EPS && std::fabs(cross.z) <= EPS;
}

// The angle is unsigned, in [0, pi], and 0 for a vector shorter than ZeroTolerance. (1, 0) and (0,
// 2) have cosine 0 and give pi/2.
double VectAngle(const API_Coord& a, const API_Coord& b)
{
    const double lengthA = VectLength(a);
    const double lengthB = VectLength(b);
    if (lengthA < ZeroTolerance || lengthB < ZeroTolerance)
        return 0.0;
    return AngleOfCutCosine(MultiScal(a, b) / (lengthA * lengthB));
}

double VectAngle(const API_Coord3D& a, const API_Coord3D& b)
{
    const double lengthA = VectLength(a);
    const double lengthB = VectLength(b);
    if (lengthA < ZeroTolerance || lengthB < ZeroTolerance)
        return 0.0;
    return AngleOfCutCosine(MultiScal(a, b) / (lengthA * lengthB));
}

double PointDistance(const API_Coord& a, const API_Coord& b)
{
    return PointDistance(a.x, a.y, b.x, b.y);
}

double PointDistance(double x1, double y1, double x2, double y2)
{
    return Length(x2 - x1, y2 - y1);
}

double PointDistance(const API_Coord3D& a, const API_Coord3D& b)
{
    return PointDistance(a.x, a.y, a.z, b.x, b.y, b.z);
}

double PointDistance(double x1, double y1, double z1, double x2, double y2, double z2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double dz = z2 - z1;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool PointOnSegment(const API_Coord& a, const API_Coord& b, const API_Coord& p)
{
    // Besides the ends, a point lies on the segment when its distances to both ends sum to the
    // length within EPS. For (0,0)-(2,0), the point (1, 0.01) exceeds it by about 1e-4 and is
    // refused.
    if (EqCoord(&p, &a) || EqCoord(&p, &b))
        return true;
    return std::fabs(PointDistance(a, p) + PointDistance(p, b) - PointDistance(a, b)) <= EPS;
}

bool PointOnSegment(const API_Coord3D& a, const API_Coord3D& b, const API_Coord3D& p)
{
    if (EqCoord(&p, &a) || EqCoord(&p, &b))
        return true;
    return std::fabs(PointDistance(a, p) + PointDistance(p, b) - PointDistance(a, b)) <= EPS;
}

API_Coord RotatePoint(double centreX, double centreY, double angle, const API_Coord& p)
{
    return TurnAbout(centreX, centreY, angle, p.x, p.y);
}

API_Coord RotatePoint(const API_Coord& p, double angle)
{
    return TurnAbout(0.0, 0.0, angle, p.x, p.y);
}

API_Coord RotatePoint(const API_Coord& p, const API_Coord& centre, double angle)
{
    return TurnAbout(centre.x, centre.y, angle, p.x, p.y);
}

Geometry::Point2<double> RotatePoint(Geometry::Point2<double> p, double angle)
{
    const API_Coord turned = TurnAbout(0.0, 0.0, angle, p.x, p.y);
    return {turned.x, turned.y};
}

Geometry::Point2<double> RotatePoint(const Geometry::Point2<double>& p, const API_Coord& centre, double angle)
{
    const API_Coord turned = TurnAbout(centre.x, centre.y, angle, p.x, p.y);
    return {turned.x, turned.y};
}

// Turns about the x axis, y towards z: (0, 1, 0) by pi/2 gives (0, 0, 1).
API_Coord3D RotateVector_X(const API_Coord3D& v, double angle)
{
    const SineCosine turn = Turn(angle);
    return {v.x, turn.cosine * v.y - turn.sine * v.z, turn.cosine * v.z + turn.sine * v.y};
}

// Turns about the y axis, x towards z: (1, 0, 0) by pi/2 gives (0, 0, 1).
API_Coord3D RotateVector_Y(const API_Coord3D& v, double angle)
{
    const SineCosine turn = Turn(angle);
    return {turn.cosine * v.x - turn.sine * v.z, v.y, turn.sine * v.x + turn.cosine * v.z};
}

API_Coord3D RotateVector_Z(const API_Coord3D& v, double angle)
{
    const SineCosine turn = Turn(angle);
    return {turn.cosine * v.x - turn.sine * v.y, turn.cosine * v.y + turn.sine * v.x, v.z};
}

// The centre is the chord's middle moved along the half chord, turned a quarter counterclockwise
// and scaled by cot(angle / 2). From (1, 0) to (0, 1) with pi/2, the half chord is (-0.5, 0.5) and
// k is 1, so the centre is (0, 0). A zero angle answers false with the origin.
bool ArcGetOrigo(const API_Coord* begin, const API_Coord* end, double angle, API_Coord* out)
{
    if (std::fabs(angle) < ZeroTolerance) {
        *out = {0.0, 0.0};
        return false;
    }
    const API_Coord middle = {(begin->x + end->x) * 0.5, (begin->y + end->y) * 0.5};
    if (std::fabs(std::fabs(angle) - Pi) < LooseTolerance) {
        *out = middle;
        return true;
    }
    const double k = 1.0 / std::tan(angle / 2.0);
    *out = {middle.x - (middle.y - begin->y) * k, middle.y + (middle.x - begin->x) * k};
    return true;
}

// Gives the same centre as ArcGetOrigo, written with the full chord halved. Only the half-circle
// band differs: an angle of pi + 5e-5 gives the chord's middle there but the computed centre here.
bool GetArcOrigo(const API_Coord* begin, const API_Coord* end, double angle, API_Coord* out)
{
    if (std::fabs(angle) < ZeroTolerance) {
        *out = {0.0, 0.0};
        return false;
    }
    if (std::fabs(std::fabs(angle) - Pi) < ZeroTolerance) {
        *out = {(begin->x + end->x) * 0.5, (begin->y + end->y) * 0.5};
        return true;
    }
    const double k = 1.0 / std::tan(angle / 2.0);
    *out = {(begin->x + end->x - (end->y - begin->y) * k) * 0.5, (begin->y + end->y + (end->x - begin->x) * k) * 0.5};
    return true;
}

double PointDistFromLine(double x1, double y1, double x2, double y2, double x0, double y0)
{
    return std::fabs(PointDistFromLine2(x1, y1, x2, y2, x0, y0));
}

// The result is signed. For the line from (0, 0) to (1, 0), the point (0, -1) gives 1 and (0, 1)
// gives -1, so points right of the direction from the first end to the second are positive.
double PointDistFromLine2(double x1, double y1, double x2, double y2, double x0, double y0)
{
    return ((y2 - y1) * x0 - (x2 - x1) * y0 + x2 * y1 - x1 * y2) / Length(x2 - x1, y2 - y1);
}

// Gives the foot of the perpendicular on the whole line, not held within the sector's ends. Lines
// within LooseTolerance of vertical or horizontal snap to c1.x or c2.y. Otherwise the line is y =
// m x + n: for y = x and p (2, 0), the foot is (1, 1).
API_Coord ProjectPointOntoSector(const API_Coord& p, const API_Sector& s)
{
    if (std::fabs(s.c2.x - s.c1.x) < LooseTolerance)
        return {s.c1.x, p.y};
    if (std::fabs(s.c2.y - s.c1.y) < LooseTolerance)
        return {p.x, s.c2.y};
    const double m = (s.c2.y - s.c1.y) / (s.c2.x - s.c1.x);
    const double n = s.c1.y - s.c1.x * m;
    const double divisor = 1.0 + m * m;
    return {(p.x + m * p.y - m * n) / divisor, (m * p.x + m * m * p.y + n) / divisor};
}

double CrossProductZ(const API_Coord& a, const API_Coord& b, const API_Coord& c)
{
    // Positive when c lies left of the way from a to b: a (0, 0), b (1, 0), c (0, 1) gives 1.
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

API_Sector SwapEnds(const API_Sector& s)
{
    return {s.c2, s.c1};
}

void NormalizeRad0To2PI(double& angle)
{
    // For -pi/2, floor(-0.25) is -1, so the result is 3 pi/2.
    angle = angle + std::floor(angle * OneOverTwoPi) * -TwoPi;
    // The rounded quotient can be one turn off for an angle just beside a whole number of turns (by a
    // tiny negative angle it lands on exactly 2 pi); one turn more or less brings it into [0, 2 pi).
    if (angle < 0.0)
        angle += TwoPi;
    if (angle >= TwoPi)
        angle -= TwoPi;
}

API_Sector GetMinimalProjectedSector(const API_Sector& s1, const API_Sector& s2)
{
    API_Sector result = {{0.0, 0.0}, {0.0, 0.0}};
    const double length = PointDistance(s1.c1, s1.c2);
    const API_Coord first = ProjectPointOntoSector(s2.c1, s1);
    // Each projection of s2's ends is kept when it is nearer to s1's other end than s1 is long;
    // otherwise that end of s1 is taken. With s1 from (0, 0) to (10, 0), a projection at (-2, 0)
    // gives (0, 0), while one at (3, 0) is kept.
    result.c1 = length > PointDistance(s1.c2, first) ? first : s1.c1;
    const API_Coord second = ProjectPointOntoSector(s2.c2, s1);
    result.c2 = length > PointDistance(s1.c1, second) ? second : s1.c2;
    return result;
}

// atan2 gives the angle in (-pi, pi], and it is moved into [0, 2 pi) unless negatives are allowed,
// so straight down gives 3 pi/2. Points within ZeroTolerance on both axes give 0.
double ComputeFiPtr(const API_Coord& from, const API_Coord& to, bool allowNegative)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    if (std::fabs(dx) < ZeroTolerance && std::fabs(dy) < ZeroTolerance)
        return 0.0;
    double angle = std::atan2(dy, dx);
    if (angle < 0.0 && !allowNegative)
        angle += TwoPi;
    return angle;
}
