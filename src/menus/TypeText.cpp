#include "menus/TypeText.h"

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"

GRIP_REGISTER(TypeText) {
    b.field("text", &TypeText::text);
    b.field("Parent", &TypeText::Parent);
    b.field("txtComponent", &TypeText::txtComponent);
    b.field("typingDelay", &TypeText::typingDelay);
    b.readOnly("isTypingComplete", &TypeText::isTypingComplete);
    b.op("CloseIntro", &TypeText::CloseIntro);
}

void TypeText::onStart() {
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
}

// A press and a release in the same frame leave the normal speed.
void TypeText::onUpdate() {
    const engine::Input* input = scene().context().get<engine::Input>();
    if (!input) return;
    if (input->pointerDown()) {
        typingDelay = kHeldDelay;
        if (isTypingComplete) CloseIntro();
    }
    if (input->pointerUp()) typingDelay = kNormalDelay;
}

// The panel is only shrunk, never deactivated; typing that is still running goes on unseen.
void TypeText::CloseIntro() {
    if (engine::Object* panel = Parent.get())
        scene().tweens().scale(panel->transform(), glm::vec3(0.0f), kCloseSeconds);
}
