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

} // namespace
