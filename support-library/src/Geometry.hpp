#pragma once
// Plane and space vectors, distances, rotations, arc centres and projections onto the line of a sector.
// Every function is pure; a division by zero that is not guarded gives a non-finite value.
#include "ACAPI.hpp"
#include "Geometry/Point2.hpp"

// ---- Vectors ----------------------------------------------------------------------------------

API_Coord AddVector(const API_Coord& a, const API_Coord& b);
API_Coord3D AddVector(const API_Coord3D& a, const API_Coord3D& b);

// The vector from a to b: b - a.
API_Coord SubVector(const API_Coord& a, const API_Coord& b);
API_Coord3D SubVector(const API_Coord3D& a, const API_Coord3D& b);

API_Coord MulVector(const API_Coord& v, double scale);
API_Coord3D MulVector(const API_Coord3D& v, double scale);

double VectLength(const API_Coord& v);
double VectLength(const API_Coord3D& v);

// v of length 1; the zero vector stays zero.
API_Coord UnitVector(const API_Coord& v);
API_Coord3D UnitVector(const API_Coord3D& v);

// The dot product.
double MultiScal(const API_Coord& a, const API_Coord& b);
double MultiScal(const API_Coord3D& a, const API_Coord3D& b);

// The cross product a x b (both names give the same).
API_Coord3D MultiVect(const API_Coord3D& a, const API_Coord3D& b);
API_Coord3D CrossProd(const API_Coord3D& a, const API_Coord3D& b);

// Whether every component of a x b is within 1e-6 of 0.
bool ParallelVectors(const API_Coord3D& a, const API_Coord3D& b);

// The angle between a and b, 0 to pi, from a cosine cut to six decimals; 0 when either is shorter than 1e-5.
double VectAngle(const API_Coord& a, const API_Coord& b);
double VectAngle(const API_Coord3D& a, const API_Coord3D& b);

double PointDistance(const API_Coord& a, const API_Coord& b);
double PointDistance(double x1, double y1, double x2, double y2);
double PointDistance(const API_Coord3D& a, const API_Coord3D& b);
double PointDistance(double x1, double y1, double z1, double x2, double y2, double z2);

// Whether p equals an end (EqCoord) or the way a-p-b is no longer than a-b by more than 1e-6.
bool PointOnSegment(const API_Coord& a, const API_Coord& b, const API_Coord& p);
bool PointOnSegment(const API_Coord3D& a, const API_Coord3D& b, const API_Coord3D& p);

// ---- Rotations (radians, counter-clockwise in a y-up plane) ------------------------------------

API_Coord RotatePoint(double centreX, double centreY, double angle, const API_Coord& p);
API_Coord RotatePoint(const API_Coord& p, double angle);
API_Coord RotatePoint(const API_Coord& p, const API_Coord& centre, double angle);
Geometry::Point2<double> RotatePoint(Geometry::Point2<double> p, double angle);
Geometry::Point2<double> RotatePoint(const Geometry::Point2<double>& p, const API_Coord& centre, double angle);

// Turns about the x, y or z axis; the y turn goes against the right-hand rule (x' = cos x - sin z).
API_Coord3D RotateVector_X(const API_Coord3D& v, double angle);
API_Coord3D RotateVector_Y(const API_Coord3D& v, double angle);
API_Coord3D RotateVector_Z(const API_Coord3D& v, double angle);

// ---- Arcs and sectors ---------------------------------------------------------------------------

// The centre of the arc from begin to end turning by angle (positive: counter-clockwise) into out.
// False, with out (0, 0), for an angle below 1e-5; a half circle within 1e-4 gives the chord's midpoint.
bool ArcGetOrigo(const API_Coord* begin, const API_Coord* end, double angle, API_Coord* out);
// The same centre; a half circle is taken within 1e-5 only.
bool GetArcOrigo(const API_Coord* begin, const API_Coord* end, double angle, API_Coord* out);

// The distance of (x0, y0) from the line through (x1, y1) and (x2, y2).
double PointDistFromLine(double x1, double y1, double x2, double y2, double x0, double y0);
// The same distance, negative on the left of the direction (x1, y1) -> (x2, y2).
double PointDistFromLine2(double x1, double y1, double x2, double y2, double x0, double y0);

// The foot of the perpendicular from p on the infinite line through the sector.
API_Coord ProjectPointOntoSector(const API_Coord& p, const API_Sector& s);

// The z of (b - a) x (c - a): positive when c lies on the left of a -> b.
double CrossProductZ(const API_Coord& a, const API_Coord& b, const API_Coord& c);

API_Sector SwapEnds(const API_Sector& s);

// Brings the angle into [0, 2 pi).
void NormalizeRad0To2PI(double& angle);

// The stretch of s1 that s2, running in s1's direction, covers when projected onto s1's line.
API_Sector GetMinimalProjectedSector(const API_Sector& s1, const API_Sector& s2);

// The direction angle from `from` to `to`: in [0, 2 pi), or (-pi, pi] when allowNegative; 0 for two points
// closer than 1e-5 in both coordinates.
double ComputeFiPtr(const API_Coord& from, const API_Coord& to, bool allowNegative);
