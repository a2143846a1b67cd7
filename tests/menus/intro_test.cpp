/*
 * Plays a typed-out intro panel frame by frame and checks its typing speed, its closing by a tap,
 * its replay and whether it shows again on a later visit. The typer writes into the label, and its
 * typed and closed events both mark the intro as seen in the settings. Those settings outlive a
 * reload within one test, so calling open again stands for the next visit.
 */
#include "menus/ShowOnFirstStart.h"
#include "menus/TypeText.h"
#include "platform/input/Input.h"
#include "support/SceneFixture.h"

namespace {

class Intro : public testsupport::SceneFixture {
protected:
    void open(const std::string& text) {
        // The input is created before the load and replaced at each open, so no press carries over
        // from an earlier visit.
        input = context.set(std::make_unique<engine::Input>());
        load(R"({"objects": [{"name": "Intro", "components": [{"type": "ShowOnFirstStart"}], "children": [
            {"name": "Label", "components": [{"type": "Text"}]},
            {"name": "Typer", "components": [{"type": "TypeText", "Parent": "/Intro", "txtComponent": "/Intro/Label",
              "onTyped": [{"target": "/Intro", "type": "ShowOnFirstStart", "method": "MarkSeen"}],
              "onClosed": [{"target": "/Intro", "type": "ShowOnFirstStart", "method": "MarkSeen"}],
              "text": ")" +
             text + R"("}]}]}]})");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Input moves on before the scene steps, so a press posted between calls is seen by
            // the very next step.
            input->beginFrame();
            step();
        }
    }
    // Adding 0.5 rounds to the nearest frame; a plain cast could lose one when the product falls
    // just under a whole number.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    void press() { input->postMouseButton(0, true); }
    void release() { input->postMouseButton(0, false); }
    std::string shown() { return component<engine::Text>("/Intro/Label").text(); }
    TypeText& typer() { return component<TypeText>("/Intro/Typer"); }
    float scale() { return object("/Intro").transform().localScale().x; }
    engine::Input* input = nullptr;
};

TEST_F(Intro, TypesOneCharacterEveryTenthOfASecondAndSaysWhenItIsDone) {
    open("Letter");
    frames(1);
    EXPECT_EQ(shown(), "L");
    seconds(0.35);
    // The first letter comes at once and the next ones at 0.1, 0.2 and 0.3 s, which makes four by
    // 0.35 s.
    EXPECT_EQ(shown(), "Lett");
    seconds(0.2);
    EXPECT_EQ(shown(), "Letter");
    EXPECT_FALSE(typer().typingComplete()) << "the last character is followed by its pause too";
    seconds(0.1);
    EXPECT_TRUE(typer().typingComplete());
    EXPECT_EQ(log.count("Typing is Complete"), 1);
}

TEST_F(Intro, AHeldFingerTypesFasterAndATapWhileTypingNeverCloses) {
    open("abcdefghijklmnopqrst");
    frames(1);
    press();
    frames(1);
    EXPECT_DOUBLE_EQ(typer().delay(), 0.03);
    // At 60 frames a second a 0.03 s delay takes two frames, so these 18 frames give about nine
    // letters; the normal speed would give three.
    seconds(0.3);
    EXPECT_GE(shown().size(), 7u) << "a character every two frames while held";
    release();
    frames(1);
    EXPECT_DOUBLE_EQ(typer().delay(), 0.1);
    std::size_t atRelease = shown().size();
    seconds(0.3);
    // Three letters are due in 0.3 s; the fourth allows for one already pending at the release.
    EXPECT_LE(shown().size(), atRelease + 4);
    EXPECT_FALSE(typer().typingComplete());
    seconds(0.6);
    // The earlier press and release came during typing, so the panel must still be at full size.
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST_F(Intro, APressAndReleaseInOneFrameKeepsTheNormalSpeed) {
    open("abcdef");
    frames(1);
    press();
    release();
    // Both events arrive before this frame begins, so the typer does not find the button held.
    frames(1);
    EXPECT_DOUBLE_EQ(typer().delay(), 0.1);
}

TEST_F(Intro, TheFirstTapAfterTheTextIsOutShrinksThePanelAway) {
    open("");
    // An empty text has no letters to wait for, so typing is complete within a few frames.
    frames(3);
    EXPECT_TRUE(typer().typingComplete());
    EXPECT_EQ(shown(), "");
    press();
    frames(1);
    release();
    seconds(0.55);
    EXPECT_FLOAT_EQ(scale(), 0.0f);
    EXPECT_TRUE(object("/Intro").activeSelf()) << "shrunk, not switched off";
}

// The menu marks the intro seen on its end (typed out, or closed early), as the shipped scene binds it.
TEST_F(Intro, ItIsSeenOnlyOnceTypedOutOrClosedAndThenStaysAwayOnTheNextVisit) {
    open("abc");
    EXPECT_TRUE(object("/Intro").activeSelf());
    // Five frames are under a tenth of a second, so just the first letter is out and neither event
    // has fired.
    frames(5);
    EXPECT_EQ(settings.getInt("introSeen", 0), 0) << "a player who leaves mid-story meets it again";
    open("abc");
    EXPECT_TRUE(object("/Intro").activeSelf());
    seconds(0.5);
    ASSERT_TRUE(typer().typingComplete());
    EXPECT_EQ(settings.getInt("introSeen", 0), 1);
    open("abc");
    EXPECT_FALSE(object("/Intro").activeSelf());
    frames(60);
    // An inactive panel does not run its typer, so the label stays empty for the whole second.
    EXPECT_EQ(shown(), "");

    // Without the key the panel shows again, so the 1 read below can come just from closing early.
    settings.deleteKey("introSeen");
    open("a long story that is closed before its end");
    frames(3);
    typer().CloseIntro();
    EXPECT_EQ(settings.getInt("introSeen", 0), 1);
}

TEST_F(Intro, ReplayBringsThePanelBackAndTypesTheStoryAgainFromTheStart) {
    open("abc");
    seconds(0.5);
    press();
    frames(1);
    release();
    seconds(0.55);
    ASSERT_FLOAT_EQ(scale(), 0.0f);
    typer().Replay();
    // Size, text and completion are reset inside the call, before any frame runs.
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(typer().typingComplete());
    frames(1);
    EXPECT_EQ(shown(), "a");
    seconds(0.5);
    EXPECT_EQ(shown(), "abc");
    EXPECT_TRUE(typer().typingComplete());
    press();
    frames(1);
    release();
    seconds(0.55);
    EXPECT_FLOAT_EQ(scale(), 0.0f) << "closed by a tap again";

    // From a menu that starts without it (seen before), the panel wakes and types once.
    open("xy");
    // The first story in this test was typed out and marked as seen, which keeps the panel away
    // here.
    ASSERT_FALSE(object("/Intro").activeSelf());
    typer().Replay();
    EXPECT_TRUE(object("/Intro").activeSelf());
    seconds(0.4);
    EXPECT_EQ(shown(), "xy") << "one typing, not two";
}

} // namespace
