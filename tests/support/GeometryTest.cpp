// Vectors, distances, rotations, arc centres, projections onto a sector's line and direction angles.
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "Geometry.hpp"
#include "TestSupport.hpp"

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double Tolerance = 1e-6;

// ---- Results that are numbers ---------------------------------------------------------------------

struct NumberCase : testsupport::NamedCase {
    // Deferred in a lambda, so the geometry call runs inside the test body and a failure is
    // reported under the row's own name.
    std::function<double()> compute;
    double expected;
    double tolerance = Tolerance;
};

class GeometryNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(GeometryNumber, IsTheExpectedValue)
{
    const NumberCase& row = GetParam();
    EXPECT_NEAR(row.compute(), row.expected, row.tolerance);
}

// NormalizeRad0To2PI folds its argument in place. This wrapper hands back the folded copy so a row
// can use it as an expression.
double Normalized(double angle)
{
    NormalizeRad0To2PI(angle);
    return angle;
}

INSTANTIATE_TEST_SUITE_P(
    Table, GeometryNumber,
    ::testing::ValuesIn(std::vector<NumberCase>{
        {{"LengthOfTheVectorBetweenTwoPoints"},
         [] {
             // SubVector runs from the first point to the second: (4−1, 6−2) = (3, 4), and its
             // length is 5.
             return VectLength(SubVector(API_Coord{1, 2}, API_Coord{4, 6}));
         },
         5.0},
        {{"LengthInSpace"},
         [] {
             // sqrt(4 + 9 + 36) = 7.
             return VectLength(API_Coord3D{2, 3, 6});
         },
         7.0},
        {{"DotProduct"},
         [] {
             // 1·3 + 2·(−4) = −5.
             return MultiScal(API_Coord{1, 2}, API_Coord{3, -4});
         },
         -5.0},
        {{"DotProductInSpace"},
         [] {
             // 4 − 10 + 18 = 12.
             return MultiScal(API_Coord3D{1, 2, 3}, API_Coord3D{4, -5, 6});
         },
         12.0},
        {{"RightAngle"},
         [] {
             return VectAngle(API_Coord{1, 0}, API_Coord{0, 1});
         },
         Pi / 2},
        // The cosine is cut to six decimals, so the angle misses pi/4 by about 1.1e-6.
        {{"AngleFromTheCutCosine"},
         [] {
             // The tolerance of 1e-10 is far tighter than the 1.1e-6 gap, so a result of exactly
             // pi/4 fails this row.
             return VectAngle(API_Coord{1, 0}, API_Coord{1, 1});
         },
         0.78539926816,
         1e-10},
        {{"OppositeVectors"},
         [] {
             return VectAngle(API_Coord{1, 0}, API_Coord{-3, 0});
         },
         Pi},
        {{"AngleWithAVectorShorterThanTheZeroLength"},
         [] {
             // This vector is 9e-6 long, below the 1e-5 threshold, so the angle is exactly 0
             // instead of pi/2.
             return VectAngle(API_Coord{0.000009, 0}, API_Coord{0, 1});
         },
         0.0,
         0.0},
        // Exactly the zero length is no longer too short.
        {{"AngleWithAVectorOfTheZeroLength"},
         [] {
             // A length of exactly 1e-5 gives the true angle, so only lengths strictly below the
             // threshold are treated as zero.
             return VectAngle(API_Coord{0.00001, 0}, API_Coord{0, 1});
         },
         Pi / 2},
        {{"AngleInSpace"},
         [] {
             return VectAngle(API_Coord3D{0, 0, 2}, API_Coord3D{0, 3, 0});
         },
         Pi / 2},
        {{"AngleInSpaceWithAShortVector"},
         [] {
             // In space, a short vector in either argument position yields 0, as this row and the
             // next show for both positions.
             return VectAngle(API_Coord3D{0, 0, 0.000009}, API_Coord3D{1, 0, 0});
         },
         0.0,
         0.0},
        {{"AngleInSpaceWithAVectorOfTheZeroLength"},
         [] {
             return VectAngle(API_Coord3D{1, 0, 0}, API_Coord3D{0, 0, 0.00001});
         },
         Pi / 2},
        {{"DistanceOfTwoCoordinates"},
         [] {
             // The same 3-4-5 triangle as the vector length row, here given as two points.
             return PointDistance(API_Coord{1, 2}, API_Coord{4, 6});
         },
         5.0},
        {{"DistanceOfFourNumbers"}, [] { return PointDistance(1.0, 2.0, 4.0, 6.0); }, 5.0},
        {{"DistanceInSpace"},
         [] {
             // The difference is (2, 3, 6), whose length is 7.
             return PointDistance(API_Coord3D{1, 1, 1}, API_Coord3D{3, 4, 7});
         },
         7.0},
        {{"DistanceOfSixNumbers"}, [] { return PointDistance(1.0, 1.0, 1.0, 3.0, 4.0, 7.0); }, 7.0},
        {{"DistanceFromALine"}, [] { return PointDistFromLine(0, 0, 1, 0, 0, 1); }, 1.0},
        {{"SignedDistanceOnTheLeft"}, [] { return PointDistFromLine2(0, 0, 1, 0, 0, 1); }, -1.0},
        {{"SignedDistanceOnTheRight"}, [] { return PointDistFromLine2(0, 0, 2, 0, 5, -3); }, 3.0},
        {{"DistanceFromASlantedLine"}, [] { return PointDistFromLine(0, 0, 1, 1, 1, 0); }, std::sqrt(0.5)},
        {{"CrossProductPositiveOnTheLeft"},
         [] {
             // This is the z component of (b−a)×(c−a): 2·3 − 0·1 = 6, positive because (1, 3) lies
             // left of the direction from (0, 0) to (2, 0).
             return CrossProductZ({0, 0}, {2, 0}, {1, 3});
         },
         6.0},
        {{"CrossProductNegativeOnTheRight"},
         [] {
             // (2, 0)×(−1, −2) gives 2·(−2) − 0·(−1) = −4, since (0, −1) lies right of the
             // direction from (1, 1) to (3, 1).
             return CrossProductZ({1, 1}, {3, 1}, {0, -1});
         },
         -4.0},
        {{"NegativeAngleFolded"}, [] { return Normalized(-0.1); }, 6.183185307179587},
        {{"AngleAboveOneTurnFolded"}, [] { return Normalized(7.0); }, 0.7168146928204138},
        {{"OneTurnIsZero"}, [] { return Normalized(6.283185307179586); }, 0.0, 0.0},
        {{"TinyNegativeAngleIsZero"}, [] { return Normalized(-1e-20); }, 0.0, 0.0},
        {{"AngleInsideTheTurnKept"}, [] { return Normalized(3.0); }, 3.0, 0.0},
        {{"ManyTurnsBack"}, [] { return Normalized(-4.0 * 6.283185307179586 + 1.0); }, 1.0},
        {{"DirectionDownwards"},
         [] {
             // With false, the direction angle lies in [0, 2π), so straight down is 3π/2. With
             // true, it is signed, giving −π/2 for the same direction.
             return ComputeFiPtr({0, 0}, {0, -1}, false);
         },
         4.71238898038469},
        {{"DirectionDownwardsNegative"},
         [] {
             return ComputeFiPtr({0, 0}, {0, -1}, true);
         },
         -Pi / 2},
        {{"DirectionUpAndLeft"},
         [] {
             // The direction from (1, 1) to (0, 2) is (−1, 1), which points at 3π/4.
             return ComputeFiPtr({1, 1}, {0, 2}, false);
         },
         3 * Pi / 4},
        {{"DirectionStraightLeft"},
         [] {
             // In signed form, straight left answers +π, not −π.
             return ComputeFiPtr({0, 0}, {-1, 0}, true);
         },
         Pi},
        {{"DirectionBetweenPointsCloserThanTheZeroLength"},
         [] {
             // The points are about 1.4e-6 apart, below 1e-5, so the result is exactly 0.
             return ComputeFiPtr({0, 0}, {0.000001, 0.000001}, false);
         },
         0.0,
         0.0},
    }),
    testsupport::CaseName());

