// The menu as it ships: its buttons, panels and fades, pressed the way a player taps them.
#include <string>

#include "ads/AdController.h"
#include "flow/GameManager.h"
#include "platform/ads/LocalAdService.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/SceneFixture.h"

namespace {

// Each test gets the shipped scene freshly loaded and finds a widget's timing by bracketing it,
// with one check before the change is due and one after. Shortening a wait can therefore make a
// check look at the wrong side of the change.
class MenuScene : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        // Input and the ad service go into the context before the scene is loaded, so that they
        // are there when its components start.
        input = context.set(std::make_unique<engine::Input>());
        // The desktop's service as it comes: the scene's own ads block sets its pacing.
        ads = static_cast<engine::LocalAdService*>(
            context.set<engine::AdService>(std::make_unique<engine::LocalAdService>()));
        // A returning player: the intro of the first start has been seen.
        settings.setInt("introSeen", 1);
        loadShipped("MainScene");
        step();
    }
    // The press names its object and goes straight to the UiSystem, with no touch position. The
    // system still decides whether the object can be reached, so a panel lying over it keeps the
    // press from it. The result is dropped here; the quit test calls the system itself to see it.
    void press(const std::string& path) { scene->system<engine::UiSystem>()->press(object(path)); }
    void tap() {
        // Down and up are both posted before beginFrame, so the whole tap falls into one frame of
        // the scene.
        input->postTouchDown(0, {10, 10});
        input->postTouchUp(0, {10, 10});
        input->beginFrame();
        step();
        input->beginFrame(); // the next frames see the pointer up, not this tap again
    }
    // The phone's back button (Escape on the desktop), pressed and let go.
    void back() {
        input->postKey("Escape", true);
        input->beginFrame();
        step();
        // The release needs no scene step of its own, but without it the key would stay held and
        // the next back() would not be a new press.
        input->postKey("Escape", false);
        input->beginFrame();
    }

    // Both pointers only borrow: the context owns the objects handed to it in SetUp.
    engine::Input* input = nullptr;
    engine::LocalAdService* ads = nullptr;
};

TEST_F(MenuScene, PlayPulsesThenLoadsThePlayLevel) {
    ASSERT_TRUE(AdController::instance);
    press("/Canvas/Home/Play");
    stepSeconds(0.15);
    // The load is asked for between 0.15 s and 0.25 s after the press, once the button's pulse is
    // over, and not by the press itself.
    EXPECT_FALSE(manager->loadPending());
    stepSeconds(0.1);
    EXPECT_TRUE(manager->loadPending());
}

TEST_F(MenuScene, HowToPlayOpensTheGuideOnItsOfferWhoseAdButtonShowsAnInterstitialAndTheFirstPage) {
    stepSeconds(10.0); // past the service's launch grace; the ad loaded at the start is ready
    press("/Canvas/Home/HowToPlay");
    stepSeconds(0.35);
    EXPECT_TRUE(object("/Canvas/GuidePanel").activeSelf());
    EXPECT_FALSE(ads->isShowing()) << "opening the guide shows no advertisement";
    EXPECT_TRUE(object("/Canvas/GuidePanel/Ads").activeSelf());
    press("/Canvas/GuidePanel/Ads");
    step();
    EXPECT_TRUE(ads->isShowing());
    ads->click();
    step();
    EXPECT_FALSE(object("/Canvas/GuidePanel/Ads").activeSelf());
    // rfind with position 0 can match only at the very start, so this tests how the page begins
    // and leaves the rest of its text free to change.
    EXPECT_EQ(component<engine::Text>("/Canvas/GuidePanel/Details").text().rfind("Walk with the joystick", 0),
              0u);
    press("/Canvas/GuidePanel/Close");
    stepSeconds(0.15);
    EXPECT_FALSE(object("/Canvas/GuidePanel").activeSelf());
}

TEST_F(MenuScene, AtTheFirstStartTheIntroCoversTheMenuUntilItIsTypedAndTapped) {
    // SetUp has already loaded the menu as a returning player's, so the key is removed and the
    // scene loaded again for the intro to come up.
    settings.deleteKey("introSeen");
    loadShipped("MainScene");
    step();
    press("/Canvas/Home/Play");
    stepSeconds(0.3);
    EXPECT_FALSE(manager->loadPending()) << "the intro takes the tap";
    stepSeconds(3.0);
    EXPECT_EQ(settings.getInt("introSeen", 0), 0) << "not seen while it is still typing";
    // With the waits before it this makes about 25.3 s since the load, enough for the whole story
    // to be typed.
    stepSeconds(22.0);
    ASSERT_TRUE(log.contains("Typing is Complete"));
    // The intro counts as seen when its typing ends, before the tap that closes it.
    EXPECT_EQ(settings.getInt("introSeen", 0), 1);
    tap();
    stepSeconds(0.55);
    press("/Canvas/Home/Play");
    stepSeconds(0.25);
    EXPECT_TRUE(manager->loadPending());
}

