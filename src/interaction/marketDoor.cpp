#include "interaction/marketDoor.h"

#include "interaction/WorldSound.h"

#include "interaction/Glass.h"
#include "interaction/UIManager.h"
#include "player/PlayerLocator.h"
#include "player/PlayerShootController.h"

GRIP_REGISTER(marketDoor) {
    b.inherit<Applicables>();
    b.property("isActionComplete", &marketDoor::isActionComplete, &marketDoor::setIsActionComplete);
    b.field("msg", &marketDoor::msg);
    b.field("msgNeedKey", &marketDoor::msgNeedKey);
    b.field("Glass", &marketDoor::Glass);
    b.field("animator", &marketDoor::animator);
    b.field("doorAnimation", &marketDoor::doorAnimation);
    b.field("Key", &marketDoor::Key);
    b.field("Hand", &marketDoor::Hand);
    b.field("marketKey", &marketDoor::marketKey);
    b.field("handKey", &marketDoor::handKey);
    b.field("uiManager", &marketDoor::uiManager);
    b.field("openSound", &marketDoor::openSound);
    b.field("breakSound", &marketDoor::breakSound);
    b.field("keySound", &marketDoor::keySound);
    b.field("keyTitle", &marketDoor::keyTitle);
    b.field("handTitle", &marketDoor::handTitle);
    b.op("DoAnimation", &marketDoor::DoAnimation);
    b.op("ResetMessage", &marketDoor::ResetMessage);
}

namespace {
// A listener that switches an object off, and does nothing once the object is gone.
std::function<void()> deactivate(engine::Object& object) {
    return [target = engine::Ref<engine::Object>(&object)] {
        if (engine::Object* o = target.get()) o->setActive(false);
    };
}
} // namespace

void marketDoor::Init() {
    if (engine::Object* key = Key.get()) {
        ::Key& k = key->addComponent<::Key>();
        marketKey.reset(&k);
        k.msg = kMarketKeyMessage;
        k.title = keyTitle;
        k.takeSound = keySound;
        k.CheckEventIntialization();
        k.OnComplete.addListener(deactivate(*key));
    }
    if (engine::Object* hand = Hand.get()) {
        ::Key& k = hand->addComponent<::Key>();
        handKey.reset(&k);
        k.msg = kHandMessage;
        k.title = handTitle;
        k.takeSound = keySound;
        k.CheckEventIntialization();
        k.OnComplete.addListener([hand = engine::Ref<engine::Object>(hand)] {
            // The left hand is the player's from now on; the pickup leaves the scene.
            engine::Object* o = hand.get();
            if (PlayerShootController* hands = o ? PlayerLocator::hands(o->scene()) : nullptr)
                if (engine::Object* arm = hands->Left.parent.get()) arm->setActive(true);
            if (o) o->setActive(false);
        });
    }
}

bool marketDoor::opened() const {
    const engine::Animation* player = animator.get();
    return isActionComplete_ || (player && player->isPlaying(doorAnimation));
}

void marketDoor::ShowMessage(UIManager& manager) {
    InteractableUI* box = manager.messageBox.get();
    if (!box || opened()) return;
    if (unlocked()) {
        box->ShowMsg();
        box->SetUIDetails(msg);
        box->SetButtonText(kOpenLabel);
        return;
    }
    uiManager.reset(&manager);
    box->ShowMsg();
    box->SetUIDetails(msgNeedKey);
    // One fade-out per showing streak, even if the player looks again meanwhile.
    if (!isInvoking("ResetMessage")) invoke("ResetMessage", kNeedKeySeconds);
}

// The button is cleared of what the last thing looked at left on it (the market key's own Take,
// most often). Without the key the box shows its line alone; with it the press opens the door.
void marketDoor::ButtonClick(UIManager& manage) {
    if (opened()) return;
    InteractableUI* box = manage.messageBox.get();
    btnClicker* button = box ? box->ClearButton(unlocked()) : nullptr;
    if (!button) return;
    button->onClick.addListener([self = engine::Ref<marketDoor>(this), ui = engine::Ref<UIManager>(&manage)] {
        marketDoor* door = self.get();
        if (!door) return;
        door->DoAnimation();
        if (UIManager* m = ui.get()) door->HideMessage(*m);
    });
}

void marketDoor::HideMessage(UIManager& manager) {
    if (InteractableUI* box = manager.messageBox.get()) box->HideMsg();
}

void marketDoor::ResetMessage() {
    if (UIManager* manager = uiManager.get())
        if (InteractableUI* box = manager->messageBox.get()) box->HideMsg();
}

// The key is not asked here: the lock is the message box's. A left-hand grab opens the door.
void marketDoor::DoAnimation() {
    engine::Animation* player = animator.get();
    if (!player || player->isPlaying(doorAnimation)) return;
    player->play(doorAnimation);
    playWorldSound(scene(), openSound, transform().position(), 2.0f, 30.0f);
    player->addEvent(kOpenAt, [self = engine::Ref<marketDoor>(this)] {
        if (marketDoor* door = self.get()) door->isActionComplete_ = true;
    });
    breakGlass();
}

void marketDoor::breakGlass() {
    if (engine::Object* glass = Glass.get()) shatterGlass(*glass, &random(), breakSound);
}
