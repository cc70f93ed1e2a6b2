#include "PolyBool.hpp"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <random>

#include "Geometry.hpp"

namespace {

constexpr double EPS = 1e-6;
constexpr double EdgeDistance = 1e-4;  // on-edge distance; x and y of equal coordinates
constexpr int MaxRayTargets = 1000;

bool Near(const API_Coord& a, const API_Coord& b)
{
    return std::fabs(a.x - b.x) <= EPS && std::fabs(a.y - b.y) <= EPS;
}

// Whether value lies between the two ends by more than EPS from each, in either order.
bool StrictlyBetween(double value, double end1, double end2)
{
    return (value - end1 > EPS && end2 - value > EPS) || (value - end2 > EPS && end1 - value > EPS);
}

// Whether value lies between the two ends, ends included within EPS, in either order.
bool BetweenEnds(double value, double end1, double end2)
{
    return (value >= end1 - EPS && value <= end2 + EPS) || (value >= end2 - EPS && value <= end1 + EPS);
}

// The y of the line through from and to at x (from and to not vertical).
double LineYAt(double x, const API_Coord& from, const API_Coord& to)
{
    return (x - from.x) * ((to.y - from.y) / (to.x - from.x)) + from.y;
}

// How many edges the ray from p through target crosses beyond p; nothing when the ray runs along an edge
// or through a vertex, where the count would say nothing.
std::optional<int> RayCrossings(const API_Coord& p, const API_Coord& target, const TPolygon* poly)
{
    const double dx = target.x - p.x;
    const double dy = target.y - p.y;
    const double reach = std::sqrt(dx * dx + dy * dy);
    const TLine ray = Line(p, target);
    int count = 0;
    for (Int32 i = 0; i + 1 < poly->nCoords; ++i) {
        const API_Coord& a = poly->coords[i];
        const API_Coord& b = poly->coords[i + 1];
        // An edge of no length cannot be crossed, and every ray would run along it.
        if (Near(a, b))
            continue;
        const double det = dy * (b.x - a.x) + dx * (a.y - b.y);
        if (std::fabs(det) <= EPS)
            return std::nullopt;
        const API_Coord crossing = CP_2Lines(Line(a, b), ray);
        if (Near(crossing, a) || Near(crossing, b))
            return std::nullopt;
        const bool onEdge =
            std::fabs(a.x - b.x) <= EPS ? BetweenEnds(crossing.y, a.y, b.y) : BetweenEnds(crossing.x, a.x, b.x);
        // The ray's parameter is taken in distance from p: the target lies far away, so the parameter
        // alone of a crossing near p would stay below EPS.
        const double along = (crossing.x - p.x) / dx;
        if (onEdge && along * reach > EPS)
            ++count;
    }
    return count;
}

}  // namespace

bool IsOnTheLeftSide(const API_Coord& p, const TSection& s)
{
    const double dx = s.c2.x - s.c1.x;
    const double dy = s.c2.y - s.c1.y;
    const double qx = p.x - s.c1.x;
    const double qy = p.y - s.c1.y;
    return qx * dy - qy * dx < -EPS;
}

TLine Line(const API_Coord& p1, const API_Coord& p2)
{
    return {p1.y - p2.y, p2.x - p1.x, p2.y * p1.x - p1.y * p2.x};
}

bool IsParalell(const TLine& l1, const TLine& l2)
{
    return std::fabs(l1.a * l2.b - l1.b * l2.a) <= EPS;
}

bool IsOnLine(const API_Coord& p, TSection s)
{
    if (s.c1.x - s.c2.x > EPS)
        SwapCoords(&s);
    if (Near(s.c1, p) || Near(s.c2, p))
        return true;
    if (std::fabs(s.c1.x - s.c2.x) <= EPS)
        return std::fabs(p.x - s.c1.x) <= EPS;
    return std::fabs(p.y - LineYAt(p.x, s.c1, s.c2)) <= EPS;
}

bool IsOnSection(const API_Coord& p, TSection s)
{
    if (s.c1.x - s.c2.x > EPS)
        SwapCoords(&s);
    if (Near(p, s.c1) || Near(p, s.c2))
        return true;
    if (std::fabs(s.c1.x - s.c2.x) > EPS)
        return p.x - s.c1.x > EPS && s.c2.x - p.x > EPS && std::fabs(p.y - LineYAt(p.x, s.c1, s.c2)) <= EPS;
    if (s.c1.y - s.c2.y > EPS)
        SwapCoords(&s);
    return p.y - s.c1.y > EPS && s.c2.y - p.y > EPS && std::fabs(p.x - s.c1.x) <= EPS;
}

API_Coord CP_2Lines(const TLine& l1, const TLine& l2)
{
    const double det = l1.a * l2.b - l2.a * l1.b;
    return {(l1.b * l2.c - l2.b * l1.c) / det, (l2.a * l1.c - l1.a * l2.c) / det};
}

bool CP_2Section(const TSection& s1, const TSection& s2, API_Coord* out)
{
    const TLine l1 = Line(s1.c1, s1.c2);
    const TLine l2 = Line(s2.c1, s2.c2);
    if (std::fabs(l1.a * l2.b - l2.a * l1.b) <= EPS)
        return false;
    *out = CP_2Lines(l1, l2);
    return IsOnSection(*out, s1) && IsOnSection(*out, s2);
}

bool CP_2Section_2(const TSection& s1, const TSection& s2, API_Coord* out)
{
    if (!CP_2Section(s1, s2, out))
        return false;
    return !Near(*out, s1.c1) && !Near(*out, s1.c2) && !Near(*out, s2.c1) && !Near(*out, s2.c2);
}