// The angles just beside a whole number of turns, out to many turns, that fold outside [0, 2 pi): there
// the rounded quotient of the fold can be one turn off.
std::vector<double> FoldedOutsideOneTurn(int turns)
{
    // Each angle sits within eight doubles of k·2π, for every k from −turns to turns. With turns =
    // 100000, that is 200001·2·8 = 3,200,016 angles.
    std::vector<double> outside;
    for (int turn = -turns; turn <= turns; ++turn) {
        for (const double towards : {-1e300, 1e300}) {
            // The product is rounded, so the walk starts from the double nearest each whole turn,
            // not from the exact multiple.
            double angle = turn * 6.283185307179586;
            for (int step = 0; step < 8; ++step) {
                // Walks one representable double at a time away from the turn, once downwards and
                // once upwards.
                angle = std::nextafter(angle, towards);
                const double folded = Normalized(angle);
                // Written as a negated range test, so a NaN result is also collected as outside.
                if (!(folded >= 0.0 && folded < 6.283185307179586))
                    outside.push_back(angle);
            }
        }
    }
    return outside;
}

TEST(NormalizeRad0To2PI, StaysWithinOneTurnBesideWholeTurns)
{
    // Comparing with an empty vector makes a failure print every offending angle.
    EXPECT_EQ(FoldedOutsideOneTurn(100000), std::vector<double>{});
}

