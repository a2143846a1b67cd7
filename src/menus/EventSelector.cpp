/*
 * At start each event button gets its camera's target texture as a picture, a listener for its
 * choice and the state of its lock mark. Choosing an event runs preview(), which leaves one camera
 * active and rewrites the hint. Stored progress decides what is locked; the lock marks read it at
 * start only, the hint at each choice.
 */
#include "menus/EventSelector.h"

#include <algorithm>

#include "menus/chptSelector.h"
#include "platform/render/Camera.h"
#include "platform/settings/Settings.h"
#include "platform/ui/RawImage.h"

GRIP_REGISTER(EventSelector) {
    b.field("Camera0", &EventSelector::Camera0);
    b.field("Camera1", &EventSelector::Camera1);
    b.field("Camera2", &EventSelector::Camera2);
    b.field("Event0", &EventSelector::Event0);
    b.field("Event1", &EventSelector::Event1);
    b.field("Event2", &EventSelector::Event2);
    b.field("txtHint", &EventSelector::txtHint);
}

// The preview picture is on each button's first child. The listeners go on the hooks that fire
// after the pulse, not on the plain button clicks.
void EventSelector::onStart() {
    const engine::Ref<engine::Object>* cameras[] = {&Camera0, &Camera1, &Camera2};
    EventBtn* buttons[] = {Event0.get(), Event1.get(), Event2.get()};
    void (EventSelector::*previews[])() = {&EventSelector::PreviewEvent0, &EventSelector::PreviewEvent1,
                                           &EventSelector::PreviewEvent2};
    for (int k = 0; k < 3; ++k) {
        EventBtn* button = buttons[k];
        engine::Object* cam = cameras[k]->get();
        // A missing button skips its event altogether, while a missing camera or picture costs
        // only the preview: the listener is still added.
        if (!button) continue;
        std::vector<engine::Object*> children = button->object().childObjects();
        auto* picture = children.empty() ? nullptr : children.front()->getComponent<engine::RawImage>();
        auto* camera = cam ? cam->getComponent<engine::Camera>() : nullptr;
        if (picture && camera) picture->setTexture(camera->targetTexture());
        // The method pointer is captured by value because the previews array is gone by the time
        // the hook fires.
        button->onClick.addListener([this, show = previews[k]] { (this->*show)(); });
    }
    if (engine::Text* hint = txtHint.get()) hint_ = hint->text();
    showLocks();
}

bool EventSelector::locked(int k) const {
    // With a stored progress of 4, event 0 needs 4 and is open, while event 1 needs 5 and is
    // locked.
    return settings().getInt(chptSelector::pref_totalChptPass, 0) < kFirstEvent + k;
}

void EventSelector::showLocks() {
    EventBtn* buttons[] = {Event0.get(), Event1.get(), Event2.get()};
    for (int k = 0; k < 3; ++k)
        if (buttons[k])
            if (engine::Transform* lock = buttons[k]->transform().find("lock"))
                lock->object().setActive(locked(k));
}

// What the event's button stored in its place: the furthest chapter reached, by its name.
std::string EventSelector::startsInstead() const {
    const int passed = std::max(0, settings().getInt(chptSelector::pref_totalChptPass, 0));
    // Stored progress counts from zero and the chapter number shown from one: a stored 2 reads
    // "chapter 3, " followed by storyChapterName(2).
    if (passed < kFirstEvent)
        return "chapter " + std::to_string(passed + 1) + ", " + chptSelector::storyChapterName(passed);
    EventBtn* buttons[] = {Event0.get(), Event1.get(), Event2.get()};
    // A stored 5 picks Event1, as 5 - 4 = 1. The cap at 2 keeps any higher progress inside the
    // array.
    EventBtn* reached = buttons[std::min(passed - kFirstEvent, 2)];
    const engine::Transform* title = reached ? reached->transform().find("Title") : nullptr;
    const auto* text = title ? title->object().getComponent<engine::Text>() : nullptr;
    return text ? text->text() : "chapter " + std::to_string(passed + 1);
}

void EventSelector::preview(int k) {
    const engine::Ref<engine::Object>* cameras[] = {&Camera0, &Camera1, &Camera2};
    for (int i = 0; i < 3; ++i)
        if (engine::Object* cam = cameras[i]->get()) cam->setActive(i == k);
    if (engine::Text* hint = txtHint.get())
        hint->setText(locked(k) ? "Locked: Play starts " + startsInstead() + " instead" : hint_);
}
