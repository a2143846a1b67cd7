// Every line a player reads comes from the strings table of the language chosen: a line the
// scenes or the game hold that the English table lacks would show untranslated in every language.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "guidance/GuidanceImplementer.h"
#include "guidance/GuidanceManager.h"
#include "guidance/InGameGuide.h"
#include "interaction/InteractableUI.h"
#include "interaction/OpenDoor_M.h"
#include "interaction/UIManager.h"
#include "interaction/marketDoor.h"
#include "menus/EventName.h"
#include "menus/TypeText.h"
#include "menus/chptSelector.h"
#include "options/Captions.h"
#include "options/GameSettings.h"
#include "options/PadControls.h"
#include "platform/core/JsonText.h"
#include "platform/input/Input.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Font.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Stepper.h"
#include "platform/ui/Strings.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/SceneFixture.h"
#include "tasks/GoalSteps.h"

namespace {

// The fields whose texts the screen shows, the scene's calls that show a text they pass, and the
// texts no language changes (numbers, counters, arrows).
const std::set<std::string> kShownFields = {"text",      "msg",        "title",      "keyTitle", "caption",
                                            "handTitle", "txtDetails", "buttonText", "label"};
const std::set<std::string> kShownLists = {"chapterNames", "options"};
const std::set<std::string> kShowingCalls = {"InGameGuide", "InGameTopGuide", "SetEventName"};

bool hasLetters(const std::string& s) {
    for (unsigned char c : s)
        if (std::isalpha(c) || c >= 0x80) return true;
    return false;
}

// The word on one of the menu's own buttons (its column, its row beneath and its two corners).
bool onMenuButton(const engine::Text& label) {
    const std::string path = label.object().path();
    return label.object().name() == "Label" &&
           (path.starts_with("/Canvas/Home/") || path == "/Canvas/SettingsButton/Label" ||
            path == "/Canvas/Quit/Label");
}

bool isReference(const std::string& s) {
    return s.starts_with("/") || s.starts_with("./") || s.starts_with("../");
}

// The shown texts of a scene file and of the files it includes, each with the file it is in.
class VisibleTexts {
public:
    void addFile(const std::filesystem::path& file) {
        std::string text;
        ASSERT_EQ(engine::JsonText::readFile(file.string(), text), std::nullopt) << file;
        nlohmann::json doc;
        ASSERT_EQ(engine::JsonText::parse(text, doc), std::nullopt) << file;
        walk(doc, file);
    }
    void add(const std::string& s, const std::string& where, const std::string& kind = "") {
        if (!hasLetters(s) || isReference(s)) return;
        texts.emplace(s, where);
        if (!kind.empty()) byKind[kind].insert(s);
    }
    std::map<std::string, std::string> texts;
    // The texts by the field or call that holds them ("msg", "InGameGuide", "Item.name").
    std::map<std::string, std::set<std::string>> byKind;

private:
    void walk(const nlohmann::json& j, const std::filesystem::path& file) {
        if (j.is_array())
            for (const auto& e : j)
                walk(e, file);
        if (!j.is_object()) return;
        const auto stringAt = [&](const char* key) { return j.contains(key) && j[key].is_string(); };
        if (j.value("type", "") == "Item" && stringAt("name")) add(j["name"], file.string(), "Item.name");
        if (stringAt("method") && kShowingCalls.count(j["method"]) && stringAt("arg"))
            add(j["arg"], file.string(), j["method"]);
        for (const auto& [key, value] : j.items()) {
            if (value.is_string() && kShownFields.count(key)) add(value, file.string(), key);
            if (value.is_array() && kShownLists.count(key))
                for (const auto& e : value)
                    if (e.is_string()) add(e, file.string(), key);
            if (key == "include" && value.is_string())
                addFile(std::filesystem::path("assets/scenes") / value.get<std::string>());
            walk(value, file);
        }
    }
};

class StringsTables : public testsupport::SceneFixture {
protected:
    // Every shown text of both scenes, the files they include and the lines the game writes itself.
    VisibleTexts allTexts() {
        VisibleTexts found;
        for (const char* scene : {"assets/scenes/MainScene.json", "assets/scenes/MC_maps.json"})
            found.addFile(scene);
        engine::Object& o = makeScene().createObject("Defaults");
        found.add(o.addComponent<TypeText>().text, "TypeText", "story");
        const chptSelector& chapters = o.addComponent<chptSelector>();
        for (int k = 0; k < chptSelector::kChapterSlots; ++k)
            found.add(chapters.chapterName(k), "chptSelector", "chapterNames");
        found.add(o.addComponent<marketDoor>().msg, "marketDoor", "msg");
        for (const char* line : {marketDoor::kMarketKeyMessage, marketDoor::kHandMessage})
            found.add(line, "marketDoor", "msg");
        found.add(marketDoor::kOpenLabel, "marketDoor", "buttonText");
        found.add(OpenDoor_M::kPickupMessage, "OpenDoor_M", "msg");
        found.add(o.addComponent<InteractableUI>().buttonText, "InteractableUI", "buttonText");
        found.add(InGameGuide::kPrefix, "InGameGuide");
        found.add(GoalSteps::kMissing, "GoalSteps");
        found.add("Get ", "InteractableManager (the Get button's label before the item's name)");
        return found;
    }
};

TEST_F(StringsTables, TheEnglishTableHasEveryLineTheScenesAndTheGameShow) {
    const VisibleTexts found = allTexts();
    ASSERT_GT(found.texts.size(), 100u);

    engine::Strings english;
    ASSERT_EQ(english.use("en"), std::nullopt);
    for (const auto& [text, where] : found.texts)
        EXPECT_TRUE(english.has(text))
            << "assets/text/en.json lacks \"" << text << "\" (shown by " << where << ")";
}

// The scene as the game reads it, with its included files in place.
std::string shippedScene(const std::string& name) {
    nlohmann::json doc;
    engine::LoadIssues issues;
    EXPECT_TRUE(engine::SceneLoader::readSceneJson(name, doc, issues))
        << (issues.errors.empty() ? "" : issues.errors.front());
    return doc.dump();
}

// The game's faces as the screen has them, for measuring: the lines are laid out as drawn.
std::unique_ptr<engine::Font> gameFaces() {
    std::string error;
    std::unique_ptr<engine::Font> font = engine::Font::load("assets/fonts/DejaVuSans.ttf", &error);
    EXPECT_TRUE(font) << error;
    if (font) {
        EXPECT_TRUE(font->addFallback("assets/fonts/VLGothic-Japanese.ttf", &error)) << error;
    }
    return font;
}

class MeasuringDraw : public engine::Draw2D {
public:
    explicit MeasuringDraw(const engine::Font& font) : font_(font) {}
    glm::ivec2 screenSize() const override { return {1920, 1080}; }
    void triangles(const engine::Vertex2D*, std::size_t, const engine::Texture*) override {}
    void text(std::string_view, glm::vec2, float, glm::vec4) override {}
    glm::vec2 measureText(std::string_view utf8, float pixelHeight) const override {
        return font_.measure(utf8, pixelHeight);
    }

private:
    const engine::Font& font_;
};

// A label's box in the canvas's units, laid out down from its canvas even where its panel is
// hidden now (the intro, a lock's overlay): those show their lines when they open. At a text size
// the panels that grow with it are zoomed as the layout zooms them, a pop-up as it stands open.
struct LabelBox {
    glm::vec2 size{0.0f};
    float zoom = 1.0f;
};
LabelBox boxOf(const engine::Text& label, float textScale) {
    std::vector<engine::RectTransform*> chain;
    const engine::Canvas* canvas = nullptr;
    for (engine::Object* o = &label.object(); o != nullptr && canvas == nullptr; o = o->parentObject()) {
        canvas = o->getComponent<engine::Canvas>();
        if (auto* rect = o->getComponent<engine::RectTransform>(); rect != nullptr && canvas == nullptr)
            chain.push_back(rect);
    }
    if (canvas == nullptr) return {};
    const glm::vec2 screen(engine::Input::defaultScreenSize);
    glm::vec2 size = screen / canvas->scaleFactor(screen), pivot(0.5f);
    float zoom = 1.0f;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        engine::Transform& t = (*it)->transform();
        const glm::vec3 scale = t.localScale();
        if (scale.x <= 0.0f) t.setLocalScale(glm::vec3(1.0f));
        if ((*it)->growsWithText && zoom == 1.0f) zoom = (*it)->zoomToFit(size, pivot, textScale);
        t.setLocalScale(scale);
        (*it)->layout(size, pivot, zoom);
        size = (*it)->size();
        pivot = (*it)->pivot();
    }
    return {size, zoom};
}

