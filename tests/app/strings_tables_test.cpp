// Every line a player reads comes from the strings table of the language chosen: a line the
// scenes or the game hold that the English table lacks would show untranslated in every language.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "guidance/InGameGuide.h"
#include "interaction/InteractableUI.h"
#include "interaction/OpenDoor_M.h"
#include "interaction/marketDoor.h"
#include "menus/TypeText.h"
#include "menus/chptSelector.h"
#include "tasks/GoalSteps.h"
#include "platform/core/JsonText.h"
#include "platform/ui/Strings.h"
#include "support/SceneFixture.h"

namespace {

// The fields whose texts the screen shows, the scene's calls that show a text they pass, and the
// texts no language changes (numbers, counters, arrows).
const std::set<std::string> kShownFields = {"text",     "msg",       "title",      "keyTitle",
                                            "handTitle", "txtDetails", "buttonText", "label"};
const std::set<std::string> kShownLists = {"chapterNames", "options"};
const std::set<std::string> kShowingCalls = {"InGameGuide", "InGameTopGuide", "SetEventName"};

bool hasLetters(const std::string& s) {
    for (unsigned char c : s)
        if (std::isalpha(c) || c >= 0x80) return true;
    return false;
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
    void add(const std::string& s, const std::string& where) {
        if (hasLetters(s) && !isReference(s)) texts.emplace(s, where);
    }
    std::map<std::string, std::string> texts;

private:
    void walk(const nlohmann::json& j, const std::filesystem::path& file) {
        if (j.is_array())
            for (const auto& e : j)
                walk(e, file);
        if (!j.is_object()) return;
        const auto stringAt = [&](const char* key) { return j.contains(key) && j[key].is_string(); };
        if (j.value("type", "") == "Item" && stringAt("name")) add(j["name"], file.string());
        if (stringAt("method") && kShowingCalls.count(j["method"]) && stringAt("arg")) add(j["arg"], file.string());
        for (const auto& [key, value] : j.items()) {
            if (value.is_string() && kShownFields.count(key)) add(value, file.string());
            if (value.is_array() && kShownLists.count(key))
                for (const auto& e : value)
                    if (e.is_string()) add(e, file.string());
            if (key == "include" && value.is_string()) addFile(std::filesystem::path("assets/scenes") / value.get<std::string>());
            walk(value, file);
        }
    }
};

class StringsTables : public testsupport::SceneFixture {};

TEST_F(StringsTables, TheEnglishTableHasEveryLineTheScenesAndTheGameShow) {
    VisibleTexts found;
    for (const char* scene : {"assets/scenes/MainScene.json", "assets/scenes/MC_maps.json"})
        found.addFile(scene);
    // The lines the game writes itself.
    engine::Object& o = makeScene().createObject("Defaults");
    found.add(o.addComponent<TypeText>().text, "TypeText");
    const chptSelector& chapters = o.addComponent<chptSelector>();
    for (int k = 0; k < chptSelector::kChapterSlots; ++k)
        found.add(chapters.chapterName(k), "chptSelector");
    found.add(o.addComponent<marketDoor>().msg, "marketDoor");
    for (const char* line : {marketDoor::kMarketKeyMessage, marketDoor::kHandMessage, marketDoor::kOpenLabel})
        found.add(line, "marketDoor");
    found.add(OpenDoor_M::kPickupMessage, "OpenDoor_M");
    found.add(o.addComponent<InteractableUI>().buttonText, "InteractableUI");
    found.add(InGameGuide::kPrefix, "InGameGuide");
    found.add(GoalSteps::kMissing, "GoalSteps");
    found.add("Get ", "InteractableManager (the Get button's label before the item's name)");
    ASSERT_GT(found.texts.size(), 100u);

    engine::Strings english;
    ASSERT_EQ(english.use("en"), std::nullopt);
    for (const auto& [text, where] : found.texts)
        EXPECT_TRUE(english.has(text)) << "assets/text/en.json lacks \"" << text << "\" (shown by " << where << ")";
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
}

} // namespace
