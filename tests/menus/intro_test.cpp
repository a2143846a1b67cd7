#include "menus/ShowOnFirstStart.h"
#include "menus/TypeText.h"
#include "platform/input/Input.h"
#include "support/SceneFixture.h"

namespace {

class Intro : public testsupport::SceneFixture {
protected:
    void open(const std::string& text) {
        input = context.set(std::make_unique<engine::Input>());
        load(R"({"objects": [{"name": "Intro", "components": [{"type": "ShowOnFirstStart"}], "children": [
            {"name": "Label", "components": [{"type": "Text"}]},
            {"name": "Typer", "components": [{"type": "TypeText", "Parent": "/Intro", "txtComponent": "/Intro/Label",
              "text": ")" +
             text + R"("}]}]}]})");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            input->beginFrame();
            step();
        }
    }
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
    seconds(0.3);
    EXPECT_GE(shown().size(), 7u) << "a character every two frames while held";
    release();
    frames(1);
    EXPECT_DOUBLE_EQ(typer().delay(), 0.1);
    std::size_t atRelease = shown().size();
    seconds(0.3);
    EXPECT_LE(shown().size(), atRelease + 4);
    EXPECT_FALSE(typer().typingComplete());
    seconds(0.6);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST_F(Intro, APressAndReleaseInOneFrameKeepsTheNormalSpeed) {
    open("abcdef");
    frames(1);
    press();
    release();
    frames(1);
    EXPECT_DOUBLE_EQ(typer().delay(), 0.1);
}

TEST_F(Intro, TheFirstTapAfterTheTextIsOutShrinksThePanelAway) {
    open("");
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

TEST_F(Intro, ComingBackToTheMenuFindsTheIntroAlreadySeen) {
    open("abc");
    EXPECT_TRUE(object("/Intro").activeSelf());
    EXPECT_EQ(settings.getInt("introSeen", 0), 1);
    open("abc");
    EXPECT_FALSE(object("/Intro").activeSelf());
    frames(60);
    EXPECT_EQ(shown(), "");
}

} // namespace
