#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    OutBack,
    OutBounce,
};

// t in 0..1 to eased 0..1 (OutBack overshoots a little on purpose).
float applyEase(Ease ease, float t);
std::optional<Ease> easeByName(std::string_view name);

} // namespace engine
