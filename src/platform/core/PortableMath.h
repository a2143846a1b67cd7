#pragma once

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>

namespace engine::portable {

// The same result on every processor the game runs on, so that a session recorded on one replays
// to the same state on another. The C library's single-precision inverse trigonometry (atan2f,
// asinf, acosf, atanf) and tanf may round their last bit differently on x86-64 and on 64-bit ARM;
// its double-precision versions agree there, so these work in double and round once to float.
// (sinf, cosf, expf, logf, powf and sqrtf agree as they are.)
inline float atan2(float y, float x) {
    return static_cast<float>(std::atan2(double(y), double(x)));
}
inline float asin(float x) {
    return static_cast<float>(std::asin(double(x)));
}
inline float acos(float x) {
    return static_cast<float>(std::acos(double(x)));
}
inline float atan(float x) {
    return static_cast<float>(std::atan(double(x)));
}
inline float tan(float x) {
    return static_cast<float>(std::tan(double(x)));
}

// glm::slerp's interpolation, step for step, with the acos above in place of its acosf.
inline glm::quat slerp(glm::quat a, glm::quat b, float f) {
    float c = glm::dot(a, b);
    if (c < 0.0f) {
        b = -b;
        c = -c;
    }
    if (c > 1.0f - std::numeric_limits<float>::epsilon())
        return glm::quat(glm::mix(a.w, b.w, f), glm::mix(a.x, b.x, f), glm::mix(a.y, b.y, f),
                         glm::mix(a.z, b.z, f));
    const float angle = acos(c);
    return (std::sin((1.0f - f) * angle) * a + std::sin(f * angle) * b) / std::sin(angle);
}

} // namespace engine::portable
