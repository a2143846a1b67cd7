#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

// The intro panel's typewriter: the story's premise is typed into a label one character at a
// time, faster while a finger is held; once it is all out, a tap shrinks the panel away.
// onTyped fires when the last character is out, onClosed when the panel starts to shrink away:
// the menu marks the intro seen on either, so a player who leaves mid-story sees it again.
class TypeText : public engine::Component {
    GRIP_COMPONENT(TypeText)

    static constexpr double kNormalDelay = 0.1;
    static constexpr double kHeldDelay = 0.03;
    static constexpr double kCloseSeconds = 0.5;

    std::string text =
        "The protaonist receives a mysterious letter with only an address, information about his "
        "missing daughter, a key and a toy doll. He Wants to find out what's going on with the "
        "address written in this letter.";
    engine::Ref<engine::Object> Parent;
    engine::EventHook onTyped;
    engine::EventHook onClosed;

    void CloseIntro();
    // The menu's Story entry: the panel comes back at full size, empty, and the text is typed anew.
    void Replay();
    bool typingComplete() const { return isTypingComplete; }
    // The panel is up and not yet closed (typing or waiting for the tap).
    bool showing() const;
    double delay() const { return typingDelay; }

protected:
    void onStart() override;
    void onUpdate() override;

private:
    engine::Routine TypeRoutine();

    engine::Ref<engine::Text> txtComponent;
    // Seconds kept as a double, so six frames of 1/60 s make exactly one pause of 0.1 s.
    double typingDelay = kNormalDelay;
    bool isTypingComplete = false;
    int closeTween_ = -1;
    bool closed_ = false; // closed once; later taps on the menu below it do not close it again
    bool typing_ = false; // a typing routine has been started (at the first start or by Replay)
};