// Each language has a line for every English one, none left empty, and some face draws each of
// its characters (a character no face has shows as a box: run scripts/subset-japanese-font).
TEST_F(StringsTables, EveryLanguageHasEveryLineAndEveryCharacter) {
    const std::unique_ptr<engine::Font> font = gameFaces();
    ASSERT_TRUE(font);
    engine::Strings english;
    ASSERT_EQ(english.use("en"), std::nullopt);
    for (const char* language : GameSettings::languages()) {
        SCOPED_TRACE(language);
        engine::Strings table;
        ASSERT_EQ(table.use(language), std::nullopt);
        for (const auto& [key, shown] : english.table())
            EXPECT_TRUE(table.has(key)) << "assets/text/" << language << ".json lacks \"" << key << "\"";
        for (const auto& [key, shown] : table.table()) {
            EXPECT_TRUE(english.has(key)) << "\"" << key << "\" is not an English line";
            EXPECT_FALSE(shown.empty()) << "\"" << key << "\" shows nothing";
            for (std::size_t i = 0; i < shown.size();) {
                const char32_t c = engine::decodeUtf8(shown, i);
                EXPECT_TRUE(c == '\n' || font->hasGlyph(c))
                    << "no face draws U+" << std::hex << static_cast<unsigned>(c) << " of \"" << shown
                    << "\"";
            }
        }
        // The pad's forms: one for each English one, of a line the table has, naming only
        // actions the game gives a button for.
        for (const auto& [key, shown] : english.padTable())
            EXPECT_TRUE(table.padTable().count(key)) << language << ".json's \"pad\" lacks \"" << key << "\"";
        for (const auto& [key, shown] : table.padTable()) {
            EXPECT_TRUE(english.padTable().count(key)) << "\"" << key << "\" has no English pad form";
            EXPECT_TRUE(table.has(key)) << "the pad's \"" << key << "\" is no line of the table";
            std::string left = shown;
            for (int a = 0; a < PadControls::ActionCount; ++a)
                for (const std::string name =
                         std::string("{") + PadControls::placeholder(PadControls::Action(a)) + "}";
                     left.find(name) != std::string::npos;)
                    left.erase(left.find(name), name.size());
            EXPECT_EQ(left.find('{'), std::string::npos) << "\"" << shown << "\" names no action";
            for (std::size_t i = 0; i < shown.size();) {
                const char32_t c = engine::decodeUtf8(shown, i);
                EXPECT_TRUE(c == '\n' || font->hasGlyph(c))
                    << "no face draws U+" << std::hex << static_cast<unsigned>(c) << " of \"" << shown
                    << "\"";
            }
        }
    }
}

