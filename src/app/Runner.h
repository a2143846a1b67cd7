#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ScriptActions.h"
#include "app/SessionRecorder.h"
#include "platform/core/Log.h"
#include "platform/render/ViewScaleController.h"
#include "platform/scene/Context.h"
#include "platform/settings/Settings.h"

namespace engine {
class AdService;
class AudioDevice;
class Display;
class Input;
class SceneManager;
class SdlInput;
class Strings;
} // namespace engine

namespace app {

// The gripline program: opens a scene in a window (or headless), plays a script of inputs and
// calls if given, and writes a state dump or a screenshot at the end.
// Exit codes: 0 success, 1 a scene or script error, 2 bad arguments.
int runMain(int argc, char** argv);
int run(const RunOptions& options);

// One run of the program, in the order its stages happen: the stored settings, the services, the
// display, the script, the scene, the frames, and what is written at the end.
class Runner {
public:
    explicit Runner(const RunOptions& options);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    int run();

private:
    // A replayed session begins where its recording did (its scene, seed, screen and settings)
    // wherever the command line leaves them open; any other run opens the menu scene by default.
    void applySession();
    void openSettings();
    // False when the --audio-out file cannot be made.
    bool makeServices();
    bool openDisplay();
    int storedFrameCap() const;
    // The stored Resolution setting: the view's fixed share of the window, or Auto's.
    void applyResolution();
    // Auto hears each drawn frame of a window that keeps to a rate.
    void judgeFrame();
    // Tells the display whether this frame's screen is still, and the rate to idle at.
    void idleIfStill();
    bool loadScript();
    void openPads();
    bool loadScene();
    void startRecording();
    void playFrames();
    // Takes the window's events; false when the player closed it.
    bool pollWindow(long frame);
    void applyInsets();
    // The length of the coming frame: fixed, or the wall-clock time since the last one.
    double frameLength();
    bool stepFrame(long frame, double dt);
    // The app went to the background or came back (Input::setAppStateListener).
    void appStateChanged(bool background);
    void finish();

    // A copy: a replayed session fills in what the command line left open.
    RunOptions options_;
    engine::Log log_;
    engine::Settings settings_;
    engine::Context context_;
    engine::Input* input_ = nullptr;
    engine::AdService* ads_ = nullptr;
    engine::AudioDevice* audioRecorder_ = nullptr;
    engine::SceneManager* scenes_ = nullptr;
    engine::Strings* strings_ = nullptr;
    std::unique_ptr<engine::Display> display_;
    std::unique_ptr<engine::SdlInput> sdlInput_;
    std::unique_ptr<SessionRecorder> recorder_;
    Script script_;
    std::optional<SessionStart> session_;
    // The frames' length a replayed script set, which the frames keep from then on.
    std::optional<double> fixedFrame_;
    bool window_ = false;
    bool realTime_ = false;
    // In the background, the game's clock stands still and nothing is drawn: a phone takes the
    // app's surface away, and may take its GL context too.
    bool background_ = false;
    // The stored settings' revision the display's frame cap was last taken at.
    std::uint64_t frameCapRevision_ = 0;
    std::uint64_t namedRevision_ = ~std::uint64_t(0); // the settings the pad's buttons were named from
    // The Resolution setting as a percentage of the window, 0 for Auto.
    int resolution_ = -1;
    // The window's events taken before this frame.
    long windowEvents_ = 0;
    engine::ViewScaleController autoScale_;
    std::chrono::steady_clock::time_point lastFrameStart_;
    long framesRun_ = 0;
    int exitCode_ = 0;
};

} // namespace app
