#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The scene's seeded random numbers. Integers are drawn from [a, b); floats from [a, b] with
// both ends included.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void reseed(std::uint64_t seed) { engine_.seed(seed); }

    int range(int a, int b);
    float range(float a, float b);
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937_64 engine_;
};

} // namespace engine
