// Everything the game shows on a screen, on every screen the game is played on: phones of 19.5:9
// to 21:9 (one with a cut-out), a 16:9 one and a 4:3 tablet, in every chapter, at every text size,
// at every size of the on-screen controls and in either hand's layout. The axes and the panels are
// tables: a new screen, panel, text size or chapter is one more line.
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "flow/GameManager.h"
#include "guidance/GuidanceManager.h"
#include "guidance/InGameGuide.h"
#include "menus/Panel.h"
#include "options/GameSettings.h"
#include "options/ScreenControls.h"
#include "options/SettingsPanel.h"
#include "platform/ads/LocalAdService.h"
#include "platform/input/Input.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Stepper.h"
#include "platform/ui/Strings.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "support/SceneFixture.h"

namespace {

using Rect = engine::RectTransform::ScreenRect;

struct Shape {
    const char* name;
    glm::ivec2 size;
    engine::ScreenInsets insets;
};

// The screens the game is made for. The cut-out is a notch or punch-hole on the short edge that is
// on the left or, turned the other way up, on the right.
const std::vector<Shape> kShapes = {
    {"1920x1080", {1920, 1080}, {}},
    {"2400x1080", {2400, 1080}, {}},
    {"3200x1440", {3200, 1440}, {}},
    {"1600x720", {1600, 720}, {}},
    {"2340x1080, 100-pixel cut-out on the left", {2340, 1080}, {100, 0, 0, 0}},
    {"2340x1080, 100-pixel cut-out on the right", {2340, 1080}, {0, 0, 100, 0}},
    {"1280x720", {1280, 720}, {}},
    {"2048x1536", {2048, 1536}, {}},
};

// The controls a player's thumbs use.
const std::vector<std::string> kPads = {
    "/Canvas/Joystick",        "/Canvas/JumpButton",    "/Canvas/CrouchButton",     "/Canvas/LeftHandButton",
    "/Canvas/RightHandButton", "/Canvas/ReleaseButton", "/Canvas/Pause/PauseButton"};
// The play level's panels, kept clear of the controls and of one another (a panel's own buttons
// lie on it and are checked against everything else). The tips' and the goal's moving panels are
// listed, as shown.
const std::vector<std::string> kPanels = {
    "/Canvas/MessageBox",          "/Canvas/MessageBox/Take",  "/Canvas/GetButton",
    "/Canvas/Tips/BGPanel",        "/Canvas/TopTips/BGPanel",  "/Canvas/LiftPanel",
    "/Canvas/LiftPanel/Floor2",    "/Canvas/LiftPanel/Floor1", "/Canvas/LiftPanel/FloorNeg1",
    "/Canvas/LiftPanel/FloorNeg2", "/Canvas/GoalMarker/Steps", "/Canvas/Captions"};
// The panels whose words must stay readable however they are fitted in, and the tip panels whose
// every text from the scene must fit in them at its size.
const std::vector<std::string> kSaying = {"/Canvas/MessageBox",       "/Canvas/Tips/BGPanel",
                                          "/Canvas/TopTips/BGPanel",  "/Canvas/LiftPanel",
                                          "/Canvas/GoalMarker/Steps", "/Canvas/Captions"};
// The text sizes the settings offer, in percent.
const std::vector<int> kTextSizes = [] {
    const auto choices = GameSettings::rule(GameSettings::Key::TextSize).choices;
    return std::vector<int>(choices.begin(), choices.end());
}();
bool takesTheRoomLeft(const std::string& panel) {
    return panel == "/Canvas/Captions" || panel == "/Canvas/GoalMarker/Steps";
}
// Canvas units (pixels of a 1080-line screen): the message box's 44-unit words at the 0.54 it is
// shrunk to between the largest controls on a 16:9 screen, and no smaller.
constexpr float kReadable = 23.0f;

// Panels that never show at once: the goal's list gives way to the lift's panel, which rises into
// its corner when the controls are large.
bool shownTogether(const std::string& a, const std::string& b) {
    const auto list = [](const std::string& p) { return p == "/Canvas/GoalMarker/Steps"; };
    const auto lift = [](const std::string& p) { return p.rfind("/Canvas/LiftPanel", 0) == 0; };
    return !((list(a) && lift(b)) || (lift(a) && list(b)));
}

bool overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}
bool inside(const Rect& r, const Rect& area) {
    constexpr float slack = 0.5f;
    return r.min.x >= area.min.x - slack && r.min.y >= area.min.y - slack && r.max.x <= area.max.x + slack &&
           r.max.y <= area.max.y + slack;
}
std::string describe(const Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f,%.0f)-(%.0f,%.0f)", r.min.x, r.min.y, r.max.x, r.max.y);
    return text;
}
bool within(const std::string& path, const std::string& ancestor) {
    return path.size() > ancestor.size() && path.compare(0, ancestor.size(), ancestor) == 0 &&
           path[ancestor.size()] == '/';
}

