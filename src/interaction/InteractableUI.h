#pragma once

#include <memory>
#include <string>

#include "menus/FadeInOut.h"
#include "menus/btnClicker.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"
#include "player/Item.h"

// The message box: a name line, a message line and a button that interactables
// arm with their action. It fades in and out through the FadeInOut on its own
// object, a new fade taking over from one still running. A hide while it is
// already hidden (or fading away) does nothing, so it never flashes back up.
class InteractableUI : public engine::Component {
    GRIP_COMPONENT(InteractableUI)

    engine::Ref<engine::Text> txtName;
    engine::Ref<engine::Text> txtMsgDetail;
    engine::Ref<btnClicker> btn;
    // The button's own label, and what it says unless the thing shown names its press ("Call").
    engine::Ref<engine::Text> txtButton;
    std::string buttonText = "Take";

    // Also puts the button back: shown, labelled buttonText, and clears a name line set by
    // SetUIName, so one thing's name never stays above the next thing's line.
    void ShowMsg();
    void HideMsg();
    // Shown (or fading in) since the last ShowMsg, not hidden since.
    bool isShown() const { return shown_; }
    // How many times ShowMsg has run: a thing that showed the box and kept the count knows its
    // message is still the one up while the box is shown and the count has not moved.
    unsigned long showings() const { return showings_; }
    // The message line only; the name line keeps what it shows.
    void SetUIDetails(std::string msg);
    // Both lines from an item; bound in the scene.
    void SetUIDetails(std::shared_ptr<Item> item);
    // The name line for the thing just shown, until the box is next shown.
    void SetUIName(std::string name);
    // The button's label until the box is next shown.
    void SetButtonText(std::string label);
    // Shows or hides the button under the lines, until the box is next shown: a thing that has
    // nothing to do right now shows its line alone rather than a button whose press does nothing.
    void SetButtonShown(bool shown);
    // Clears what earlier things put on the button and shows it only if the caller arms it now:
    // the button to arm, or null (no button, or nothing to arm).
    btnClicker* ClearButton(bool armed);

private:
    FadeInOut* fade();

    engine::Ref<FadeInOut> fade_;
    bool shown_ = false;
    unsigned long showings_ = 0;
    bool nameIsLent_ = false; // the name line holds what SetUIName put there
};
