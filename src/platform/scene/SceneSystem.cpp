#include "platform/scene/SceneSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/scene/Scene.h"

namespace engine {

namespace {
std::vector<SceneSystem::Registration>& registrations() {
    static std::vector<SceneSystem::Registration> list;
    return list;
}
} // namespace

void SceneSystem::registerFactory(std::string name, Factory factory) {
    const auto* at = std::find(kSystemOrder.begin(), kSystemOrder.end(), name);
    if (at == kSystemOrder.end()) {
        // A system the frame does not know where to call: a mistake in the engine, found at start.
        std::fprintf(stderr, "scene system \"%s\" is not in kSystemOrder (Scene.h)\n", name.c_str());
        std::abort();
    }
    const auto order = static_cast<std::size_t>(at - kSystemOrder.begin());
    auto& list = registrations();
    list.push_back({std::move(name), order, std::move(factory)});
    std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.order < b.order; });
}

const std::vector<SceneSystem::Registration>& SceneSystem::factories() {
    return registrations();
}

} // namespace engine