// Every text the scene's hooks send to one of the guidance's operations.
void textsSentTo(const nlohmann::json& j, const std::string& method, std::vector<std::string>& out) {
    if (j.is_object()) {
        if (j.value("method", "") == method && j.contains("arg") && j["arg"].is_string())
            out.push_back(j["arg"].get<std::string>());
        for (const auto& [key, value] : j.items())
            textsSentTo(value, method, out);
    } else if (j.is_array()) {
        for (const auto& value : j)
            textsSentTo(value, method, out);
    }
}

// Measures with the game's font, as the screen would draw; draws nothing.
class Measure : public engine::Draw2D {
public:
    explicit Measure(glm::ivec2 screen) : screen_(screen) {}
    glm::ivec2 screenSize() const override { return screen_; }
    void triangles(const engine::Vertex2D*, std::size_t, const engine::Texture*) override {}
    void text(std::string_view, glm::vec2, float, glm::vec4) override {}
    glm::vec2 measureText(std::string_view utf8, float pixelHeight) const override {
        const engine::Font* font = engine::Font::game();
        return font ? font->measure(utf8, pixelHeight) : glm::vec2(0.0f);
    }

private:
    glm::ivec2 screen_;
};

class ScreenLayout : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        input = context.set(std::make_unique<engine::Input>());
        context.set<engine::AdService>(std::make_unique<engine::LocalAdService>());
        settings.setInt("introSeen", 1);
    }
    void open(const std::string& sceneName) {
        loadShipped(sceneName);
        step();
    }
    void shape(const Shape& s) {
        input->setScreenSize(s.size);
        input->setSafeInsets(s.insets);
        if (scene) ui().layout();
    }
    engine::UiSystem& ui() { return *scene->system<engine::UiSystem>(); }
    // As the settings panel sets it.
    void textSize(int percent) {
        settings.setInt("textSize", percent);
        ui().setTextScale(static_cast<float>(percent) / 100.0f);
        ui().layout();
    }
    Rect rect(const std::string& path) { return component<engine::RectTransform>(path).screenRect(); }
    float canvasScale() { return object("/Canvas").transform().localScale().y; }

    // Every label under the object as large as a player can read, in canvas units.
    void expectReadable(const std::string& path) {
        for (engine::Text* t : object(path).getComponentsInChildren<engine::Text>()) {
            const float size = t->fontSize() * t->transform().lossyScale().y *
                               t->getComponent<engine::RectTransform>()->zoom() / canvasScale();
            EXPECT_GE(size, kReadable) << path << ": \"" << t->text() << "\" is drawn at " << size;
        }
    }
    // The text, set in the tip panel's label, fits its box as the label draws it (at the text size,
    // shrunk if need be and broken into lines), and no smaller than at the text's own size.
    void expectFits(const std::string& panel, const std::string& text, glm::ivec2 screen) {
        auto& label = component<engine::Text>(panel + "/TextDetails");
        const std::string before = label.text();
        label.setText(text);
        const Rect box = rect(panel + "/TextDetails");
        const float scale = label.transform().lossyScale().y;
        const float zoom = label.getComponent<engine::RectTransform>()->zoom();
        const Measure measure(screen);
        const engine::Text::Fit fit =
            label.fit(measure, label.fontSize() * scale * ui().textScale(), box.max - box.min,
                      label.fontSize() * scale * zoom * engine::Text::kFloor);
        EXPECT_TRUE(fit.fits) << panel << " cannot hold \"" << text << "\" (" << fit.lines.size()
                              << " lines)";
        EXPECT_GE(fit.pixelHeight, label.fontSize() * canvasScale() - 0.5f)
            << panel << " shows \"" << text << "\" smaller than at the text's own size";
        label.setText(before);
    }

    engine::Input* input = nullptr;
};

