/*
 * Tests whether a position lies in a box around the object and gives the raised point to show
 * instead of a step.
 */
#include "tasks/GoalDetour.h"

#include <cmath>

GRIP_REGISTER(GoalDetour) {
    b.field("center", &GoalDetour::center);
    b.field("size", &GoalDetour::size);
    b.field("target", &GoalDetour::target);
    b.field("height", &GoalDetour::height);
}

bool GoalDetour::holds(glm::vec3 p) const {
    const glm::vec3 d = glm::abs(p - (transform().position() + center));
    // A size of 4 reaches 2 each way, edges included; the object's rotation turns nothing.
    return d.x <= size.x * 0.5f && d.y <= size.y * 0.5f && d.z <= size.z * 0.5f;
}

glm::vec3 GoalDetour::point() const {
    const engine::Object* t = target.get();
    return (t ? t->transform().position() : transform().position()) + glm::vec3(0.0f, height, 0.0f);
}
