/*
 * Turns a ray cast on each physics step into two independent results: a message box driven by
 * streaks of hits, and a get button driven by the pickable in view. The scan first drops the
 * message of an object that is gone, then updates what is in view, then syncs the button. A press
 * of the get button acts on the pickable stored by the latest scan.
 */
#include "interaction/InteractableManager.h"

#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"

GRIP_REGISTER(InteractableManager) {
    b.field("mask", &InteractableManager::mask);
    b.field("cameraTransform", &InteractableManager::cameraTransform);
    b.field("uiManager", &InteractableManager::uiManager);
    b.field("pickableInView", &InteractableManager::pickableInView);
}

void InteractableManager::onStart() {
    engine::Camera* camera = getComponentInChildren<engine::Camera>();
    cameraTransform.reset(camera ? &camera->transform() : nullptr);
    uiManager.reset(scene().findObjectOfType<UIManager>());
    collection.reset(getComponent<PlayerCollection>());
    if (UIManager* ui = uiManager.get(); ui && ui->btnGet)
        ui->btnGet->onClick.addListener([self = engine::Ref<InteractableManager>(this)] {
            if (InteractableManager* m = self.get()) m->OnGetButton();
        });
    // Runs after uiManager is found, since it reaches the button through it; the button starts
    // hidden.
    showGetButton(nullptr);
}

void InteractableManager::onFixedUpdate() {
    ScanForInteractable();
}

void InteractableManager::ScanForInteractable() {
    engine::Transform* eye = cameraTransform.get();
    engine::PhysicsSystem* physics = engine::PhysicsSystem::of(scene());
    if (!eye || !physics) return;
    auto hit = physics->raycast(look_, eye->position(), eye->forward(), kReach, mask.value);
    UIManager* ui = uiManager.get();
    // Comes before the hit is handled, so that isShowing_ is already false and the next object can
    // show its message in this same step.
    dropMessageOfGone(ui);
    if (hit && hit->collider) {
        lookUp(hit->collider);
        // Replaced on every step with a hit, also while a message shows: the hide
        // at the end of the streak goes to the object hit last.
        currentInteractable_ = lastHitInteractable_;
        pickableInView = lastHitPickable_;
        // ShowMessage goes first because showing the box puts its button back; ButtonClick may
        // then hide or arm it. With hits on A, A, B, only the first hit on A gets here.
        if (!isShowing_ && currentInteractable_ && ui) {
            currentInteractable_->ShowMessage(*ui);
            currentInteractable_->ButtonClick(*ui);
            isShowing_ = true;
            shown_ = currentInteractable_;
        }
    } else {
        bool wasShowing = isShowing_;
        isShowing_ = false;
        pickableInView.reset();
        if (wasShowing && currentInteractable_ && ui) currentInteractable_->HideMessage(*ui);
    }
    // Checked again on every step, so a change to the item's isGetable shows even while the same
    // object stays in view.
    InteractableObject* pickable = pickableInView.get();
    showGetButton(pickable && pickable->isGetable() ? pickable : nullptr);
}

void InteractableManager::dropMessageOfGone(UIManager* ui) {
    if (!isShowing_) return;
    I_Interactable* shown = shown_.get();
    // A cast across to the component side, null when the object has been destroyed; a destroyed
    // and a switched-off object thus both count as gone.
    const auto* component = dynamic_cast<const engine::Component*>(shown);
    if (component && component->isActiveAndEnabled()) return;
    isShowing_ = false;
    shown_.reset();
    if (!ui) return;
    // A destroyed object can no longer hide its own message, so the box is hidden directly.
    if (shown)
        shown->HideMessage(*ui);
    else if (InteractableUI* box = ui->messageBox.get())
        box->HideMsg();
}

void InteractableManager::lookUp(engine::Collider* hit) {
    if (lastHit_ == hit) return;
    lastHit_.reset(hit);
    lastHitInteractable_.reset(hit->object().getComponent<I_Interactable>());
    lastHitPickable_.reset(hit->object().getComponent<InteractableObject>());
}

// Takes what the player looks at: the pickable's item goes into the collection,
// then the pickable does its action (it vanishes). Nothing in view, nothing
// taken.
void InteractableManager::OnGetButton() {
    InteractableObject* pickable = pickableInView.get();
    if (!pickable || !pickable->isGetable()) return;
    // Cleared before the action runs, so a second press before the next scan takes nothing.
    pickableInView.reset();
    if (PlayerCollection* c = collection.get()) c->AddItem(pickable->GetItem());
    pickable->DoAnimation();
    showGetButton(nullptr);
}

// The button names what it takes ("Get Old coin"), so the player knows what the press is for.
void InteractableManager::showGetButton(InteractableObject* pickable) {
    // The pointer alone is not enough: on the first call both sides are null, and without
    // getButtonSynced_ the button would keep the state the scene gave it.
    if (getButtonSynced_ && shownPickable_ == pickable) return;
    getButtonSynced_ = true;
    shownPickable_.reset(pickable);
    UIManager* ui = uiManager.get();
    engine::Button* button = ui ? ui->btnGet.get() : nullptr;
    if (!button) return;
    button->object().setActive(pickable != nullptr);
    if (!pickable) return;
    if (auto* label = button->getComponentInChildren<engine::Text>())
        label->setText("Get " + pickable->GetItem()->name);
}
