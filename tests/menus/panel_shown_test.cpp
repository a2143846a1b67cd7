/*
 * Switches a panel's raycast blocking on and off and counts, frame by frame, how often PanelShown
 * fires its event.
 */
#include "menus/PanelShown.h"
#include "support/SceneFixture.h"

namespace {

class PanelShownTest : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        load(R"({"objects": [
          {"name": "Panel", "components": [{"type": "CanvasGroup", "alpha": 0, "interactable": false, "blocksRaycasts": false},
            {"type": "PanelShown"}]}]})");
        step();
        component<PanelShown>("/Panel").onShown.addListener([this] { ++shown; });
    }
    engine::CanvasGroup& group() { return component<engine::CanvasGroup>("/Panel"); }
    int shown = 0;
};

TEST_F(PanelShownTest, FiresOncePerAppearanceHoweverOftenThePanelIsShown) {
    step(5);
    EXPECT_EQ(shown, 0);
    group().setBlocksRaycasts(true);
    group().fadeTo(1.0f, 0.5);
    // One step is enough: the event comes as the half-second fade begins, not at its end.
    step();
    EXPECT_EQ(shown, 1);
    group().setBlocksRaycasts(true); // shown again while up, as a second catch does
    step(40);
    EXPECT_EQ(shown, 1);
    // A frame passes with blocking off, so the next switch on is a new appearance.
    group().setBlocksRaycasts(false);
    step();
    group().setBlocksRaycasts(true);
    step();
    EXPECT_EQ(shown, 2);
}

} // namespace
