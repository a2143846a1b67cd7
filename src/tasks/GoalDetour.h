#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

// Where the way to the goal goes round: while the player stands in its box (`center` from its
// object, `size` across, in world units), the goal's marker shows `target` (`height` over it)
// in place of the step, as the way out of a pit the step's pad cannot be reached from.
class GoalDetour : public engine::Component {
    GRIP_COMPONENT(GoalDetour)

    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};
    engine::Ref<engine::Object> target;
    float height = 0.0f;

    bool holds(glm::vec3 point) const;
    glm::vec3 point() const;
};
