/*
 * Moves a hand out and back by tweening its local z, and keeps the line's ends on the start point
 * and the hand. Shoot runs the hand out to its length, and the completion starts the return unless
 * a hold has set StopToEnd meanwhile. The return's completion clears the hold and restores the
 * rest position. An owner must be attached first, since without one no tween starts. The list of
 * points mirrors the line's start and bends but leaves out its end.
 */
#include "player/Shooter.h"

#include "platform/audio/AudioSystem.h"
#include "platform/scene/Scene.h"
#include "player/HandPose.h"

GRIP_REGISTER_RECORD(Shooter) {
    b.field("DebugLine", &Shooter::DebugLine);
    b.field("DebugAddLine", &Shooter::DebugAddLine);
    b.field("StopToEnd", &Shooter::StopToEnd);
    b.readOnly("isReturning", &Shooter::isReturning);
    b.field("length", &Shooter::length);
    b.field("moveSpeed", &Shooter::moveSpeed);
    b.field("Line", &Shooter::Line);
    b.field("parent", &Shooter::parent);
    b.field("startPoint", &Shooter::startPoint);
    b.field("movePoint", &Shooter::movePoint);
    b.field("selecteInstance", &Shooter::selecteInstance);
    b.field("points", &Shooter::points);
    b.readOnly("restLocalPosition", &Shooter::restLocalPosition);
    b.field("launchSound", &Shooter::launchSound);
    b.field("returnSound", &Shooter::returnSound);
}

void Shooter::attach(engine::Component& owner) {
    owner_ = &owner;
    // The hand must be at rest here, as its present local position is what each return restores.
    SetPreviousPosition();
    if (engine::LineRenderer* line = Line.get(); line && line->positionCount() > 0)
        points.push_back(line->position(0));
}

void Shooter::setHandZ(float z) {
    if (engine::Transform* hand = movePoint.get()) {
        glm::vec3 p = hand->localPosition();
        hand->setLocalPosition({p.x, p.y, z});
    }
}

void Shooter::playAtHand(const std::shared_ptr<engine::AudioClip>& clip) const {
    if (!clip || !owner_) return;
    engine::Transform* hand = movePoint.get();
    // Without a moving hand the sound comes from the owner's position.
    const glm::vec3 at = hand ? hand->position() : owner_->transform().position();
    engine::AudioSystem::playAt(owner_->scene(), clip, at, 0.8f, 2.0f, 25.0f);
}

HandPose* Shooter::pose() const {
    engine::Transform* hand = movePoint.get();
    return hand ? hand->object().getComponent<HandPose>() : nullptr;
}

// No guard: a second Shoot while the hand is out runs a second extension beside the first.
void Shooter::Shoot() {
    if (!owner_) return;
    if (HandPose* p = pose()) p->Open();
    playAtHand(launchSound);
    // The callbacks keep a pointer to this hand, so it must stay at its address while a tween
    // runs; the tween is bound to the owner's lifetime for that reason.
    owner_->scene()
        .tweens()
        .value(owner_->lifetime(), kRestReach, length, moveSpeed, [this](float v) { setHandZ(v); })
        .onComplete([this] {
            // The flag is read on arrival, not at launch, so a handle caught on the way out keeps
            // the hand there.
            if (!StopToEnd) ResetShoot();
        });
}

void Shooter::ResetShoot() {
    engine::LineRenderer* line = Line.get();
    points.clear();
    if (line && line->positionCount() > 0) points.push_back(line->position(0));
    // Two positions leave just start and end: a line with two bends goes from four positions to
    // two.
    if (line) line->setPositionCount(2);
    // A call during a return still drops the bends above, but starts no second tween and no second
    // sound.
    if (isReturning || !owner_) return;
    isReturning = true;
    if (HandPose* p = pose()) p->Open();
    playAtHand(returnSound);
    // The return always starts from full reach, even when the hand was held nearer.
    owner_->scene()
        .tweens()
        .value(owner_->lifetime(), length, kRestReach, moveSpeed,
               [this](float v) {
                   setHandZ(v);
                   SetLineEnd();
               })
        .onComplete([this] {
            selecteInstance.reset();
            StopToEnd = false;
            // The tween sets only z, so the recorded position also undoes any x and y shift left
            // by a hold.
            if (engine::Transform* hand = movePoint.get()) hand->setLocalPosition(restLocalPosition);
            if (HandPose* p = pose()) p->Open();
            isReturning = false;
        });
}

void Shooter::DrawLines() {
    engine::LineRenderer* line = Line.get();
    if (!line) return;
    line->setPositionCount(static_cast<int>(points.size()));
    for (int i = static_cast<int>(points.size()) - 1; i >= 0; --i)
        line->setPosition(i, points[static_cast<std::size_t>(i)]);
}

void Shooter::SetLineStart() {
    engine::LineRenderer* line = Line.get();
    if (line && line->positionCount() > 0 && startPoint) line->setPosition(0, startPoint->position());
}

void Shooter::SetLineEnd() {
    // The end is whichever position comes last, so this holds for any number of bends.
    engine::LineRenderer* line = Line.get();
    if (line && line->positionCount() > 0 && movePoint)
        line->setPosition(line->positionCount() - 1, movePoint->position());
}

void Shooter::UpdateLine() {
    SetLineStart();
    // A return after a hold keeps StopToEnd set until it completes; the end comes home with the hand.
    if (!StopToEnd || isReturning) SetLineEnd();
}

void Shooter::Bend(int index, glm::vec3 at) {
    engine::LineRenderer* line = Line.get();
    if (!line || line->positionCount() < 2) return;
    std::vector<glm::vec3> placed = line->positions();
    // The start and the end are not bends: of four positions, 1 and 2 are. Index 1 or 2 moves that
    // bend, while any other index, such as 0 or 3, adds a new one.
    const int bends = line->positionCount() - 2;
    if (index >= 1 && index <= bends) {
        placed[static_cast<std::size_t>(index)] = at;
        if (static_cast<std::size_t>(index) < points.size()) points[static_cast<std::size_t>(index)] = at;
    } else {
        // Inserting before the last position keeps the end last; the list of points has no end, so
        // there the bend simply goes at the back.
        placed.insert(placed.end() - 1, at);
        points.push_back(at);
    }
    line->setPositions(std::move(placed));
}

void Shooter::AddLinePoint() {
    // The last position's index is one past the bends, so Bend adds rather than moves: with three
    // positions there is one bend, and index 2 becomes the second. The new bend lies on the end
    // until the hand moves on.
    if (engine::LineRenderer* line = Line.get(); line && line->positionCount() > 0)
        Bend(line->positionCount() - 1, line->position(line->positionCount() - 1));
}

void Shooter::LetGo() {
    // Emptied at once and not when the return completes, so the hand stops counting as holding
    // something right away.
    selecteInstance.reset();
    // Set so that an extension still running does not call ResetShoot if it completes during the
    // return.
    StopToEnd = true;
    ResetShoot();
}

void Shooter::SetPreviousPosition() {
    if (movePoint) restLocalPosition = movePoint->localPosition();
}

void Shooter::StayInPosition(glm::vec3 worldPosition) {
    // Held at a handle: the fingers close round it (the hand pose sounds the grip once).
    if (HandPose* p = pose()) p->Close();
    // From here UpdateLine leaves the line's end alone, so a hold on a moving handle has to call
    // this again each frame to carry the end and the hand along.
    StopToEnd = true;
    if (engine::LineRenderer* line = Line.get(); line && line->positionCount() > 0)
        line->setPosition(line->positionCount() - 1, worldPosition);
    if (movePoint) movePoint->setPosition(worldPosition);
}
