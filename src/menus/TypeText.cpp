#include "menus/TypeText.h"

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"

GRIP_REGISTER(TypeText) {
    b.field("text", &TypeText::text);
    b.field("Parent", &TypeText::Parent);
    b.field("txtComponent", &TypeText::txtComponent);
    b.field("typingDelay", &TypeText::typingDelay);
    b.readOnly("isTypingComplete", &TypeText::isTypingComplete);
    b.field("onTyped", &TypeText::onTyped);
    b.field("onClosed", &TypeText::onClosed);
    b.op("CloseIntro", &TypeText::CloseIntro);
    b.op("Replay", &TypeText::Replay);
}

void TypeText::onStart() {
    if (typing_) return; // Replay, bound to a button, woke the panel and started it already
    typing_ = true;
    startRoutine(TypeRoutine());
}

// Characters are appended to whatever the label already shows. Every character, the last one
// too, is followed by one pause, read at that moment so a held finger speeds up the rest.
engine::Routine TypeText::TypeRoutine() {
    const std::string typed = text;
    std::size_t index = 0;
    co_await engine::EndOfFrame{};
    while (index < typed.size()) {
        if (engine::Text* label = txtComponent.get()) label->setText(label->text() + typed[index]);
        ++index;
        co_await engine::WaitSeconds{typingDelay};
    }
    co_await engine::EndOfFrame{};
    log().info("Typing is Complete");
    isTypingComplete = true;
    onTyped.fire();
}

// A press and a release in the same frame leave the normal speed.
void TypeText::onUpdate() {
    const engine::Input* input = scene().context().get<engine::Input>();
    if (!input) return;
    // Enter and a game controller's A hold and tap as a finger does.
    const bool down = input->pointerDown() || input->keyDown("Return") || input->padButtonDown("a");
    const bool up = input->pointerUp() || input->keyUp("Return") || input->padButtonUp("a");
    if (down) {
        typingDelay = kHeldDelay;
        if (isTypingComplete && !closed_) CloseIntro();
    }
    if (up) typingDelay = kNormalDelay;
}

// The panel is only shrunk, never deactivated; typing that is still running goes on unseen.
void TypeText::CloseIntro() {
    if (engine::Object* panel = Parent.get())
        closeTween_ = scene().tweens().scale(panel->transform(), glm::vec3(0.0f), kCloseSeconds).id();
    closed_ = true;
    onClosed.fire();
}

bool TypeText::showing() const {
    const engine::Object* panel = Parent.get();
    return !closed_ && panel && panel->activeInHierarchy() && panel->transform().localScale().x > 0.0f;
}

void TypeText::Replay() {
    engine::Object* panel = Parent.get();
    if (panel) {
        scene().tweens().cancel(closeTween_);
        panel->transform().setLocalScale(glm::vec3(1.0f));
        panel->setActive(true);
    }
    object().setActive(true);
    stopAllRoutines();
    if (engine::Text* label = txtComponent.get()) label->setText("");
    isTypingComplete = false;
    closed_ = false;
    typingDelay = kNormalDelay;
    typing_ = true;
    startRoutine(TypeRoutine());
}
