/*
 * Drives pulse buttons, a toggle, a tap-to-close pop-up and a pair of fades on one small canvas,
 * and checks their scale, alpha, timing and events. Presses go straight to the UiSystem, while
 * taps travel through Input and need a frame to arrive. The showing and the hiding fade are two
 * components on the same object and share its CanvasGroup, so each test of one also depends on the
 * state the other left. Requests for advertisements are counted by their log lines.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdController.h"
#include "menus/FadeInOut.h"
#include "menus/Panel.h"
#include "menus/btnClicker.h"
#include "platform/ads/LocalAdService.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiSystem.h"
#include "support/SceneFixture.h"

namespace {

using engine::Button;
using engine::CanvasGroup;

// A menu: a pulse button, a toggle button, a pop-up panel (closed: inactive at scale 0), a panel
// group shown by one button and hidden by another, and the ad adapter they ask for interstitials.
const char* kMenu = R"({"objects": [
  {"name": "Ads", "components": [{"type": "AdController", "_androidGameId": "g", "_adUnitId": "Menu_Inter"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Play", "components": [{"type": "RectTransform", "anchoredPosition": [-600, 0], "sizeDelta": [300, 120]},
       {"type": "Image"}, {"type": "Button"}, {"type": "btnClicker"}]},
    {"name": "Sound", "components": [{"type": "RectTransform", "anchoredPosition": [-600, -300], "sizeDelta": [120, 120]},
       {"type": "Image"}, {"type": "Button"}, {"type": "btnClicker", "useToggle": true}]},
    {"name": "Popup", "active": false, "transform": {"scale": [0, 0, 0]}, "components": [
       {"type": "RectTransform", "sizeDelta": [600, 400]}, {"type": "Image"}, {"type": "Panel"}]},
    {"name": "Open", "components": [{"type": "RectTransform", "anchoredPosition": [600, 300], "sizeDelta": [200, 100]},
       {"type": "Image"}, {"type": "Button"}]},
    {"name": "Close", "components": [{"type": "RectTransform", "anchoredPosition": [600, -300], "sizeDelta": [200, 100]},
       {"type": "Image"}, {"type": "Button"}]},
    {"name": "Box", "components": [{"type": "RectTransform", "sizeDelta": [400, 300]}, {"type": "Image"},
       {"type": "CanvasGroup"},
       {"type": "FadeInOut", "FadeOut": true, "btn": "/Canvas/Open", "obj": "/Canvas/Box"},
       {"type": "FadeInOut", "FadeIn": true, "btn": "/Canvas/Close", "obj": "/Canvas/Box"}]}
  ]}]})";

class WidgetsTest : public testsupport::SceneFixture {
protected:
    // The constructor runs before SetUp, so input and ad service are in the context before the
    // scene is loaded.
    WidgetsTest() {
        input = context.set(std::make_unique<engine::Input>());
        engine::LocalAdSettings s;
        s.initializeDelay = 0.0;
        s.loadDelay = 0.0;
        // The service refuses every show: the fades must go on without the advertisement.
        s.pacingSeconds = 0.0;
        // Far longer than the few seconds a test runs, so the launch grace never ends.
        s.launchGraceSeconds = 1000.0;
        context.set<engine::AdService>(std::make_unique<engine::LocalAdService>(s));
    }

    void SetUp() override {
        load(kMenu);
        step();
        // Drops what loading and the first step logged, so that adLines() counts only what a test
        // causes.
        log.clear();
    }

    void press(const std::string& path) { scene->system<engine::UiSystem>()->press(object(path)); }
    void tap() {
        input->postTouchDown(0, {5, 5});
        input->postTouchUp(0, {5, 5});
        frame();
    }
    // Input comes first, so a touch posted just before is seen by the scene in this same frame.
    void frame() {
        input->beginFrame();
        step();
    }
    // Runs frames until the scene's clock has moved on by the given time. The 1e-9 absorbs
    // rounding: 0.1 s is six frames of 1/60 s, and a sum a hair below 0.1 would otherwise cost a
    // seventh. The clock must be running, since in a paused scene the loop would not end.
    void frames(double seconds) {
        for (double end = scene->time() + seconds - 1e-9; scene->time() < end;)
            frame();
    }
    float scaleOf(const std::string& path) { return object(path).transform().localScale().x; }
    CanvasGroup& box() { return component<CanvasGroup>("/Canvas/Box"); }
    // Picked by the order of the components in kMenu: index 0 is the one with FadeOut, wired to
    // Open, and index 1 the one with FadeIn, wired to Close. In these widgets fading out makes the
    // panel appear and fading in makes it go, so swapping the two entries would swap the helpers.
    FadeInOut& shower() { return *object("/Canvas/Box").getComponents<FadeInOut>()[0]; }
    FadeInOut& hider() { return *object("/Canvas/Box").getComponents<FadeInOut>()[1]; }
    // The line is logged when an advertisement is asked for, so it counts even though the service
    // refuses the show.
    int adLines() { return log.count("Showing Ad: Menu_Inter"); }

    engine::Input* input = nullptr;
};

TEST_F(WidgetsTest, ThreeTapsWithinThePulseAreOneClickFiredWhenThePulseEnds) {
    int clicks = 0;
    component<btnClicker>("/Canvas/Play").onClick.addListener([&] { ++clicks; });
    press("/Canvas/Play");
    for (int i = 0; i < 2; ++i) {
        step(4); // about 0.067 s between taps
        press("/Canvas/Play");
    }
    // The third tap came 8 frames, about 0.133 s, after the first, and the pulse is still running
    // with nothing fired.
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(scaleOf("/Canvas/Play"), 1.0f);
    stepSeconds(0.2);
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(scaleOf("/Canvas/Play"), 1.0f);
    press("/Canvas/Play"); // idle again: the next tap is a click
    stepSeconds(0.2);
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetsTest, AToggleGrowsAndFiresOnActiveThenShrinksAndFiresOnDeactive) {
    auto& toggle = component<btnClicker>("/Canvas/Sound");
    std::vector<std::string> fired;
    toggle.OnActive.addListener([&] { fired.push_back("on"); });
    toggle.OnDeactive.addListener([&] { fired.push_back("off"); });
    // Listened to only to show that it stays silent: a toggle's presses appear in the list as on
    // and off, never as click.
    toggle.onClick.addListener([&] { fired.push_back("click"); });

    press("/Canvas/Sound");
    press("/Canvas/Sound"); // while it grows: ignored
    stepSeconds(0.1);
    EXPECT_EQ(fired, std::vector<std::string>{"on"});
    EXPECT_FLOAT_EQ(scaleOf("/Canvas/Sound"), 1.2f);
    step(10);
    EXPECT_FLOAT_EQ(scaleOf("/Canvas/Sound"), 1.2f); // stays enlarged while on

    press("/Canvas/Sound");
    stepSeconds(0.1);
    EXPECT_EQ(fired, (std::vector<std::string>{"on", "off"}));
    EXPECT_FLOAT_EQ(scaleOf("/Canvas/Sound"), 1.0f);
    EXPECT_FALSE(toggle.active());
}

TEST_F(WidgetsTest, APanelClosesByTapOnlyTwoSecondsAfterItsFirstOpeningThenAtOnce) {
    auto& panel = component<Panel>("/Canvas/Popup");
    panel.Fade_Out();
    frame();
    EXPECT_TRUE(object("/Canvas/Popup").activeSelf());
    frames(0.1);
    EXPECT_FLOAT_EQ(scaleOf("/Canvas/Popup"), 1.0f);
    // Each round is 21 frames of waiting and one for the tap. With the opening frame and the 0.1 s
    // before, the fifth tap falls at about 1.95 s, just short of the two seconds.
    for (int i = 0; i < 5; ++i) {
        frames(0.35);
        tap();
    }
    // At about 2.15 s the panel is armed but still open, so the earlier taps were dropped and not
    // kept for later.
    frames(0.2);
    EXPECT_TRUE(object("/Canvas/Popup").activeSelf()) << "closed during its first 2 s";
    frames(0.3);
    tap();
    frames(0.1);
    EXPECT_FALSE(object("/Canvas/Popup").activeSelf());
    EXPECT_FLOAT_EQ(scaleOf("/Canvas/Popup"), 0.0f);

    panel.Fade_Out();
    frames(0.1);
    // Only about 0.1 s after reopening: the wait belongs to the first opening, and the panel stays
    // armed afterwards.
    tap();
    frames(0.15);
    EXPECT_FALSE(object("/Canvas/Popup").activeSelf()) << "a later opening closes at the first tap";
}

TEST_F(WidgetsTest, APanelWithNoClickingClosesOnlyThroughFadeIn) {
    auto& panel = component<Panel>("/Canvas/Popup");
    panel.noClicking = true;
    panel.Fade_Out();
    frames(2.5);
    // The panel arms as usual after two seconds. It is noClicking that makes it ignore the tap, so
    // being armed does not by itself mean that a tap closes it.
    EXPECT_TRUE(panel.clickCloseArmed());
    tap();
    frames(0.2);
    EXPECT_TRUE(object("/Canvas/Popup").activeSelf());
    panel.Fade_In();
    frames(0.2);
    EXPECT_FALSE(object("/Canvas/Popup").activeSelf());
}

TEST_F(WidgetsTest, AButtonDrivenShowPulsesAsksForAnAdAndFadesInWithItsHooks) {
    EXPECT_FLOAT_EQ(box().alpha(), 0.0f);
    EXPECT_FALSE(box().interactable());
    EXPECT_FALSE(box().blocksRaycasts());
    std::vector<std::string> fired;
    shower().onStartHook.addListener([&] { fired.push_back("start"); });
    shower().onComplete.addListener([&] { fired.push_back("complete"); });

    press("/Canvas/Open");
    step(3);
    EXPECT_GT(scaleOf("/Canvas/Open"), 1.0f);
    press("/Canvas/Open"); // busy: ignored
    // About 0.25 s after the press the pulse is over, the advertisement has been asked for and the
    // fade has just begun. The panel is usable from the start of the fade, while its alpha is
    // still below 0.2.
    stepSeconds(0.2);
    EXPECT_EQ(adLines(), 1);
    EXPECT_TRUE(box().interactable());
    EXPECT_LT(box().alpha(), 0.2f);
    stepSeconds(0.5);
    EXPECT_FLOAT_EQ(box().alpha(), 1.0f);
    EXPECT_TRUE(box().blocksRaycasts());
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "complete"}));
    EXPECT_FALSE(shower().busy());
    // Still one request, so the press made while the fade was busy was not queued to run later.
    EXPECT_EQ(adLines(), 1);

    press("/Canvas/Close");
    stepSeconds(0.75);
    EXPECT_EQ(adLines(), 2);
    EXPECT_FLOAT_EQ(box().alpha(), 0.0f);
    EXPECT_FALSE(box().interactable());
    EXPECT_FALSE(box().blocksRaycasts());
}

TEST_F(WidgetsTest, WithBothFlagsAPressRunsOnlyTheAppearingPath) {
    load(R"({"objects": [
      {"name": "Ads", "components": [{"type": "AdController", "_androidGameId": "g", "_adUnitId": "Menu_Inter"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"name": "Go", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
           {"type": "Button"}]},
        {"name": "Both", "components": [{"type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [200, 100]},
           {"type": "Image"}, {"type": "CanvasGroup"},
           {"type": "FadeInOut", "FadeIn": true, "FadeOut": true, "btn": "/Canvas/Go", "obj": "/Canvas/Both"}]}]}]})");
    step();
    auto& group = component<CanvasGroup>("/Canvas/Both");
    EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
    press("/Canvas/Go");
    stepSeconds(0.2);
    std::vector<float> alphas;
    for (int i = 0; i < 40; ++i) {
        alphas.push_back(group.alpha());
        step();
    }
    // Readings that never fall show that no hide ran beside the show, since a hide would pull the
    // alpha down. The 40 steps cover about 0.67 s, enough for the fade to reach 1.
    EXPECT_TRUE(std::is_sorted(alphas.begin(), alphas.end()));
    EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
    EXPECT_TRUE(group.interactable());
    EXPECT_EQ(log.count("Showing Ad: Menu_Inter"), 1);
}

TEST_F(WidgetsTest, ADirectHideOfAHiddenPanelJumpsToFullAndFadesWithHooksAndNoAd) {
    int starts = 0, completes = 0;
    hider().onStartHook.addListener([&] { ++starts; });
    hider().onComplete.addListener([&] { ++completes; });
    // Called directly, without the button, so there is no pulse and no request for an
    // advertisement. The box starts at alpha 0, yet the hide begins from full, which is why one
    // step later it still reads above 0.95.
    hider().Fade_In_Method();
    step();
    EXPECT_GT(box().alpha(), 0.95f);
    EXPECT_TRUE(box().interactable()); // usable while it fades
    stepSeconds(0.5);
    EXPECT_FLOAT_EQ(box().alpha(), 0.0f);
    EXPECT_FALSE(box().interactable());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(adLines(), 0);
}

TEST_F(WidgetsTest, StartOnEnbleFiresOnStartAtEnableInsteadOfAtTheStartOfAHide) {
    int starts = 0;
    FadeInOut& f = hider();
    f.StartOnEnble = true;
    f.onStartHook.addListener([&] { ++starts; });
    // The flag is set after the scene has started, so the component is switched off and on to go
    // through its enabling once more with the flag in place.
    f.setEnabled(false);
    f.setEnabled(true);
    EXPECT_EQ(starts, 1);
    f.Fade_In_Method();
    stepSeconds(0.6);
    EXPECT_EQ(starts, 1);
    // Only the hide gives up its start hook to the enabling; a show on the same component still
    // fires it and brings the count to 2.
    f.Fade_Out_Method();
    stepSeconds(0.6);
    EXPECT_EQ(starts, 2);
}

// A look away and back (hide, then show before the hide has ended) must leave the panel usable.
TEST_F(WidgetsTest, ALaterFadeReplacesOneStillRunning) {
    shower().Fade_Out_Method();
    stepSeconds(0.6);
    hider().Fade_In_Method();
    stepSeconds(0.2);
    // The hide is 0.2 s old and still running. Were it left to finish, its end would switch off
    // interaction on the panel that is now being shown.
    hider().Fade_Out_Method();
    stepSeconds(0.6);
    EXPECT_FLOAT_EQ(box().alpha(), 1.0f);
    EXPECT_TRUE(box().interactable());
    EXPECT_TRUE(box().blocksRaycasts());
}

TEST_F(WidgetsTest, FadesAndPulsesGoOnWithoutAnAdapterOrAfterTheirComponentIsGone) {
    scene->destroy(object("/Ads"));
    step();
    press("/Canvas/Open");
    stepSeconds(0.75);
    EXPECT_FLOAT_EQ(box().alpha(), 1.0f);

    // Buttons outlive the widgets that listened to them.
    press("/Canvas/Close");
    // The hide's button was pressed just before, so the component goes while its pulse is under
    // way. The box must stay at full alpha, both now and after Close is pressed again.
    scene->destroy(hider());
    scene->destroy(component<btnClicker>("/Canvas/Play"));
    step();
    press("/Canvas/Play");
    press("/Canvas/Close");
    stepSeconds(0.75);
    EXPECT_FLOAT_EQ(box().alpha(), 1.0f);
}

} // namespace
