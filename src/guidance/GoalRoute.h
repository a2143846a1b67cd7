#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Object;
}

// What the goal marker follows: a chapter's steps, in the order the player takes them.
class GoalRoute {
public:
    struct Line {
        std::string label;
        bool done = false;
        bool operator==(const Line&) const = default;
    };

    virtual ~GoalRoute() = default;

    // The object of the first step not done, and in `point` the point over it to mark; null once
    // every step is done.
    virtual const engine::Object* nextTarget(glm::vec3& point) const = 0;
    // The lines of that step's goal, when it has more than one; empty otherwise. Asked every frame,
    // it fills `out`, whose storage the caller keeps.
    virtual void currentList(std::vector<Line>& out) const = 0;
};