// A line that names a control names the pad's button for it while the pad is in use, the one the
// player gave the action, and the keys and on-screen buttons again once a finger or a key is used.
TEST_F(StringsTables, LinesNameTheControlsOfTheDeviceInUseAsThePlayerBoundThem) {
    const std::string blueHand = "Your blue hand: press Left (or H) to launch it";
    const std::string pages = "Launch the blue left hand and the red right hand with their buttons. A hand "
                              "grips the handle it touches.";
    struct Case {
        const char* language;
        const char* device; // "keys", "pad", "pad rebound"
        std::string text, shown;
    };
    const Case cases[] = {
        {"en", "keys", blueHand, blueHand},
        {"en", "pad", blueHand, "Your blue hand: press LT to launch it"},
        {"en", "pad rebound", blueHand, "Your blue hand: press Y to launch it"},
        {"en", "pad", "Tips: " + blueHand, "Tip: Your blue hand: press LT to launch it"},
        {"en", "pad", pages,
         "Launch the blue left hand with LT and the red right hand with RT. A hand grips the handle it "
         "touches."},
        {"en", "pad rebound", pages,
         "Launch the blue left hand with Y and the red right hand with RT. A hand grips the handle it "
         "touches."},
        {"en", "pad", "Hold to read faster, tap when it is done",
         "Hold A to read faster, press A when it is done"},
        {"en", "pad", "Still to do: ", "Still to do: "}, // a line without a pad form
        {"de", "keys", blueHand, "Deine blaue Hand: drück Links (oder H), um sie zu werfen"},
        {"de", "pad", blueHand, "Deine blaue Hand: drück LT, um sie zu werfen"},
        {"de", "pad rebound", "Tips: " + blueHand, "Tipp: Deine blaue Hand: drück Y, um sie zu werfen"},
        {"ja", "pad rebound", blueHand, "青い手：Y を押して飛ばそう"},
    };
    engine::Input input;
    input.postPadConnected(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + ", " + c.device + ": " + c.text);
        engine::Settings stored(log);
        if (std::string(c.device) == "pad rebound") PadControls::bind(stored, PadControls::LeftHand, 3); // Y
        engine::Strings strings, keys;
        ASSERT_EQ(strings.use(c.language), std::nullopt);
        ASSERT_EQ(keys.use(c.language), std::nullopt);
        // The pad in use as the game knows it: one of its buttons pressed; the keys: a finger since.
        const auto touch = [&] {
            input.postTouchDown(0, {10.0f, 10.0f});
            input.postTouchUp(0, {10.0f, 10.0f});
        };
        input.postPadButton("a", true);
        input.postPadButton("a", false);
        if (std::string(c.device) == "keys") touch();
        input.beginFrame();
        std::uint64_t named = ~std::uint64_t(0);
        PadControls::nameControls(strings, input, stored, named);
        EXPECT_EQ(strings.lookup(c.text), c.shown);
        // Back on the screen's controls, the line names them again.
        touch();
        input.beginFrame();
        PadControls::nameControls(strings, input, stored, named);
        EXPECT_EQ(strings.lookup(c.text), keys.lookup(c.text));
    }
}