// ---- Results that are plane coordinates ----------------------------------------------------------

struct CoordCase : testsupport::NamedCase {
    std::function<API_Coord()> compute;
    API_Coord expected;
};

class GeometryCoord : public ::testing::TestWithParam<CoordCase> {};

TEST_P(GeometryCoord, IsTheExpectedPoint)
{
    const CoordCase& row = GetParam();
    // Computed once, then compared per component, so a wrong x and a wrong y are reported
    // separately.
    const API_Coord result = row.compute();
    EXPECT_NEAR(result.x, row.expected.x, Tolerance);
    EXPECT_NEAR(result.y, row.expected.y, Tolerance);
}

// Lets rows whose function returns Geometry::Point2 share this table.
API_Coord FromPoint(const Geometry::Point2<double>& point)
{
    return {point.x, point.y};
}

INSTANTIATE_TEST_SUITE_P(
    Table, GeometryCoord,
    ::testing::ValuesIn(std::vector<CoordCase>{
        {{"Sum"},
         [] {
             return AddVector(API_Coord{1, 2}, API_Coord{3, -5});
         },
         {4, -3}},
        {{"DifferenceRunsFromTheFirstToTheSecond"},
         [] {
             return SubVector(API_Coord{1, 2}, API_Coord{4, 6});
         },
         {3, 4}},
        {{"Scaled"},
         [] {
             return MulVector(API_Coord{1, -2}, 2.5);
         },
         {2.5, -5}},
        {{"UnitOfAVector"},
         [] {
             // (3, 4) has length 5, giving (0.6, 0.8).
             return UnitVector(API_Coord{3, 4});
         },
         {0.6, 0.8}},
        {{"UnitOfTheZeroVectorIsZero"},
         [] {
             // The zero vector must come back as zeros, with no division by its zero length
             // showing in the result.
             return UnitVector(API_Coord{0, 0});
         },
         {0, 0}},
        {{"TurnedAboutTheOrigin"},
         [] {
             // A positive angle turns counter-clockwise, taking +x onto +y.
             return RotatePoint(API_Coord{1, 0}, Pi / 2);
         },
         {0, 1}},
        {{"TurnedAboutACentre"},
         [] {
             // The offset (1, 0) from the centre (1, 1) turns to (0, 1), and adding the centre
             // back gives (1, 2).
             return RotatePoint(API_Coord{2, 1}, API_Coord{1, 1}, Pi / 2);
         },
         {1, 2}},
        {{"TurnedAboutACentreGivenByNumbers"},
         [] {
             // Here the numbers are the centre (1, 1) and the coordinate is the point. The offset
             // (0, 2) turned by −π/2 becomes (2, 0), giving (3, 1).
             return RotatePoint(1.0, 1.0, -Pi / 2, {1, 3});
         },
         {3, 1}},
        {{"PlanePointTurnedAboutTheOrigin"},
         [] { return FromPoint(RotatePoint(Geometry::Point2<double>(0, 2), Pi)); },
         {0, -2}},
        {{"PlanePointTurnedAboutACentre"},
         [] {
             // The offset (1, 0) from (2, 2) turns to (0, 1), giving (2, 3).
             return FromPoint(RotatePoint(Geometry::Point2<double>(3, 2), API_Coord{2, 2}, Pi / 2));
         },
         {2, 3}},
        {{"ProjectedOntoASlantedSector"},
         [] {
             // The foot of (1, 0) on the line y = x is (0.5, 0.5).
             return ProjectPointOntoSector({1, 0}, {{0, 0}, {1, 1}});
         },
         {0.5, 0.5}},
        {{"ProjectedOntoAVerticalSector"},
         [] {
             // On a vertical sector, the foot keeps the sector's x and the point's y.
             return ProjectPointOntoSector({3, 2}, {{0, 0}, {0, 5}});
         },
         {0, 2}},
        // Within 1e-4 of horizontal: the second end's y, not the line's y at the foot.
        {{"ProjectedOntoANearlyHorizontalSector"},
         [] {
             // The line's own y at x = 3 would be 1.00003, which is 2e-5 away and beyond the
             // tolerance, so this row tells the two results apart.
             return ProjectPointOntoSector({3, 2}, {{0, 1}, {5, 1.00005}});
         },
         {3, 1.00005}},
        {{"ProjectedOntoASteepSector"},
         [] {
             // Along the direction (1, 2), the projection is (0·1 + 5·2)/5 = 2 times (1, 2),
             // giving (2, 4).
             return ProjectPointOntoSector({0, 5}, {{0, 0}, {1, 2}});
         },
         {2, 4}},
    }),
    testsupport::CaseName());

