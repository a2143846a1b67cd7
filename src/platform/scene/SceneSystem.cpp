#include "platform/scene/SceneSystem.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<SceneSystem::Registration>& registrations() {
    static std::vector<SceneSystem::Registration> list;
    return list;
}
} // namespace

void SceneSystem::registerFactory(std::string name, int order, Factory factory) {
    auto& list = registrations();
    list.push_back({std::move(name), order, std::move(factory)});
    std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.order < b.order; });
}

const std::vector<SceneSystem::Registration>& SceneSystem::factories() {
    return registrations();
}

} // namespace engine