// The same intro as at the first start, but opened by a button with introSeen already set. It
// covers the menu in the same way: Play gets nothing until the story is typed and a tap has shrunk
// it to scale 0.
TEST_F(MenuScene, StoryShowsTheIntroAgainAndATapClosesItOnceTyped) {
    ASSERT_FALSE(object("/Canvas/Intro").activeSelf()) << "seen before";
    press("/Canvas/Home/Story");
    stepSeconds(0.3);
    ASSERT_TRUE(object("/Canvas/Intro").activeSelf());
    EXPECT_FLOAT_EQ(object("/Canvas/Intro").transform().localScale().x, 1.0f);
    EXPECT_FALSE(component<engine::Text>("/Canvas/Intro/Story").text().empty());
    press("/Canvas/Home/Play");
    stepSeconds(0.3);
    EXPECT_FALSE(manager->loadPending()) << "the story lies over the menu";
    // About 25.6 s after Story was pressed the text is complete, and from then on a tap closes it.
    stepSeconds(25.0);
    tap();
    stepSeconds(0.55);
    EXPECT_FLOAT_EQ(object("/Canvas/Intro").transform().localScale().x, 0.0f);
    press("/Canvas/Home/Play");
    stepSeconds(0.25);
    EXPECT_TRUE(manager->loadPending());
}

// Quit on the menu and the back button at the menu both ask first; Stay and the back button
// again leave the game running.
TEST_F(MenuScene, QuitAndTheBackButtonAtTheMenuAskBeforeTheGameEnds) {
    const auto asking = [&] { return object("/Canvas/QuitPanel").activeSelf(); };
    back();
    stepSeconds(0.3);
    ASSERT_TRUE(asking());
    tap();
    // A pop-up that closes by tapping ignores taps in its first two seconds. The second tap comes
    // about 2.8 s after the panel was asked for, so it shows that this panel ignores taps at any
    // age and not just early ones.
    stepSeconds(2.5);
    tap();
    stepSeconds(0.3);
    EXPECT_TRUE(asking()) << "a tap beside it is no answer";
    back();
    stepSeconds(0.3);
    EXPECT_FALSE(asking());

    press("/Canvas/Quit");
    stepSeconds(0.3);
    ASSERT_TRUE(asking());
    // A null result means that no object took the press.
    EXPECT_EQ(scene->system<engine::UiSystem>()->press(object("/Canvas/Home/Chapters")), nullptr)
        << "the menu beneath waits for the answer";
    press("/Canvas/QuitPanel/Box/Stay");
    stepSeconds(0.4);
    EXPECT_FALSE(asking());
    EXPECT_FALSE(manager->quitRequested());

    press("/Canvas/Quit");
    stepSeconds(0.3);
    press("/Canvas/QuitPanel/Box/Quit");
    stepSeconds(0.3);
    EXPECT_TRUE(manager->quitRequested());
    EXPECT_TRUE(log.contains("Leaving the game"));
}

