/*
 * Sets the text of the label on the same object, and does nothing where there is none.
 */
#include "menus/EventName.h"

#include "platform/ui/Text.h"

GRIP_REGISTER(EventName) {
    b.op("SetEventName", &EventName::SetEventName);
}

void EventName::SetEventName(std::string nameEvent) {
    if (auto* label = getComponent<engine::Text>()) label->setText(std::move(nameEvent));
}
