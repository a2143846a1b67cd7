#include "app/Runner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/StateDump.h"
#include "options/GameSettings.h"
#include "options/PadControls.h"
#include "platform/ads/LocalAdService.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/FileWriter.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/input/VirtualPad.h"
#include "platform/render/Display.h"
#include "platform/render/Font.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/SdlLibrary.h"
#include "platform/ui/Strings.h"

namespace app {

namespace {

constexpr double kHeadlessFrame = 1.0 / 60.0;

// The Context owns what it holds; the virtual pad is the SDL backend's, so it holds a handle.
class PadHandle : public engine::VirtualPad {
public:
    explicit PadHandle(engine::VirtualPad& pad) : pad_(pad) {}
    bool setAxis(std::string_view axis, float value) override { return pad_.setAxis(axis, value); }
    bool setButton(std::string_view button, bool down) override { return pad_.setButton(button, down); }

private:
    engine::VirtualPad& pad_;
};

// SDL knows where each system keeps a user's data (the app's files folder on a phone); a run given
// --prefs never needs to ask, so it starts without SDL.
std::string defaultPrefsPath() {
    const engine::SdlLibrary* sdl = engine::SdlLibrary::load();
    char* dir = sdl ? sdl->GetPrefPath("Gripline", "Gripline") : nullptr;
    if (!dir) return "settings.json";
    std::string path = engine::Settings::defaultPathIn(dir);
    sdl->free(dir);
    return path;
}

// The system's languages in the player's order, as codes without a country ("de").
std::vector<std::string> systemLanguages() {
    std::vector<std::string> codes;
    const engine::SdlLibrary* sdl = engine::SdlLibrary::load();
    SDL_Locale* locales = sdl ? sdl->GetPreferredLocales() : nullptr;
    for (const SDL_Locale* l = locales; l != nullptr && l->language != nullptr; ++l)
        codes.emplace_back(l->language);
    if (locales != nullptr) sdl->free(locales);
    return codes;
}

// The number of frames a run lasts: as asked, or 600 headless, or until the window closes. Seconds
// are frames of 1/60 s where frames are fixed; a real-time window counts them on the clock instead.
// A script that says where it ends (a recorded session) runs to there unless told otherwise.
long frameBudget(const RunOptions& o, bool window, bool realTime, bool scriptEnds) {
    if (o.frames) return *o.frames;
    if (o.seconds && !realTime) return static_cast<long>(std::ceil(*o.seconds / kHeadlessFrame - 1e-9));
    return window || scriptEnds ? -1 : 600;
}

double secondsSince(std::chrono::steady_clock::time_point then) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - then).count();
}

} // namespace

Runner::Runner(const RunOptions& options) : options_(options), settings_(log_), context_(log_, settings_) {
    log_.echoToConsole(true);
}

Runner::~Runner() = default;

int Runner::run() {
    if (!loadScript()) return 1;
    applySession();
    openSettings();
    if (!makeServices()) return 1;
    if (!openDisplay()) return 1;
    startRecording();
    if (!loadScene()) return 1;
    playFrames();
    finish();
    return exitCode_;
}

void Runner::applySession() {
    if (const nlohmann::json* body = script_.first("session")) {
        SessionStart start;
        SessionStart::fromJson(*body, start); // checked with the script
        if (options_.scene.empty()) options_.scene = start.scene;
        if (!options_.seed) options_.seed = start.seed;
        if (!options_.size) options_.size = start.screen;
        if (!options_.insets && !start.insets.none())
            options_.insets =
                glm::ivec4(start.insets.left, start.insets.top, start.insets.right, start.insets.bottom);
        session_ = std::move(start);
    }
    if (options_.scene.empty()) options_.scene = "MainScene";
}

void Runner::openSettings() {
    // A replay keeps the player's own settings out of it: in memory only, unless a file is given.
    if (!session_ || !options_.prefsPath.empty())
        settings_.open(options_.prefsPath.empty() ? defaultPrefsPath() : options_.prefsPath);
    if (session_) SessionStart::restore(session_->settings, settings_);
    for (auto& [key, value] : options_.setPrefs)
        settings_.setInt(key, value);
}

