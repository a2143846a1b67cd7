#include "platform/core/Random.h"

#include <cmath>

namespace engine {

int Random::range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(engine_);
}

float Random::range(float a, float b) {
    if (b < a) std::swap(a, b);
    // A closed interval: draw on [0, 1] in 24-bit steps so that both ends can come up.
    constexpr std::uint64_t steps = 1u << 24;
    std::uniform_int_distribution<std::uint64_t> d(0, steps);
    float t = static_cast<float>(d(engine_)) / static_cast<float>(steps);
    return a + (b - a) * t;
}

} // namespace engine
