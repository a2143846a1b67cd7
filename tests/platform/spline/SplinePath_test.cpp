/*
 * Checks the spline mathematics on bare paths, without a scene: evaluating by percent, measuring
 * length, travelling a distance, and blending size and colour. Percent runs from 0 to 1 and is
 * shared out evenly among the segments, not by distance, which is why length and travel are needed
 * to convert between the two.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/spline/SplinePath.h"

namespace engine {
namespace {

// Sets positions alone; size and colour keep the defaults of SplinePoint.
SplinePath pathThrough(std::vector<glm::vec3> positions) {
    std::vector<SplinePoint> points;
    for (auto p : positions)
        points.push_back(SplinePoint{p});
    return SplinePath(points);
}

void expectNearPoint(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

struct EvalCase {
    const char* name;
    std::vector<glm::vec3> points;
    glm::vec3 atStart, atHalf, atEnd;
};

class SplineEvaluation : public ::testing::TestWithParam<EvalCase> {};

TEST_P(SplineEvaluation, PassesThroughEndsAndMiddle) {
    auto path = pathThrough(GetParam().points);
    expectNearPoint(path.position(0.0), GetParam().atStart);
    expectNearPoint(path.position(0.5), GetParam().atHalf);
    expectNearPoint(path.position(1.0), GetParam().atEnd);
    // Percents outside 0 to 1 are held at the nearer end rather than extrapolated.
    expectNearPoint(path.position(-0.5), GetParam().atStart);
    expectNearPoint(path.position(1.5), GetParam().atEnd);
}

// The 1.125 agrees with Catmull-Rom weights of -1, 9, 9 and -1 sixteenths at mid-segment: y = (0 +
// 9 + 9 - 0) / 16. The case names become part of the test names, so they must be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SplineEvaluation,
    ::testing::Values(EvalCase{"TwoPoints", {{0, 0, 0}, {10, 0, 0}}, {0, 0, 0}, {5, 0, 0}, {10, 0, 0}},
                      EvalCase{"ThreePointsHalfIsTheMiddlePoint",
                               {{0, 0, 0}, {2, 3, 0}, {4, 0, 1}},
                               {0, 0, 0},
                               {2, 3, 0},
                               {4, 0, 1}},
                      // Four points: 0.5 is the middle of the symmetric middle segment.
                      EvalCase{"FourPointsSymmetric",
                               {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}},
                               {0, 0, 0},
                               {1.5f, 1.125f, 0},
                               {3, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SplinePathTest, CollinearPointsMeasureAsTheStraightLine) {
    auto path = pathThrough({{0, 0, 0}, {0, 0, 3}, {0, 0, 7}, {0, 0, 10}});
    EXPECT_NEAR(path.length(), 10.0, 1e-3);
    // A third of the percent is the second point, at z = 3, although a third of the distance would
    // be 3.33. Measuring from a later percent to an earlier one gives a negative length.
    EXPECT_NEAR(path.length(0.0, 1.0 / 3.0), 3.0, 1e-3);
    EXPECT_NEAR(path.length(1.0, 0.0), -10.0, 1e-3);
}

TEST(SplinePathTest, CurvedLengthIsLongerThanItsChordsAndMatchesFineSampling) {
    auto path = pathThrough({{0, 0, 0}, {2, 3, 0}, {4, 0, 0}, {6, -2, 1}});
    double chords = 0.0, fine = 0.0;
    for (std::size_t i = 1; i < path.points().size(); ++i)
        chords += glm::distance(path.points()[i - 1].position, path.points()[i].position);
    // Sums 20000 tiny chords as an independent measure of the curve.
    for (int i = 1; i <= 20000; ++i)
        fine += glm::distance(path.position((i - 1) / 20000.0), path.position(i / 20000.0));
    EXPECT_GT(path.length(), chords);
    EXPECT_NEAR(path.length(), fine, 1e-3);
}

TEST(SplinePathTest, TravelCoversTheGivenDistanceAndStopsAtTheEnds) {
    auto path = pathThrough({{0, 0, 0}, {2, 3, 0}, {4, 0, 0}});
    double p = path.travel(0.2, 1.5);
    // Travel is checked by measuring the stretch it covered, forward and then backward from where
    // it arrived. Distances beyond the path stop at exactly 1 or 0.
    EXPECT_NEAR(path.length(0.2, p), 1.5, 1e-6);
    EXPECT_NEAR(path.length(path.travel(p, -1.5), p), 1.5, 1e-6);
    EXPECT_DOUBLE_EQ(path.travel(0.9, 100.0), 1.0);
    EXPECT_DOUBLE_EQ(path.travel(0.1, -100.0), 0.0);
}

TEST(SplinePathTest, SizeAndColourBlendBetweenNeighbours) {
    SplinePath path({SplinePoint{{0, 0, 0}, 1.0f, {1, 0, 0, 1}}, SplinePoint{{1, 0, 0}, 3.0f, {0, 0, 1, 1}}});
    EXPECT_FLOAT_EQ(path.size(0.5), 2.0f);
    // A quarter of the way from red to blue leaves 0.75 red and 0.25 blue.
    EXPECT_FLOAT_EQ(path.colour(0.25).r, 0.75f);
    EXPECT_FLOAT_EQ(path.colour(0.25).b, 0.25f);
}

TEST(SplinePathTest, DegenerateSplinesDoNotBreak) {
    EXPECT_EQ(SplinePath().position(0.5), glm::vec3(0.0f));
    EXPECT_DOUBLE_EQ(SplinePath().length(), 0.0);
    auto single = pathThrough({{1, 2, 3}});
    EXPECT_EQ(single.position(0.7), glm::vec3(1, 2, 3));
    // A single point has no length to travel along, so the percent comes back unchanged instead of
    // jumping to an end.
    EXPECT_DOUBLE_EQ(single.travel(0.3, 5.0), 0.3);
}

} // namespace
} // namespace engine
