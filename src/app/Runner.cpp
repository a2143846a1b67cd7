#include "app/Runner.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>

#include "app/ScriptActions.h"
#include "app/StateDump.h"
#include "platform/ads/LocalAdService.h"
#include "platform/audio/AudioDevice.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/render/Display.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/Settings.h"

namespace app {

namespace {

constexpr double kHeadlessFrame = 1.0 / 60.0;

std::string defaultPrefsPath() {
    char* dir = SDL_GetPrefPath("Gripline", "Gripline");
    if (!dir) return "settings.json";
    std::string path = engine::Settings::defaultPathIn(dir);
    SDL_free(dir);
    return path;
}

bool writeFile(const std::string& path, const std::string& text, engine::Log& log) {
    std::ofstream out(path, std::ios::binary);
    if (out) out << text;
    if (!out) {
        log.error("cannot write " + path);
        return false;
    }
    return true;
}

// The number of frames a run lasts: as asked, or 600 headless, or until the window closes.
long frameBudget(const RunOptions& o, bool window) {
    if (o.frames) return *o.frames;
    if (o.seconds) return static_cast<long>(std::ceil(*o.seconds / kHeadlessFrame - 1e-9));
    return window ? -1 : 600;
}

} // namespace

int run(const RunOptions& options) {
    engine::Log log;
    log.echoToConsole(true);
    engine::Settings settings(log);
    settings.open(options.prefsPath.empty() ? defaultPrefsPath() : options.prefsPath);
    for (auto& [key, value] : options.setPrefs)
        settings.setInt(key, value);

    engine::Context context(log, settings);
    context.setSeed(options.seed);
    auto* input = context.set(std::make_unique<engine::Input>());
    // The desktop and the tests use the local ad service; a phone build puts its network's here.
    auto* ads = context.set<engine::AdService>(
        std::unique_ptr<engine::AdService>(engine::LocalAdService::create(context)));
    // A recorded run mixes on the game's clock into the file instead of playing aloud.
    engine::AudioDevice* recorder = nullptr;
    if (!options.audioOutPath.empty()) {
        recorder = context.set(engine::AudioDevice::createSilent());
        recorder->startRecording();
    }
    // Last in, so the scene leaves first, while the services it uses are still there.
    auto* scenes = context.set(std::make_unique<engine::SceneManager>(context));

    std::unique_ptr<engine::Display> display;
    bool wantDisplay = !options.headless || !options.screenshotPath.empty();
    if (wantDisplay) {
        std::string why;
        engine::DisplayOptions displayOptions;
        // Phones keep a frame cap of 30 or 60 in the stored settings; the desktop relies on vsync.
        int cap = settings.getInt("frameCap", 0);
        displayOptions.frameCap = (cap == 30 || cap == 60) ? cap : 0;
        display = engine::Display::open(displayOptions, &why);
        if (!display && !options.screenshotPath.empty()) {
            // A picture needs no screen: without one, it is drawn offscreen.
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
            std::string offscreenWhy;
            display = engine::Display::open(displayOptions, &offscreenWhy);
            if (!display) {
                std::fprintf(stderr, "gripline: cannot draw the screenshot %s (%s; offscreen: %s)\n",
                             options.screenshotPath.c_str(), why.c_str(), offscreenWhy.c_str());
                return 1;
            }
            std::fprintf(stderr, "gripline: no display (%s); drawing offscreen\n", why.c_str());
        }
        if (!display) std::fprintf(stderr, "gripline: no display (%s); running headless\n", why.c_str());
    }
    bool window = display && !options.headless;
    context.setHasDisplay(display != nullptr);
    if (display) {
        input->setScreenSize(display->size());
        // The play scene is made for fingers: on the desktop the mouse is the first finger.
        if (window) input->setMouseAsTouch(true);
        if (!options.screenshotPath.empty()) display->setKeepLastFrame(true);
    }
    engine::SdlInput sdlInput(*input);

    Script script;
    if (!options.scriptPath.empty()) {
        if (auto e = script.load(options.scriptPath); !e.empty()) {
            std::fprintf(stderr, "gripline: %s\n", e.c_str());
            return 1;
        }
    }

    engine::LoadIssues issues;
    if (!scenes->loadNow(options.scene, issues)) {
        for (auto& e : issues.errors)
            std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }

    // A run that ends in a screenshot is a reproducible picture: fixed frames, as headless.
    const bool realTime = window && options.screenshotPath.empty();
    ScriptContext scriptContext{context, *scenes};
    long budget = frameBudget(options, window);
    Uint64 last = SDL_GetPerformanceCounter();
    int exitCode = 0;
    long framesRun = 0;
    for (long frame = 1; budget < 0 || frame <= budget; ++frame) {
        double dt = kHeadlessFrame;
        if (window) {
            SDL_Event e;
            bool quit = false;
            while (display->pollEvent(e)) {
                if (e.type == SDL_QUIT) quit = true;
                // While an advertisement covers the game, a press closes it and reaches nothing else.
                if (ads->isShowing() && (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN)) {
                    ads->click();
                    continue;
                }
                sdlInput.handleEvent(e);
            }
            if (quit) break;
            Uint64 now = SDL_GetPerformanceCounter();
            // A stall (a breakpoint, a dragged window) plays as one tenth of a second, not a leap.
            if (realTime)
                dt = std::min(0.1, static_cast<double>(now - last) /
                                       static_cast<double>(SDL_GetPerformanceFrequency()));
            last = now;
            input->setScreenSize(display->size());
        }
        engine::Scene* scene = scenes->current();
        if (auto e = script.runDue(frame, scene->time() + dt, scriptContext); !e.empty()) {
            log.error(e);
            exitCode = 1;
            break;
        }
        input->beginFrame();
        ads->tick(dt);
        // The game stands still behind an advertisement: its clock does not move.
        scenes->frame(ads->isShowing() ? 0.0 : dt, display != nullptr);
        if (display) display->swap();
        framesRun = frame;
    }

    // An action the run never reached is most likely a typo in its frame or time.
    if (exitCode == 0)
        for (auto& a : script.notRun())
            log.warning("gripline: warning: script " + a + " did not run: the run ended after frame " +
                        std::to_string(framesRun));

    if (!options.dumpStatePath.empty() && scenes->current())
        if (!writeFile(options.dumpStatePath, dumpState(*scenes->current(), settings).dump(2) + "\n", log))
            exitCode = 1;
    if (!options.screenshotPath.empty() && display) {
        std::string why;
        if (!display->screenshot(options.screenshotPath, &why)) {
            log.error("screenshot failed: " + why);
            exitCode = 1;
        }
    }
    if (recorder) {
        std::string why;
        if (!recorder->writeRecording(options.audioOutPath, &why)) {
            log.error("audio out failed: " + why);
            exitCode = 1;
        }
    }
    settings.flush();
    return exitCode;
}

int runMain(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = parseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "gripline: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    return run(parsed.options);
}

} // namespace app