bool Runner::makeServices() {
    context_.setSeed(options_.seed.value_or(1));
    input_ = context_.set(std::make_unique<engine::Input>());
    input_->setAppStateListener([this](bool background) { appStateChanged(background); });
    // The desktop and the tests use the local ad service; a phone build puts its network's here.
    ads_ = context_.set<engine::AdService>(
        std::unique_ptr<engine::AdService>(engine::LocalAdService::create(context_)));
    // A recorded run mixes on the game's clock into the file instead of playing aloud.
    // The file is made before the first frame, so a path that cannot be written stops the run at once.
    if (!options_.audioOutPath.empty()) {
        audioRecorder_ = context_.set(engine::AudioDevice::createSilent());
        std::string why;
        if (!audioRecorder_->recordToFile(options_.audioOutPath, &why)) {
            log_.error("audio out failed: " + why);
            return false;
        }
    }
    // The language comes with the settings panel, when a scene starts.
    strings_ = context_.set(std::make_unique<engine::Strings>());
    // Last in, so the scene leaves first, while the services it uses are still there.
    scenes_ = context_.set(std::make_unique<engine::SceneManager>(context_));
    return true;
}

// Phones keep a frame cap of 30 or 60 in the stored settings; 0 leaves it to the display's vsync.
int Runner::storedFrameCap() const {
    const int cap = settings_.getInt("frameCap", 0);
    return cap == 30 || cap == 60 ? cap : 0;
}

void Runner::applyResolution() {
    const int resolution = GameSettings::read(settings_).resolution();
    if (resolution == resolution_) return;
    resolution_ = resolution;
    autoScale_.reset();
    autoScale_.setScreenPaced(display_->vsync());
    display_->setViewScale(resolution == 0 ? autoScale_.scale() : resolution / 100.0f);
}

// A window on the clock whose last frame changed nothing on the screen (a live preview's turning
// aside), with nothing the player did in it, waits for them at the idle rate (a live preview's own,
// if higher): the next event ends the wait. An advertisement and the inspector keep the full rate.
void Runner::idleIfStill() {
    const engine::RenderSystem* render =
        scenes_->current() ? scenes_->current()->system<engine::RenderSystem>() : nullptr;
    const bool still = window_ && realTime_ && windowEvents_ == 0 && !ads_->isShowing() &&
                       !display_->inspectorOpen() && render != nullptr && render->stillScreen();
    display_->setIdle(still, still ? render->idleRate() : engine::Display::kIdleFrameRate);
}

// Only a window drawn on the clock: pictures and replays are drawn at the scale they are given.
void Runner::judgeFrame() {
    if (resolution_ != 0 || !realTime_) return;
    autoScale_.frame(display_->lastFrameSeconds(), display_->frameBudget());
    display_->setViewScale(autoScale_.scale());
}

bool Runner::openDisplay() {
    const glm::ivec2 size = options_.size.value_or(engine::Input::defaultScreenSize);
    // Pictures, at the end or from the script, need drawing even in a headless run.
    const bool pictures =
        !options_.screenshotPath.empty() || script_.uses("screenshot") || script_.uses("context");
    const bool wantDisplay = !options_.headless || pictures;
    if (wantDisplay) {
        std::string why;
        engine::DisplayOptions displayOptions;
        displayOptions.frameCap = storedFrameCap();
        // A run that takes pictures steps fixed frames as fast as it can draw them: no vsync, no cap.
        displayOptions.vsync = !pictures;
        frameCapRevision_ = settings_.revision();
        displayOptions.width = size.x;
        displayOptions.height = size.y;
        // Only a window left to its default size shrinks to the screen: a size asked for is kept.
        displayOptions.fitScreen = !options_.size && !options_.headless && !pictures;
        display_ = engine::Display::open(displayOptions, &why);
        if (!display_ && pictures) {
            // A picture needs no screen: without one, it is drawn offscreen.
            // The first attempt opened SDL, or found it missing (and then this one fails too).
            if (const engine::SdlLibrary* sdl = engine::SdlLibrary::load())
                sdl->SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
            std::string offscreenWhy;
            display_ = engine::Display::open(displayOptions, &offscreenWhy);
            if (!display_) {
                std::fprintf(stderr, "gripline: cannot draw the screenshots (%s; offscreen: %s)\n",
                             why.c_str(), offscreenWhy.c_str());
                return false;
            }
            std::fprintf(stderr, "gripline: no display (%s); drawing offscreen\n", why.c_str());
        }
        if (!display_) std::fprintf(stderr, "gripline: no display (%s); running headless\n", why.c_str());
    }
    window_ = display_ && !options_.headless;
    context_.setHasDisplay(display_ != nullptr);
    context_.setPlaysSound(window_);
    input_->setScreenSize(size);
    applyInsets();
    if (display_) {
        input_->setScreenSize(display_->size());
        applyInsets();
        // The play scene is made for fingers: on the desktop the mouse is the first finger.
        if (window_ && !session_) input_->setMouseAsTouch(true);
        if (window_ && display_->size() != size)
            std::fprintf(stderr, "gripline: the window is %dx%d to fit the screen (--size WxH sets it)\n",
                         display_->size().x, display_->size().y);
        if (pictures) display_->setKeepLastFrame(true);
        applyResolution();
        for (const std::string& warning : engine::Font::openGame(options_.fontPath))
            log_.warning("gripline: warning: " + warning);
        // Only a window follows the system's languages: pictures and headless runs stay the same
        // on any machine.
        if (window_) strings_->setPreferred(systemLanguages());
    }
    sdlInput_ = std::make_unique<engine::SdlInput>(*input_);
    if (window_) openPads();
    if (session_) input_->setMouseAsTouch(session_->mouseAsTouch);
    // A run that takes pictures is reproducible: fixed frames, as headless; so is a replay, whose
    // frames last as long as they did when it was recorded.
    realTime_ = window_ && !pictures && !script_.uses("frameTime");
    return true;
}

