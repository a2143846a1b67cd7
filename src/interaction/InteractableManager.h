#pragma once

#include "interaction/I_Interactable.h"
#include "interaction/InteractableObject.h"
#include "interaction/UIManager.h"
#include "platform/core/Layers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Component.h"
#include "player/PlayerCollection.h"

// The player's look scanner. Each physics step it casts a 5-unit ray from the
// camera; the first interactable hit after a step without a hit shows its
// message and arms the box's button, once for the whole streak of hits. The
// first step without a hit hides the message of the object hit last. When the
// object whose message shows is gone (taken by the left hand, switched off,
// destroyed), its message goes at once and the next object hit shows its own.
// The pickable in view, if any, is what the get button takes.
class InteractableManager : public engine::Component {
    GRIP_COMPONENT(InteractableManager)

    engine::LayerMask mask;
    engine::Ref<engine::Transform> cameraTransform;
    engine::Ref<UIManager> uiManager;
    engine::Ref<InteractableObject> pickableInView;

    static constexpr float kReach = 5.0f;

    bool isShowing() const { return isShowing_; }
    I_Interactable* currentInteractable() const { return currentInteractable_.get(); }

protected:
    void onStart() override;
    void onFixedUpdate() override;

private:
    void ScanForInteractable();
    void OnGetButton();
    // The hit collider's interactable and pickable, looked up again only when the
    // collider changes.
    void lookUp(engine::Collider* hit);
    void showGetButton(InteractableObject* pickable);
    // Hides the message when the object that showed it is no longer there.
    void dropMessageOfGone(UIManager* ui);

    engine::Ref<PlayerCollection> collection;
    bool isShowing_ = false;
    engine::Ref<I_Interactable> currentInteractable_;
    engine::Ref<I_Interactable> shown_; // whose message the streak showed
    engine::Ref<engine::Collider> lastHit_;
    engine::Ref<I_Interactable> lastHitInteractable_;
    engine::Ref<InteractableObject> lastHitPickable_;
    engine::PhysicsWorld::RayMemo look_; // the look ray, kept while the eye and what it sees stand still
    bool getButtonSynced_ = false;
    engine::Ref<InteractableObject> shownPickable_;
};
