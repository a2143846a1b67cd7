// The player's settings: the stored table, the panel as it ships, and what each setting changes in
// play (the look, the mixer's volumes, the on-screen controls).
#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <variant>
#include <vector>

#include "options/GameSettings.h"
#include "options/PadControls.h"
#include "options/ScreenControls.h"
#include "options/SettingsPanel.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneIncludes.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Stepper.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "player/CameraMovement.h"
#include "support/SceneFixture.h"

namespace {

using Key = GameSettings::Key;
using Stored = std::variant<std::monostate, int, float, std::string>;

// One row of the table: what is put in the store for a key, what the read then gives, and whether
// the read logs a line. An empty `stored` means the key is absent. `expected` is a double so that
// whole and fractional settings share one column.
struct TableCase {
    Key key;
    Stored stored;
    double expected;
    bool warned;
};

// Writes the value as the kind it holds, so a row can put a string or a float under a key that
// wants a whole number. An empty variant matches none of the three branches and leaves the key
// absent.
void store(engine::Settings& s, const char* key, const Stored& v) {
    if (const int* i = std::get_if<int>(&v)) s.setInt(key, *i);
    if (const float* f = std::get_if<float>(&v)) s.setFloat(key, *f);
    if (const std::string* t = std::get_if<std::string>(&v)) s.setString(key, *t);
}

// Each key: nothing stored, a value it takes, values out of its range, and values of the wrong kind.
TEST(GameSettingsTable, EachKeyTakesItsStoredValueOrFallsBackToItsDefaultWithOneLine) {
    const std::string none;
    // Kinds widen one way: the whole number 2 is taken as 2.0 for LookSensitivity, but 1.0f is
    // refused for InvertLook. FrameCap and Resolution take listed choices, so 45 falls back to 0
    // although it lies between 30 and 60.
    const TableCase cases[] = {
        {Key::LookSensitivity, {}, 1.0, false},  {Key::LookSensitivity, 2.5f, 2.5, false},
        {Key::LookSensitivity, 2, 2.0, false},   {Key::LookSensitivity, 0.2f, 1.0, true},
        {Key::LookSensitivity, 8.0f, 1.0, true}, {Key::LookSensitivity, std::string("fast"), 1.0, true},
        {Key::InvertLook, {}, 0, false},         {Key::InvertLook, 1, 1, false},
        {Key::InvertLook, 2, 0, true},           {Key::InvertLook, 1.0f, 0, true},
        {Key::EffectsVolume, {}, 100, false},    {Key::EffectsVolume, 40, 40, false},
        {Key::EffectsVolume, 0, 0, false},       {Key::EffectsVolume, 101, 100, true},
        {Key::EffectsVolume, -1, 100, true},     {Key::EffectsVolume, std::string("loud"), 100, true},
        {Key::MusicVolume, {}, 100, false},      {Key::MusicVolume, 55, 55, false},
        {Key::MusicVolume, 250, 100, true},      {Key::MusicVolume, 50.5f, 100, true},
        {Key::FrameCap, {}, 0, false},           {Key::FrameCap, 30, 30, false},
        {Key::FrameCap, 60, 60, false},          {Key::FrameCap, 45, 0, true},
        {Key::FrameCap, 120, 0, true},           {Key::FrameCap, std::string("60"), 0, true},
        {Key::Resolution, {}, 0, false},         {Key::Resolution, 75, 75, false},
        {Key::Resolution, 50, 50, false},        {Key::Resolution, 60, 0, true},
        {Key::Resolution, 25, 0, true},          {Key::ControlsSize, {}, 100, false},
        {Key::ControlsSize, 75, 75, false},      {Key::ControlsSize, 150, 150, false},
        {Key::ControlsSize, 74, 100, true},      {Key::ControlsSize, 151, 100, true},
        {Key::ControlsOpacity, {}, 100, false},  {Key::ControlsOpacity, 20, 20, false},
        {Key::ControlsOpacity, 19, 100, true},   {Key::ControlsOpacity, 0.5f, 100, true},
        {Key::LeftHanded, {}, 0, false},         {Key::LeftHanded, 1, 1, false},
        {Key::LeftHanded, -1, 0, true},          {Key::LeftHanded, std::string("yes"), 0, true},
    };
    for (const TableCase& c : cases) {
        const char* key = GameSettings::rule(c.key).key;
        // `c` refers to the array's own element, so the pointer difference is the row's index
        // within the table.
        SCOPED_TRACE(std::string(key) + " case " + std::to_string(&c - cases));
        // A fresh log and store for each row keep the other keys absent, which the check on their
        // fallbacks below depends on.
        engine::Log log;
        engine::Settings stored(log);
        store(stored, key, c.stored);
        // Drops whatever the writes may have logged, so the count below is of the read's lines
        // alone.
        log.clear();
        const GameSettings s = GameSettings::read(stored, &log);
        EXPECT_DOUBLE_EQ(s.value(c.key), c.expected);
        // An assertion rather than an expectation, because the next checks index the first line
        // and need it to exist.
        ASSERT_EQ(log.lines().size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(log.lines()[0].level, engine::Log::Level::Warning);
            // The key is looked for with its quotes, so a longer name that merely contains it
            // would not pass.
            EXPECT_NE(log.lines()[0].text.find(std::string("\"") + key + "\""), std::string::npos)
                << log.lines()[0].text;
        }
        // A bad value under one key must not disturb the rest: with nothing stored for them, they
        // stand at their rule's fallback.
        for (int other = 0; other < Key::KeyCount; ++other) {
            if (other == c.key) continue;
            EXPECT_EQ(s.value(Key(other)), GameSettings::rule(Key(other)).fallback) << "the other keys";
        }
        // A plain read neither writes the default for an absent key nor removes a bad value.
        // Mending the store is left to readAndMend.
        EXPECT_EQ(stored.hasKey(key), !std::holds_alternative<std::monostate>(c.stored))
            << "reading changes nothing stored";
    }
    engine::Log log;
    engine::Settings stored(log);
    // 300 is above the volume's limit of 100, so the same read with a log would have given a
    // warning.
    stored.setInt("musicVolume", 300);
    GameSettings::read(stored);
    EXPECT_TRUE(log.lines().empty()) << "a read without a log is silent";
}

// Changing a value is more lenient than reading one: a number outside the rule is moved to the
// nearest one allowed instead of falling back to the default. The rows share one store, so a later
// change to a key replaces the earlier one.
TEST(GameSettingsTable, AChangedValueIsKeptWithinItsRuleAndStoredUnderItsKey) {
    engine::Log log;
    engine::Settings stored(log);
    GameSettings s = GameSettings::read(stored);
    struct Change {
        Key key;
        double value, kept;
    };
    // Listed choices go to the nearest: a FrameCap of 50 is 10 from 60 and 20 from 30, so 60 is
    // kept, while 10 is nearer to 0 than to 30. Ranges clamp, as 0.1 to 0.25, and whole settings
    // round, as 42.4 to 42.
    const Change changes[] = {
        {Key::LookSensitivity, 1.5, 1.5}, {Key::LookSensitivity, 0.1, 0.25}, {Key::LookSensitivity, 9, 4},
        {Key::MusicVolume, 130, 100},     {Key::MusicVolume, 42.4, 42},      {Key::FrameCap, 50, 60},
        {Key::FrameCap, 10, 0},           {Key::ControlsSize, 10, 75},       {Key::LeftHanded, 1, 1},
        {Key::Resolution, 80, 75},        {Key::Resolution, 30, 50},
    };
    for (const Change& c : changes) {
        const char* key = GameSettings::rule(c.key).key;
        EXPECT_DOUBLE_EQ(s.change(c.key, c.value, stored), c.kept) << key;
        // Whole settings are read back as ints and the others as floats, matching how they are
        // stored. The default of -99 is no row's kept value, so a key that was never written fails
        // the comparison.
        const double back =
            GameSettings::rule(c.key).whole ? stored.getInt(key, -99) : stored.getFloat(key, -99);
        EXPECT_DOUBLE_EQ(back, c.kept) << key;
        // What change() stores must also satisfy the stricter read. This read has the log, so a
        // kept value outside its rule would show up in the check after the loop.
        EXPECT_DOUBLE_EQ(GameSettings::read(stored, &log).value(c.key), c.kept) << key;
    }
    EXPECT_TRUE(log.lines().empty());
}

// A player with the look, four on-screen controls placed for the right hand, a message box that
// shows and one that is hidden (panels on the look half), two sounds and the settings panel as it
// ships. The screen is 1920 x 1080, at canvas scale 1.
constexpr const char* kPlay = R"({
  "objects": [
  {"include": "Shared/SettingsPanel.json"},
  {"include": "Shared/ControlsPage.json"},
  {"name": "Player", "components": [{"type": "CameraMovement"}], "children": [{"name": "ViewPivot"}]},
  {"name": "Ambient", "components": [{"type": "AudioSource", "group": "music"}]},
  {"name": "Steps", "components": [{"type": "AudioSource"}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1920, 1080], "match": 1},
     {"type": "ScreenControls", "controls": ["/Canvas/Joystick", "/Canvas/Jump", "/Canvas/LeftHand", "/Canvas/RightHand"],
      "leftHandButton": "/Canvas/LeftHand", "rightHandButton": "/Canvas/RightHand"}],
   "children": [
    {"name": "Joystick", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
       "anchoredPosition": [260, 260], "sizeDelta": [320, 320]}, {"type": "Image"}, {"type": "Joystick", "handleRange": 120}]},
    {"name": "Jump", "components": [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
       "anchoredPosition": [-160, 160], "sizeDelta": [200, 200]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "LeftHand", "components": [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
       "anchoredPosition": [-560, 330], "sizeDelta": [170, 170]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "RightHand", "components": [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
       "anchoredPosition": [-330, 380], "sizeDelta": [170, 170]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "Box", "components": [{"type": "RectTransform", "anchoredPosition": [500, 350], "sizeDelta": [400, 150]},
       {"type": "Image"}, {"type": "CanvasGroup"}]},
    {"name": "HiddenBox", "components": [{"type": "RectTransform", "anchoredPosition": [500, -100], "sizeDelta": [400, 150]},
       {"type": "Image"}, {"type": "CanvasGroup", "alpha": 0, "interactable": false, "blocksRaycasts": false}]},
    {"prefab": "SettingsPanel", "name": "Settings"}
  ]}]})";

