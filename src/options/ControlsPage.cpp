/*
 * Keeps a stepper for each pad action and a rumble toggle in step with the stored settings. A
 * change by the player runs a listener that writes through PadControls::bind or
 * GameSettings::change; after a bind, show() reads the store back into the widgets. Whether the
 * page is open is held by the CanvasGroup on its own object, and onUpdate compares that with the
 * parent's group.
 */
#include "options/ControlsPage.h"

#include "options/GameSettings.h"
#include "options/PadControls.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CanvasGroup.h"

GRIP_REGISTER(ControlsPage) {
    b.field("bindings", &ControlsPage::bindings);
    b.field("rumble", &ControlsPage::rumble);
    b.field("fadeSeconds", &ControlsPage::fadeSeconds);
    b.op("Open", &ControlsPage::Open);
    b.op("Close", &ControlsPage::Close);
}

// Opened over the pause's settings, the page works while the game stands still.
void ControlsPage::onCreate() {
    setRunsWhilePaused(true);
}

void ControlsPage::onStart() {
    show();
    // Both limits are needed: the list may be shorter or longer than the actions, and a place in
    // it may be empty.
    for (std::size_t a = 0; a < bindings.size() && a < PadControls::ActionCount; ++a)
        if (engine::Stepper* s = bindings[a].get())
            s->onValueChanged.addListener([self = engine::Ref<ControlsPage>(this), s, a] {
                ControlsPage* page = self.get();
                if (!page) return;
                PadControls::bind(page->settings(), PadControls::Action(a), s->index());
                page->show(); // the action that had the button shows the one it took
            });
    if (engine::Toggle* t = rumble.get())
        t->onValueChanged.addListener([self = engine::Ref<ControlsPage>(this), t] {
            if (ControlsPage* page = self.get())
                GameSettings::read(page->settings())
                    .change(GameSettings::Rumble, t->isOn() ? 1 : 0, page->settings());
        });
}

// The setters used here don't notify. Otherwise filling the widgets would run the listeners from
// onStart, and each refresh would bind again.
void ControlsPage::show() {
    const GameSettings values = GameSettings::read(settings());
    for (std::size_t a = 0; a < bindings.size() && a < PadControls::ActionCount; ++a)
        if (engine::Stepper* s = bindings[a].get())
            s->setIndexWithoutNotify(
                static_cast<int>(values.value(PadControls::key(PadControls::Action(a)))));
    if (engine::Toggle* t = rumble.get()) t->setIsOnWithoutNotify(values.rumble());
}

bool ControlsPage::open() const {
    const engine::CanvasGroup* group = getComponent<engine::CanvasGroup>();
    return group && group->interactable();
}

// The settings panel closing (its Back, Escape, the pause resuming) takes the page with it.
void ControlsPage::onUpdate() {
    if (!open()) return;
    const engine::Object* panel = object().parentObject();
    const engine::CanvasGroup* under = panel ? panel->getComponent<engine::CanvasGroup>() : nullptr;
    // Under a parent without a CanvasGroup the page stays open until Close is called.
    if (under && !under->interactable()) Close();
}

// Reads the settings afresh, since they may have changed since the page was last filled.
void ControlsPage::Open() {
    show();
    if (engine::CanvasGroup* group = getComponent<engine::CanvasGroup>()) group->showPanel(true, fadeSeconds);
}

void ControlsPage::Close() {
    if (engine::CanvasGroup* group = getComponent<engine::CanvasGroup>())
        group->showPanel(false, fadeSeconds);
}