// In each chapter, with the goal line up and a tip shown: at every screen, every text size, every
// size of the controls the settings offer (75 to 150 % in steps of 5, stepped as the settings panel
// does, so each arrangement starts from the one before) and on either hand's side, no control covers
// another, nor any panel, no panel covers another, all of it keeps inside the screen's safe area,
// and the panels' words stay readable. With the controls at their own size, a larger text never
// leaves a panel that says something smaller than it was. The goal line stands in the same place in every
// chapter.
TEST_F(ScreenLayout, NoControlOrPanelCoversAnotherOnAnyScreenInAnyChapterAtAnySizeInEitherHandsLayout) {
    std::map<std::string, Rect> goalAt; // by screen: where the goal line stood in chapter 0
    for (int chapter = 0; chapter <= 6; ++chapter) {
        settings.setInt("chapter", chapter);
        settings.setInt("leftHanded", 0);
        settings.setInt("controlsSize", 100);
        settings.setInt("textSize", 100);
        shape(kShapes.front());
        open("MC_maps");
        stepSeconds(2.5); // the start, the lift's ride of chapters 2, 3 and 6 and the goal's slide
        // Everything up at once: the Get button shows while a pickable is in view, and a tip is
        // checked where it rests, after its slide in (the chapter's own tips may come meanwhile).
        object("/Canvas/GetButton").setActive(true);
        component<GuidanceManager>("/Guidance").InGameGuide("Walk to the lift and press its call button");
        for (int frame = 0;
             frame < 90 &&
             component<engine::RectTransform>("/Canvas/Tips/BGPanel").anchoredPosition().x != 0.0f;
             ++frame)
            step();
        ASSERT_EQ(component<engine::RectTransform>("/Canvas/Tips/BGPanel").anchoredPosition().x, 0.0f);
        const auto arrange = [&](int leftHanded, int size) {
            settings.setInt("leftHanded", leftHanded);
            settings.setInt("controlsSize", size);
            component<ScreenControls>("/Canvas").applySettings(GameSettings::read(settings));
            ui().layout();
        };
        for (const Shape& s : kShapes) {
            shape(s);
            const Rect safe = ui().safeArea();
            std::map<std::string, Rect> atFullSize; // by arrangement and panel, at 100 % text
            for (int text : kTextSizes) {
                textSize(text);
                for (int leftHanded : {0, 1}) {
                    for (int size = 75; size <= 150; size += 5) {
                        const std::string arrangement =
                            (leftHanded ? "left-handed at " : "right-handed at ") + std::to_string(size) +
                            " %";
                        SCOPED_TRACE("chapter " + std::to_string(chapter) + ", " + s.name + ", text at " +
                                     std::to_string(text) + " %, " + arrangement);
                        arrange(leftHanded, size);
                        for (const std::string& path : kPads) {
                            const Rect r = rect(path);
                            EXPECT_TRUE(inside(r, safe))
                                << path << " at " << describe(r) << " leaves the safe area";
                            for (const std::string& other : kPads)
                                if (other < path) {
                                    EXPECT_FALSE(overlap(r, rect(other))) << path << " covers " << other;
                                }
                            for (const std::string& panel : kPanels)
                                EXPECT_FALSE(overlap(r, rect(panel)))
                                    << path << " at " << describe(r) << " covers " << panel << " at "
                                    << describe(rect(panel));
                        }
                        for (const std::string& panel : kPanels) {
                            const Rect r = rect(panel);
                            EXPECT_TRUE(inside(r, safe))
                                << panel << " at " << describe(r) << " leaves the safe area";
                            for (const std::string& other : kPanels)
                                if (other < panel && !within(panel, other) && !within(other, panel) &&
                                    shownTogether(panel, other)) {
                                    EXPECT_FALSE(overlap(r, rect(other)))
                                        << panel << " at " << describe(r) << " covers " << other << " at "
                                        << describe(rect(other));
                                }
                        }
                        for (const std::string& panel : kSaying) {
                            // The captions' strip and the goal's list take what room the rest
                            // leaves; large controls and large text together leave too little.
                            if (size <= 125 || text == 100 || !takesTheRoomLeft(panel)) expectReadable(panel);
                            const Rect r = rect(panel);
                            auto [first, isNew] = atFullSize.emplace(arrangement + panel, r);
                            EXPECT_TRUE(
                                isNew || size != 100 ||
                                (r.max.x - r.min.x >= first->second.max.x - first->second.min.x - 0.5f &&
                                 r.max.y - r.min.y >= first->second.max.y - first->second.min.y - 0.5f))
                                << panel << " is " << describe(r)
                                << ", smaller than at 100 % text: " << describe(first->second);
                        }
                        // Kept clear by shrinking, the box still holds its lines and its button.
                        EXPECT_GE(rect("/Canvas/MessageBox").max.x - rect("/Canvas/MessageBox").min.x,
                                  440.0f * canvasScale());
                    }
                }
            }
            textSize(100);
            arrange(0, 100);
            const Rect goal = rect("/Canvas/TopTips/BGPanel");
            EXPECT_GT(goal.max.x - goal.min.x, 0.0f) << "chapter " << chapter << " shows no goal line";
            auto [first, isNew] = goalAt.emplace(s.name, goal);
            if (!isNew) {
                EXPECT_TRUE(
                    glm::all(glm::lessThan(glm::abs(goal.min - first->second.min), glm::vec2(0.5f))) &&
                    glm::all(glm::lessThan(glm::abs(goal.max - first->second.max), glm::vec2(0.5f))))
                    << "chapter " << chapter << " on " << s.name << ": the goal line stands at "
                    << describe(goal) << ", in chapter 0 at " << describe(first->second);
            }
        }
    }
}