// Loads the scene above and plays it by posting touches, keys and wheel turns, then stepping.
// Tests that check how a scene starts write to `settings` before calling start(); the others
// change values through the panel while the scene runs.
class SettingsInPlay : public testsupport::SceneFixture {
protected:
    // The context is handed the input object, and the fixture keeps the plain pointer that comes
    // back for posting events.
    SettingsInPlay() { input = context.set(std::make_unique<engine::Input>()); }

    // Includes are expanded in the parsed document before it is loaded, and one step is run so the
    // components have started. It may be called more than once in a test; each call loads the
    // scene anew.
    void start() {
        nlohmann::json doc = nlohmann::json::parse(kPlay);
        engine::LoadIssues issues;
        engine::SceneIncludes::expand(
            doc,
            [](const std::string& name, std::string& out) {
                // Include names in the scene text are relative to the scenes folder, so
                // "Shared/ControlsPage.json" is read as "scenes/Shared/ControlsPage.json".
                return engine::AssetFiles::read("scenes/" + name, out);
            },
            issues);
        // The message is evaluated only when the assertion fails, so front() is never asked of an
        // empty list.
        ASSERT_TRUE(issues.errors.empty()) << issues.errors.front();
        load(doc.dump());
        frame();
    }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // Input begins its frame before the scene steps. Events are posted ahead of the call,
            // so the helpers run one frame per touch phase to keep press, move and lift apart.
            input->beginFrame();
            step();
        }
    }
    // A finger pressed at `from`, moved by `by` in one step, lifted there.
    void drag(glm::vec2 from, glm::vec2 by, int finger = 3) {
        // The default finger is 3, while slide() uses 4 and the left-handed test presses with 1
        // and 2, so the gestures have separate ids.
        input->postTouchDown(finger, from);
        frame();
        input->postTouchMove(finger, from + by);
        frame();
        input->postTouchUp(finger, from + by);
        frame();
    }
    // Degrees turned since `before`, as (pitch, yaw) within -180..180.
    glm::vec2 turned(glm::vec3 before) {
        const glm::vec3 now = object("/Player").transform().eulerAngles();
        // Brings a difference to the short way round: an angle going from 0 to 355 gives a
        // remainder of -5, not a turn of 355.
        const auto wrap = [](float a) { return std::remainder(a, 360.0f); };
        return {wrap(now.x - before.x), wrap(now.y - before.y)};
    }
    glm::vec3 angles() { return object("/Player").transform().eulerAngles(); }
    glm::vec2 centreOf(const std::string& path) {
        // Laid out first, so the rectangle reflects changes made since the last step.
        scene->system<engine::UiSystem>()->layout();
        return component<engine::RectTransform>(path).screenRect().centre();
    }
    // The object whose graphic takes a touch at this point, or null where none does.
    engine::Object* hit(glm::vec2 at) {
        scene->system<engine::UiSystem>()->layout();
        engine::Graphic* g = scene->system<engine::UiSystem>()->raycast(at);
        return g ? &g->object() : nullptr;
    }
    SettingsPanel& panel() { return component<SettingsPanel>("/Canvas/Settings"); }
    void openPanel() {
        panel().Open();
        // Thirty steps give the panel time to finish opening before a test touches it; the tests
        // wait as long after Close().
        frame(30);
    }
    // Drags the slider of a row of the panel from its left end to a share of its length.
    void slide(const std::string& row, float share) {
        // The slider's rectangle is read once after a layout, and its middle height is used for
        // all three phases so the finger moves purely sideways.
        scene->system<engine::UiSystem>()->layout();
        const auto r = component<engine::RectTransform>("/Canvas/Settings/" + row + "/Slider").screenRect();
        const float y = r.centre().y;
        input->postTouchDown(4, {r.min.x, y});
        frame();
        // The share is measured from the left edge: on a slider from x 100 to 400, a share of 0.5
        // puts the finger at 250.
        input->postTouchMove(4, {r.min.x + (r.max.x - r.min.x) * share, y});
        frame();
        input->postTouchUp(4, {r.min.x + (r.max.x - r.min.x) * share, y});
        frame();
    }
    engine::AudioDevice& device() { return *context.get<engine::AudioDevice>(); }

    engine::Input* input = nullptr;
};

