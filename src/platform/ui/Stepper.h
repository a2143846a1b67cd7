#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/EventHook.h"
#include "platform/scene/Ref.h"

namespace engine {

class Button;
class Text;

// A choice among a few named options, shown in a label between a previous and a next button
// ("<  60 fps  >"). The buttons step through the options and stop at either end; onValueChanged
// fires (scene bindings, then code listeners) each time the chosen option changes.
class Stepper : public Component {
    GRIP_COMPONENT(Stepper)
public:
    EventHook onValueChanged;

    int index() const { return index_; }
    void setIndex(int index);
    // For showing a stored value: chooses without telling anyone.
    void setIndexWithoutNotify(int index);
    const std::vector<std::string>& options() const { return options_; }
    // Options set by code (e.g. a count of pages); the chosen one is kept within them, untold.
    void setOptions(std::vector<std::string> options);
    Text* label() const { return label_.get(); }

    void Next();
    void Previous();

protected:
    void onCreate() override;
    void onStart() override;

private:
    int constrained(int index) const;
    void show();

    std::vector<std::string> options_;
    int index_ = 0;
    Ref<Text> label_;
    Ref<Button> previous_;
    Ref<Button> next_;
};

} // namespace engine