// An event card past the progress is marked Locked from the start, and choosing one says which
// chapter Play starts instead.
TEST_F(MenuScene, EventCardsPastTheProgressShowLockedAndSayWhatStartsInstead) {
    // One row is a saved progress, the locks it should show ('1' for a shown lock, events 0 to 2
    // from left to right), the card tapped, and what the tap leaves behind. A null hint means the
    // hint keeps its starting text. The chapter is the stored number, counted from zero, so the
    // first row stores 2 where the hint says chapter 3.
    struct Case {
        int passed;
        const char* locks; // events 0, 1, 2
        int tapped;
        const char* hint;
        int chapter;
    };
    // In the rows with an open card, event 0 stores chapter 4 and event 1 stores chapter 5. The
    // second and third rows both end at chapter 4, once as the replacement for locked event 2 and
    // once as the choice of event 0 itself, and only the hint tells them apart.
    const Case cases[] = {
        {2, "111", 0, "Locked: Play starts chapter 3, Market Adventure instead", 2},
        {4, "011", 2, "Locked: Play starts The Hunt instead", 4},
        {4, "011", 0, nullptr, 4},
        {6, "000", 1, nullptr, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("progress " + std::to_string(c.passed) + ", event " + std::to_string(c.tapped));
        // The progress is written before the load because the locks are checked as the scene first
        // shows them, before any press.
        settings.setInt("TotalPassChapter", c.passed);
        loadShipped("MainScene");
        step();
        // Read before the press, since a row without a hint expects exactly this text afterwards.
        const std::string hintAtStart = component<engine::Text>("/Canvas/EventScreen/Hint").text();
        std::string locks;
        for (int k = 0; k < 3; ++k)
            locks +=
                object("/Canvas/EventScreen/Event" + std::to_string(k) + "/lock").activeSelf() ? '1' : '0';
        EXPECT_EQ(locks, c.locks);
        press("/Canvas/Home/Events");
        stepSeconds(1.0);
        press("/Canvas/EventScreen/Event" + std::to_string(c.tapped));
        stepSeconds(0.3);
        EXPECT_EQ(component<engine::Text>("/Canvas/EventScreen/Hint").text(), c.hint ? c.hint : hintAtStart);
        // The fallback of -1 is no chapter, so a missing setting cannot pass for chapter 0.
        EXPECT_EQ(settings.getInt("chapter", -1), c.chapter);
    }
}

TEST_F(MenuScene, AboutOpensAndATapClosesItOnlyAfterItsFirstTwoSeconds) {
    press("/Canvas/Home/About");
    stepSeconds(0.35);
    EXPECT_TRUE(object("/Canvas/AboutPanel").activeSelf());
    // This tap comes at 0.35 s and must be ignored. The next one comes at about 2.35 s, past the
    // two seconds, and closes the panel.
    tap();
    stepSeconds(1.0);
    EXPECT_TRUE(object("/Canvas/AboutPanel").activeSelf());
    stepSeconds(1.0);
    tap();
    stepSeconds(0.15);
    EXPECT_FALSE(object("/Canvas/AboutPanel").activeSelf());
}

TEST_F(MenuScene, TheBackButtonClosesTheOpenPanelThenTheOpenScreen) {
    press("/Canvas/Home/About");
    stepSeconds(0.35);
    ASSERT_TRUE(object("/Canvas/AboutPanel").activeSelf());
    back(); // at once, without waiting for the panel's tap-to-close
    stepSeconds(0.3);
    EXPECT_FALSE(object("/Canvas/AboutPanel").activeSelf());

    press("/Canvas/Home/Chapters");
    stepSeconds(1.5);
    auto& screen = component<engine::CanvasGroup>("/Canvas/ChapterScreen");
    ASSERT_TRUE(screen.interactable());
    back();
    stepSeconds(1.5);
    EXPECT_FALSE(screen.interactable());
    // Alpha 0 shows that the fade out has finished, and not only that the screen stopped taking
    // presses.
    EXPECT_EQ(screen.alpha(), 0.0f);
    back(); // nothing open: the menu stays as it is
    stepSeconds(0.5);
    EXPECT_FALSE(screen.interactable());
}

TEST_F(MenuScene, SettingsOpenFromTheMenuAndFromThePausePanelAndTheBackButtonClosesThemFirst) {
    // Open means fully open: usable, blocking what lies beneath and at full alpha. A panel still
    // fading counts as not open, which is why the alpha is checked separately after closing.
    const auto open = [&](const char* path) {
        const auto& group = component<engine::CanvasGroup>(path);
        return group.interactable() && group.blocksRaycasts() && group.alpha() == 1.0f;
    };
    press("/Canvas/SettingsButton");
    stepSeconds(0.6);
    EXPECT_TRUE(open("/Canvas/Settings"));
    back();
    stepSeconds(0.5);
    EXPECT_FALSE(open("/Canvas/Settings"));
    EXPECT_EQ(component<engine::CanvasGroup>("/Canvas/Settings").alpha(), 0.0f);

    loadShipped("MC_maps");
    stepSeconds(0.5);
    press("/Canvas/Pause/PauseButton");
    press("/Canvas/Pause/Panel/Settings");
    step(30); // frames: the game clock stands still while paused
    EXPECT_TRUE(open("/Canvas/Pause/Settings"));
    back();
    step(30);
    EXPECT_FALSE(open("/Canvas/Pause/Settings"));
    // One press of back closes the topmost layer only: the settings go, while the pause panel and
    // the pause itself stay.
    EXPECT_TRUE(open("/Canvas/Pause/Panel"));
    EXPECT_TRUE(scene->paused());
    press("/Canvas/Pause/Panel/Settings");
    step(30);
    press("/Canvas/Pause/Settings/Back");
    step(30);
    EXPECT_FALSE(open("/Canvas/Pause/Settings"));
    EXPECT_TRUE(scene->paused());
}

TEST_F(MenuScene, ThePlayLevelHasItsOwnAdapterAndItsEndButtonsPulseBeforeTheyAct) {
    loadShipped("MC_maps");
    ASSERT_TRUE(AdController::instance);
    // Comparing addresses proves that the shared instance is this scene's own adapter and not one
    // left from the menu that SetUp loaded.
    EXPECT_EQ(&AdController::instance->object(), &object("/Ads"));
    stepSeconds(0.6);
    EXPECT_TRUE(ads->isInitialized());

    component<GameManager>("/GameManager").ShowLevelComplete();
    stepSeconds(0.6);
    press("/Canvas/LevelComplete/Continue");
    // The same bracket as for Play on the menu: nothing at 0.15 s, the load pending at 0.25 s.
    stepSeconds(0.15);
    EXPECT_FALSE(manager->loadPending());
    stepSeconds(0.1);
    EXPECT_TRUE(manager->loadPending());
    // The fallback is 0, so a 1 can come only from a stored value: finishing the first chapter and
    // going on has moved the setting to the next one.
    EXPECT_EQ(settings.getInt("chapter", 0), 1);
}

} // namespace