// Every line of every language, laid out in the label that shows it at the screen's reference size
// and at the smallest and the largest text size: at its size or shrunk to the floor, and broken
// into lines, it stays inside the label's box, grown as its panel grows with the text.
TEST_F(StringsTables, EveryLineOfEveryLanguageFitsItsBoxAtTheSmallestAndTheLargestTextSize) {
    const VisibleTexts found = allTexts();
    const std::unique_ptr<engine::Font> font = gameFaces();
    ASSERT_TRUE(font);
    const MeasuringDraw draw(*font);
    const auto kind = [&](const std::string& k) {
        const auto it = found.byKind.find(k);
        return it == found.byKind.end() ? std::set<std::string>{} : it->second;
    };
    const auto prefixed = [](const std::string& prefix, std::set<std::string> lines) {
        std::set<std::string> out;
        for (const std::string& l : lines)
            out.insert(prefix + l);
        return out;
    };
    context.set(std::make_unique<engine::Input>()); // the screen, 1920 x 1080
    engine::Strings* strings = context.set(std::make_unique<engine::Strings>());
    settings.setInt("introSeen", 1);
    int checked = 0;
    for (const char* sceneName : {"MainScene", "MC_maps"}) {
        load(shippedScene(sceneName), sceneName);
        step();
        // The labels the game writes into, with what it writes there.
        std::vector<std::pair<engine::Text*, std::set<std::string>>> labels;
        for (engine::Text* t : scene->findObjectsOfType<engine::Text>(true))
            if (hasLetters(t->text())) labels.push_back({t, {t->text()}});
        for (engine::Stepper* s : scene->findObjectsOfType<engine::Stepper>(true))
            if (s->label()) labels.push_back({s->label(), {s->options().begin(), s->options().end()}});
        for (InteractableUI* box : scene->findObjectsOfType<InteractableUI>(true)) {
            std::set<std::string> names = kind("Item.name"), titles = kind("title");
            names.insert(titles.begin(), titles.end());
            for (const char* k : {"keyTitle", "handTitle"})
                for (const std::string& t : kind(k))
                    names.insert(t);
            labels.push_back({box->txtName.get(), names});
            labels.push_back({box->txtMsgDetail.get(), kind("msg")});
            labels.push_back({box->txtButton.get(), kind("buttonText")});
        }
        for (UIManager* ui : scene->findObjectsOfType<UIManager>(true))
            if (engine::Button* get = ui->btnGet.get())
                labels.push_back(
                    {get->getComponentInChildren<engine::Text>(true), prefixed("Get ", kind("Item.name"))});
        for (GuidanceManager* guides : scene->findObjectsOfType<GuidanceManager>(true)) {
            // Both with the tip's prefix, the longer way either panel may show them.
            if (InGameGuide* g = guides->inGameGuide.get())
                labels.push_back({&component<engine::Text>(g->object().path() + "/BGPanel/TextDetails"),
                                  prefixed(InGameGuide::kPrefix, kind("InGameGuide"))});
            if (InGameGuide* g = guides->inGameTopGuide.get())
                labels.push_back({&component<engine::Text>(g->object().path() + "/BGPanel/TextDetails"),
                                  prefixed(InGameGuide::kPrefix, kind("InGameTopGuide"))});
        }
        for (GuidanceImplementer* pages : scene->findObjectsOfType<GuidanceImplementer>(true))
            labels.push_back({pages->txtDetails.get(), kind("txtDetails")});
        for (chptSelector* chapters : scene->findObjectsOfType<chptSelector>(true))
            labels.push_back({chapters->txtChapterName.get(), kind("chapterNames")});
        if (std::string(sceneName) == "MainScene") {
            labels.push_back({&component<engine::Text>("/Canvas/Intro/Story"), kind("story")});
            for (EventName* e : scene->findObjectsOfType<EventName>(true))
                labels.push_back({e->getComponent<engine::Text>(), kind("SetEventName")});
        }
        scene->system<engine::UiSystem>()->layout();
        // As the label draws: asked for at the text size, shrunk no lower than the floor of its
        // size as its panel is zoomed.
        const auto fitIn = [&](const engine::Text& label, float textScale) {
            const LabelBox box = boxOf(label, textScale);
            return std::pair(label.fit(draw, label.fontSize() * textScale, box.size,
                                       label.fontSize() * box.zoom * engine::Text::kFloor),
                             box.size);
        };
        // On the pad, the lines that name its buttons in their place (the longest button name
        // for the hands, as a player may bind them).
        engine::Strings::Names longest = PadControls::buttonNames(settings);
        longest["lefthand"] = longest["righthand"] = "Back";
        strings->setButtonNames(longest);
        for (const bool pad : {false, true})
            for (const float textScale : {1.0f, 1.5f})
                for (const char* language : GameSettings::languages()) {
                    SCOPED_TRACE(std::string(pad ? "on the pad, " : "") + "text at " +
                                 std::to_string(textScale));
                    ASSERT_EQ(strings->use(language), std::nullopt);
                    strings->setPadInUse(false);
                    for (auto& [label, lines] : labels) {
                        ASSERT_NE(label, nullptr);
                        const std::string kept = label->text();
                        for (const std::string& line : lines) {
                            if (pad) {
                                const std::string onKeys = strings->lookup(line);
                                strings->setPadInUse(true);
                                if (strings->lookup(line) == onKeys) {
                                    strings->setPadInUse(false);
                                    continue;
                                }
                            }
                            label->setText(line);
                            const auto [fit, box] = fitIn(*label, textScale);
                            ++checked;
                            EXPECT_TRUE(fit.fits)
                                << language << ": \"" << label->shownText() << "\" overflows "
                                << label->object().path() << " (" << box.x << " x " << box.y << ", "
                                << fit.lines.size() << " lines at " << fit.pixelHeight << " px)";
                            // The menu's buttons read at a glance: each on one line, not broken.
                            if (std::string(sceneName) == "MainScene" && onMenuButton(*label)) {
                                EXPECT_EQ(fit.lines.size(), 1u)
                                    << language << ": \"" << label->shownText() << "\" breaks on "
                                    << label->object().path() << " (" << box.x << " x " << box.y << ")";
                            }
                            strings->setPadInUse(false);
                        }
                        label->setText(kept);
                    }
                    if (pad) continue; // the captions name no control
                    // The captions strip says its lines in the language itself, with the side's arrow.
                    for (Captions* captions : scene->findObjectsOfType<Captions>(true)) {
                        engine::Text* label = captions->label.get();
                        ASSERT_NE(label, nullptr);
                        for (const std::string& line : kind("caption")) {
                            label->setText("\u2190 " + strings->lookup(line) + " \u2192");
                            ++checked;
                            EXPECT_TRUE(fitIn(*label, textScale).first.fits)
                                << language << ": \"" << label->shownText() << "\" overflows the captions";
                        }
                        label->setText("");
                    }
                }
    }
    EXPECT_GT(checked, 800);
}

