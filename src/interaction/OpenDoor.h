#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "interaction/Applicables.h"
#include "interaction/SilentInteractable.h"
#include "platform/audio/AudioClip.h"

// A door whose mesh slides to a world position in half a second. It shows no message; the left
// hand's grip or a scene binding runs it.
class OpenDoor : public Applicables, public SilentInteractable {
    GRIP_COMPONENT(OpenDoor)

    engine::Ref<engine::Object> DoorMesh;
    // Where the mesh ends up, in world space; not an offset.
    glm::vec3 moveDir{0.0f};
    std::shared_ptr<engine::AudioClip> openSound; // heard from the door as it starts to slide

    static constexpr double kSlideSeconds = 0.5;

    // Counts as open as soon as the slide starts.
    void DoAnimation() override;
};
