// Points against sections, lines and polygons; crossings; polygon containment; equal coordinates and edges.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "PolyBool.hpp"
#include "TestSupport.hpp"

namespace {

// A polygon over its own coordinates.
class Polygon {
public:
    // Stores the coordinates first, then points the TPolygon at them with their count; userId and
    // userData are set to 0 and null.
    explicit Polygon(std::vector<API_Coord> coords) : coords_(std::move(coords))
    {
        polygon_.nCoords = static_cast<Int32>(coords_.size());
        polygon_.userId = 0;
        polygon_.userData = nullptr;
        polygon_.coords = coords_.data();
    }
    // Delegating to the main constructor gives the copy its own vector, with polygon_.coords
    // pointing at that vector rather than at the source's.
    Polygon(const Polygon& other) : Polygon(other.coords_) {}
    // A default assignment would copy polygon_.coords and leave it pointing into the other
    // object's vector. The tables only copy-construct, as the PolygonPairCase rows do.
    Polygon& operator=(const Polygon&) = delete;

    // Both accessors hand out the TPolygon, which is usable only while this Polygon lives.
    const TPolygon* operator->() const { return &polygon_; }
    const TPolygon* Get() const { return &polygon_; }

private:
    std::vector<API_Coord> coords_;
    // coords points into coords_.data(), so coords_ must never be resized after construction.
    TPolygon polygon_;
};

// Closed by repeating its first coordinate at the end, five coordinates in all.
const Polygon UnitSquare({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
// The unit square with its corner (1, 0) written twice: an edge of no length.
const Polygon UnitSquareWithARepeatedCorner({{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
// A U open at the top: the notch is x in (1, 2), y above 1.
const Polygon OpenAtTheTop({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}, {0, 0}});
// A thin triangle far from the origin.
const Polygon FarTriangle({{5000, 5000}, {5010, 5000}, {5000, 5001}, {5000, 5000}});
// An open list ending at (1, 1): that end is no vertex (the last coordinate is not looked at) and lies on no
// edge, yet every ray from it meets the second edge at that end, so no ray ever settles.
const Polygon OpenEndingAtItsCorner({{0, 0}, {1, 0}, {1, 1}});
// A single coordinate. The tables treat it as having no edges, so no point is on it or inside it.
const Polygon OneCoordinate({{0.5, 0.5}});

// ---- Points against sections and lines -----------------------------------------------------------

struct PredicateCase : testsupport::NamedCase {
    // Runs when the test runs, so each case calls the function under test afresh.
    std::function<bool()> predicate;
    bool expected;
};

// Instantiated twice, as Table and as Equality, both running the same check.
class SectionPredicate : public ::testing::TestWithParam<PredicateCase> {};

TEST_P(SectionPredicate, AnswersAsExpected)
{
    EXPECT_EQ(GetParam().predicate(), GetParam().expected);
}

// Along the x axis from the origin to (1, 0).
const TSection AlongX = {{0, 0}, {1, 0}};
const TSection Vertical = {{0, 0}, {0, 2}};
// From (0, 0) to (2, 1), on the line y = x / 2.
const TSection Slanted = {{0, 0}, {2, 1}};

INSTANTIATE_TEST_SUITE_P(Table, SectionPredicate,
                         ::testing::ValuesIn(std::vector<PredicateCase>{
                             {{"AboveIsLeftOfTheDirection"},
                              [] {
                                  // Walking from (0, 0) to (1, 0), the point above lies on the
                                  // left.
                                  return IsOnTheLeftSide({0, 1}, AlongX);
                              },
                              true},
                             {{"BelowIsNotLeft"},
                              [] {
                                  return IsOnTheLeftSide({0, -1}, AlongX);
                              },
                              false},
                             {{"OnTheLineIsNotLeft"},
                              [] {
                                  // A point on the section's line, even past its end, is not on
                                  // the left.
                                  return IsOnTheLeftSide({2, 0}, AlongX);
                              },
                              false},
                             {{"BarelyAboveIsNotLeft"},
                              [] {
                                  // By the comment on the next case, a point 0.000001 above gives
                                  // a measure of exactly -EPS. Half that height gives about half
                                  // that measure, which is within the tolerance, so the point is
                                  // not on the left.
                                  return IsOnTheLeftSide({0.5, 0.0000005}, AlongX);
                              },
                              false},
                             // The cross-product measure is exactly -EPS: not beyond it.
                             {{"AtEpsAboveIsNotLeft"},
                              [] {
                                  return IsOnTheLeftSide({0.5, 0.000001}, AlongX);
                              },
                              false},
                             {{"LeftOfAReversedSection"},
                              [] {
                                  // Reversing the section swaps the sides: going from (1, 0) to
                                  // (0, 0), below is on the left.
                                  return IsOnTheLeftSide({0, -1}, {{1, 0}, {0, 0}});
                              },
                              true},
                             {{"NearAnEndIsOnTheSection"},
                              [] {
                                  // Off the end (1, 0) by only 0.0000001 across the line.
                                  return IsOnSection({1, 0.0000001}, AlongX);
                              },
                              true},
                             {{"InsideIsOnTheSection"},
                              [] {
                                  return IsOnSection({0.5, 0}, AlongX);
                              },
                              true},
                             {{"WithinEpsBeyondTheEnd"},
                              [] {
                                  // 0.0000005 past the end along the line still counts as on the
                                  // section.
                                  return IsOnSection({1.0000005, 0}, AlongX);
                              },
                              true},
                             {{"BeyondTheEnd"},
                              [] {
                                  return IsOnSection({1.1, 0}, AlongX);
                              },
                              false},
                             {{"InsideAReversedSection"},
                              [] {
                                  return IsOnSection({0.5, 0}, {{1, 0}, {0, 0}});
                              },
                              true},
                             {{"BesideTheSectionByMoreThanEps"},
                              [] {
                                  // 0.000002 across the line, twice the offset of the AtEps case,
                                  // is off the section.
                                  return IsOnSection({0.5, 0.000002}, AlongX);
                              },
                              false},
                             {{"AtTheEndsXButNotAtTheEnd"},
                              [] {
                                  // x is within 0.0000005 of the end (2, 1) but y is 0.000002 off,
                                  // so matching one coordinate is not enough.
                                  return IsOnSection({2.0000005, 1.000002}, Slanted);
                              },
                              false},
                             {{"OnASlantedSection"},
                              [] {
                                  return IsOnSection({1, 0.5}, Slanted);
                              },
                              true},
                             {{"InsideAVerticalSection"},
                              [] {
                                  return IsOnSection({0, 1}, Vertical);
                              },
                              true},
                             {{"InsideAVerticalSectionGoingDown"},
                              [] {
                                  // A vertical section running downward still contains its middle.
                                  return IsOnSection({0, 1}, {{0, 2}, {0, 0}});
                              },
                              true},
                             {{"BeyondAVerticalSection"},
                              [] {
                                  return IsOnSection({0, 3}, Vertical);
                              },
                              false},
                             {{"BesideAVerticalSection"},
                              [] {
                                  // Sideways by 0.000002 from a vertical section.
                                  return IsOnSection({0.000002, 1}, Vertical);
                              },
                              false},
                             {{"BeyondAVerticalSectionIsOnItsLine"},
                              [] {
                                  // IsOnLine ignores the ends: (0, 3) lies past the end (0, 2) yet
                                  // on the line x = 0.
                                  return IsOnLine({0, 3}, Vertical);
                              },
                              true},
                             {{"BesideAVerticalLine"},
                              [] {
                                  return IsOnLine({0.000002, 3}, Vertical);
                              },
                              false},
                             {{"BeyondASlantedSectionIsOnItsLine"},
                              [] {
                                  // (-2, -1) lies before the start (0, 0), on y = x / 2.
                                  return IsOnLine({-2, -1}, Slanted);
                              },
                              true},
                             {{"BesideASlantedLine"},
                              [] {
                                  // The line gives y = 2 at x = 4, so 2.00001 is 0.00001 off.
                                  return IsOnLine({4, 2.00001}, Slanted);
                              },
                              false},
                             {{"AtAnEndIsOnTheLine"},
                              [] {
                                  return IsOnLine({2.0000005, 1}, Slanted);
                              },
                              true},
                             {{"ParallelLines"},
                              [] {
                                  // Both lines have slope 1.
                                  return IsParalell(Line({0, 0}, {1, 1}), Line({0, 1}, {2, 3}));
                              },
                              true},
                             // The determinant is exactly EPS: still parallel.
                             {{"LinesWhoseDeterminantIsEps"},
                              [] {
                                  return IsParalell(Line({0, 0}, {1, 0}), Line({0, 0}, {1, 0.000001}));
                              },
                              true},
                             {{"CrossingLines"},
                              [] {
                                  // Slopes 1 and -1.
                                  return IsParalell(Line({0, 0}, {1, 1}), Line({0, 1}, {1, 0}));
                              },
                              false},
                         }),
                         testsupport::CaseName());

// a = -1 and b = 3 are the differences 2 - 3 and 4 - 1. With them c must be -5 for (1, 2) to
// satisfy a·x + b·y + c = 0, and (4, 3) then gives -4 + 9 - 5 = 0.
TEST(LineThroughTwoPoints, PassesThroughBothAndIsNotNormalised)
{
    const TLine line = Line({1, 2}, {4, 3});
    EXPECT_DOUBLE_EQ(line.a * 1 + line.b * 2 + line.c, 0.0);
    EXPECT_DOUBLE_EQ(line.a * 4 + line.b * 3 + line.c, 0.0);
    EXPECT_DOUBLE_EQ(line.a, -1.0);  // not normalised
    EXPECT_DOUBLE_EQ(line.b, 3.0);
}

TEST(CrossingOfLines, ParallelLinesGiveNoFinitePoint)
{
    // Both lines have slope 1, so no crossing exists; the result holds non-finite coordinates
    // rather than any finite sentinel.
    const API_Coord crossing = CP_2Lines(Line({0, 0}, {1, 1}), Line({0, 1}, {1, 2}));
    EXPECT_FALSE(std::isfinite(crossing.x));
    EXPECT_FALSE(std::isfinite(crossing.y));
}

// ---- Crossing sections ---------------------------------------------------------------------------

struct CrossingCase : testsupport::NamedCase {
    TSection s1;
    TSection s2;
    bool meet;   // CP_2Section
    bool cross;  // CP_2Section_2 and HasIntersection
    // The point both functions should leave, or Untouched where neither should write it.
    API_Coord point;
};

// What the three functions answered for one row, with the point each of the first two wrote.
struct CrossingAnswer {
    bool meet;
    API_Coord meetPoint;
    bool cross;
    API_Coord crossPoint;
    bool hasIntersection;
};

// Preset into both out-points; a row expecting Untouched shows that the function left the point
// alone.
const API_Coord Untouched = {-99, -99};

class SectionCrossing : public ::testing::TestWithParam<CrossingCase> {
protected:
    static CrossingAnswer Answer(const CrossingCase& row)
    {
        // Both points start at Untouched so that a write can be told apart from no write.
        CrossingAnswer answer{false, Untouched, false, Untouched, false};
        answer.meet = CP_2Section(row.s1, row.s2, &answer.meetPoint);
        answer.cross = CP_2Section_2(row.s1, row.s2, &answer.crossPoint);
        // HasIntersection takes the four ends directly and is checked against the same column as
        // CP_2Section_2.
        answer.hasIntersection = HasIntersection(row.s1.c1, row.s1.c2, row.s2.c1, row.s2.c2);
        return answer;
    }
};

TEST_P(SectionCrossing, FindsWhereTheyMeet)
{
    const CrossingCase& row = GetParam();
    const CrossingAnswer answer = Answer(row);
    EXPECT_EQ(answer.meet, row.meet);
    EXPECT_EQ(answer.cross, row.cross);
    EXPECT_EQ(answer.hasIntersection, row.cross);
    // The points are checked even when the answers are false, since the functions may still write
    // the crossing of the lines.
    EXPECT_NEAR(answer.meetPoint.x, row.point.x, 1e-6);
    EXPECT_NEAR(answer.meetPoint.y, row.point.y, 1e-6);
    EXPECT_NEAR(answer.crossPoint.x, row.point.x, 1e-6);
    EXPECT_NEAR(answer.crossPoint.y, row.point.y, 1e-6);
}

// A crossing inside both sections is met and crossed. Touching at an end, or an end lying inside
// the other section, is met but not crossed. Lines crossing past either section still write the
// crossing (2, 0) yet answer false. Parallel and collinear sections write nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, SectionCrossing,
    ::testing::ValuesIn(std::vector<CrossingCase>{
        {{"Crosswise"}, {{0, 0}, {2, 2}}, {{0, 2}, {2, 0}}, true, true, {1, 1}},
        {{"MeetingAtAnEnd"}, {{0, 0}, {1, 1}}, {{1, 1}, {2, 0}}, true, false, {1, 1}},
        {{"OneEndingInsideTheOther"}, {{0, 0}, {2, 0}}, {{1, 0}, {1, 1}}, true, false, {1, 0}},
        {{"VerticalThroughSlanted"}, {{0, -1}, {0, 1}}, {{-1, -2}, {1, 2}}, true, true, {0, 0}},
        // The point is written even when it lies outside a section.
        {{"LinesCrossBeyondTheFirst"}, {{0, 0}, {1, 0}}, {{2, -1}, {2, 1}}, false, false, {2, 0}},
        {{"LinesCrossBeyondTheSecond"}, {{0, 0}, {4, 0}}, {{2, 1}, {2, 3}}, false, false, {2, 0}},
        {{"ParallelLeaveThePointAlone"}, {{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}, false, false, Untouched},
        {{"OnOneLineLeaveThePointAlone"}, {{0, 0}, {2, 0}}, {{1, 0}, {3, 0}}, false, false, Untouched},
    }),
    testsupport::CaseName());

// ---- Points against polygons ---------------------------------------------------------------------

struct BoundaryCase : testsupport::NamedCase {
    // Points at one of the shared Polygons, which outlive the table.
    const Polygon* polygon;
    API_Coord point;
    bool vertex;
    bool onEdge;
};

class PolygonBoundary : public ::testing::TestWithParam<BoundaryCase> {};

// Vertex answers whether the point is at a corner and IsOnEdge whether it is near an edge; in the
// rows every vertex also counts as on an edge.
TEST_P(PolygonBoundary, FindsVerticesAndEdges)
{
    const BoundaryCase& row = GetParam();
    EXPECT_EQ(Vertex(row.point, row.polygon->Get()), row.vertex);
    EXPECT_EQ(IsOnEdge(row.point, row.polygon->Get()), row.onEdge);
}

// Vertices match within EPS per coordinate, so points 0.0000009 and 0.000001 off a corner match.
// Edges match within a larger distance: 0.00005 and 0.0001 off an edge count, 0.0002 does not. A
// point on an edge's line past its corner, an interior point, the unchecked last coordinate of an
// open list and a polygon without edges give neither answer.
INSTANTIATE_TEST_SUITE_P(Table, PolygonBoundary,
                         ::testing::ValuesIn(std::vector<BoundaryCase>{
                             {{"Corner"}, &UnitSquare, {0, 0}, true, true},
                             {{"NearACorner"}, &UnitSquare, {1.0000009, 0.9999991}, true, true},
                             // Exactly EPS from the corner (0, 0) in both coordinates.
                             {{"EpsFromACorner"}, &UnitSquare, {0.000001, -0.000001}, true, true},
                             {{"WithinTheEdgeDistance"}, &UnitSquare, {0.5, 0.00005}, false, true},
                             {{"BeyondTheEdgeDistance"}, &UnitSquare, {0.5, 0.0002}, false, false},
                             // Exactly the edge distance from an edge along x and from one along y.
                             {{"AtTheEdgeDistance"}, &UnitSquare, {0.5, 0.0001}, false, true},
                             {{"AtTheDistanceOfAVerticalEdge"}, &UnitSquare, {-0.0001, 0.5}, false, true},
                             {{"WithinTheDistanceOfAVerticalEdge"}, &UnitSquare, {1.00005, 0.5}, false, true},
                             {{"BeyondTheDistanceOfAVerticalEdge"}, &UnitSquare, {0.9998, 0.5}, false, false},
                             {{"OnAnEdgesLineBeyondTheCorner"}, &UnitSquare, {2, 0}, false, false},
                             {{"Inside"}, &UnitSquare, {0.5, 0.5}, false, false},
                             {{"OnASlantedEdge"}, &FarTriangle, {5005, 5000.5}, false, true},
                             {{"TheLastCoordinateIsNoVertex"}, &OpenEndingAtItsCorner, {1, 1}, false, false},
                             {{"NoEdges"}, &OneCoordinate, {0.5, 0.5}, false, false},
                         }),
                         testsupport::CaseName());

struct InnerPointCase : testsupport::NamedCase {
    const Polygon* polygon;
    API_Coord point;
    // The answer every seed and the plain InnerPoint must give.
    bool inner;
};

// The seeds of the random targets for which InnerPoint gives another answer than `expected`.
std::vector<unsigned int> SeedsAnsweringOtherwise(const InnerPointCase& row, unsigned int seeds)
{
    std::vector<unsigned int> otherwise;
    // Tries seeds 0 to seeds - 1 in order and keeps each seed whose answer differs from row.inner,
    // so a failure names the seeds.
    for (unsigned int seed = 0; seed < seeds; ++seed) {
        // Each seed picks different random targets, so agreement over all seeds shows the answer
        // does not depend on which rays are cast.
        if (InnerPointSeeded(row.point, row.polygon->Get(), seed) != row.inner)
            otherwise.push_back(seed);
    }
    return otherwise;
}

class InnerPointTest : public ::testing::TestWithParam<InnerPointCase> {};

TEST_P(InnerPointTest, AnswersTheSameForEverySeed)
{
    const InnerPointCase& row = GetParam();
    // Checks 500 seeds; comparing with an empty vector makes gtest print any seeds that answered
    // otherwise.
    EXPECT_EQ(SeedsAnsweringOtherwise(row, 500), std::vector<unsigned int>{});
    // The plain InnerPoint must agree with the seeded runs.
    EXPECT_EQ(InnerPoint(row.point, row.polygon->Get()), row.inner);
}

// Boundary points count as inside, so OnAnEdge and OnACorner are true. A point 0.001 below the
// bottom edge, beyond the edge distance, is outside. The notch of the U is outside, while an arm
// and the part under the notch are inside. An edge of no length changes nothing, and NoEdges is
// false.
INSTANTIATE_TEST_SUITE_P(Table, InnerPointTest,
                         ::testing::ValuesIn(std::vector<InnerPointCase>{
                             {{"Centre"}, &UnitSquare, {0.5, 0.5}, true},
                             {{"Outside"}, &UnitSquare, {2, 0.5}, false},
                             {{"OnAnEdge"}, &UnitSquare, {1, 0.5}, true},
                             {{"OnACorner"}, &UnitSquare, {0, 0}, true},
                             {{"JustInsideAnEdge"}, &UnitSquare, {0.5, 0.001}, true},
                             {{"JustOutsideAnEdge"}, &UnitSquare, {0.5, -0.001}, false},
                             {{"BelowTheSquare"}, &UnitSquare, {0.5, -3}, false},
                             {{"CentreWithAnEdgeOfNoLength"}, &UnitSquareWithARepeatedCorner, {0.5, 0.5}, true},
                             {{"OutsideWithAnEdgeOfNoLength"}, &UnitSquareWithARepeatedCorner, {2, 0.5}, false},
                             {{"InTheNotch"}, &OpenAtTheTop, {1.5, 2}, false},
                             {{"InAnArm"}, &OpenAtTheTop, {2.5, 2}, true},
                             {{"UnderTheNotch"}, &OpenAtTheTop, {1.5, 0.5}, true},
                             {{"InsideAFarThinTriangle"}, &FarTriangle, {5001, 5000.5}, true},
                             {{"BesideAFarThinTriangle"}, &FarTriangle, {5009, 5000.5}, false},
                             // No ray settles within the bound of targets: given up.
                             {{"NoRaySettles"}, &OpenEndingAtItsCorner, {1, 1}, false},
                             {{"NoEdges"}, &OneCoordinate, {0.2, 0.2}, false},
                         }),
                         testsupport::CaseName());

TEST(InnerPoint, LeavesTheProcessRandomSequenceAlone)
{
    // Seeds the C library generator with 7 and takes its first value, then seeds again and calls
    // InnerPoint. If InnerPoint drew from or reseeded that generator, the next value would differ.
    std::srand(7);
    const int expected = std::rand();
    std::srand(7);
    InnerPoint({0.5, 0.5}, UnitSquare.Get());
    // Equal only if the process sequence was left where the reseed put it.
    EXPECT_EQ(std::rand(), expected);
}

// ---- Polygons against polygons -------------------------------------------------------------------

struct PolygonPairCase : testsupport::NamedCase {
    Polygon first;
    Polygon second;
    bool firstInside;
    bool secondInside;
    bool intersecting;
    bool disjunct;
};

struct PolygonPairAnswer {
    bool firstInside;
    bool secondInside;
    bool intersecting;
    bool intersectingSwapped;
    bool disjunct;
    bool disjunctSwapped;
};

class PolygonPair : public ::testing::TestWithParam<PolygonPairCase> {
protected:
    // Each relation is asked in both orders. Containment may differ by order, while intersecting
    // and disjunct must not.
    static PolygonPairAnswer Answer(const PolygonPairCase& row)
    {
        const TPolygon* first = row.first.Get();
        const TPolygon* second = row.second.Get();
        return {IsInnerPolygon(first, second),         IsInnerPolygon(second, first),
                IsIntersectingPolygons(first, second), IsIntersectingPolygons(second, first),
                IsDisjunctPolygons(first, second),     IsDisjunctPolygons(second, first)};
    }
};

TEST_P(PolygonPair, TellsHowTheyLie)
{
    const PolygonPairCase& row = GetParam();
    const PolygonPairAnswer answer = Answer(row);
    EXPECT_EQ(answer.firstInside, row.firstInside);
    EXPECT_EQ(answer.secondInside, row.secondInside);
    EXPECT_EQ(answer.intersecting, row.intersecting);
    // Both orders are checked against one column.
    EXPECT_EQ(answer.intersectingSwapped, row.intersecting);
    EXPECT_EQ(answer.disjunct, row.disjunct);
    EXPECT_EQ(answer.disjunctSwapped, row.disjunct);
}

// Counter-clockwise from the lower left corner, then closed: Square(1, 1, 1) gives (1, 1), (2, 1),
// (2, 2), (1, 2), (1, 1).
Polygon Square(double left, double bottom, double size)
{
    return Polygon(
        {{left, bottom}, {left + size, bottom}, {left + size, bottom + size}, {left, bottom + size}, {left, bottom}});
}

// Containment allows shared edges, and equal squares lie inside each other. Touching at a corner
// or along a side is disjunct, not intersecting. A square in the U's notch, x from 1.2 to 1.7 and
// y from 1.5 to 2, is disjunct. An empty polygon is inside the square but neither intersects it
// nor is disjunct from it.
INSTANTIATE_TEST_SUITE_P(
    Table, PolygonPair,
    ::testing::ValuesIn(std::vector<PolygonPairCase>{
        {{"Nested"}, Square(1, 1, 1), Square(0, 0, 3), true, false, false, false},
        {{"SharingPartOfAnEdge"}, Square(0, 0, 0.5), Square(0, 0, 1), true, false, false, false},
        {{"Equal"}, Square(0, 0, 1), Square(0, 0, 1), true, true, false, false},
        {{"OverlappingCrosswise"}, Square(0, 0, 2), Square(1, 1, 2), false, false, true, false},
        {{"ACross"},
         Polygon({{-3, -1}, {3, -1}, {3, 1}, {-3, 1}, {-3, -1}}),
         Polygon({{-1, -3}, {1, -3}, {1, 3}, {-1, 3}, {-1, -3}}),
         false,
         false,
         true,
         false},
        {{"Apart"}, Square(0, 0, 1), Square(5, 0, 1), false, false, false, true},
        {{"TouchingAtACorner"}, Square(0, 0, 1), Square(1, 1, 1), false, false, false, true},
        {{"SideBySide"}, Square(0, 0, 1), Square(1, 0, 1), false, false, false, true},
        {{"InsideTheNotchOfAU"},
         Square(1.2, 1.5, 0.5),
         Polygon({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}, {0, 0}}),
         false,
         false,
         false,
         true},
        // Corners inside while edges leave: the crossing decides.
        {{"StickingOutOfAU"},
         Polygon({{0.5, 2}, {2.5, 2}, {2.5, 2.5}, {0.5, 2.5}, {0.5, 2}}),
         Polygon({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}, {0, 0}}),
         false,
         false,
         true,
         false},
        {{"NoCoordinatesIsInsideAnything"}, Polygon({}), Square(0, 0, 1), true, false, false, false},
    }),
    testsupport::CaseName());

// ---- A plane section against a spatial polygon ---------------------------------------------------

// A spatial triangle above the plane, its edges linked in order.
class SpatialTriangle : public ::testing::Test {
protected:
    // Links edge 0 to 1 to 2 and ends the list with null. The polygon gets the first and last
    // edge, null in its third field and a count of 3, which some tests change to probe the walk.
    SpatialTriangle()
    {
        // The edges sit at heights 5 and 6 while the sections tested are planar, so the matches
        // below rest on x and y only.
        edges_[0] = {{{0, 0, 5}, {4, 0, 5}}, &edges_[1]};
        edges_[1] = {{{4, 0, 5}, {0, 3, 6}}, &edges_[2]};
        edges_[2] = {{{0, 3, 6}, {0, 0, 5}}, nullptr};
        polygon_ = {&edges_[0], &edges_[2], nullptr, 3};
    }

    TPolyEdge3D edges_[3];
    TPoly3D polygon_;
};

struct EdgeAnswer {
    bool isEdge;
    // Where IsEdge left polygon.current.
    const TPolyEdge3D* cursor;
};

// Reads polygon.current after IsEdge returns, so it reports where the walk stopped on the very
// object the fixture owns.
EdgeAnswer IsEdgeOf(const TSection& section, const TPoly3D& polygon)
{
    const bool isEdge = IsEdge(&section, &polygon);
    return {isEdge, polygon.current};
}

TEST_F(SpatialTriangle, FindsAnEdgeInEitherDirectionAndStopsTheCursorThere)
{
    // (0, 3) to (4, 0) is edge 1 run backwards in plan, and the walk stops on that edge.
    const EdgeAnswer answer = IsEdgeOf({{0, 3}, {4, 0}}, polygon_);
    EXPECT_TRUE(answer.isEdge);
    EXPECT_EQ(answer.cursor, &edges_[1]);
}

TEST_F(SpatialTriangle, FindsAnEdgeLyingOnTheSection)
{
    // The section runs along x = 0 from y = 4 down to y = -1 and covers all of edge 2, from (0, 3)
    // to (0, 0); the cursor stops on edge 2.
    const EdgeAnswer answer = IsEdgeOf({{0, 4}, {0, -1}}, polygon_);
    EXPECT_TRUE(answer.isEdge);
    EXPECT_EQ(answer.cursor, &edges_[2]);
}

TEST_F(SpatialTriangle, WalksEveryEdgeForASectionThatIsNoEdge)
{
    // Half of edge 0 is no edge, so every edge is tried and the cursor runs off the end of the
    // list to null.
    const EdgeAnswer answer = IsEdgeOf({{0, 0}, {2, 0}}, polygon_);
    EXPECT_FALSE(answer.isEdge);
    EXPECT_EQ(answer.cursor, nullptr);
}

TEST_F(SpatialTriangle, VisitsNoMoreEdgesThanItCounts)
{
    // With a count of 2 only edges 0 and 1 are tried. Edge 2, which matches this section, is never
    // looked at, and the cursor rests on it.
    polygon_.nEdges = 2;
    const EdgeAnswer answer = IsEdgeOf({{0, 0}, {0, 3}}, polygon_);
    EXPECT_FALSE(answer.isEdge);
    EXPECT_EQ(answer.cursor, &edges_[2]);
}

TEST_F(SpatialTriangle, StopsWhereTheListEndsBeforeItsCount)
{
    // A count of 7 over a three-edge list: the walk ends at the null link.
    polygon_.nEdges = 7;
    const EdgeAnswer answer = IsEdgeOf({{9, 9}, {8, 8}}, polygon_);
    EXPECT_FALSE(answer.isEdge);
    EXPECT_EQ(answer.cursor, nullptr);
}

TEST_F(SpatialTriangle, NoEdgesCountedIsNoEdge)
{
    // With a count of 0 not even edge 0, which equals the section, is tried; the cursor is set to
    // the first edge and stays there.
    polygon_.nEdges = 0;
    const EdgeAnswer answer = IsEdgeOf({{0, 0}, {4, 0}}, polygon_);
    EXPECT_FALSE(answer.isEdge);
    EXPECT_EQ(answer.cursor, &edges_[0]);
}

// ---- Equal coordinates and edges -----------------------------------------------------------------

INSTANTIATE_TEST_SUITE_P(Equality, SectionPredicate,
                         ::testing::ValuesIn(std::vector<PredicateCase>{
                             {{"CoordsWithinTheLooseTolerance"},
                              [] {
                                  // 0.0001 off in each coordinate still counts as equal under the
                                  // loose tolerance.
                                  const API_Coord a = {0, 0}, b = {0.0001, -0.0001};
                                  return EqCoord(&a, &b);
                              },
                              true},
                             {{"CoordsBeyondTheLooseTolerance"},
                              [] {
                                  // 0.00011 off in y alone is too far.
                                  const API_Coord a = {0, 0}, b = {0, 0.00011};
                                  return EqCoord(&a, &b);
                              },
                              false},
                             {{"SpatialCoordsWithinTheLooseXY"},
                              [] {
                                  // x and y use the same loose tolerance for spatial coordinates.
                                  const API_Coord3D a = {0, 0, 0}, b = {0.00005, 0, 0};
                                  return EqCoord(&a, &b);
                              },
                              true},
                             {{"SpatialCoordsApartInZ"},
                              [] {
                                  // z uses a tighter tolerance: 0.00005, which would count as
                                  // equal in x or y, differs in z.
                                  const API_Coord3D a = {0, 0, 0}, b = {0, 0, 0.00005};
                                  return EqCoord(&a, &b);
                              },
                              false},
                             {{"SpatialCoordsWithinTheTightZ"},
                              [] {
                                  // 0.0000009 in z is within the tight tolerance.
                                  const API_Coord3D a = {0, 0, 0}, b = {0, 0, 0.0000009};
                                  return EqCoord(&a, &b);
                              },
                              true},
                             {{"EdgesInTheSameDirection"},
                              [] {
                                  // Each end is within the loose tolerance of its counterpart.
                                  const TSection a = {{0, 0}, {1, 1}}, b = {{0.00005, 0}, {1, 1.00005}};
                                  return EqEdge(&a, &b);
                              },
                              true},
                             {{"EdgesInOppositeDirections"},
                              [] {
                                  // The same edge run backwards is equal.
                                  const TSection a = {{0, 0}, {1, 1}}, b = {{1, 1}, {0, 0}};
                                  return EqEdge(&a, &b);
                              },
                              true},
                             {{"EdgesSharingOneEnd"},
                              [] {
                                  // Sharing one end is not enough.
                                  const TSection a = {{0, 0}, {1, 1}}, b = {{0, 0}, {1, 2}};
                                  return EqEdge(&a, &b);
                              },
                              false},
                             {{"SpatialEdgesInOppositeDirections"},
                              [] {
                                  // A reversed spatial edge with x off by 0.00005 at one end.
                                  const TSection3D a = {{0, 0, 1}, {1, 1, 2}}, b = {{1.00005, 1, 2}, {0, 0, 1}};
                                  return EqEdge(&a, &b);
                              },
                              true},
                             {{"SpatialEdgesApartInZ"},
                              [] {
                                  // 0.000002 in z at one end is beyond the tight tolerance.
                                  const TSection3D a = {{0, 0, 1}, {1, 1, 2}}, b = {{0, 0, 1}, {1, 1, 2.000002}};
                                  return EqEdge(&a, &b);
                              },
                              false},
                         }),
                         testsupport::CaseName());

}  // namespace
