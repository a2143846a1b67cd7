/*
 * Turns the player toward a marker on the animated object while an animation state plays, until a
 * stored integer says the look has been shown. Entering the state resolves player and marker, and
 * each update works from those references, so an entry that found no player leaves the updates
 * idle.
 */
#include "pursuer/LookTowardAnimation.h"

#include "flow/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/settings/Settings.h"

GRIP_REGISTER_STATE_HOOK(LookTowardAnimation) {
    b.field("pref_Key", &LookTowardAnimation::pref_Key);
}

void LookTowardAnimation::onStateEnter(engine::Animator& animator, const engine::StateInfo&) {
    manager.reset(GameManager::instance.get());
    engine::Object* p = manager ? manager->Player.get() : nullptr;
    player.reset(p ? &p->transform() : nullptr);
    if (!p)
        animator.log().warning("The look of " + animator.object().path() +
                               " finds no game manager with a player and turns no one");
    // Only a direct child counts: a marker deeper down is a fault of the scene and says so.
    lookAtPoint.reset(animator.object().transform().find("LookAt"));
}

void LookTowardAnimation::onStateUpdate(engine::Animator& animator, const engine::StateInfo& state) {
    engine::Transform* target = player.get();
    if (!target) return;
    engine::Settings& settings = animator.settings();
    if (settings.getInt(pref_Key, 0) == 1) return;
    engine::Transform* marker = lookAtPoint.get();
    if (!marker) {
        animator.log().error("Your Look At Point Find in Child");
        return;
    }
    target->lookAt(marker->position());
    // A state left at or before 0.95 stores nothing, so its look runs again next time.
    if (state.normalizedTime > kShownAt) settings.setInt(pref_Key, 1);
}
