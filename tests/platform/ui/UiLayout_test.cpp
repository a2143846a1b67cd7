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

// Panels that grow with the text size, on a 1920 x 1080 canvas: a tip hanging from the top's
// middle with a button at its right, a box in the bottom-left corner, a banner too wide to grow
// all the way, and a screen whose two columns grow until they reach its sides (a third child, off
// the screen already, waiting to slide in, is no limit).
const char* kGrowing =
    R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
  "children": [
    {"name": "Tip", "components": [{"type": "RectTransform", "growsWithText": true, "anchorMin": [0.5, 1],
        "anchorMax": [0.5, 1], "anchoredPosition": [0, -100], "sizeDelta": [1000, 100]}, {"type": "Image"}],
     "children": [{"name": "Button", "components": [{"type": "RectTransform", "anchorMin": [1, 0.5],
        "anchorMax": [1, 0.5], "anchoredPosition": [-50, 0], "sizeDelta": [80, 60]}, {"type": "Image"}]}]},
    {"name": "Corner", "components": [{"type": "RectTransform", "growsWithText": true, "anchorMin": [0, 0],
        "anchorMax": [0, 0], "anchoredPosition": [150, 100], "sizeDelta": [200, 100]}, {"type": "Image"}]},
    {"name": "Banner", "components": [{"type": "RectTransform", "growsWithText": true,
        "sizeDelta": [1600, 200]}, {"type": "Image"}]},
    {"name": "Screen", "components": [{"type": "RectTransform", "growsWithText": true, "anchorMin": [0, 0],
        "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
     "children": [
       {"name": "A", "components": [{"type": "RectTransform", "anchoredPosition": [-500, 0], "sizeDelta": [600, 100]}]},
       {"name": "B", "components": [{"type": "RectTransform", "anchoredPosition": [500, 0], "sizeDelta": [600, 100]}]},
       {"name": "Away", "components": [{"type": "RectTransform", "anchoredPosition": [-3000, 0], "sizeDelta": [600, 100]}]}]}]}]})";

// Each grows about its anchor by the text size, everything on it with it, as far as it stays on the
// screen with a margin of 20; its anchored position still reads, and is set, in the scene's units.
TEST_F(UiLayoutTest, APanelThatGrowsWithTheTextIsZoomedAboutItsAnchorAsFarAsItKeepsOnTheScreen) {
    load(kGrowing);
    step();
    struct Case {
        const char* path;
        float zoom;
        RectTransform::ScreenRect at; // at 150 % text
    };
    const Case cases[] = {
        {"/Canvas/Tip", 1.5f, {{210, 855}, {1710, 1005}}},
        {"/Canvas/Tip/Button", 1.5f, {{1575, 885}, {1695, 975}}},
        {"/Canvas/Corner", 1.5f, {{75, 75}, {375, 225}}},
        {"/Canvas/Banner", 1.175f, {{20, 422.5f}, {1900, 657.5f}}},
        {"/Canvas/Screen/A", 1.175f, {{20, 481.25f}, {725, 598.75f}}},
        {"/Canvas/Screen/B", 1.175f, {{1195, 481.25f}, {1900, 598.75f}}},
    };
    std::vector<RectTransform::ScreenRect> authored;
    for (const Case& c : cases)
        authored.push_back(component<RectTransform>(c.path).screenRect());
    ui().setTextScale(1.5f);
    step();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.path);
        const RectTransform& r = component<RectTransform>(c.path);
        EXPECT_NEAR(r.zoom(), c.zoom, 0.01f);
        const RectTransform::ScreenRect at = r.screenRect();
        EXPECT_NEAR(at.min.x, c.at.min.x, 2.0f);
        EXPECT_NEAR(at.min.y, c.at.min.y, 2.0f);
        EXPECT_NEAR(at.max.x, c.at.max.x, 2.0f);
        EXPECT_NEAR(at.max.y, c.at.max.y, 2.0f);
    }
    auto& tip = component<RectTransform>("/Canvas/Tip");
    EXPECT_EQ(tip.anchoredPosition(), glm::vec2(0, -100));
    tip.setAnchoredPosition({0, -200});
    EXPECT_NEAR(tip.screenRect().max.y, 1080 - 300 + 75, 0.01f);
    // Moved by a tween, it reads the move back in the scene's units.
    tip.transform().setLocalPosition({0, 540 - 150 * 1.5f, 0});
    step();
    EXPECT_NEAR(tip.anchoredPosition().y, -150.0f, 0.01f);
    tip.setAnchoredPosition({0, -100});
    // Back at the text's own size, everything is as the scene made it.
    ui().setTextScale(1.0f);
    step();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].path);
        const RectTransform& r = component<RectTransform>(cases[i].path);
        EXPECT_EQ(r.zoom(), 1.0f);
        EXPECT_NEAR(r.screenRect().min.x, authored[i].min.x, 0.01f);
        EXPECT_NEAR(r.screenRect().max.y, authored[i].max.y, 0.01f);
    }
}

