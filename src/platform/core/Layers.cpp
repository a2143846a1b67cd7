/*
 * Keeps 32 slots where the position is the layer number and an empty string marks an unnamed
 * layer. Names are found by scanning the slots, and define holds a name to one slot, so that it
 * stands for a single mask bit.
 */
#include "platform/core/Layers.h"

namespace engine {

Layers::Layers() {
    names_[Default] = "Default";
}

std::optional<int> Layers::index(std::string_view name) const {
    // Unnamed slots hold empty strings, so an empty name would match the first of them.
    if (name.empty()) return std::nullopt;
    for (int i = 0; i < count; ++i)
        if (names_[i] == name) return i;
    return std::nullopt;
}

const std::string& Layers::name(int index) const {
    static const std::string none;
    return index < 0 || index >= count ? none : names_[index];
}

unsigned Layers::mask(std::string_view name) const {
    auto i = index(name);
    return i ? (1u << *i) : 0u;
}

std::string Layers::define(std::string_view name, int index) {
    if (index < 0 || index >= count) return "expected a layer number 0..31";
    if (name.empty()) return "a layer needs a name";
    if (name == "Default" && index != Default) return "\"Default\" is always layer 0";
    if (auto at = this->index(name); at && *at != index) // appended: GCC 12 misreads "literal" + temporary
        return std::string("\"").append(name) + "\" is layer " + std::to_string(*at) + " already";
    // Repeating a pair already set, such as "Player" at 9, passes both checks and changes nothing.
    if (!names_[index].empty() && names_[index] != name)
        return "layer " + std::to_string(index) + " is \"" + names_[index] + "\" already";
    names_[index] = std::string(name);
    return {};
}

std::string Layers::unknown(std::string_view name) {
    return "unknown layer \"" + std::string(name) + "\" (the scene's \"layers\" block names its layers)";
}

} // namespace engine
