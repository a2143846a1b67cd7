#include "platform/core/Layers.h"

#include <array>

namespace engine {

namespace {
const std::array<const char*, Layers::count>& names() {
    static const std::array<const char*, Layers::count> table = {
        "Default", "TransparentFX", "Ignore Raycast", "Layer3",  "Water",   "UI",      "Layer6",
        "Layer7",  "Interactable",  "Player",         "Hands",   "Ground",  "Layer12", "Layer13",
        "Layer14", "Layer15",       "Layer16",        "Layer17", "Layer18", "Layer19", "Layer20",
        "Layer21", "Layer22",       "Layer23",        "Layer24", "Layer25", "Layer26", "Layer27",
        "Layer28", "Layer29",       "Layer30",        "Layer31"};
    return table;
}
} // namespace

std::optional<int> Layers::index(std::string_view name) {
    for (int i = 0; i < count; ++i)
        if (name == names()[i]) return i;
    return std::nullopt;
}

std::string Layers::name(int index) {
    if (index < 0 || index >= count) return {};
    return names()[index];
}

unsigned Layers::mask(std::string_view name) {
    auto i = index(name);
    return i ? (1u << *i) : 0u;
}

} // namespace engine
