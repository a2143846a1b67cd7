#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Screen positions here are pixels with the origin at the bottom-left and y up, so a finger dragged
// upwards has a positive y movement (the look code turns the view up for it).
struct Touch {
    int id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f}; // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// Cancel ends a pointer as Up does, but clicks nothing: the system took the touch (a gesture, a
// call coming in) or the window lost the focus while it was held.
enum class PointerEventType { Down, Move, Up, Cancel };

// The strips along the screen's edges that the game keeps its controls and text out of: a notch or
// a punch-hole, rounded corners, system bars. Pixels in from each edge.
struct ScreenInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ScreenInsets&) const = default;
    bool none() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
};

// One step of one pointer, in the order it happened during the frame; the UI routes these.
struct PointerEvent {
    int pointerId = 0;
    PointerEventType type = PointerEventType::Down;
    glm::vec2 position{0.0f};
};

// The app-wide input state, one per program (kept in the Context). Backends (SDL, scripts, tests)
// post raw events at any time; beginFrame, called once per frame before the scene's frame, applies
// them in order and makes them this frame's state, so every reader in a frame sees the same thing.
class Input {
public:
    static constexpr int mousePointerId = -1;
    // The screen the game's canvases are made for, and the one a run has unless told otherwise, with
    // a window or without: a scripted drag means the same pixels in both.
    static constexpr glm::ivec2 defaultScreenSize{1920, 1080};

    Input();

    void postTouchDown(int id, glm::vec2 position);
    void postTouchMove(int id, glm::vec2 position);
    void postTouchUp(int id, glm::vec2 position);
    void postTouchCancel(int id);
    void postMouseMove(glm::vec2 position);
    void postMouseMoveBy(glm::vec2 delta);
    void postMouseButton(int button, bool down);
    // The wheel turned by steps (positive away from the player); panels that turn pages read it (wheel()).
    void postMouseWheel(float steps);
    // Names as SDL spells them ("H", "F1", "Left", "Space"); compared without regard to case.
    void postKey(std::string_view name, bool down);
    // The window lost the focus or the app went to the background (the game pauses). What is held
    // then ends with it: every touch is cancelled, the mouse's buttons and the keys are let go, as
    // their own ups may never come (they happen in another window, or while the app sleeps).
    void postFocusLost();
    // A game controller (SDL's, a virtual one, or a script's). Axes by SDL's names: "leftx",
    // "lefty", "rightx", "righty" in -1..1 with y up (forward, look up), "lefttrigger" and
    // "righttrigger" in 0..1. Buttons by SDL's names too: "a", "b", "x", "y", "back", "guide",
    // "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder", "dpup", "dpdown",
    // "dpleft", "dpright". A trigger pulled past half way is also held as the button of its name.
    // Disconnected, every pad button is let go and the sticks come back to the middle.
    void postPadAxis(std::string_view axis, float value);
    void postPadButton(std::string_view button, bool down);
    void postPadConnected(bool connected);
    // A short rumble for the game controller, if there is one and it can: strength 0..1 for
    // `seconds`. The desktop backend takes it (takeRumble); without a pad it is dropped.
    struct Rumble {
        float strength = 0.0f;
        double seconds = 0.0;
    };
    void rumble(float strength, double seconds) const;
    std::optional<Rumble> takeRumble();
    // The app goes to the background (a phone's home button, a call, the screen switched off) and
    // comes back. Going, it loses the focus as postFocusLost says, and the game pauses. Both are
    // told at once to the app-state listener as well, before the next frame: a phone may end an
    // app in the background without another frame.
    void postBackground();
    void postForeground();
    // Since the last background that the frames have heard, until the foreground.
    bool inBackground() const { return background_; }
    using AppStateListener = std::function<void(bool background)>;
    void setAppStateListener(AppStateListener listener) { appState_ = std::move(listener); }

    void beginFrame();

    // One raw event as a backend posted it. Joystick is the script's stand-in for the on-screen
    // joystick changing (position the deflection; down false when it was cleared).
    enum class EventKind {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        MouseMove,
        MouseMoveBy,
        MouseButton,
        Key,
        FocusLost,
        Background,
        Foreground,
        Joystick,
        MouseWheel,
        PadAxis,
        PadButton,
        PadConnected
    };
    struct Event {
        EventKind kind;
        int id = 0;
        glm::vec2 position{0.0f};
        bool down = false;
        std::string name;
    };
    // Hears each event as beginFrame applies it, with the frame it belongs to (frame()), and the
    // joystick stand-in at the start of the first frame it changed for: what the game heard, in
    // order, from any backend (a session recorder). One tap at a time; null removes it.
    using Tap = std::function<void(std::uint64_t frame, const Event& event)>;
    void setTap(Tap tap);
    // Hears each event after the tap and before the game; an event it returns true for stops there,
    // as a window laid over the game keeps the clicks made on it (the inspector's panel). One filter
    // at a time; null removes it.
    using Filter = std::function<bool(const Event& event)>;
    void setFilter(Filter filter) { filter_ = std::move(filter); }

    // For scripted input spread over frames (a drag): runs fn at the start of the frame that is
    // framesAfterNext after the next beginFrame, and what fn posts belongs to that frame.
    void schedule(int framesAfterNext, std::function<void(Input&)> fn);

