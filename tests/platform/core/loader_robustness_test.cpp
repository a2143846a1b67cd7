// The loader meets damaged scene files: every one either loads and plays or is refused with errors,
// and none crashes the game. The damage is seeded, so a failure repeats.
#include <fstream>
#include <random>

#include "platform/input/Input.h"
#include "support/SceneFixture.h"

namespace {

nlohmann::json damaged(nlohmann::json doc, std::mt19937& rng) {
    // Walks to a random node and replaces, removes or retypes it.
    std::vector<nlohmann::json*> nodes;
    std::vector<nlohmann::json*> stack{&doc};
    while (!stack.empty()) {
        nlohmann::json* n = stack.back();
        stack.pop_back();
        nodes.push_back(n);
        if (n->is_object())
            for (auto& [k, v] : n->items())
                stack.push_back(&v);
        else if (n->is_array())
            for (auto& v : *n)
                stack.push_back(&v);
    }
    static const nlohmann::json replacements[] = {nullptr,
                                                  true,
                                                  -1,
                                                  1e9,
                                                  "",
                                                  "/Nowhere",
                                                  "../../etc/passwd",
                                                  nlohmann::json::array(),
                                                  nlohmann::json::object(),
                                                  {1, 2},
                                                  "MC_maps",
                                                  2147483648LL,
                                                  -0.0};
    std::uniform_int_distribution<std::size_t> pickNode(1, nodes.size() - 1);
    std::uniform_int_distribution<std::size_t> pickValue(0, std::size(replacements) - 1);
    for (int i = 0; i < 3; ++i) {
        nlohmann::json* n = nodes[pickNode(rng)];
        if (n->is_object() && !n->empty() && rng() % 2) {
            n->erase(n->begin());
        } else {
            *n = replacements[pickValue(rng)];
            break; // the node list may now point into freed children
        }
    }
    return doc;
}

TEST(LoaderRobustness, DamagedPlayLevelsLoadOrAreRefusedAndNeverCrash) {
    std::ifstream in(engine::assetRoot() + "/scenes/MC_maps.json");
    ASSERT_TRUE(in);
    const nlohmann::json level = nlohmann::json::parse(in);
    std::mt19937 rng(20261229);
    int refused = 0, played = 0;
    for (int i = 0; i < 150; ++i) {
        engine::Log log;
        engine::Settings settings{log};
        settings.setInt("chapter", static_cast<int>(rng() % 8));
        engine::Context context{log, settings};
        context.set(std::make_unique<engine::Input>());
        auto* scenes = context.set(std::make_unique<engine::SceneManager>(context));
        engine::LoadIssues issues;
        issues.file = "damaged.json";
        auto scene = engine::SceneLoader::loadJson(context, damaged(level, rng), "MC_maps", issues);
        if (!scene) {
            ++refused;
            EXPECT_FALSE(issues.errors.empty());
            continue;
        }
        ++played;
        for (int f = 0; f < 30; ++f)
            scene->frame(1.0 / 60, false);
        (void)scenes;
    }
    // Both outcomes occur, so the damage is neither always fatal nor always harmless.
    EXPECT_GT(refused, 0);
    EXPECT_GT(played, 0);
}

} // namespace