// Every goal and tip the scene's hooks send fits its panel on every screen and at every text size,
// never drawn smaller than at the text's own size: a text too long for its box would be cut off or
// run out of it, or shrink back below what the player asked for.
TEST_F(ScreenLayout, EveryGoalAndTipOfTheScenesFitsItsPanelOnEveryScreen) {
    const nlohmann::json doc = shippedSceneJson("MC_maps");
    std::vector<std::string> tips, goals;
    textsSentTo(doc, "InGameGuide", tips);
    textsSentTo(doc, "InGameTopGuide", goals);
    ASSERT_FALSE(tips.empty());
    ASSERT_FALSE(goals.empty());
    open("MC_maps");
    component<GuidanceManager>("/Guidance").InGameGuide("a tip");
    component<GuidanceManager>("/Guidance").InGameTopGuide("a goal");
    stepSeconds(0.6);
    for (const Shape& s : kShapes)
        for (int text : kTextSizes) {
            SCOPED_TRACE(std::string(s.name) + ", text at " + std::to_string(text) + " %");
            shape(s);
            textSize(text);
            step(); // the controls make way for the grown panels
            ui().layout();
            for (const std::string& tip : tips)
                expectFits("/Canvas/Tips/BGPanel", std::string(InGameGuide::kPrefix) + tip, s.size);
            for (const std::string& goal : goals)
                expectFits("/Canvas/TopTips/BGPanel", goal, s.size);
        }
}