// ---- Results that are spatial coordinates --------------------------------------------------------

struct Coord3DCase : testsupport::NamedCase {
    std::function<API_Coord3D()> compute;
    API_Coord3D expected;
};

class GeometryCoord3D : public ::testing::TestWithParam<Coord3DCase> {};

TEST_P(GeometryCoord3D, IsTheExpectedPoint)
{
    const Coord3DCase& row = GetParam();
    const API_Coord3D result = row.compute();
    EXPECT_NEAR(result.x, row.expected.x, Tolerance);
    EXPECT_NEAR(result.y, row.expected.y, Tolerance);
    EXPECT_NEAR(result.z, row.expected.z, Tolerance);
}

INSTANTIATE_TEST_SUITE_P(Table, GeometryCoord3D,
                         ::testing::ValuesIn(std::vector<Coord3DCase>{
                             {{"Sum"},
                              [] {
                                  return AddVector(API_Coord3D{1, 2, 3}, API_Coord3D{-1, 1, 4});
                              },
                              {0, 3, 7}},
                             {{"Difference"},
                              [] {
                                  // Second minus first: (4−1, 6−2, 15−3) = (3, 4, 12).
                                  return SubVector(API_Coord3D{1, 2, 3}, API_Coord3D{4, 6, 15});
                              },
                              {3, 4, 12}},
                             {{"Scaled"},
                              [] {
                                  return MulVector(API_Coord3D{1, -2, 3}, -2.0);
                              },
                              {-2, 4, -6}},
                             {{"UnitOfAVector"},
                              [] {
                                  return UnitVector(API_Coord3D{0, 3, 4});
                              },
                              {0, 0.6, 0.8}},
                             {{"UnitOfTheZeroVectorIsZero"},
                              [] {
                                  return UnitVector(API_Coord3D{0, 0, 0});
                              },
                              {0, 0, 0}},
                             {{"CrossProductOfXAndYIsZ"},
                              [] {
                                  return MultiVect({1, 0, 0}, {0, 1, 0});
                              },
                              {0, 0, 1}},
                             {{"CrossProductInOrder"},
                              [] {
                                  // (2·6 − 3·5, 3·4 − 1·6, 1·5 − 2·4) = (−3, 6, −3).
                                  return MultiVect({1, 2, 3}, {4, 5, 6});
                              },
                              {-3, 6, -3}},
                             {{"CrossProdIsTheSame"},
                              [] {
                                  // CrossProd must agree with MultiVect for the same input.
                                  return CrossProd({1, 2, 3}, {4, 5, 6});
                              },
                              {-3, 6, -3}},
                             {{"TurnedAboutX"},
                              [] {
                                  // About x, y turns towards +z while x stays 5.
                                  return RotateVector_X({5, 1, 0}, Pi / 2);
                              },
                              {5, 0, 1}},
                             // Against the right-hand rule: x turns towards +z.
                             {{"TurnedAboutY"},
                              [] {
                                  // The y component, 5, stays unchanged.
                                  return RotateVector_Y({1, 5, 0}, Pi / 2);
                              },
                              {0, 5, 1}},
                             {{"TurnedAboutZ"},
                              [] {
                                  // About z, x turns towards +y while z stays 5.
                                  return RotateVector_Z({1, 0, 5}, Pi / 2);
                              },
                              {0, 1, 5}},
                         }),
                         testsupport::CaseName());

