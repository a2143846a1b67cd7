/*
 * Answers which pad button each action has, from a layout cached out of GameSettings, and changes
 * it through bind(). Buttons travel as places in kButtons and become names or labels only at the
 * edge. layoutOf() compares the store's revision on each call, so a reader needs no notice of a
 * change.
 */
#include "options/PadControls.h"

#include <array>
#include <cstdint>

#include "platform/input/Input.h"
#include "platform/settings/Settings.h"

namespace {

// The stored settings hold places in this list, and the pad rules in GameSettings allow 0 to 10,
// its eleven entries. The two must change together, since button() indexes without a check.
constexpr const char* kButtons[] = {
    "a",         "b",          "x",   "y", "leftshoulder", "rightshoulder", "lefttrigger", "righttrigger",
    "leftstick", "rightstick", "back"};
constexpr const char* kButtonLabels[] = {"A", "B", "X", "Y", "LB", "RB", "LT", "RT", "L3", "R3", "Back"};
constexpr const char* kActionLabels[] = {"Left hand", "Right hand",    "Jump",
                                         "Crouch",    "Release hands", "Take"};
// The asserts compare lengths only; the order of labels and placeholders has to be kept by hand.
static_assert(std::size(kButtons) == std::size(kButtonLabels));
constexpr const char* kPlaceholders[] = {"lefthand", "righthand", "jump", "crouch", "release", "take"};
static_assert(std::size(kActionLabels) == PadControls::ActionCount);
static_assert(std::size(kPlaceholders) == PadControls::ActionCount);

struct Layout {
    const engine::Settings* stored = nullptr;
    std::uint64_t revision = 0;
    std::array<int, PadControls::ActionCount> buttons{};
};

// Read once a change: every reader of every frame asks.
const Layout& layoutOf(const engine::Settings& stored) {
    static Layout layout;
    // The address is compared as well as the revision, since two stores may have equal revisions.
    // The null start makes the first call read.
    if (layout.stored != &stored || layout.revision != stored.revision()) {
        const GameSettings s = GameSettings::read(stored);
        for (int a = 0; a < PadControls::ActionCount; ++a)
            layout.buttons[a] = static_cast<int>(s.value(PadControls::key(PadControls::Action(a))));
        layout.stored = &stored;
        layout.revision = stored.revision();
    }
    return layout;
}

} // namespace

std::span<const char* const> PadControls::buttons() {
    return kButtons;
}

const char* PadControls::buttonLabel(int index) {
    return index >= 0 && index < static_cast<int>(std::size(kButtonLabels)) ? kButtonLabels[index] : "";
}

const char* PadControls::actionLabel(Action action) {
    return kActionLabels[action];
}

const char* PadControls::placeholder(Action action) {
    return kPlaceholders[action];
}

engine::Strings::Names PadControls::buttonNames(const engine::Settings& stored) {
    engine::Strings::Names names;
    for (int a = 0; a < ActionCount; ++a)
        names.emplace(kPlaceholders[a], buttonLabel(layoutOf(stored).buttons[a]));
    return names;
}

void PadControls::nameControls(engine::Strings& strings, const engine::Input& input,
                               const engine::Settings& stored, std::uint64_t& namedRevision) {
    // Set on every call, before the early return, because picking up or leaving the pad doesn't
    // alter the settings' revision.
    strings.setPadInUse(input.padInUse());
    // The empty check gets the names made the first time even if the caller's number already
    // equals the revision.
    if (namedRevision == stored.revision() && !strings.buttonNames().empty()) return;
    strings.setButtonNames(buttonNames(stored));
    namedRevision = stored.revision();
}

const char* PadControls::button(const engine::Settings& stored, Action action) {
    return kButtons[layoutOf(stored).buttons[action]];
}

bool PadControls::pressed(const engine::Input& input, const engine::Settings& stored, Action action) {
    // While menus take the keys, a press counts for no action.
    return input.padConnected() && !input.menusTakeKeys() && input.padButtonDown(button(stored, action));
}

void PadControls::rumble(const engine::Input* input, const engine::Settings& stored, float strength,
                         double seconds) {
    if (input && GameSettings::read(stored).rumble()) input->rumble(strength, seconds);
}

void PadControls::bind(engine::Settings& stored, Action action, int buttonIndex) {
    GameSettings s = GameSettings::read(stored);
    // Read before anything is changed, as it is what the other action receives. With the left hand
    // on 6 and the right on 7, binding the left to 7 stores 6 for the right, then 7 for the left.
    const int had = static_cast<int>(s.value(key(action)));
    for (int a = 0; a < ActionCount; ++a)
        if (a != action && static_cast<int>(s.value(key(Action(a)))) == buttonIndex)
            s.change(key(Action(a)), had, stored);
    s.change(key(action), buttonIndex, stored);
}
