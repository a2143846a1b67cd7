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
        step(std::max(kLowest, scale_ - kStep));
    } else if (misses_ == 0 && scale_ < 1.0f && atNext <= budget * kRoom) {
        if (++calm_ >= kCalmWindows) step(up);
    } else {
        calm_ = 0;
    }
    frames_ = misses_ = 0;
    total_ = 0.0;
}

void ViewScaleController::step(float to) {
    scale_ = to;
    calm_ = 0;
    settle_ = kSettle;
}

void ViewScaleController::reset() {
    *this = ViewScaleController();
}

} // namespace engine
