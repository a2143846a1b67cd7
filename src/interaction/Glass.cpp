/*
 * Swaps an intact pane for its loose pieces, with sound, rumble and a throw only when a random
 * source is given.
 */
#include "interaction/Glass.h"

#include "interaction/WorldSound.h"

#include "options/PadControls.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

void shatterGlass(engine::Object& glass, engine::Random* fling,
                  const std::shared_ptr<engine::AudioClip>& sound) {
    if (fling && sound) playWorldSound(glass.scene(), sound, glass.transform().position(), 3.0f, 40.0f);
    if (fling)
        PadControls::rumble(glass.scene().context().get<engine::Input>(), glass.scene().context().settings(),
                            PadControls::kGlassStrength, PadControls::kGlassSeconds);
    for (engine::Rigidbody* piece : glass.getComponentsInChildren<engine::Rigidbody>(false)) {
        engine::Object& o = piece->object();
        if (auto* mesh = o.getComponent<engine::MeshRenderer>()) mesh->setEnabled(true);
        // Released before the push, because a kinematic body does not respond to forces.
        piece->setKinematic(false);
        // Each piece draws its own strength: a draw of 5 gives an impulse of 5 along that piece's
        // right axis, so neighbours fly apart at different speeds.
        if (fling)
            piece->addForce(o.transform().right() * fling->range(3.0f, 7.0f), engine::ForceMode::Impulse);
    }
    if (engine::Object* pane = glass.child("@Glass (single mesh)")) pane->setActive(false);
}
