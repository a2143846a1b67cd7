// Any bytes as a --script file: the script parser refuses them, or the script plays its actions on
// the menu scene for up to two seconds of frames. Neither may crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzGame.h"
#include "app/ScriptActions.h"
#include "platform/core/JsonText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json doc;
    if (engine::JsonText::parse(std::string_view(reinterpret_cast<const char*>(data), size), doc)) return 0;
    app::Script script;
    if (!script.parse(doc).empty()) return 0;

    FuzzGame game;
    engine::LoadIssues issues;
    if (!game.scenes->loadNow("MainScene", issues)) __builtin_trap();
    app::ScriptContext ctx{game.context, *game.scenes};
    for (long frame = 1; frame <= 120 && !script.done(); ++frame) {
        if (!script.runDue(frame, game.scenes->current()->time() + FuzzGame::kFrame, ctx).empty()) break;
        game.input->beginFrame();
        game.scenes->frame(FuzzGame::kFrame, false);
    }
    (void)script.notRun();
    return 0;
}