TEST_F(SettingsInPlay, TheLookMultiplierAndInversionTurnAScriptedDragByTheStoredSettings) {
    // Yaw comes from the sideways drag and pitch from the vertical one. At 4x, 50 pixels give 50 x
    // 0.1 x 4 = 20 degrees on both axes, and inversion makes that pitch positive instead of
    // negative.
    struct Case {
        float sensitivity;
        int invert;
        glm::vec2 drag;
        glm::vec2 turn; // pitch, yaw
    };
    // 0.1 degrees per pixel times the multiplier; dragging up looks up (a negative pitch).
    const Case cases[] = {
        {1.0f, 0, {100, 50}, {-5, 10}}, {2.0f, 0, {100, 50}, {-10, 20}}, {0.25f, 0, {-200, 0}, {0, -5}},
        {4.0f, 1, {50, 50}, {20, 20}},  {1.0f, 1, {0, -100}, {-10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("sensitivity " + std::to_string(c.sensitivity) + " invert " + std::to_string(c.invert));
        // Stored before start(), since this test is about the values a scene finds when it loads.
        settings.setFloat("lookSensitivity", c.sensitivity);
        settings.setInt("invertLook", c.invert);
        start();
        const glm::vec3 before = angles();
        // The drag begins on open ground in the right half, clear of the controls and both message
        // boxes.
        drag({1500, 600}, c.drag);
        const glm::vec2 t = turned(before);
        EXPECT_NEAR(t.x, c.turn.x, 1e-3);
        EXPECT_NEAR(t.y, c.turn.y, 1e-3);
    }
}

TEST_F(SettingsInPlay, ThePanelsSensitivityAndInvertReachTheLookAtOnce) {
    start();
    openPanel();
    slide("LookSensitivity", 1.0f); // the right end: 4x
    // Nothing is reloaded between the slide and this check: the running component must already
    // hold the new multiplier, and the store must hold it too.
    EXPECT_FLOAT_EQ(component<CameraMovement>("/Player").lookMultiplier(), 4.0f);
    EXPECT_FLOAT_EQ(settings.getFloat("lookSensitivity"), 4.0f);
    input->postTouchDown(4, centreOf("/Canvas/Settings/InvertLook/Switch"));
    frame();
    input->postTouchUp(4, centreOf("/Canvas/Settings/InvertLook/Switch"));
    frame();
    EXPECT_EQ(settings.getInt("invertLook"), 1);
    // The panel has to be gone before the drag, because a shown panel would take the touch and the
    // view would not turn.
    panel().Close();
    frame(30);
    const glm::vec3 before = angles();
    drag({1500, 600}, {10, 20});
    const glm::vec2 t = turned(before);
    // Pitch is 20 pixels x 0.1 x 4 = 8, positive because the look is inverted; yaw is 10 x 0.1 x 4
    // = 4.
    EXPECT_NEAR(t.x, 8.0f, 1e-3);
    EXPECT_NEAR(t.y, 4.0f, 1e-3);
}

TEST_F(SettingsInPlay, VolumesReachTheMixerWhenTheSceneStartsAndAtOnceFromThePanel) {
    settings.setInt("musicVolume", 50);
    settings.setInt("effectsVolume", 200); // out of range: full
    start();
    // A setting of 50 reaches the mixer as 0.25, the square of one half, not as 0.5.
    EXPECT_FLOAT_EQ(device().groupVolume(engine::AudioDevice::Group::Music), 0.25f);
    EXPECT_FLOAT_EQ(device().groupVolume(engine::AudioDevice::Group::Effects), 1.0f);
    EXPECT_EQ(log.count("Setting \"effectsVolume\" = 200 is outside 0 to 100; using 100"), 1);

    // What the mixer plays of the two sources, each through its group.
    auto clip = std::make_shared<engine::AudioClip>();
    // Constant samples make the mix plain arithmetic: wherever playback stands, a source adds 0.5
    // times its group's volume.
    clip->samples.assign(1000, 0.5f);
    for (const char* path : {"/Ambient", "/Steps"}) {
        auto& source = component<engine::AudioSource>(path);
        source.setClip(clip);
        // Looping keeps the short clip sounding through the many steps that opening the panel and
        // sliding take.
        source.setLoop(true);
        source.play();
    }
    // Mixes two frames into a buffer with one slot per channel in each, and returns the first
    // channel of the first frame.
    const auto mixed = [&] {
        std::vector<float> out(2 * engine::AudioDevice::channels);
        device().mix(out.data(), 2);
        return out[0];
    };
    // The music gives 0.5 x 0.25 = 0.125. The steps name no group in the scene and come through
    // Effects at full, adding 0.5, for 0.625 in all.
    EXPECT_FLOAT_EQ(mixed(), 0.5f * 0.25f + 0.5f);

    openPanel();
    slide("EffectsVolume", 0.0f);
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(settings.getInt("effectsVolume", -1), 0);
    EXPECT_FLOAT_EQ(mixed(), 0.5f * 0.25f) << "the steps fall silent while they play";
    slide("MusicVolume", 1.0f);
    EXPECT_EQ(settings.getInt("musicVolume", -1), 100);
    // With the effects at zero, this is the music alone at full volume.
    EXPECT_FLOAT_EQ(mixed(), 0.5f);
    EXPECT_EQ(component<engine::Text>("/Canvas/Settings/MusicVolume/Value").text(), "100 %");
}

TEST_F(SettingsInPlay, ADragThatStartsOnAnOnScreenControlOrAShownPanelDoesNotTurnTheView) {
    start();
    int jumps = 0;
    component<engine::Button>("/Canvas/Jump").onClick.addListener([&] { ++jumps; });
    struct Case {
        const char* what;
        glm::vec2 from, by;
        bool turns;
    };
    // Where the finger goes down decides, not where it goes: the joystick drag starts at x 260 and
    // ends at 1460, well inside the look half, yet must not turn the view. The two boxes differ in
    // their CanvasGroup, the hidden one letting touches through.
    const Case cases[] = {
        {"from the jump button", centreOf("/Canvas/Jump"), {-300, 100}, false},
        {"from a hand's button", centreOf("/Canvas/RightHand"), {200, 0}, false},
        {"from the joystick into the look half", centreOf("/Canvas/Joystick"), {1200, 0}, false},
        {"from open ground", {1300, 700}, {-200, 100}, true},
        {"from a message box that takes touches", centreOf("/Canvas/Box"), {-200, 0}, false},
        {"from where a hidden message box lies", centreOf("/Canvas/HiddenBox"), {-200, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec3 before = angles();
        drag(c.from, c.by);
        const glm::vec2 t = turned(before);
        // Yaw alone is enough here: both rows that should turn move 200 pixels sideways, which is
        // 20 degrees at the default sensitivity, far above the threshold of 1.
        EXPECT_EQ(std::abs(t.y) > 1.0f, c.turns) << t.y;
    }
    EXPECT_EQ(jumps, 0) << "the finger left the button before it lifted";
}

TEST_F(SettingsInPlay, LeftHandedControlsAreMirroredAndTakeTheirPressesThereAndTheLookMovesLeft) {
    settings.setInt("leftHanded", 1);
    start();
    // The jump button's centre for the right hand is (1760, 160); mirrored it is (160, 160).
    EXPECT_EQ(hit({160, 160}), &object("/Canvas/Jump"));
    EXPECT_NE(hit({1760, 160}), &object("/Canvas/Jump"));
    // The joystick's centre at x 260 mirrors to 1920 - 260 = 1660.
    EXPECT_EQ(hit({1660, 260}), &object("/Canvas/Joystick"));
    // The hands' buttons trade places, so the left hand's stays left of the right hand's.
    EXPECT_LT(centreOf("/Canvas/LeftHand").x, centreOf("/Canvas/RightHand").x);
    // Mirroring alone would put the left hand's button at x 560 (1920 - 1360) and the right hand's
    // at 330 (1920 - 1590). After the trade they answer at 330 and 560.
    EXPECT_EQ(hit({330, 330}), &object("/Canvas/LeftHand"));
    EXPECT_EQ(hit({560, 380}), &object("/Canvas/RightHand"));

    int jumps = 0;
    component<engine::Button>("/Canvas/Jump").onClick.addListener([&] { ++jumps; });
    input->postTouchDown(1, {160, 160});
    frame();
    input->postTouchUp(1, {160, 160});
    frame();
    EXPECT_EQ(jumps, 1);

    engine::Joystick& joy = component<engine::Joystick>("/Canvas/Joystick");
    input->postTouchDown(2, {1660, 260});
    frame();
    input->postTouchMove(2, {1720, 260});
    frame();
    // The finger moved 60 pixels to the right of the centre with a handle range of 120, so the
    // stick reads half. The mirrored side must not flip its sign.
    EXPECT_NEAR(joy.horizontal(), 0.5f, 1e-4);
    input->postTouchUp(2, {1720, 260});
    frame();

    glm::vec3 before = angles();
    drag({1300, 700}, {200, 0});
    EXPECT_NEAR(turned(before).y, 0.0f, 1e-4) << "the right half no longer looks";
    // Taken again so the second drag is measured by itself.
    before = angles();
    drag({700, 700}, {200, 0});
    // The drag starts left of the middle at x 960 and covers 200 pixels, which is 20 degrees at
    // 0.1 a pixel.
    EXPECT_NEAR(turned(before).y, 20.0f, 1e-3);
}

TEST_F(SettingsInPlay, TheControlsGrowAroundTheirCornerAndFadeAsThePanelSays) {
    start();
    openPanel();
    slide("ControlsSize", 1.0f);    // 150 %
    slide("ControlsOpacity", 0.0f); // 20 %
    panel().Close();
    frame(30);
    const auto jump = component<engine::RectTransform>("/Canvas/Jump").screenRect();
    // The button's 200 pixels grow by 1.5 to 300. Its distance from the corner grows too, from 160
    // to 240, so the enlarged button keeps its place relative to the screen's edges.
    EXPECT_NEAR(jump.max.x - jump.min.x, 300.0f, 1e-3);
    EXPECT_NEAR(jump.centre().x, 1920.0f - 240.0f, 1e-3);
    EXPECT_NEAR(jump.centre().y, 240.0f, 1e-3);
    EXPECT_FLOAT_EQ(component<engine::CanvasGroup>("/Canvas/Jump").alpha(), 0.2f);
    // The point is 140 pixels right of the new centre, inside the grown half width of 150.
    EXPECT_EQ(hit({1920 - 240 + 140, 240}), &object("/Canvas/Jump")) << "a faded control still takes presses";
    // Back to the size and side the scene gave them.
    openPanel();
    // The slider runs from 75 to 150, so a third of its length is 75 + 25 = 100.
    slide("ControlsSize", 1.0f / 3.0f);
    EXPECT_EQ(settings.getInt("controlsSize"), 100);
    EXPECT_NEAR(centreOf("/Canvas/Jump").x, 1760.0f, 1e-3);
}

TEST_F(SettingsInPlay, ADamagedStoredValueIsSaidOnceAndMendedSoTheNextStartIsQuiet) {
    namespace fs = std::filesystem;
    // The process id in the folder's name keeps test runs going at the same time out of each
    // other's files.
    const fs::path dir = fs::path(::testing::TempDir()) / ("gripline_mend-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / engine::Settings::kFileName).string();
    {
        // The inner scope ends this store and its log before the fixture opens the same file, as
        // if an earlier run had written it.
        engine::Log earlier;
        engine::Settings file(earlier);
        ASSERT_TRUE(file.open(path));
        // Two entries are damaged, one out of range and one of the wrong kind. The good volume and
        // the chapter, which the panel does not handle, must come through the mending unchanged.
        file.setInt("musicVolume", 250);
        file.setString("frameCap", "60");
        file.setInt("effectsVolume", 40);
        file.setInt("chapter", 3);
        ASSERT_TRUE(file.flush());
    }
    // Keeps the lines that begin with the settings warning's wording, so anything else the scene
    // logs does not affect the count.
    const auto warnings = [](const engine::Log& l) {
        std::vector<std::string> said;
        for (const auto& line : l.lines())
            if (line.text.rfind("Setting \"", 0) == 0) said.push_back(line.text);
        return said;
    };
    // Opened before the scene starts, so the panel's first read finds the damaged values and the
    // mended ones go back to this file.
    ASSERT_TRUE(settings.open(path));
    start(); // the panel reads the values as the scene starts; each frame flushes the store
    EXPECT_EQ(warnings(log).size(), 2u) << "one line for each damaged value";
    EXPECT_FLOAT_EQ(device().groupVolume(engine::AudioDevice::Group::Music), 1.0f)
        << "the default is what plays";

    // The next start reads the mended file: the defaults, the good values as they were, not a word.
    engine::Log next;
    engine::Settings file(next);
    ASSERT_TRUE(file.open(path));
    const GameSettings read = GameSettings::readAndMend(file, next);
    EXPECT_TRUE(warnings(next).empty()) << warnings(next).front();
    EXPECT_EQ(file.getInt("musicVolume", -1), 100);
    // The text "60" is replaced by the whole number 0, the default, and not converted to 60.
    EXPECT_EQ(file.getInt("frameCap", -1), 0);
    EXPECT_EQ(file.getInt("effectsVolume", -1), 40);
    EXPECT_EQ(file.getInt("chapter", -1), 3);
    EXPECT_EQ(read.effectsVolume(), 40);
    // Mending writes just what was wrong: with nothing to mend, the store has no changes waiting.
    EXPECT_FALSE(file.dirty()) << "a sound file is not written again";
    fs::remove_all(dir);
}

} // namespace

namespace {

// The Controls page as a player meets it: opened from the settings panel, the jump
// moved from B to X (the crouch, which had X, takes B), rumble turned off, and the page closing with
// the panel.
TEST_F(SettingsInPlay, TheControlsPageChangesThePadLayoutAndNoTwoActionsShareAButton) {
    start();
    openPanel();
    auto* ui = scene->system<engine::UiSystem>();
    ui->press(object("/Canvas/Settings/ControlsButton"));
    frame(30);
    EXPECT_EQ(ui->focused(), &object("/Canvas/Settings/Controls/Back")) << "the page holds the focus";
    // With nothing stored for the pad, jump is on B. Wrapping the result in a string compares the
    // text itself.
    EXPECT_EQ(std::string(PadControls::button(settings, PadControls::Jump)), "b");
    ui->press(object("/Canvas/Settings/Controls/PadJump/Stepper/Next"));
    frame();
    EXPECT_EQ(std::string(PadControls::button(settings, PadControls::Jump)), "x");
    // Giving jump the button that crouch held swaps the two, so crouch is left with B and not
    // without a button.
    EXPECT_EQ(std::string(PadControls::button(settings, PadControls::Crouch)), "b");
    // The crouch row was not touched, yet its stepper must move to B's place as well, or the page
    // would show a layout that is no longer stored.
    EXPECT_EQ(component<engine::Stepper>("/Canvas/Settings/Controls/PadCrouch/Stepper").index(), 1);
    ui->press(object("/Canvas/Settings/Controls/Rumble/Switch"));
    frame();
    EXPECT_EQ(settings.getInt("rumble"), 0);
    panel().Close();
    frame(30);
    // The page is a child with its own CanvasGroup. If it stayed interactable after the panel
    // closed, it could go on taking presses while unseen.
    EXPECT_FALSE(component<engine::CanvasGroup>("/Canvas/Settings/Controls").interactable());
}

} // namespace

namespace {

// The Resolution stepper starts on Auto and stores the share of the window the view is drawn at.
TEST_F(SettingsInPlay, TheResolutionStepperStoresAutoOrTheViewsShare) {
    start();
    openPanel();
    auto* ui = scene->system<engine::UiSystem>();
    const auto& stepper = component<engine::Stepper>("/Canvas/Settings/Resolution/Stepper");
    // Nothing is stored yet, so the stepper stands on its first choice, Auto, which is stored as
    // 0.
    EXPECT_EQ(stepper.index(), 0);
    for (int expected : {100, 75, 50}) {
        ui->press(object("/Canvas/Settings/Resolution/Stepper/Next"));
        frame();
        EXPECT_EQ(settings.getInt("resolution", -1), expected);
    }
    // Three presses without a step between them must each count, going from the fourth choice back
    // to the first.
    ui->press(object("/Canvas/Settings/Resolution/Stepper/Previous"));
    ui->press(object("/Canvas/Settings/Resolution/Stepper/Previous"));
    ui->press(object("/Canvas/Settings/Resolution/Stepper/Previous"));
    frame();
    EXPECT_EQ(settings.getInt("resolution", -1), 0) << "Auto again";
    EXPECT_EQ(stepper.index(), 0);
}

} // namespace

namespace {

// Above 100 % the panel's rows are dealt onto pages drawn at the full text size. The page stepper
// beside Back, the mouse wheel and the keys' focus walk each bring the last row (the text size's own)
// into view; a change of the text size keeps that row in view; back at 100 % the rows stand as the
// scene put them, with no pages.
TEST_F(SettingsInPlay, AtLargeTextThePagesReachTheLastRowByTapWheelAndFocusWalk) {
    // Stored before the scene starts, so the rows are already dealt onto pages when the panel
    // first opens.
    settings.setInt("textSize", 150);
    start();
    openPanel();
    auto* ui = scene->system<engine::UiSystem>();
    const SettingsPanel& p = panel();
    // More than two pages means there is one between the first and the last, so a single press
    // cannot pass for reaching the end.
    ASSERT_GT(p.pageCount(), 2);
    EXPECT_EQ(p.page(), 0) << "a scene starts on the first page";
    // A row on another page is inactive, not just moved aside, so being active is the test of
    // being in view.
    const auto shown = [&](const char* row) {
        return object(std::string("/Canvas/Settings/") + row).activeInHierarchy();
    };
    EXPECT_TRUE(shown("LookSensitivity"));
    EXPECT_FALSE(shown("TextSize"));
    // The last page at 150 %. The count may change with the text size, so this is not used after
    // the size is changed below.
    const int last = p.pageCount() - 1;

    // The limit of 10 ends the loop if the row never appears, and the check after it then fails
    // instead of hanging.
    for (int i = 0; i < 10 && !shown("TextSize"); ++i) {
        ui->press(object("/Canvas/Settings/Pages/Next"));
        frame();
    }
    EXPECT_EQ(p.page(), last) << "tapped";
    EXPECT_TRUE(shown("TextSize"));
    EXPECT_FALSE(shown("LookSensitivity"));

    // Turning further than there are pages must stop at the first page and not wrap round to the
    // last.
    for (int i = 0; i < 10; ++i) {
        input->postMouseWheel(1.0f); // away from the player: back up the list
        frame();
    }
    EXPECT_EQ(p.page(), 0);
    for (int i = 0; i < 10 && !shown("TextSize"); ++i) {
        input->postMouseWheel(-1.0f);
        frame();
    }
    EXPECT_EQ(p.page(), last) << "wheeled";
    // Back to the first page, so the walk with the keys has to turn the pages itself.
    for (int i = 0; i < 10; ++i) {
        input->postMouseWheel(1.0f);
        frame();
    }
    ASSERT_EQ(p.page(), 0);

    // Press and release get a step each, so repeated calls count as separate presses.
    const auto key = [&](const char* name) {
        input->postKey(name, true);
        frame();
        input->postKey(name, false);
        frame();
    };
    const auto focusedIn = [&](const std::string& path) {
        const engine::Object* f = ui->focused();
        // The slash after the row's path limits the match to the row's children, so a row whose
        // name merely begins the same is not taken for it. No focus at all counts as false.
        return f && f->path().rfind(path + "/", 0) == 0;
    };
    // More presses than the way needs: the extra ones must leave the focus at the edge, which the
    // check of the path below confirms.
    for (int i = 0; i < 10; ++i)
        key("Down");
    for (int i = 0; i < 4; ++i)
        key("Right");
    ASSERT_NE(ui->focused(), nullptr);
    EXPECT_EQ(ui->focused()->path(), "/Canvas/Settings/Pages/Next") << "the bottom row's right end";
    // Pressing again without moving works because the focus stays on Next while there are pages
    // left to turn.
    for (int i = 0; i < 10 && !shown("TextSize"); ++i)
        key("Return");
    EXPECT_EQ(p.page(), last) << "walked";
    // The last page's Next can go no further: the focus goes to the page's first row. Down the
    // page to its bottom row, across to the Controls button and up into the text size's row, whose
    // Next (150 % is its last) cannot be pressed.
    for (int i = 0; i < 6; ++i)
        key("Down");
    // Stops as soon as the Controls button has the focus, since a further Left could carry it
    // past.
    for (int i = 0; i < 4 && ui->focused() != &object("/Canvas/Settings/ControlsButton"); ++i)
        key("Left");
    key("Up");
    ASSERT_TRUE(focusedIn("/Canvas/Settings/TextSize")) << "the focus reaches the last row";
    // Going from 150 to 125 shows that the focus landed on the row's Previous, the one of its two
    // buttons that can still be pressed.
    key("Return");
    EXPECT_EQ(settings.getInt("textSize"), 125) << "its smaller size, pressed by the keys";
    // One more step before looking, since the smaller text changes how the rows are dealt.
    frame();
    EXPECT_TRUE(shown("TextSize")) << "the row just pressed stays in view";
    EXPECT_GT(p.pageCount(), 1);

    // The first choice is 100 %. It is set on the stepper directly, as the ways of reaching the
    // row have been tested by now.
    component<engine::Stepper>("/Canvas/Settings/TextSize/Stepper").setIndex(0);
    frame(2);
    EXPECT_EQ(settings.getInt("textSize"), 100);
    EXPECT_EQ(p.pageCount(), 1);
    EXPECT_FALSE(shown("Pages"));
    for (engine::RectTransform* row : p.rows())
        EXPECT_TRUE(row->object().activeInHierarchy()) << row->object().path();
    // Dealing the rows onto pages moves them, so going back to 100 % has to restore the exact
    // positions from the scene, the title's included.
    EXPECT_EQ(component<engine::RectTransform>("/Canvas/Settings/LookSensitivity").anchoredPosition(),
              glm::vec2(-450.0f, 245.0f));
    EXPECT_EQ(component<engine::RectTransform>("/Canvas/Settings/Title").anchoredPosition(),
              glm::vec2(0.0f, 455.0f));
}

} // namespace
