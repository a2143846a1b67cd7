#pragma once

namespace engine {

// Picks the share of the window's size the 3D view is drawn at (Display::setViewScale) so that the
// frames keep to their budget: when frames miss it for a while the view is drawn smaller, a step at
// a time down to half; when the frames show room enough for the next step up, it climbs back.
//
// Frames are judged in windows of kWindow: a window in which kMissesToLower or more frames took
// longer than the budget (by more than a tenth, the clock's own jitter) steps down. A window with
// no miss counts as room when its mean time, scaled by the pixels of the next step up, would still
// take at most kRoom of the budget; kCalmWindows such windows in a row step up. The gap between the
// two tests is the hysteresis: a load that made the view step down does not fit the step above
// it, so the scale does not flap. After each step the next kSettle frames are not judged: they may
// still show the old size's cost.
//
// Behind a screen's vsync (setScreenPaced), frames that each take the whole budget and no more (at
// least kFull of it: the vsync holds every swap to its time, so they show no room) try the size above after
// kFirstProbeWait such windows in a row (10 s at 60 frames a second); a try that is stepped back
// at once makes the next wait twice as long, up to kLongestProbeWait.
class ViewScaleController {
public:
    static constexpr float kLowest = 0.5f, kStep = 0.125f;
    static constexpr int kWindow = 20, kMissesToLower = 5, kCalmWindows = 6, kSettle = 5;
    static constexpr int kFirstProbeWait = 30, kLongestProbeWait = 480;
    static constexpr double kLate = 1.1, kRoom = 0.8, kFull = 0.9;

    // One drawn frame: the seconds it took and the seconds it had. A frame without a budget (no
    // cap, no vsync: drawn as fast as it can be) tells nothing and changes nothing.
    void frame(double seconds, double budget);
    float scale() const { return scale_; }
    // Whether the frames' times include the wait for the screen's vsync.
    void setScreenPaced(bool paced) { screenPaced_ = paced; }
    // Back to full size, judging afresh (the player chose Auto again, the window changed).
    void reset();

private:
    void step(float to);

    float scale_ = 1.0f;
    int frames_ = 0, misses_ = 0, calm_ = 0, settle_ = 0;
    // Windows in a row whose frames filled their budget; windows a try at the size above has held;
    // how many such windows the next try waits for.
    int fullWindows_ = 0, probeHeld_ = 0, probeAfter_ = kFirstProbeWait;
    bool probing_ = false;
    bool screenPaced_ = false;
    double total_ = 0.0;
};

} // namespace engine