bool HasIntersection(const API_Coord& a1, const API_Coord& a2, const API_Coord& b1, const API_Coord& b2)
{
    API_Coord crossing;
    return CP_2Section_2({a1, a2}, {b1, b2}, &crossing);
}

bool Vertex(const API_Coord& p, const TPolygon* poly)
{
    for (Int32 i = 0; i + 1 < poly->nCoords; ++i) {
        if (Near(poly->coords[i], p))
            return true;
    }
    return false;
}

bool IsOnEdge(const API_Coord& p, const TPolygon* poly)
{
    if (Vertex(p, poly))
        return true;
    bool onEdge = false;
    for (Int32 i = 0; i + 1 < poly->nCoords; ++i) {
        const API_Coord& a = poly->coords[i];
        const API_Coord& b = poly->coords[i + 1];
        if (std::fabs(a.x - b.x) <= EPS) {
            if (StrictlyBetween(p.y, a.y, b.y) && std::fabs(p.x - a.x) <= EdgeDistance)
                onEdge = true;
        } else if (StrictlyBetween(p.x, a.x, b.x) && std::fabs(p.y - LineYAt(p.x, a, b)) <= EdgeDistance) {
            onEdge = true;
        }
    }
    return onEdge;
}

bool InnerPoint(const API_Coord& p, const TPolygon* poly)
{
    return InnerPointSeeded(p, poly, static_cast<unsigned int>(std::time(nullptr)));
}

bool InnerPointSeeded(const API_Coord& p, const TPolygon* poly, unsigned int seed)
{
    if (IsOnEdge(p, poly))
        return true;
    // A generator of this call alone, so that other users of the process-wide one keep their sequence.
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> draw(0, RAND_MAX);
    // Each target that fails (too close to p's axes, on the boundary, or giving a ray along an edge or
    // through a vertex) is replaced by the next; a polygon that fails every ray is given up.
    for (int targets = 0; targets < MaxRayTargets; ++targets) {
        API_Coord target;
        target.x = draw(generator) / 1000.0;
        target.y = draw(generator) / 1000.0;
        if (std::fabs(target.x - p.x) <= EPS || std::fabs(target.y - p.y) <= EPS || IsOnEdge(target, poly))
            continue;
        if (poly->nCoords < 2)
            return false;
        const std::optional<int> crossings = RayCrossings(p, target, poly);
        if (crossings)
            return *crossings % 2 == 1;
    }
    return false;
}

bool IsIntersectingPolygons(const TPolygon* p1, const TPolygon* p2)
{
    for (Int32 i = 0; i + 1 < p1->nCoords; ++i) {
        const TSection edge1 = {p1->coords[i], p1->coords[i + 1]};
        for (Int32 j = 0; j + 1 < p2->nCoords; ++j) {
            const TSection edge2 = {p2->coords[j], p2->coords[j + 1]};
            API_Coord crossing;
            if (CP_2Section_2(edge1, edge2, &crossing))
                return true;
        }
    }
    return false;
}

bool IsInnerPolygon(const TPolygon* inner, const TPolygon* outer)
{
    if (IsIntersectingPolygons(inner, outer))
        return false;
    for (Int32 i = 0; i + 1 < inner->nCoords; ++i) {
        if (!InnerPoint(inner->coords[i], outer))
            return false;
    }
    return true;
}

bool IsDisjunctPolygons(const TPolygon* p1, const TPolygon* p2)
{
    if (IsInnerPolygon(p1, p2) || IsInnerPolygon(p2, p1))
        return false;
    return !IsIntersectingPolygons(p1, p2);
}

bool IsEdge(const TSection* s, const TPoly3D* poly)
{
    poly->current = poly->first;
    for (Int32 visited = 0; visited < poly->nEdges && poly->current != nullptr; ++visited) {
        const TSection3D& edge = poly->current->edge;
        const TSection inPlane = {{edge.c1.x, edge.c1.y}, {edge.c2.x, edge.c2.y}};
        if (EqEdge(s, &inPlane))
            return true;
        if (PointOnSegment(s->c1, s->c2, inPlane.c1) && PointOnSegment(s->c1, s->c2, inPlane.c2))
            return true;
        poly->current = poly->current->next;
    }
    return false;
}

bool EqEdge(const TSection* s1, const TSection* s2)
{
    return (EqCoord(&s1->c1, &s2->c1) && EqCoord(&s1->c2, &s2->c2)) ||
           (EqCoord(&s1->c1, &s2->c2) && EqCoord(&s1->c2, &s2->c1));
}

bool EqEdge(const TSection3D* s1, const TSection3D* s2)
{
    return (EqCoord(&s1->c1, &s2->c1) && EqCoord(&s1->c2, &s2->c2)) ||
           (EqCoord(&s1->c1, &s2->c2) && EqCoord(&s1->c2, &s2->c1));
}

bool EqCoord(const API_Coord* c1, const API_Coord* c2)
{
    return std::fabs(c1->x - c2->x) <= EdgeDistance && std::fabs(c1->y - c2->y) <= EdgeDistance;
}

bool EqCoord(const API_Coord3D* c1, const API_Coord3D* c2)
{
    return std::fabs(c1->x - c2->x) <= EdgeDistance && std::fabs(c1->y - c2->y) <= EdgeDistance &&
           std::fabs(c1->z - c2->z) <= EPS;
}

void SwapCoords(TSection* s)
{
    const API_Coord first = s->c1;
    s->c1 = s->c2;
    s->c2 = first;
}

void SwapCoords(TSection3D* s)
{
    const API_Coord3D first = s->c1;
    s->c1 = s->c2;
    s->c2 = first;
}

void ShiftSection(TSection /*s*/, double /*distance*/) {}

void ShiftSection(TSection3D /*s*/, double /*distance*/) {}