// Pads plugged in at the start arrive as SDL's events in the first frames, as later ones do.
void Runner::openPads() {
    const engine::SdlLibrary* sdl = engine::SdlLibrary::load();
    std::string mappings;
    if (char* dir = sdl ? sdl->GetPrefPath("Gripline", "Gripline") : nullptr) {
        mappings = std::string(dir) + "gamecontrollerdb.txt";
        sdl->free(dir);
    }
    // A test's virtual pad drives a window nobody focuses (offscreen, a bare X server): SDL would
    // otherwise keep its events from an unfocused window.
    if (options_.virtualPad && sdl)
        sdl->SetHintWithPriority(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1", SDL_HINT_OVERRIDE);
    std::string why;
    if (!sdlInput_->openPads(mappings, &why)) {
        log_.warning("gripline: warning: no game controllers (" + why + ")");
        return;
    }
    if (!why.empty()) log_.warning("gripline: warning: the pad mappings were not read: " + why);
    if (!options_.virtualPad) return;
    if (engine::VirtualPad* pad = sdlInput_->attachVirtualPad(&why))
        context_.set(std::unique_ptr<engine::VirtualPad>(new PadHandle(*pad)));
    else
        log_.warning("gripline: warning: no virtual game controller (" + why + ")");
}

bool Runner::loadScript() {
    if (options_.scriptPath.empty()) return true;
    if (auto e = script_.load(options_.scriptPath); !e.empty()) {
        std::fprintf(stderr, "gripline: %s\n", e.c_str());
        return false;
    }
    return true;
}

void Runner::startRecording() {
    if (options_.recordPath.empty()) return;
    SessionStart start;
    start.scene = options_.scene;
    start.seed = options_.seed.value_or(1);
    start.screen = input_->screenSize();
    start.insets = input_->safeInsets();
    start.mouseAsTouch = input_->mouseAsTouch();
    start.settings = SessionStart::settingsOf(settings_);
    recorder_ = std::make_unique<SessionRecorder>(*input_, start);
}

bool Runner::loadScene() {
    engine::LoadIssues issues;
    if (scenes_->loadNow(options_.scene, issues)) return true;
    for (auto& e : issues.errors)
        std::fprintf(stderr, "%s\n", e.c_str());
    return false;
}

void Runner::playFrames() {
    const long budget = frameBudget(options_, window_, realTime_, script_.uses("end"));
    // A run in real time that was given --seconds ends on the wall clock; a negative length is none.
    const double wallSeconds = realTime_ && options_.seconds ? *options_.seconds : -1.0;
    const auto start = std::chrono::steady_clock::now();
    lastFrameStart_ = start;
    for (long frame = 1; budget < 0 || frame <= budget; ++frame) {
        if (wallSeconds >= 0.0 && secondsSince(start) >= wallSeconds) break;
        if (window_ && !pollWindow(frame)) break;
        if (!stepFrame(frame, frameLength())) break;
        framesRun_ = frame;
        if (scenes_->quitRequested()) break;
        // The sound track is written as the run goes: once the disk refuses it, an hour-long run
        // would otherwise play on for nothing and say so only at its end.
        if (audioRecorder_ && audioRecorder_->recordingFileFailed()) {
            log_.error("audio out: the sound could not be written at frame " + std::to_string(frame) +
                       ", so the run stops there");
            break;
        }
    }
    if (window_) {
        const double spent = secondsSince(start);
        std::fprintf(stderr, "gripline: %ld frames in %.1f s, %.1f frames a second\n", framesRun_, spent,
                     spent > 0 ? static_cast<double>(framesRun_) / spent : 0.0);
    }
    // An action the run never reached is most likely a typo in its frame or time.
    if (exitCode_ == 0)
        for (auto& a : script_.notRun())
            log_.warning("gripline: warning: script " + a + " did not run: the run ended after frame " +
                         std::to_string(framesRun_));
}

bool Runner::pollWindow(long frame) {
    SDL_Event e;
    bool quit = false;
    windowEvents_ = 0;
    while (display_->pollEvent(e)) {
        ++windowEvents_;
        if (e.type == SDL_QUIT) quit = true;
        // While an advertisement covers the game, a press closes it and reaches nothing else.
        if (ads_->isShowing() && (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN)) {
            ads_->click();
            if (recorder_) recorder_->adClicked(frame);
            continue;
        }
        // A phone that took the GL context away while the app was in the background has made a new
        // one (SDL on Android): every GPU resource is made again from what the engine keeps.
        if (e.type == SDL_RENDER_DEVICE_RESET) display_->contextReplaced();
        sdlInput_->handleEvent(e);
    }
    // Whatever happened to the window (a click, a key, an uncovered part to draw again), the frame
    // it comes in is drawn.
    if (windowEvents_ > 0) display_->setIdle(false);
    input_->setScreenSize(display_->size());
    applyInsets();
    return !quit;
}

// The command line's insets stand in for the system's, so a test or a try gets the phone it asks for.
void Runner::applyInsets() {
    if (options_.insets) {
        const glm::ivec4 v = *options_.insets;
        input_->setSafeInsets({v.x, v.y, v.z, v.w});
    } else if (display_) {
        input_->setSafeInsets(display_->safeInsets());
    }
}

double Runner::frameLength() {
    const auto now = std::chrono::steady_clock::now();
    const double wall = std::chrono::duration<double>(now - lastFrameStart_).count();
    lastFrameStart_ = now;
    // A stall (a breakpoint, a dragged window) plays as one tenth of a second, not a leap.
    return realTime_ ? std::min(0.1, wall) : kHeadlessFrame;
}

bool Runner::stepFrame(long frame, double dt) {
    if (fixedFrame_) dt = *fixedFrame_;
    ScriptContext scriptContext{context_, *scenes_, framesRun_, fixedFrame_};
    if (auto e = script_.runDue(frame, scenes_->current()->time() + dt, scriptContext); !e.empty()) {
        log_.error(e);
        exitCode_ = 1;
        return false;
    }
    if (scriptContext.ended) return false;
    fixedFrame_ = scriptContext.frameLength;
    if (fixedFrame_) dt = *fixedFrame_;
    if (recorder_) recorder_->beginFrame(frame, dt);
    input_->beginFrame();
    PadControls::nameControls(*strings_, *input_, settings_, namedRevision_);
    ads_->tick(dt);
    // The game stands still behind an advertisement, and in the background: its clock does not move.
    const bool drawn = display_ && !background_;
    scenes_->frame(ads_->isShowing() || background_ ? 0.0 : dt, drawn);
    if (window_) sdlInput_->serveRumble();
    // The settings panel stores the player's frame cap and resolution; the display takes them
    // from there.
    if (display_ && settings_.revision() != frameCapRevision_) {
        frameCapRevision_ = settings_.revision();
        display_->setFrameCap(storedFrameCap());
        applyResolution();
    }
    if (drawn) {
        idleIfStill();
        display_->swap();
        if (!display_->idle()) judgeFrame();
    }
    return true;
}

void Runner::appStateChanged(bool background) {
    background_ = background;
    auto* audio = context_.get<engine::AudioDevice>();
    if (audio) audio->setSuspended(background);
    // A phone may end an app in the background at any moment without telling it: what the player
    // changed is on the device before that.
    if (background) settings_.flush();
}

void Runner::finish() {
    if (recorder_) {
        recorder_->end(framesRun_);
        std::string why;
        if (!recorder_->write(options_.recordPath, &why)) {
            log_.error("the recording failed: " + why);
            exitCode_ = 1;
        }
    }
    if (!options_.dumpStatePath.empty() && scenes_->current())
        if (auto why = engine::writeWholeFile(options_.dumpStatePath,
                                              dumpState(*scenes_->current(), settings_).dump(2) + "\n")) {
            log_.error("the state dump failed: " + *why);
            exitCode_ = 1;
        }
    if (!options_.screenshotPath.empty() && display_) {
        std::string why;
        if (!display_->screenshot(options_.screenshotPath, &why)) {
            log_.error("screenshot failed: " + why);
            exitCode_ = 1;
        }
    }
    if (audioRecorder_) {
        std::string why, note;
        if (!audioRecorder_->endRecordingFile(&why, &note)) {
            log_.error("audio out failed: " + why);
            exitCode_ = 1;
        } else if (!note.empty()) {
            log_.warning("audio out: " + note + " (" + options_.audioOutPath + ")");
        }
    }
    settings_.flush();
}

int run(const RunOptions& options) {
    return Runner(options).run();
}

int runMain(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = parseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "gripline: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    return run(parsed.options);
}

} // namespace app
