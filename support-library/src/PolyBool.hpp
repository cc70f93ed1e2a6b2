#pragma once
// Plane predicates on sections, infinite lines and closed polygons, and equality of sections and
// coordinates within tolerances. Nothing here allocates, throws or reports.
#include "ACAPI.hpp"

// A section from c1 to c2.
struct TSection {
    API_Coord c1;
    API_Coord c2;
};

struct TSection3D {
    API_Coord3D c1;
    API_Coord3D c2;
};

// The infinite line a x + b y + c = 0.
struct TLine {
    double a;
    double b;
    double c;
};

// A closed polygon: its last coordinate repeats the first, and edge i runs from coords[i] to coords[i + 1].
struct TPolygon {
    Int32 nCoords;
    Int32 userId;    // the caller's own; no function here reads it
    void* userData;  // the caller's own; no function here reads it
    API_Coord* coords;
};

struct TPolyEdge3D {
    TSection3D edge;
    TPolyEdge3D* next;  // null at the last edge
};

// A spatial polygon as a linked list of edges.
struct TPoly3D {
    TPolyEdge3D* first;
    TPolyEdge3D* last;  // kept for the caller's appending; no function here reads it
    // The walking cursor: IsEdge moves it even through a const polygon.
    mutable TPolyEdge3D* current;
    Int32 nEdges;
};

// Whether p lies more than 1e-6 (as a cross product) on the left of c1 -> c2 in a y-up plane.
bool IsOnTheLeftSide(const API_Coord& p, const TSection& s);

// The line through p1 and p2, not normalised.
TLine Line(const API_Coord& p1, const API_Coord& p2);

bool IsParalell(const TLine& l1, const TLine& l2);

// Whether p lies on the infinite line through the section.
bool IsOnLine(const API_Coord& p, TSection s);

// Whether p lies on the section itself, its ends included.
bool IsOnSection(const API_Coord& p, TSection s);

// The crossing point of two lines that are not parallel (test IsParalell first).
API_Coord CP_2Lines(const TLine& l1, const TLine& l2);

// Whether the two sections meet; out receives the crossing point of their lines unless they are parallel.
bool CP_2Section(const TSection& s1, const TSection& s2, API_Coord* out);

// Whether the two sections cross at a point inside both (not at an end); out as in CP_2Section.
bool CP_2Section_2(const TSection& s1, const TSection& s2, API_Coord* out);

// Whether a1 -> a2 and b1 -> b2 cross at a point inside both.
bool HasIntersection(const API_Coord& a1, const API_Coord& a2, const API_Coord& b1, const API_Coord& b2);

// Whether p is one of the polygon's coordinates (the closing one is not looked at).
bool Vertex(const API_Coord& p, const TPolygon* poly);

// Whether p lies on the polygon's boundary: on a vertex, or within 1e-4 of an edge.
bool IsOnEdge(const API_Coord& p, const TPolygon* poly);

// Whether p lies inside the polygon or on its boundary, by casting a ray towards a random point (the
// generator seeded from the current time in seconds). False when no ray settles within 1000 targets.
bool InnerPoint(const API_Coord& p, const TPolygon* poly);

// InnerPoint with the random generator seeded from `seed`, so that one run can be repeated.
bool InnerPointSeeded(const API_Coord& p, const TPolygon* poly, unsigned int seed);

// Whether no edges cross and every coordinate of inner is an inner point of outer.
bool IsInnerPolygon(const TPolygon* inner, const TPolygon* outer);

// Whether an edge of p1 crosses an edge of p2 at a point inside both.
bool IsIntersectingPolygons(const TPolygon* p1, const TPolygon* p2);

// Whether neither polygon is inside the other and they do not cross.
bool IsDisjunctPolygons(const TPolygon* p1, const TPolygon* p2);

// Whether an edge of the polygon, seen in the plane, equals s or lies on it. Moves the polygon's cursor.
bool IsEdge(const TSection* s, const TPoly3D* poly);

// Equal sections in either direction: x and y within 1e-4, z within 1e-6.
bool EqEdge(const TSection* s1, const TSection* s2);
bool EqEdge(const TSection3D* s1, const TSection3D* s2);

// Equal coordinates: x and y within 1e-4, z within 1e-6.
bool EqCoord(const API_Coord* c1, const API_Coord* c2);
bool EqCoord(const API_Coord3D* c1, const API_Coord3D* c2);

void SwapCoords(TSection* s);
void SwapCoords(TSection3D* s);

// Takes a section and a distance and changes nothing.
void ShiftSection(TSection s, double distance);
void ShiftSection(TSection3D s, double distance);