// A change to elements' own values or transforms lays out only what lies under them (and the panel
// growing with the text that they lie on), and leaves every element where a layout of the whole
// screen puts it; switching a piece of the level on or off lays nothing out.
TEST_F(UiLayoutTest, AMovedElementIsLaidOutAloneWhereAWholeLayoutWouldPutIt) {
    struct Case {
        const char* what;
        float textScale;
        std::function<void(UiLayoutTest&)> change;
        long placed; // elements placed by the layout after the change
    };
    const std::vector<Case> cases = {
        {"a box's size", 1.0f,
         [](UiLayoutTest& t) {
             t.component<RectTransform>("/Canvas/Tip/Button").setSizeDelta({120, 60});
         },
         1},
        {"a panel's anchors, with what lies on it", 1.0f,
         [](UiLayoutTest& t) {
             t.component<RectTransform>("/Canvas/Screen").setAnchorMin({0.25f, 0});
         },
         4},
        {"a transform moved by a script", 1.0f,
         [](UiLayoutTest& t) {
             t.object("/Canvas/Corner").transform().setLocalPosition({-500, -300, 0});
         },
         1},
        {"two elements of two panels", 1.0f,
         [](UiLayoutTest& t) {
             t.component<RectTransform>("/Canvas/Screen/A").setSizeDelta({300, 100});
             t.component<RectTransform>("/Canvas/Banner").setSizeDelta({1000, 200});
         },
         2},
        {"a box on a panel that grows with the text, which makes the panel's room smaller", 1.5f,
         [](UiLayoutTest& t) {
             t.component<RectTransform>("/Canvas/Screen/A").setSizeDelta({900, 100});
         },
         4},
        {"a box on a growing panel, by its scale", 1.5f,
         [](UiLayoutTest& t) {
             t.object("/Canvas/Tip/Button").transform().setLocalScale({3, 3, 1});
         },
         2},
        {"a piece of the level switched off", 1.0f,
         [](UiLayoutTest& t) { t.object("/Lamp").setActive(false); }, 0},
    };
    const char* paths[] = {"/Canvas/Tip",    "/Canvas/Tip/Button", "/Canvas/Corner",   "/Canvas/Banner",
                           "/Canvas/Screen", "/Canvas/Screen/A",   "/Canvas/Screen/B", "/Canvas/Screen/Away"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(kGrowing);
        scene->createObject("Bulb", &scene->createObject("Lamp")); // pieces of the level
        ui().setTextScale(c.textScale);
        step(2);
        const long layouts = ui().layoutCount(), placed = ui().elementsPlaced();
        c.change(*this);
        step();
        EXPECT_EQ(ui().layoutCount(), layouts + (c.placed ? 1 : 0));
        EXPECT_EQ(ui().elementsPlaced(), placed + c.placed);
        std::vector<RectTransform::ScreenRect> partly;
        std::vector<float> zooms;
        for (const char* path : paths) {
            partly.push_back(component<RectTransform>(path).screenRect());
            zooms.push_back(component<RectTransform>(path).zoom());
        }
        scene->markLayoutDirty();
        step();
        for (std::size_t i = 0; i < std::size(paths); ++i) {
            SCOPED_TRACE(paths[i]);
            const RectTransform& r = component<RectTransform>(paths[i]);
            EXPECT_EQ(r.zoom(), zooms[i]);
            EXPECT_EQ(r.screenRect().min, partly[i].min);
            EXPECT_EQ(r.screenRect().max, partly[i].max);
        }
    }
}

} // namespace
