#pragma once

#include "menus/EventBtn.h"
#include "platform/scene/Component.h"

// The event screen's previews: each event button shows its own camera's live picture, and
// choosing an event (after the button's pulse) leaves only that event's camera running.
class EventSelector : public engine::Component {
    GRIP_COMPONENT(EventSelector)

protected:
    void onStart() override;

private:
    void PreviewEvent0() { preview(0); }
    void PreviewEvent1() { preview(1); }
    void PreviewEvent2() { preview(2); }
    void preview(int k);

    engine::Ref<engine::Object> Camera0;
    engine::Ref<engine::Object> Camera1;
    engine::Ref<engine::Object> Camera2;
    engine::Ref<EventBtn> Event0;
    engine::Ref<EventBtn> Event1;
    engine::Ref<EventBtn> Event2;
};