    // A script's joystick deflection; it stands in for the on-screen joystick until cleared.
    void setJoystickOverride(std::optional<glm::vec2> direction) { joystickOverride_ = direction; }
    // The script override, else the pad's left stick out of its dead zone, else the arrows and
    // WASD while any of them is held, else nothing.
    // Keys walk at a partial deflection, as a thumb mostly holds the stick; Shift pushes it all
    // the way.
    std::optional<glm::vec2> joystickOverride() const;
    // While a menu walks its focus by the arrows and the pad (UiSystem), they do not walk the
    // player: the stand-in reads neither, and the pad's play buttons are not heard in play.
    void setMenusTakeKeys(bool on) { menusTakeKeys_ = on; }
    bool menusTakeKeys() const { return menusTakeKeys_; }
    static constexpr float kKeyDeflection = 0.6f;

    void setScreenSize(glm::ivec2 size) { screenSize_ = size; }
    glm::ivec2 screenSize() const { return screenSize_; }
    int screenWidth() const { return screenSize_.x; }
    int screenHeight() const { return screenSize_.y; }
    // What the window's system reports (the desktop's taskbars, a phone's cut-out), or what a
    // test or the command line sets; the UI lays its canvases out inside what is left.
    void setSafeInsets(ScreenInsets insets) { safeInsets_ = insets; }
    ScreenInsets safeInsets() const { return safeInsets_; }

    // With this on the left mouse button is finger 0, so a phone scene can be played on desktop.
    void setMouseAsTouch(bool on) { mouseAsTouch_ = on; }
    bool mouseAsTouch() const { return mouseAsTouch_; }

    // Axis units of "Mouse X" / "Mouse Y" per pixel of mouse movement.

    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch* touchById(int id) const;

    // The primary pointer (the first mouse button, or the first finger down) went down / up this frame.
    bool pointerDown() const { return pointerDown_; }
    bool pointerUp() const { return pointerUp_; }

    bool mouseButton(int button) const;
    bool mouseButtonDown(int button) const;
    bool mouseButtonUp(int button) const;
    glm::vec2 mousePosition() const { return mousePosition_; }
    // "Mouse X" and "Mouse Y": this frame's pointer motion; any other name reads 0.
    float axis(std::string_view name) const;

    bool key(std::string_view name) const;
    bool keyDown(std::string_view name) const;
    bool keyUp(std::string_view name) const;
    // The game controller: a stick's deflection past the dead zone, rescaled so it still reaches 1
    // at the rim (zero within it); a button (or a trigger past half way) held, pressed this frame,
    // let go this frame.
    bool padConnected() const { return padConnected_; }
    glm::vec2 padLeftStick() const { return outOfDeadZone(padLeft_); }
    glm::vec2 padRightStick() const { return outOfDeadZone(padRight_); }
    float padAxis(std::string_view axis) const;
    bool padButton(std::string_view button) const;
    bool padButtonDown(std::string_view button) const;
    bool padButtonUp(std::string_view button) const;
    // The player plays with the pad: it was the last thing used (a button, a stick moved), and no
    // finger or mouse button went down since. The on-screen controls make way while it is.
    bool padInUse() const { return padInUse_; }
    static constexpr float kStickDeadZone = 0.2f;
    static glm::vec2 outOfDeadZone(glm::vec2 stick);

    // The window lost the focus (or the app went to the background) since the last frame.
    bool focusLost() const { return focusLost_; }
    // The steps the mouse wheel turned this frame (positive away from the player).
    float wheel() const { return wheel_; }

    const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
    // Counts beginFrame calls, so a reader can tell a new frame's events from ones it already used.
    std::uint64_t frame() const { return frame_; }

private:
    void startFrame();
    void runScheduled();
    void apply(const Event& e);
    void touchDown(int id, glm::vec2 position);
    void touchMove(int id, glm::vec2 position);
    void touchUp(int id, glm::vec2 position, bool cancelled);
    void mouseMovedTo(glm::vec2 position);
    void mouseButtonChanged(int button, bool down, bool cancelled = false);
    void letGoOfEverything();
    void keyChanged(const std::string& name, bool down);
    void padAxisChanged(const std::string& axis, float value);
    void padButtonChanged(const std::string& button, bool down);
    void letGoOfPad();
    Touch* findTouch(int id);
    void settleTouchPhases();

    std::vector<Event> pending_;
    std::vector<std::pair<std::uint64_t, std::function<void(Input&)>>> scheduled_;
    std::vector<Touch> touches_;
    std::vector<int> endNextFrame_;
    std::vector<PointerEvent> pointerEvents_;
    std::optional<int> primaryTouch_;
    bool pointerDown_ = false;
    bool pointerUp_ = false;
    unsigned mouseHeld_ = 0, mouseDown_ = 0, mouseUp_ = 0;
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 mouseDelta_{0.0f};
    float wheel_ = 0.0f;
    bool mouseSeen_ = false;
    float mouseAxisScale_ = 0.1f;
    std::set<std::string> keysHeld_, keysDown_, keysUp_;
    std::optional<glm::vec2> joystickOverride_;
    bool menusTakeKeys_ = false;
    bool padConnected_ = false;
    bool padInUse_ = false;
    glm::vec2 padLeft_{0.0f}, padRight_{0.0f};
    float padTriggers_[2] = {0.0f, 0.0f};
    std::set<std::string> padHeld_, padDown_, padUp_;
    mutable std::optional<Rumble> rumble_;
    Tap tap_;
    Filter filter_;
    std::optional<glm::vec2> tappedJoystick_;
    glm::ivec2 screenSize_ = defaultScreenSize;
    ScreenInsets safeInsets_;
    bool mouseAsTouch_ = false;
    bool focusLost_ = false;
    bool background_ = false;
    AppStateListener appState_;
    std::uint64_t frame_ = 0;
};

} // namespace engine
