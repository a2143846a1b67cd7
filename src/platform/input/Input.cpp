/*
 * Turns posted device events into per-frame state for touches, mouse, keys and a gamepad. The post
 * functions queue events, and beginFrame clears the last frame's edges, runs scheduled steps, then
 * applies the queue event by event, past an optional tap and filter. Held state lasts from frame
 * to frame, while down and up edges and deltas last for one. Mouse button 0 can go through the
 * touch path as touch 0, and losing focus releases held input through the same handlers that real
 * releases use.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace engine {

namespace {

// Posted names and asked names both pass through here, so "w" and "W" are the same key. The cast
// to unsigned char is needed because toupper is undefined for negative values.
std::string normalisedKey(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// A button outside 0..31 gets an empty mask: queries about it answer false and mouseButtonChanged
// ignores it, where shifting by it would be undefined.
unsigned buttonBit(int button) {
    return (button >= 0 && button < 32) ? (1u << button) : 0u;
}

} // namespace

Input::Input() = default;

void Input::postTouchDown(int id, glm::vec2 position) {
    pending_.push_back({EventKind::TouchDown, id, position, true, {}});
}

void Input::postTouchMove(int id, glm::vec2 position) {
    pending_.push_back({EventKind::TouchMove, id, position, true, {}});
}

void Input::postTouchUp(int id, glm::vec2 position) {
    pending_.push_back({EventKind::TouchUp, id, position, false, {}});
}

void Input::postTouchCancel(int id) {
    pending_.push_back({EventKind::TouchCancel, id, {}, false, {}});
}

void Input::postMouseMove(glm::vec2 position) {
    pending_.push_back({EventKind::MouseMove, 0, position, false, {}});
}

void Input::postMouseMoveBy(glm::vec2 delta) {
    pending_.push_back({EventKind::MouseMoveBy, 0, delta, false, {}});
}

void Input::postMouseButton(int button, bool down) {
    pending_.push_back({EventKind::MouseButton, button, {}, down, {}});
}

void Input::postMouseWheel(float steps) {
    // The steps travel in position.y, where apply reads them; a pad axis uses position.x the same
    // way.
    pending_.push_back({EventKind::MouseWheel, 0, {0.0f, steps}, false, {}});
}

void Input::postKey(std::string_view name, bool down) {
    pending_.push_back({EventKind::Key, 0, {}, down, normalisedKey(name)});
}

void Input::postFocusLost() {
    pending_.push_back({EventKind::FocusLost, 0, {}, false, {}});
}

void Input::postPadAxis(std::string_view axis, float value) {
    pending_.push_back({EventKind::PadAxis, 0, {value, 0.0f}, false, std::string(axis)});
}

void Input::postPadButton(std::string_view button, bool down) {
    pending_.push_back({EventKind::PadButton, 0, {}, down, std::string(button)});
}

void Input::postPadConnected(bool connected) {
    pending_.push_back({EventKind::PadConnected, 0, {}, connected, {}});
}

// The strongest of a frame's asks wins; a pad that cannot rumble never takes it.
void Input::rumble(float strength, double seconds) const {
    if (!padConnected_ || strength <= 0.0f || seconds <= 0.0) return;
    strength = std::min(strength, 1.0f);
    // An equal ask does not replace the first: after 0.5 for one second, 0.5 for two seconds
    // changes nothing. The clamp comes before the comparison, so asks of 1 and 3 are equal too.
    if (!rumble_ || strength > rumble_->strength) rumble_ = Rumble{strength, seconds};
}

std::optional<Input::Rumble> Input::takeRumble() {
    return std::exchange(rumble_, std::nullopt);
}

void Input::postBackground() {
    pending_.push_back({EventKind::Background, 0, {}, false, {}});
    // The callback runs at once, without waiting for a frame; the queued event lets go of held
    // input when the next beginFrame applies it.
    if (appState_) appState_(true);
}

void Input::postForeground() {
    pending_.push_back({EventKind::Foreground, 0, {}, false, {}});
    if (appState_) appState_(false);
}

void Input::beginFrame() {
    ++frame_;
    startFrame();
    // Scheduled steps run after the old edges are cleared and before the queue is taken, so what
    // they post is applied in this same frame.
    runScheduled();
    std::vector<Event> events;
    // Swapping leaves pending_ empty, so an event posted by the tap or the filter waits for the
    // next frame and does not disturb the loop below.
    events.swap(pending_);
    if (tap_ && joystickOverride_ != tappedJoystick_) {
        tappedJoystick_ = joystickOverride_;
        tap_(frame_, {EventKind::Joystick,
                      0,
                      joystickOverride_.value_or(glm::vec2(0.0f)),
                      joystickOverride_.has_value(),
                      {}});
    }
    for (const Event& e : events) {
        // The tap comes before the filter, so it also hears events that the filter then drops.
        if (tap_) tap_(frame_, e);
        if (filter_ && filter_(e)) continue;
        apply(e);
    }
    settleTouchPhases();
}

void Input::setTap(Tap tap) {
    tap_ = std::move(tap);
    tappedJoystick_.reset();
}

void Input::schedule(int framesAfterNext, std::function<void(Input&)> fn) {
    // Asked during frame 10, 0 means frame 11 and 2 means frame 13; a negative count is taken as
    // 0.
    scheduled_.emplace_back(frame_ + 1 + static_cast<std::uint64_t>(std::max(0, framesAfterNext)),
                            std::move(fn));
}

void Input::runScheduled() {
    // Stable: steps scheduled for the same frame run in the order they were scheduled.
    std::vector<std::function<void(Input&)>> due;
    // Due steps are moved out before the first one runs, because a step is given this Input and
    // may call schedule, which changes scheduled_.
    std::erase_if(scheduled_, [&](auto& entry) {
        if (entry.first > frame_) return false;
        due.push_back(std::move(entry.second));
        return true;
    });
    for (auto& fn : due)
        fn(*this);
}

void Input::startFrame() {
    // Finished touches stay for the frame in which they are reported and go now. The rest count as
    // Stationary until this frame's events say otherwise.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.deltaPosition = glm::vec2(0.0f);
        t.phase = TouchPhase::Stationary;
    }
    pointerEvents_.clear();
    pointerDown_ = pointerUp_ = false;
    mouseDown_ = mouseUp_ = 0;
    mouseDelta_ = glm::vec2(0.0f);
    wheel_ = 0.0f;
    keysDown_.clear();
    padDown_.clear();
    padUp_.clear();
    focusLost_ = false;
    keysUp_.clear();

    // A touch that began and ended within one frame was reported as beginning; it ends now, so a
    // reader polling phases sees both.
    for (int id : endNextFrame_) {
        // This has to follow the phase reset above, which would turn Ended back into Stationary.
        if (Touch* t = findTouch(id)) t->phase = TouchPhase::Ended;
    }
    endNextFrame_.clear();
}

void Input::apply(const Event& e) {
    switch (e.kind) {
    case EventKind::TouchDown:
        touchDown(e.id, e.position);
        break;
    case EventKind::TouchMove:
        touchMove(e.id, e.position);
        break;
    case EventKind::TouchUp:
        touchUp(e.id, e.position, false);
        break;
    case EventKind::TouchCancel: {
        const Touch* t = touchById(e.id);
        // A cancel carries no position, so the touch ends where it was last seen; an unknown id is
        // ignored.
        if (t) touchUp(e.id, t->position, true);
        break;
    }
    case EventKind::MouseMove:
        mouseMovedTo(e.position);
        break;
    case EventKind::MouseMoveBy:
        // Without this, a relative move that comes before any absolute one would be taken as the
        // mouse's starting place and would add nothing to mouseDelta_.
        mouseSeen_ = true;
        mouseMovedTo(mousePosition_ + e.position);
        break;
    case EventKind::MouseButton:
        mouseButtonChanged(e.id, e.down);
        break;
    case EventKind::Key:
        keyChanged(e.name, e.down);
        break;
    case EventKind::FocusLost:
        focusLost_ = true;
        letGoOfEverything();
        break;
    // A pad heard from is a pad connected, whether or not its arrival was told.
    case EventKind::PadAxis:
        padConnected_ = true;
        padAxisChanged(e.name, e.position.x);
        break;
    case EventKind::PadButton:
        padConnected_ = true;
        padButtonChanged(e.name, e.down);
        break;
    case EventKind::PadConnected:
        padConnected_ = e.down;
        if (!e.down) {
            // The buttons are released here so that readers see their up edges, and none stays
            // held after the pad has gone.
            letGoOfPad();
            padInUse_ = false;
        }
        break;
    case EventKind::Background:
        // Going to the background also counts as losing focus. focusLost_ lasts one frame, while
        // background_ stays set until Foreground arrives.
        focusLost_ = true;
        background_ = true;
        letGoOfEverything();
        break;
    case EventKind::Foreground:
        background_ = false;
        break;
    case EventKind::MouseWheel:
        wheel_ += e.position.y;
        break;
    case EventKind::Joystick: // heard by a tap only; the stand-in is set directly
        break;
    }
}

void Input::touchDown(int id, glm::vec2 position) {
    // A second down for a finger still on the screen becomes a move, so an id has only one live
    // entry and no second Down is sent.
    if (Touch* existing = findTouch(id);
        existing && existing->phase != TouchPhase::Ended && existing->phase != TouchPhase::Canceled) {
        touchMove(id, position);
        return;
    }
    // An id that ended earlier this frame and comes down again is a new touch; the old entry goes.
    std::erase_if(touches_, [id](const Touch& t) { return t.id == id; });
    std::erase(endNextFrame_, id);
    // Only a finger that lands while no other is down becomes primary. With 1 down, 2 down, 1 up,
    // 3 down, touch 3 does not, because 2 is still there.
    const bool first = std::none_of(touches_.begin(), touches_.end(), [](const Touch& t) {
        return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    });
    touches_.push_back({id, position, glm::vec2(0.0f), TouchPhase::Began});
    padInUse_ = false;
    if (first && !primaryTouch_) {
        primaryTouch_ = id;
        pointerDown_ = true;
    }
    pointerEvents_.push_back({id, PointerEventType::Down, position});
}

void Input::touchMove(int id, glm::vec2 position) {
    Touch* t = findTouch(id);
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
    // A finger that went up in the frame it came down still shows Began; this list is what tells
    // that it has already left.
    if (std::find(endNextFrame_.begin(), endNextFrame_.end(), id) != endNextFrame_.end()) return;
    // Several moves in a frame add up: (0, 0) to (3, 0) to (5, 0) gives a delta of (5, 0).
    t->deltaPosition += position - t->position;
    t->position = position;
    pointerEvents_.push_back({id, PointerEventType::Move, position});
}

void Input::touchUp(int id, glm::vec2 position, bool cancelled) {
    Touch* t = findTouch(id);
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
    if (std::find(endNextFrame_.begin(), endNextFrame_.end(), id) != endNextFrame_.end()) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    // Only the polled phase waits a frame here; pointerUp_ and the pointer event below are
    // reported at once.
    if (t->phase == TouchPhase::Began)
        endNextFrame_.push_back(id);
    else
        t->phase = cancelled ? TouchPhase::Canceled : TouchPhase::Ended;
    if (primaryTouch_ == id) {
        primaryTouch_.reset();
        pointerUp_ = true;
    }
    pointerEvents_.push_back({id, cancelled ? PointerEventType::Cancel : PointerEventType::Up, position});
}

// Going through the ordinary handlers gives readers their up edges, and pointer listeners get
// Cancel in place of Up, so an interrupted press need not count as a click.
void Input::letGoOfEverything() {
    std::vector<int> down;
    for (const Touch& t : touches_)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) down.push_back(t.id);
    for (int id : down)
        if (const Touch* t = touchById(id)) touchUp(id, t->position, true);
    // When the mouse acts as a touch, the loop above has already ended touch 0, so touchUp returns
    // early and no second Cancel is sent.
    for (int button = 0; button < 3; ++button)
        mouseButtonChanged(button, false, true);
    // keyChanged erases from keysHeld_, so the loop walks a copy; letGoOfPad does the same with
    // padHeld_.
    for (const std::string& name : std::vector<std::string>(keysHeld_.begin(), keysHeld_.end()))
        keyChanged(name, false);
    letGoOfPad();
}

void Input::letGoOfPad() {
    for (const std::string& name : std::vector<std::string>(padHeld_.begin(), padHeld_.end()))
        padButtonChanged(name, false);
    // Sticks and triggers keep their last value until an event changes it, so one pushed at this
    // moment would go on steering.
    padLeft_ = padRight_ = glm::vec2(0.0f);
    padTriggers_[0] = padTriggers_[1] = 0.0f;
}

void Input::padAxisChanged(const std::string& axis, float value) {
    value = std::clamp(value, -1.0f, 1.0f);
    if (axis == "leftx")
        padLeft_.x = value;
    else if (axis == "lefty")
        padLeft_.y = value;
    else if (axis == "rightx")
        padRight_.x = value;
    else if (axis == "righty")
        padRight_.y = value;
    else if (axis == "lefttrigger" || axis == "righttrigger") {
        float& trigger = padTriggers_[axis == "lefttrigger" ? 0 : 1];
        trigger = std::max(0.0f, value);
        // Pulled past half way it is a button; let go below a third, so a trigger resting near
        // the middle does not chatter.
        const bool held = padHeld_.count(axis) > 0;
        // For 0.4, 0.6, 0.4, 0.3 the trigger is pressed at 0.6, stays held at 0.4 and is let go at
        // 0.3.
        if (!held && trigger > 0.5f) padButtonChanged(axis, true);
        if (held && trigger < 0.33f) padButtonChanged(axis, false);
        return;
    } else {
        return;
    }
    // A small drift inside the dead zone does not mark the pad as in use, so a pad lying on a
    // table does not take over from touch or mouse.
    if (outOfDeadZone(padLeft_) != glm::vec2(0.0f) || outOfDeadZone(padRight_) != glm::vec2(0.0f))
        padInUse_ = true;
}

void Input::padButtonChanged(const std::string& button, bool down) {
    if (down) {
        // The insert succeeds only for a button not yet held, so a repeated press makes no second
        // down edge. A release without a press likewise makes no up edge.
        if (padHeld_.insert(button).second) padDown_.insert(button);
        padInUse_ = true;
    } else if (padHeld_.erase(button)) {
        padUp_.insert(button);
    }
}

glm::vec2 Input::outOfDeadZone(glm::vec2 stick) {
    const float length = glm::length(stick);
    if (length <= kStickDeadZone) return glm::vec2(0.0f);
    // Rescaling makes the reach grow from 0 at the edge of the dead zone instead of jumping there.
    // With a dead zone of 0.2, a length of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. The cap matters in
    // corners, where (1, 1) has length 1.41.
    const float reach = std::min(1.0f, (length - kStickDeadZone) / (1.0f - kStickDeadZone));
    return stick / length * reach;
}

// Stick values come back with the dead zone still in them, in -1..1; triggers are in 0..1, and an
// unknown axis reads 0.
float Input::padAxis(std::string_view axis) const {
    if (axis == "leftx") return padLeft_.x;
    if (axis == "lefty") return padLeft_.y;
    if (axis == "rightx") return padRight_.x;
    if (axis == "righty") return padRight_.y;
    if (axis == "lefttrigger") return padTriggers_[0];
    if (axis == "righttrigger") return padTriggers_[1];
    return 0.0f;
}

bool Input::padButton(std::string_view button) const {
    return padHeld_.count(std::string(button)) > 0;
}
bool Input::padButtonDown(std::string_view button) const {
    return padDown_.count(std::string(button)) > 0;
}
bool Input::padButtonUp(std::string_view button) const {
    return padUp_.count(std::string(button)) > 0;
}

void Input::mouseMovedTo(glm::vec2 position) {
    // The first position heard is where the mouse is, not a move from the screen's corner: a first
    // click must not turn the view.
    if (mouseSeen_) mouseDelta_ += position - mousePosition_;
    mouseSeen_ = true;
    mousePosition_ = position;
    // Without button 0 held, a move changes only the mouse position and delta and makes no pointer
    // event.
    if (!(mouseHeld_ & buttonBit(0))) return;
    if (mouseAsTouch_)
        touchMove(0, position);
    else
        pointerEvents_.push_back({mousePointerId, PointerEventType::Move, position});
}

void Input::mouseButtonChanged(int button, bool down, bool cancelled) {
    const unsigned bit = buttonBit(button);
    // Only a real change passes, so a repeated down makes no new edge and letGoOfEverything can
    // name buttons that are not held.
    if (bit == 0 || down == static_cast<bool>(mouseHeld_ & bit)) return;
    if (down) {
        mouseHeld_ |= bit;
        mouseDown_ |= bit;
        padInUse_ = false;
    } else {
        mouseHeld_ &= ~bit;
        mouseUp_ |= bit;
    }
    // Only button 0 acts as a pointer; the others end with their held and edge bits.
    if (button != 0) return;
    if (mouseAsTouch_) {
        if (down)
            touchDown(0, mousePosition_);
        else
            touchUp(0, mousePosition_, cancelled);
        return;
    }
    if (down)
        pointerDown_ = true;
    else
        pointerUp_ = true;
    const PointerEventType type = down        ? PointerEventType::Down
                                  : cancelled ? PointerEventType::Cancel
                                              : PointerEventType::Up;
    pointerEvents_.push_back({mousePointerId, type, mousePosition_});
}

void Input::keyChanged(const std::string& name, bool down) {
    if (down) {
        // Repeated downs for a held key fail the insert, so keyDown answers true only in the frame
        // of the first.
        if (keysHeld_.insert(name).second) keysDown_.insert(name);
    } else if (keysHeld_.erase(name)) {
        keysUp_.insert(name);
    }
}

Touch* Input::findTouch(int id) {
    for (Touch& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

const Touch* Input::touchById(int id) const {
    for (const Touch& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

void Input::settleTouchPhases() {
    for (Touch& t : touches_) {
        // A touch that moved in its first frame keeps Began, and one that went 5 right and 5 back
        // has a zero delta and stays Stationary.
        if (t.phase == TouchPhase::Stationary && t.deltaPosition != glm::vec2(0.0f))
            t.phase = TouchPhase::Moved;
    }
}

std::optional<glm::vec2> Input::joystickOverride() const {
    if (joystickOverride_) return joystickOverride_;
    if (menusTakeKeys_) return std::nullopt;
    if (const glm::vec2 stick = padLeftStick(); stick != glm::vec2(0.0f)) return stick;
    auto held = [this](const char* a, const char* b) { return key(a) || key(b); };
    glm::vec2 d{0.0f};
    if (held("RIGHT", "D")) d.x += 1.0f;
    if (held("LEFT", "A")) d.x -= 1.0f;
    if (held("UP", "W")) d.y += 1.0f;
    if (held("DOWN", "S")) d.y -= 1.0f;
    // Opposite keys cancel out, so LEFT with RIGHT counts as no input.
    if (d == glm::vec2(0.0f)) return std::nullopt;
    // UP with RIGHT gives (1, 1), length 1.41, which becomes about (0.71, 0.71), so a diagonal is
    // no stronger than a straight push. Either shift key gives the full length, and without one it
    // is scaled by kKeyDeflection.
    if (glm::length(d) > 1.0f) d = glm::normalize(d);
    return held("LEFT SHIFT", "RIGHT SHIFT") ? d : d * kKeyDeflection;
}

bool Input::mouseButton(int button) const {
    return mouseHeld_ & buttonBit(button);
}
bool Input::mouseButtonDown(int button) const {
    return mouseDown_ & buttonBit(button);
}
bool Input::mouseButtonUp(int button) const {
    return mouseUp_ & buttonBit(button);
}

float Input::axis(std::string_view name) const {
    // The delta is the sum of the frame's moves, so this reads 0 in a frame without any.
    if (name == "Mouse X") return mouseDelta_.x * mouseAxisScale_;
    if (name == "Mouse Y") return mouseDelta_.y * mouseAxisScale_;
    return 0.0f;
}

// Asked by name many times a frame (the walk's keys, the hands', the menus'), mostly while no key
// is down: then the name is not looked at.
bool Input::key(std::string_view name) const {
    return !keysHeld_.empty() && keysHeld_.count(normalisedKey(name)) > 0;
}
// A key tapped between two frames answers true to both keyDown and keyUp in the same frame, while
// key already answers false.
bool Input::keyDown(std::string_view name) const {
    return !keysDown_.empty() && keysDown_.count(normalisedKey(name)) > 0;
}
bool Input::keyUp(std::string_view name) const {
    return !keysUp_.empty() && keysUp_.count(normalisedKey(name)) > 0;
}

} // namespace engine