// The menus, their screens and pop-ups, the settings panel and the pause panel: on every screen
// and at every text size each of their pieces keeps inside the safe area (backgrounds reach on behind the
// insets, which is how they are drawn), and no two buttons, sliders or switches of one screen or panel
// overlap. The menu's own buttons grow with the text: to the text size where the screen has room, and on
// every screen as far as a 16:9 one's height lets the menu's column of buttons under its title.
TEST_F(ScreenLayout, TheMenusAndPanelsKeepInsideTheSafeAreaWithTheirControlsApartOnEveryScreen) {
    struct Place {
        const char* scene;
        const char* root;
        std::vector<const char*> popUps; // opened for the check, as a tap would open them
        std::vector<const char*> grown;  // grow with the text, at least kMenuRoom of it
    };
    constexpr float kMenuRoom = 1.2f;
    const Place places[] = {
        {"MainScene",
         "/Canvas",
         {"/Canvas/GuidePanel", "/Canvas/AboutPanel", "/Canvas/QuitPanel"},
         {"/Canvas/Home/Play", "/Canvas/Home/About", "/Canvas/Home/Title", "/Canvas/SettingsButton",
          "/Canvas/Quit"}},
        {"MC_maps", "/Canvas/Pause", {}, {}},
    };
    for (const Place& place : places) {
        open(place.scene);
        for (const char* path : place.popUps) {
            object(path).setActive(true);
            object(path).transform().setLocalScale(glm::vec3(1.0f));
        }
        for (const Shape& s : kShapes)
            for (int text : kTextSizes) {
                SCOPED_TRACE(std::string(place.scene) + " on " + s.name + ", text at " +
                             std::to_string(text) + " %");
                shape(s);
                textSize(text);
                const Rect safe = ui().safeArea();
                // Each piece, and the screen or panel it belongs to (its nearest panel group or pop-up).
                std::vector<std::pair<engine::Object*, engine::Object*>> controls;
                const std::function<void(engine::Object&, engine::Object*)> walk =
                    [&](engine::Object& o, engine::Object* layer) {
                        if (!o.activeInHierarchy() || o.transform().localScale().x <= 0.0f) return;
                        if (o.getComponent<engine::CanvasGroup>() || o.getComponent<Panel>()) layer = &o;
                        if (auto* r = o.getComponent<engine::RectTransform>()) {
                            // A background is laid out over the safe area too; only its drawing reaches on.
                            const Rect at = r->screenRect();
                            if (o.getComponent<engine::Graphic>()) {
                                EXPECT_TRUE(inside(at, safe))
                                    << o.path() << " at " << describe(at) << " leaves the safe area";
                            }
                            if (o.getComponent<engine::Button>() || o.getComponent<engine::Slider>() ||
                                o.getComponent<engine::Toggle>())
                                controls.emplace_back(&o, layer);
                        }
                        for (engine::Object* child : o.childObjects())
                            walk(*child, layer);
                    };
                walk(object(place.root), &object(place.root));
                const float text100 = static_cast<float>(text) / 100.0f;
                for (const char* path : place.grown)
                    EXPECT_GE(component<engine::RectTransform>(path).zoom(),
                              std::min(text100, kMenuRoom) - 0.01f)
                        << path << " does not grow with the text";
                for (std::size_t i = 0; i < controls.size(); ++i)
                    for (std::size_t j = 0; j < i; ++j) {
                        auto [a, layerA] = controls[i];
                        auto [b, layerB] = controls[j];
                        if (layerA != layerB || within(a->path(), b->path()) || within(b->path(), a->path()))
                            continue;
                        const Rect ra = a->getComponent<engine::RectTransform>()->screenRect();
                        const Rect rb = b->getComponent<engine::RectTransform>()->screenRect();
                        EXPECT_FALSE(overlap(ra, rb)) << a->path() << " covers " << b->path();
                    }
            }
    }
}

// The settings panel at the largest text size, its rows dealt onto pages: on every screen, in every
// language and on every page each of its words is drawn at no less than 1.4x its size at 100 % (a long
// label breaks into lines in its row before it shrinks), and each page's controls keep inside the safe
// area and apart. The panel that fills the screen's height at 100 % would grow only about 1.06x.
TEST_F(ScreenLayout, TheSettingsPanelsWordsAtTheLargestTextSizeAreDrawnLargeOnEveryPage) {
    constexpr float kLarge = 1.4f;
    engine::Strings* strings = context.set(std::make_unique<engine::Strings>());
    open("MainScene");
    const std::vector<SettingsPanel*> panels = scene->findObjectsOfType<SettingsPanel>(true);
    ASSERT_EQ(panels.size(), 1u);
    SettingsPanel& panel = *panels.front();
    engine::Stepper* pages = panel.pages.get();
    ASSERT_NE(pages, nullptr);
    const std::string controlsPage = panel.object().path() + "/Controls";
    for (const char* language : {"en", "de", "ru", "ja"}) {
        ASSERT_EQ(strings->use(language), std::nullopt);
        for (const Shape& s : kShapes) {
            shape(s);
            textSize(kTextSizes.back());
            step(); // the panel deals its rows out for the size
            ASSERT_GT(panel.pageCount(), 1);
            for (int page = 0; page < panel.pageCount(); ++page) {
                SCOPED_TRACE(std::string(language) + " on " + s.name + ", page " + std::to_string(page + 1));
                pages->setIndex(page);
                ui().layout();
                const Measure measure(s.size);
                for (engine::Text* t : panel.object().getComponentsInChildren<engine::Text>()) {
                    const engine::Object& o = t->object();
                    if (!o.activeInHierarchy() || within(o.path(), controlsPage) || t->shownText().empty())
                        continue;
                    const Rect box = rect(o.path());
                    const float authored = t->fontSize() * t->transform().lossyScale().y;
                    const float zoom = t->getComponent<engine::RectTransform>()->zoom();
                    const engine::Text::Fit fit =
                        t->fit(measure, authored * ui().textScale(), box.max - box.min,
                               authored * zoom * engine::Text::kFloor);
                    EXPECT_TRUE(fit.fits) << o.path() << " overflows";
                    EXPECT_GE(fit.pixelHeight / authored, kLarge)
                        << o.path() << ": \"" << t->shownText() << "\" is drawn at "
                        << fit.pixelHeight / authored << "x";
                }
                for (engine::RectTransform* row : panel.rows())
                    if (row->object().activeInHierarchy()) {
                        EXPECT_TRUE(inside(row->screenRect(), ui().safeArea()))
                            << row->object().path() << " at " << describe(row->screenRect());
                    }
                std::vector<const engine::Object*> pressable;
                for (const engine::Button* b : panel.object().getComponentsInChildren<engine::Button>())
                    pressable.push_back(&b->object());
                for (const engine::Slider* b : panel.object().getComponentsInChildren<engine::Slider>())
                    pressable.push_back(&b->object());
                for (const engine::Toggle* b : panel.object().getComponentsInChildren<engine::Toggle>())
                    pressable.push_back(&b->object());
                std::erase_if(pressable,
                              [&](const engine::Object* o) { return within(o->path(), controlsPage); });
                for (std::size_t i = 0; i < pressable.size(); ++i)
                    for (std::size_t j = 0; j < i; ++j) {
                        const engine::Object& a = *pressable[i];
                        const engine::Object& b = *pressable[j];
                        if (within(a.path(), b.path()) || within(b.path(), a.path())) continue;
                        EXPECT_FALSE(overlap(rect(a.path()), rect(b.path())))
                            << a.path() << " covers " << b.path();
                    }
            }
        }
    }
}

