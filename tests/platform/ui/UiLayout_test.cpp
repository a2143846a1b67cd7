#include <functional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/SceneFixture.h"

namespace {

using engine::Input;
using engine::RectTransform;
using engine::UiSystem;

// A 1920 x 1080 canvas at scale 1; a panel filling it, and a 200 x 100 image in its centre.
const char* kScreen =
    R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
  "children": [{"name": "Panel", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "CanvasGroup"}],
    "children": [{"name": "Box", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"}]}]}]}]})";

class UiLayoutTest : public testsupport::SceneFixture {
public:
    UiLayoutTest() { input = context.set(std::make_unique<Input>()); }
    UiSystem& ui() { return *scene->system<UiSystem>(); }
    RectTransform& box() { return component<RectTransform>("/Canvas/Panel/Box"); }
    bool boxHitAt(glm::vec2 p) {
        engine::Graphic* g = ui().raycast(p);
        return g && &g->object() == &object("/Canvas/Panel/Box");
    }
    Input* input = nullptr;
};

TEST_F(UiLayoutTest, ASettledScreenIsNotLaidOutAgain) {
    load(kScreen);
    step(3);
    const long settled = ui().layoutCount();
    step(30);
    EXPECT_EQ(ui().layoutCount(), settled);
    EXPECT_TRUE(boxHitAt({960, 540}));
}

// A fade moves nothing: the panel's elements take its alpha without a layout (a panel faded out
// that is not interactable lets pointers through, and takes them again as it fades back in).
TEST_F(UiLayoutTest, AFadeReachesThePanelsElementsWithoutALayout) {
    load(kScreen);
    auto& group = component<engine::CanvasGroup>("/Canvas/Panel");
    group.setInteractable(false);
    step(3);
    const long settled = ui().layoutCount();
    ASSERT_TRUE(boxHitAt({960, 540}));
    group.setAlpha(0.0f);
    step(2);
    EXPECT_FALSE(boxHitAt({960, 540}));
    group.setAlpha(0.5f);
    step(2);
    EXPECT_TRUE(boxHitAt({960, 540}));
    EXPECT_EQ(ui().layoutCount(), settled);
    // A fade together with a change that moves something is laid out with it.
    group.setAlpha(0.0f);
    box().setSizeDelta({600, 100});
    step(2);
    EXPECT_EQ(ui().layoutCount(), settled + 1);
    EXPECT_FALSE(boxHitAt({960, 540}));
}

// Each kind of change lays the screen out once more (an element moved by its anchored position is
// moved in place), and the screen shows the change.
TEST_F(UiLayoutTest, EachKindOfChangeLaysTheScreenOutAgain) {
    struct Case {
        const char* what;
        std::function<void(UiLayoutTest&)> change;
        std::function<bool(UiLayoutTest&)> laidOut;
        // A laid-out element given a new anchored position is moved in place: no layout is due.
        long layouts = 1;
    };
    const glm::vec2 centre(960, 540), right(1160, 540);
    const std::vector<Case> cases = {
        {"anchored position",
         [&](UiLayoutTest& t) {
             t.box().setAnchoredPosition({200, 0});
         },
         [&](UiLayoutTest& t) { return t.boxHitAt(right) && !t.boxHitAt(centre); }, 0},
        {"anchored position of the parent",
         [&](UiLayoutTest& t) {
             t.component<RectTransform>("/Canvas/Panel").setAnchoredPosition({200, 0});
         },
         [&](UiLayoutTest& t) { return t.boxHitAt(right) && !t.boxHitAt(centre); }, 0},
        {"transform moved by a tween or a script",
         [&](UiLayoutTest& t) {
             t.box().transform().setLocalPosition({200, 0, 0});
         },
         [&](UiLayoutTest& t) {
             return t.box().anchoredPosition() == glm::vec2(200, 0) && t.boxHitAt(right);
         }},
        {"size",
         [&](UiLayoutTest& t) {
             t.box().setSizeDelta({600, 100});
         },
         [&](UiLayoutTest& t) { return t.boxHitAt(right); }},
        {"anchors of the parent",
         [&](UiLayoutTest& t) {
             t.component<RectTransform>("/Canvas/Panel").setAnchorMin({0.5f, 0});
         },
         [&](UiLayoutTest& t) {
             return t.boxHitAt({1440, 540}) && !t.boxHitAt(centre);
         }},
        {"scale",
         [&](UiLayoutTest& t) {
             t.box().transform().setLocalScale({0, 0, 1});
         },
         [&](UiLayoutTest& t) { return !t.boxHitAt(centre); }},
        {"object switched off", [&](UiLayoutTest& t) { t.object("/Canvas/Panel/Box").setActive(false); },
         [&](UiLayoutTest& t) { return !t.boxHitAt(centre); }},
        {"parent switched off", [&](UiLayoutTest& t) { t.object("/Canvas/Panel").setActive(false); },
         [&](UiLayoutTest& t) { return !t.boxHitAt(centre); }},
        {"image disabled",
         [&](UiLayoutTest& t) { t.component<engine::Image>("/Canvas/Panel/Box").setEnabled(false); },
         [&](UiLayoutTest& t) { return !t.boxHitAt(centre); }},
        {"panel group stops blocking",
         [&](UiLayoutTest& t) { t.component<engine::CanvasGroup>("/Canvas/Panel").setBlocksRaycasts(false); },
         [&](UiLayoutTest& t) { return !t.boxHitAt(centre); }},
        {"reparented out of the canvas",
         [&](UiLayoutTest& t) { t.object("/Canvas/Panel/Box").transform().setParent(nullptr); },
         [&](UiLayoutTest& t) { return t.ui().raycast(centre) == nullptr; }},
        {"a new image",
         [&](UiLayoutTest& t) {
             auto& o = t.scene->createObject("New", &t.object("/Canvas/Panel"));
             o.addComponent<RectTransform>().setSizeDelta({50, 50});
             o.addComponent<engine::Image>();
         },
         [&](UiLayoutTest& t) {
             engine::Graphic* g = t.ui().raycast(centre);
             return g && g->object().name() == "New";
         }},
        {"image destroyed", [&](UiLayoutTest& t) { t.scene->destroy(t.object("/Canvas/Panel/Box")); },
         [&](UiLayoutTest& t) { return t.ui().raycast(centre) == nullptr; }},
        {"canvas resolution",
         [&](UiLayoutTest& t) {
             t.component<engine::Canvas>("/Canvas").setReferenceResolution({960, 540});
         },
         [&](UiLayoutTest& t) {
             return t.boxHitAt({960 + 150, 540}) && !t.boxHitAt({960 + 250, 540});
         }},
        {"screen size",
         [&](UiLayoutTest& t) {
             t.input->setScreenSize({3840, 2160});
         },
         [&](UiLayoutTest& t) {
             return t.boxHitAt({1920 + 150, 1080}) && !t.boxHitAt({1920 + 250, 1080});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(kScreen);
        step(3);
        const long before = ui().layoutCount();
        c.change(*this);
        step(2);
        EXPECT_EQ(ui().layoutCount(), before + c.layouts);
        EXPECT_TRUE(c.laidOut(*this));
    }
}

} // namespace
