#pragma once

#include <string>
#include <vector>

#include "options/GameSettings.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

// The captions strip above the on-screen controls: while a sound that means something plays (the
// creature's steps and growl, the lift arriving, glass breaking, a door rising: the sounds whose
// clip has a caption), it says what it is and the side it comes from ("← The creature growls"),
// in the player's language. A short sound's line stays holdSeconds, long enough to read. It
// shows only with the Captions setting on, read before the first frame and on each change.
class Captions : public engine::Component {
    GRIP_COMPONENT(Captions)

    engine::Ref<engine::Text> label;
    double holdSeconds = 1.5;
    int maxLines = 2;

    void applySettings(const GameSettings& values);
    // The line the strip shows now, before the strings table; empty when it is hidden.
    const std::string& shown() const { return shown_; }

protected:
    void onStart() override;
    void onUpdate() override;

private:
    struct Line {
        std::string caption;
        float side;
        double until;
    };
    void show();

    std::vector<Line> lines_;
    std::string shown_;
    bool on_ = false;
    bool shownOnce_ = false;
};
