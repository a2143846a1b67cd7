#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The 32 named layers an object can be on. Ray casts and the physics collision matrix select
// layers by mask bits (1 << index).
class Layers {
public:
    static constexpr int count = 32;
    static constexpr int Default = 0;
    static constexpr int Interactable = 8;

    static std::optional<int> index(std::string_view name);
    static std::string name(int index);
    static unsigned mask(std::string_view name);
};

// A set of layers, as ray casts take it. Scene files write it as a list of layer names:
// "mask": ["Interactable", "Default"].
struct LayerMask {
    std::uint32_t value = 0;

    bool contains(int layer) const { return layer >= 0 && layer < Layers::count && (value >> layer) & 1u; }
    bool operator==(const LayerMask&) const = default;
};

} // namespace engine
