#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A scene's 32 layers an object can be on. Layer 0 is "Default" in every scene; the scene file's
// "layers" block names the others ({"Interactable": 8, "Player": 9}), and a layer it does not name
// has no name. Ray casts and the physics collision matrix select layers by mask bits (1 << index).
class Layers {
public:
    static constexpr int count = 32;
    static constexpr int Default = 0;

    Layers();

    std::optional<int> index(std::string_view name) const;
    // Empty for a layer the scene does not name.
    const std::string& name(int index) const;
    // 0 for a name the scene does not have.
    unsigned mask(std::string_view name) const;
    // Names a layer: the reason it cannot be (an index outside 0..31, an empty name, a layer
    // named already, "Default" anywhere but 0), or empty when it is done.
    std::string define(std::string_view name, int index);

    // What a scene file is told about a layer name it does not have.
    static std::string unknown(std::string_view name);

private:
    std::array<std::string, count> names_;
};

// A set of layers, as ray casts take it. Scene files write it as a list of layer names:
// "mask": ["Interactable", "Default"].
struct LayerMask {
    std::uint32_t value = 0;
    // The layer names of the scene the mask was read in, so it is written back as names; a mask
    // made in code has none and is written as layer numbers.
    const Layers* names = nullptr;

    bool contains(int layer) const { return layer >= 0 && layer < Layers::count && (value >> layer) & 1u; }
    bool operator==(const LayerMask& other) const { return value == other.value; }
};

} // namespace engine
