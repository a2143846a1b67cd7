#include "mechanisms/Rope.h"

#include "options/PadControls.h"
#include "platform/core/Request.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"

GRIP_REGISTER(Rope) {
    b.field("follower", &Rope::follower);
    b.field("computer", &Rope::computer);
    b.field("_renderer", &Rope::_renderer);
    b.field("StartFollowing", &Rope::StartFollowing);
    b.field("Recaluate", &Rope::Recaluate);
    b.field("followerPosition", &Rope::followerPosition);
    b.readOnly("cachedPoints", &Rope::cachedPoints);
}

void Rope::onUpdate() {
    const engine::Input* input = scene().context().get<engine::Input>();
    // A tap, or on the game controller the button that takes things, draws the rope out.
    if (input && (input->pointerDown() || PadControls::pressed(*input, settings(), PadControls::Take)))
        drawOut();
    if (StartFollowing) trackFarEnd();
    if (Recaluate) {
        StartFollowing = false;
        RecalculatePoints();
        Recaluate = false;
    }
}

// Each press subscribes once more, so the arrival that follows runs the handler once for each.
void Rope::drawOut() {
    if (engine::SplineFollower* f = follower.get()) {
        f->setFollow(true);
        f->setFollowSpeed(kFollowSpeed);
        f->onBeginningReached.add(this, &Rope::OnBeginningReached);
    }
    scene().tweens().value(lifetime(), 0.0f, 1.0f, kDrawSeconds, [this](float v) { SetClip(v); });
}

// The cache keeps the points as they were before this step moved the far end.
void Rope::trackFarEnd() {
    engine::Spline* spline = computer.get();
    engine::Transform* target = followerPosition.get();
    if (!spline || !target || spline->pointCount() == 0) return;
    // Read point by point into the kept list, so tracking every frame allocates nothing.
    const int count = spline->pointCount();
    cachedPoints.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        cachedPoints[static_cast<std::size_t>(i)] = spline->point(i);
    engine::SplinePoint end = cachedPoints.back();
    end.position = target->position();
    // A far end already where its target is stays untouched, so the rope is not rebuilt for nothing.
    if (end != cachedPoints.back()) spline->setPoint(count - 1, end);
}

// Before any tracking step there is nothing cached, and writing nothing back would wipe the rope.
void Rope::RecalculatePoints() {
    engine::Spline* spline = computer.get();
    if (!spline || cachedPoints.empty()) return;
    spline->setPoints(cachedPoints);
}

void Rope::OnBeginningReached(double) {
    if (engine::SplineFollower* f = follower.get()) f->setFollow(false);
    scene().tweens().value(lifetime(), 1.0f, 0.0f, kVanishSeconds, [this](float v) { SetClip(v); });
    if (engine::SplineFollower* f = follower.get())
        f->onBeginningReached.remove(this, &Rope::OnBeginningReached);
}

void Rope::SetClip(float percent) {
    if (engine::SplineRenderer* r = _renderer.get()) r->setClipTo(percent);
}