// ---- Yes or no -----------------------------------------------------------------------------------

struct PredicateCase : testsupport::NamedCase {
    std::function<bool()> predicate;
    bool expected;
};

class GeometryPredicate : public ::testing::TestWithParam<PredicateCase> {};

TEST_P(GeometryPredicate, AnswersAsExpected)
{
    EXPECT_EQ(GetParam().predicate(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, GeometryPredicate,
                         ::testing::ValuesIn(std::vector<PredicateCase>{
                             {{"ParallelVectors"},
                              [] {
                                  // (−2, −4, −6) is −2 times (1, 2, 3), so opposite directions
                                  // count as parallel.
                                  return ParallelVectors({1, 2, 3}, {-2, -4, -6});
                              },
                              true},
                             {{"NearlyParallelVectors"},
                              [] {
                                  // A sideways offset of 1e-6 still counts as parallel, while 1e-5
                                  // in the next row does not, so the cut-off lies between them.
                                  return ParallelVectors({1, 0, 0}, {1, 0.000001, 0});
                              },
                              true},
                             {{"CrossingVectors"},
                              [] {
                                  return ParallelVectors({1, 0, 0}, {1, 0.00001, 0});
                              },
                              false},
                             {{"PointBesideTheSegmentByLittle"},
                              [] {
                                  // An offset of 1e-7 from the segment still counts as on it,
                                  // while 0.01 in the next row does not.
                                  return PointOnSegment(API_Coord{0, 0}, API_Coord{2, 0}, API_Coord{1, 0.0000001});
                              },
                              true},
                             {{"PointBesideTheSegment"},
                              [] {
                                  return PointOnSegment(API_Coord{0, 0}, API_Coord{2, 0}, API_Coord{1, 0.01});
                              },
                              false},
                             {{"PointEqualToAnEnd"},
                              [] {
                                  // 5e-5 past the end is still taken as the end, while 1e-3 past
                                  // it in the next row is not.
                                  return PointOnSegment(API_Coord{0, 0}, API_Coord{2, 0}, API_Coord{2.00005, 0});
                              },
                              true},
                             {{"PointBeyondAnEnd"},
                              [] {
                                  return PointOnSegment(API_Coord{0, 0}, API_Coord{2, 0}, API_Coord{2.001, 0});
                              },
                              false},
                             {{"PointOnASpatialSegment"},
                              [] {
                                  return PointOnSegment({0, 0, 0}, {2, 2, 2}, {1, 1, 1});
                              },
                              true},
                             // x and y would pass as an end within 1e-4, z must be within 1e-6.
                             {{"SpatialEndWithinTheLooseXY"},
                              [] {
                                  return PointOnSegment({0, 0, 0}, {0, 0, 2}, {0.00005, 0, 2});
                              },
                              true},
                             {{"SpatialPointOffInZ"},
                              [] {
                                  // An offset of 5e-5 that would pass in x or y fails here because
                                  // it lies in z.
                                  return PointOnSegment({0, 0, 0}, {1, 0, 0}, {1, 0, 0.00005});
                              },
                              false},
                         }),
                         testsupport::CaseName());

// ---- Arc centres ---------------------------------------------------------------------------------

using ArcCentre = bool (*)(const API_Coord*, const API_Coord*, double, API_Coord*);

struct ArcCase : testsupport::NamedCase {
    // Picks ArcGetOrigo or GetArcOrigo, so both functions share one table.
    ArcCentre function;
    API_Coord begin;
    API_Coord end;
    double angle;
    bool expectedResult;
    // Checked even when the result is false: the rows then expect (0, 0), overwriting the starting
    // value.
    API_Coord expectedCentre;
};

struct ArcAnswer {
    bool result;
    API_Coord centre;
};

class ArcOrigo : public ::testing::TestWithParam<ArcCase> {
protected:
    static ArcAnswer Answer(const ArcCase& row)
    {
        // The centre starts at (−99, −99), so a function that leaves it untouched cannot pass a
        // row.
        ArcAnswer answer{false, {-99.0, -99.0}};  // what the caller had before
        answer.result = row.function(&row.begin, &row.end, row.angle, &answer.centre);
        return answer;
    }
};

TEST_P(ArcOrigo, GivesTheCentre)
{
    const ArcCase& row = GetParam();
    const ArcAnswer answer = Answer(row);
    EXPECT_EQ(answer.result, row.expectedResult);
    EXPECT_NEAR(answer.centre.x, row.expectedCentre.x, Tolerance);
    EXPECT_NEAR(answer.centre.y, row.expectedCentre.y, Tolerance);
}

// The centre lies at the chord's midpoint, moved perpendicular to it by half the chord over
// tan(angle/2). A positive angle moves it left of the chord's direction. With chord (0, 0)–(2, 0)
// and angle π/2, 1/tan(π/4) = 1 gives (1, 1). At π + 1e-4, the cotangent is about −5e-5, giving
// (1, −0.00005). ArcGetOrigo snaps to the midpoint nearer than 1e-4 to π, GetArcOrigo only within
// 1e-5. Both refuse angles below 1e-5 in size.
INSTANTIATE_TEST_SUITE_P(
    Table, ArcOrigo,
    ::testing::ValuesIn(std::vector<ArcCase>{
        {{"CounterClockwiseQuarterOnTheLeft"}, &ArcGetOrigo, {0, 0}, {2, 0}, Pi / 2, true, {1, 1}},
        {{"ClockwiseQuarterOnTheRight"}, &ArcGetOrigo, {0, 0}, {2, 0}, -Pi / 2, true, {1, -1}},
        {{"NearlyHalfCircleIsTheMidpoint"}, &ArcGetOrigo, {0, 0}, {2, 0}, Pi + 0.00005, true, {1, 0}},
        {{"ClockwiseHalfCircle"}, &ArcGetOrigo, {0, 2}, {0, 0}, -Pi, true, {0, 1}},
        {{"TinyAngleHasNoCentre"}, &ArcGetOrigo, {0, 0}, {2, 0}, 0.000001, false, {0, 0}},
        // Exactly the zero angle is no longer too small: the centre lies far above the chord.
        {{"AngleOfTheZeroToleranceHasACentre"},
         &ArcGetOrigo,
         {0, 0},
         {2, 0},
         0.00001,
         true,
         {1, 1 / std::tan(0.00001 / 2)}},
        // No angle lies exactly 1e-4 from pi in doubles; these are the two beside that edge.
        {{"LastAngleTakenAsAHalfCircle"}, &ArcGetOrigo, {0, 0}, {2, 0}, std::nextafter(Pi + 0.0001, 0.0), true, {1, 0}},
        {{"FirstAngleBeyondTheHalfCircle"}, &ArcGetOrigo, {0, 0}, {2, 0}, Pi + 0.0001, true, {1, -0.00005}},
        {{"SlantedChord"}, &ArcGetOrigo, {1, 0}, {0, 1}, Pi / 2, true, {0, 0}},
        {{"GetCounterClockwiseQuarter"}, &GetArcOrigo, {0, 0}, {2, 0}, Pi / 2, true, {1, 1}},
        {{"GetClockwiseQuarter"}, &GetArcOrigo, {0, 0}, {2, 0}, -Pi / 2, true, {1, -1}},
        // Beyond its 1e-5 half-circle tolerance: the centre drops below the chord.
        {{"GetNearlyHalfCircleByTheFormula"}, &GetArcOrigo, {0, 0}, {2, 0}, Pi + 0.00005, true, {1, -0.000025}},
        {{"GetHalfCircle"}, &GetArcOrigo, {0, 0}, {2, 0}, Pi + 0.000005, true, {1, 0}},
        {{"GetTinyAngleHasNoCentre"}, &GetArcOrigo, {0, 0}, {2, 0}, -0.000001, false, {0, 0}},
        {{"GetAngleOfTheZeroToleranceHasACentre"},
         &GetArcOrigo,
         {0, 0},
         {2, 0},
         -0.00001,
         true,
         {1, -1 / std::tan(0.00001 / 2)}},
        {{"GetSlantedChord"}, &GetArcOrigo, {1, 0}, {0, 1}, Pi / 2, true, {0, 0}},
    }),
    testsupport::CaseName());

// ---- The covered stretch of a sector -------------------------------------------------------------

struct ProjectedSectorCase : testsupport::NamedCase {
    API_Sector onto;
    API_Sector projected;
    API_Sector expected;
};

class MinimalProjectedSector : public ::testing::TestWithParam<ProjectedSectorCase> {};

TEST_P(MinimalProjectedSector, IsThePartCovered)
{
    const ProjectedSectorCase& row = GetParam();
    // The projections of the second sector's ends onto the first, clipped to the first sector's
    // own ends.
    const API_Sector result = GetMinimalProjectedSector(row.onto, row.projected);
    // Ends are compared position by position, so the result's c1 must match the expected c1.
    EXPECT_NEAR(result.c1.x, row.expected.c1.x, Tolerance);
    EXPECT_NEAR(result.c1.y, row.expected.c1.y, Tolerance);
    EXPECT_NEAR(result.c2.x, row.expected.c2.x, Tolerance);
    EXPECT_NEAR(result.c2.y, row.expected.c2.y, Tolerance);
}

// In the last row, the projected sector runs backwards, yet the result still runs from the first
// sector's c1 to its c2. In the slanted row, (2, 0) falls on (1, 1) and (0, 6) on (3, 3).
INSTANTIATE_TEST_SUITE_P(
    Table, MinimalProjectedSector,
    ::testing::ValuesIn(std::vector<ProjectedSectorCase>{
        {{"InsideIsItsProjection"}, {{0, 0}, {10, 0}}, {{2, 1}, {5, -1}}, {{2, 0}, {5, 0}}},
        {{"LongerIsTheWholeSector"}, {{0, 0}, {10, 0}}, {{-3, 1}, {15, 1}}, {{0, 0}, {10, 0}}},
        {{"OverTheStart"}, {{0, 0}, {10, 0}}, {{-3, 1}, {4, 1}}, {{0, 0}, {4, 0}}},
        {{"OverTheEnd"}, {{0, 0}, {10, 0}}, {{6, 2}, {12, 2}}, {{6, 0}, {10, 0}}},
        {{"OntoASlantedSector"}, {{0, 0}, {4, 4}}, {{2, 0}, {0, 6}}, {{1, 1}, {3, 3}}},
        // Each projected end lies exactly as far from the opposite end as the sector is long: not farther,
        // so the sector's own end.
        {{"EndsAsFarAsTheSectorIsLong"}, {{0, 0}, {10, 0}}, {{20, 1}, {-10, 1}}, {{0, 0}, {10, 0}}},
    }),
    testsupport::CaseName());

}  // namespace