// The Japanese face carries no space of its own: a space between Japanese characters ("柱 1/3"
// in the goal's list) is drawn by the face that has one, as wide as a space, not as a box.
TEST(GameFaces, ASpaceAmongJapaneseIsASpace) {
    const std::unique_ptr<engine::Font> font = gameFaces();
    ASSERT_TRUE(font);
    const float px = 40.0f;
    const float apart = font->measure("\u67f1", px).x + font->measure(" ", px).x + font->measure("1/3", px).x;
    EXPECT_NEAR(font->measure("\u67f1 1/3", px).x, apart, 1.0f);
}

// The story types itself out letter by letter, so the label holds the beginning of the scene's
// text; a tip is "Tips: " and the tip's own line.
TEST(Strings, ShowTheTableTheirTextsBeginningsAndPiecesAndTheRestAsItIs) {
    engine::Strings s;
    const std::string story(70, 'a');
    ASSERT_EQ(s.useText(R"({"language": "de", "strings": {"Tips: ": "Tipp: ", "Walk": "Geh", ")" + story +
                            R"(": "bbbbbbbbbbbbbb", "Get": "Nimm"}})",
                        "de"),
              std::nullopt);
    EXPECT_EQ(s.lookup("Walk"), "Geh");
    EXPECT_EQ(s.lookup("Tips: Walk"), "Tipp: Geh");
    EXPECT_EQ(s.lookup("Tips: Run"), "Tipp: Run");
    EXPECT_EQ(s.lookup(story.substr(0, 35)), "bbbbbbb");
    EXPECT_EQ(s.lookup("Ge"), "Ge"); // a short entry's beginning is not a typed line
    EXPECT_EQ(s.lookup("3/4"), "3/4");
    EXPECT_EQ(s.lookup(""), "");
    const unsigned generation = s.generation();
    EXPECT_NE(s.useText(R"({"language": "de", "strings": {"Walk": 3}})", "de"), std::nullopt);
    EXPECT_NE(s.useText(R"({"language": "ru", "strings": {}})", "de"), std::nullopt);
    EXPECT_NE(s.use("../scenes/MainScene"), std::nullopt);
    EXPECT_EQ(s.generation(), generation); // a refused table leaves the one in use
    EXPECT_EQ(s.lookup("Walk"), "Geh");

    // The pad's form of a line, its buttons named in the table's words; a name with no button
    // stays as written, and a bad pad section is refused.
    ASSERT_EQ(s.useText(R"({"language": "de", "strings": {"Walk": "Geh", "Jump": "Spring", "LT": "LT"},
                            "pad": {"Jump": "{jump} drücken, {lefthand} oder {nothing}", "Walk": "{open"}})",
                        "de"),
              std::nullopt);
    s.setButtonNames({{"jump", "A"}, {"lefthand", "LT"}});
    EXPECT_EQ(s.lookup("Jump"), "Spring");
    const unsigned keysGeneration = s.generation();
    s.setPadInUse(true);
    EXPECT_NE(s.generation(), keysGeneration);
    EXPECT_EQ(s.lookup("Jump"), "A drücken, LT oder {nothing}");
    EXPECT_EQ(s.lookup("Walk"), "{open");
    EXPECT_NE(s.useText(R"({"language": "de", "strings": {}, "pad": {"Jump": 1}})", "de"), std::nullopt);
    EXPECT_NE(s.useText(R"({"language": "de", "strings": {}, "pad": []})", "de"), std::nullopt);
}

} // namespace
