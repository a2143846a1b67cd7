#pragma once

#include "interaction/SilentInteractable.h"
#include "platform/scene/Component.h"

// A pole of the pole-locked door: tells its subscribers, and then the scene, every time the
// player walks into it. Looking at it shows nothing.
class Pole : public engine::Component, public SilentInteractable {
    GRIP_COMPONENT(Pole)

    engine::EventHook _OnEventComplete;

    void DoAnimation() override {}

    engine::EventHook::ListenerId subscribe(engine::EventHook::Listener callback) {
        return OnComplete.addListener(std::move(callback));
    }
    void unsubscribe(engine::EventHook::ListenerId id) { OnComplete.removeListener(id); }

protected:
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::EventHook OnComplete; // code subscribers only
};
