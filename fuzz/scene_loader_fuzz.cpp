// Any bytes as a scene file: the loader refuses them with errors or builds a scene, which then
// plays a few frames. Neither may crash, hang or leak. Text the fast JSON reader takes must give
// the careful reader's tree too, number for number.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzGame.h"
#include "platform/core/JsonText.h"
#include "platform/scene/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzGame game;
    engine::LoadIssues issues;
    issues.file = "fuzz.json";
    std::string_view text(reinterpret_cast<const char*>(data), size);
    nlohmann::json fast, careful;
    if (engine::JsonText::parseFast(text, fast) &&
        (engine::JsonText::parseCarefully(text, careful) || fast.dump() != careful.dump()))
        __builtin_trap();
    auto scene = engine::SceneLoader::loadText(game.context, text, "Fuzz", issues);
    if (!scene) {
        if (issues.ok()) __builtin_trap(); // a refusal always says why
        return 0;
    }
    for (int i = 0; i < 5; ++i) {
        game.input->beginFrame();
        scene->frame(FuzzGame::kFrame, false);
    }
    return 0;
}
