#include "platform/ui/FillGeometry.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using engine::FillGeometry;
using engine::FillMethod;
using engine::Vertex2D;

float area(const std::vector<Vertex2D>& v) {
    float sum = 0.0f;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const glm::vec2 a = v[i + 1].pos - v[i].pos, b = v[i + 2].pos - v[i].pos;
        sum += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return sum;
}

// The radial sweep is by angle, so its area matches the amount exactly at the corners (every eighth).
TEST(FillGeometry, CoveredAreaFollowsTheFillAmountWithinZeroToOne) {
    struct Case {
        FillMethod method;
        float amount;
        float expectedShare;
    };
    const Case cases[] = {
        {FillMethod::None, 0.3f, 1.0f},         {FillMethod::Horizontal, 0.0f, 0.0f},
        {FillMethod::Horizontal, 0.25f, 0.25f}, {FillMethod::Horizontal, 1.7f, 1.0f},
        {FillMethod::Horizontal, -2.0f, 0.0f},  {FillMethod::Radial, 0.125f, 0.125f},
        {FillMethod::Radial, 0.5f, 0.5f},       {FillMethod::Radial, 0.625f, 0.625f},
        {FillMethod::Radial, 1.0f, 1.0f},       {FillMethod::Radial, 3.0f, 1.0f},
    };
    const glm::vec2 size(200, 100);
    for (const Case& c : cases) {
        const auto v = FillGeometry::build({10, 20}, size, c.method, c.amount, glm::vec4(1));
        ASSERT_EQ(v.size() % 3, 0u);
        EXPECT_NEAR(area(v), c.expectedShare * size.x * size.y, 0.5f)
            << static_cast<int>(c.method) << " " << c.amount;
    }
}

TEST(FillGeometry, HorizontalFillCropsTheTextureRatherThanSquashingIt) {
    const auto v = FillGeometry::build({0, 0}, {100, 50}, FillMethod::Horizontal, 0.5f, glm::vec4(1));
    float maxX = 0.0f, maxU = 0.0f;
    for (const Vertex2D& p : v) {
        maxX = std::max(maxX, p.pos.x);
        maxU = std::max(maxU, p.uv.x);
    }
    EXPECT_FLOAT_EQ(maxX, 50.0f);
    EXPECT_FLOAT_EQ(maxU, 0.5f);
}

TEST(FillGeometry, RadialFillStartsAtTwelveOClockAndTurnsClockwise) {
    // A quarter sweep covers the top-right quadrant only (screen y down).
    const auto v = FillGeometry::build({0, 0}, {100, 100}, FillMethod::Radial, 0.25f, glm::vec4(1));
    for (const Vertex2D& p : v) {
        EXPECT_GE(p.pos.x, 50.0f - 1e-3f);
        EXPECT_LE(p.pos.y, 50.0f + 1e-3f);
    }
}

// What a shape covers, counting the softened outline by its alpha (linear across each triangle).
float coverage(const std::vector<Vertex2D>& v) {
    float sum = 0.0f;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const glm::vec2 a = v[i + 1].pos - v[i].pos, b = v[i + 2].pos - v[i].pos;
        const float alpha = (v[i].colour.a + v[i + 1].colour.a + v[i + 2].colour.a) / 3.0f;
        sum += std::abs(a.x * b.y - a.y * b.x) * 0.5f * alpha;
    }
    return sum;
}

TEST(FillGeometry, RoundedCornersCutTheCornersAndAreNeverLargerThanTheShape) {
    struct Case {
        glm::vec2 size;
        float radius;
        FillMethod method;
        float amount;
        float expected;
    };
    const float pi = 3.14159265f;
    const Case cases[] = {
        {{200, 100}, 20, FillMethod::None, 1, 200 * 100 - (4 - pi) * 20 * 20},
        // Larger than half the shorter side: a round pad, or a pill.
        {{100, 100}, 500, FillMethod::None, 1, pi * 50 * 50},
        {{300, 100}, 80, FillMethod::None, 1, 200 * 100 + pi * 50 * 50},
        // A horizontal fill keeps the rounded left end and cuts the rest where it stops.
        {{100, 100}, 50, FillMethod::Horizontal, 0.5f, pi * 50 * 50 / 2},
        {{100, 100}, 50, FillMethod::Horizontal, 0, 0},
        // A radial sweep keeps square corners; no radius is no rounding.
        {{100, 100}, 30, FillMethod::Radial, 1, 100 * 100},
        {{100, 100}, 0, FillMethod::None, 1, 100 * 100},
    };
    for (const Case& c : cases) {
        const auto v =
            FillGeometry::buildRounded({10, 20}, c.size, c.radius, c.method, c.amount, glm::vec4(1));
        ASSERT_EQ(v.size() % 3, 0u);
        // The curve is made of straight steps, a little inside the circle.
        EXPECT_NEAR(coverage(v), c.expected, c.expected * 0.01f + 1.0f)
            << c.size.x << "x" << c.size.y << " r" << c.radius << " fill " << c.amount;
    }
}

TEST(FillGeometry, RoundedShapeLeavesTheCornerEmptyAndMapsTheTextureByPosition) {
    const auto v =
        FillGeometry::buildRounded({0, 0}, {200, 100}, 30, FillMethod::None, 1, glm::vec4(1, 0, 0, 0.8f));
    for (const Vertex2D& p : v) {
        // Nothing reaches the corner's empty square beyond the half-pixel of soft edge.
        const glm::vec2 d = glm::max(glm::abs(p.pos - glm::vec2(100, 50)) - glm::vec2(70, 20), glm::vec2(0));
        EXPECT_LE(glm::length(d), 30.5f + 1e-3f);
        EXPECT_NEAR(p.uv.x, p.pos.x / 200.0f, 1e-5f);
        EXPECT_NEAR(p.uv.y, p.pos.y / 100.0f, 1e-5f);
        EXPECT_LE(p.colour.a, 0.8f + 1e-6f);
        EXPECT_EQ(p.colour.r, 1.0f);
    }
}

} // namespace