// A chapter's end, reached with the goal line up and a tip shown: on every screen and at every text
// size the end panel's title and buttons keep inside the safe area and over no panel beneath it that
// still says something (the goal line and the tip, moot once the chapter is over, go).
TEST_F(ScreenLayout, AnEndPanelsTitleAndButtonsLieOverNothingThatStillSaysSomething) {
    const auto shows = [&](const std::string& path) {
        if (!object(path).activeInHierarchy() || object(path).transform().lossyScale().x <= 0.0f)
            return false;
        for (engine::Object* o = &object(path); o != nullptr; o = o->parentObject())
            if (auto* group = o->getComponent<engine::CanvasGroup>(); group && group->alpha() <= 0.0f)
                return false;
        return true;
    };
    for (const char* end : {"LevelComplete", "LevelFailed"}) {
        settings.setInt("chapter", 0);
        settings.setInt("textSize", 100);
        shape(kShapes.front());
        open("MC_maps");
        stepSeconds(2.5);
        component<GuidanceManager>("/Guidance").InGameGuide("Walk to the lift and press its call button");
        stepSeconds(1.0);
        ASSERT_TRUE(shows("/Canvas/TopTips/BGPanel") && shows("/Canvas/Tips/BGPanel"));
        auto& game = component<GameManager>("/GameManager");
        if (std::string(end) == "LevelComplete")
            game.ShowLevelComplete();
        else
            game.ShowLevelFailed();
        stepSeconds(0.6); // the panel's fade
        const std::string panel = std::string("/Canvas/") + end;
        ASSERT_TRUE(shows(panel));
        std::vector<std::string> pieces = {panel + "/Title"};
        for (engine::Object* child : object(panel).childObjects())
            if (child->getComponent<engine::Button>()) pieces.push_back(child->path());
        ASSERT_EQ(pieces.size(), 3u);
        for (const Shape& s : kShapes)
            for (int text : kTextSizes) {
                SCOPED_TRACE(std::string(end) + " on " + s.name + ", text at " + std::to_string(text) + " %");
                shape(s);
                textSize(text);
                step(); // the controls make way for the grown panels
                ui().layout();
                for (const std::string& piece : pieces) {
                    const Rect r = rect(piece);
                    EXPECT_TRUE(inside(r, ui().safeArea()))
                        << piece << " at " << describe(r) << " leaves the safe area";
                    for (const std::string& beneath : kSaying)
                        if (shows(beneath)) {
                            EXPECT_FALSE(overlap(r, rect(beneath)))
                                << piece << " at " << describe(r) << " lies over " << beneath << " at "
                                << describe(rect(beneath));
                        }
                }
            }
    }
}

} // namespace
