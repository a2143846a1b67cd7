#include "platform/render/ViewScaleController.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ViewScaleController::frame(double seconds, double budget) {
    if (!(budget > 0.0) || !std::isfinite(seconds) || seconds < 0.0) return;
    if (settle_ > 0) {
        --settle_;
        return;
    }
    ++frames_;
    total_ += seconds;
    if (seconds > budget * kLate) ++misses_;
    if (frames_ < kWindow) return;
    const double mean = total_ / frames_;
    const float up = std::min(1.0f, scale_ + kStep);
    // The view's cost grows with its pixels, the square of its scale.
    const double atNext = mean * double(up * up) / double(scale_ * scale_);
    if (misses_ >= kMissesToLower && scale_ > kLowest) {
        // A try at the size above that failed at once waits twice as long before the next.
        if (probing_) probeAfter_ = std::min(probeAfter_ * 2, kLongestProbeWait);
        step(std::max(kLowest, scale_ - kStep));
    } else if (misses_ == 0 && scale_ < 1.0f && atNext <= budget * kRoom) {
        ++fullWindows_;
        if (++calm_ >= kCalmWindows) {
            probeAfter_ = kFirstProbeWait;
            step(up);
        }
    } else if (screenPaced_ && misses_ == 0 && scale_ < 1.0f && mean >= budget * kFull) {
        // Frames that take their whole budget show no room either way: a screen's vsync holds
        // each swap to its time. Only trying the size above tells.
        calm_ = 0;
        if (++fullWindows_ >= probeAfter_) {
            step(up);
            probing_ = true;
            return;
        }
    } else {
        calm_ = 0;
        fullWindows_ = 0;
    }
    // A try that held a few windows is the size now.
    if (probing_ && misses_ < kMissesToLower && ++probeHeld_ >= kCalmWindows) probing_ = false;
    frames_ = misses_ = 0;
    total_ = 0.0;
}

void ViewScaleController::step(float to) {
    scale_ = to;
    calm_ = 0;
    fullWindows_ = 0;
    probeHeld_ = 0;
    probing_ = false;
    settle_ = kSettle;
    frames_ = misses_ = 0;
    total_ = 0.0;
}

void ViewScaleController::reset() {
    const bool paced = screenPaced_;
    *this = ViewScaleController();
    screenPaced_ = paced;
}

} // namespace engine
