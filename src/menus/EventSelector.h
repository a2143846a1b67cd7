#pragma once

#include "menus/EventBtn.h"
#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

// The event screen's previews: each event button shows its own camera's live picture, and
// choosing an event (after the button's pulse) leaves only that event's camera running.
//
// Event k is chapter 4 + k. An event past the stored progress is locked: its card's child "lock"
// shows, as a chapter card's does, and choosing it says in `txtHint` which chapter Play starts
// instead (its button stores that one, the furthest reached).
class EventSelector : public engine::Component {
    GRIP_COMPONENT(EventSelector)

    static constexpr int kFirstEvent = 4;

    bool locked(int k) const;

protected:
    void onStart() override;

private:
    void PreviewEvent0() { preview(0); }
    void PreviewEvent1() { preview(1); }
    void PreviewEvent2() { preview(2); }
    void preview(int k);
    void showLocks();
    std::string startsInstead() const;

    engine::Ref<engine::Object> Camera0;
    engine::Ref<engine::Object> Camera1;
    engine::Ref<engine::Object> Camera2;
    engine::Ref<EventBtn> Event0;
    engine::Ref<EventBtn> Event1;
    engine::Ref<EventBtn> Event2;
    engine::Ref<engine::Text> txtHint;
    std::string hint_; // the hint as the scene wrote it, shown again for an open event
};
