#include "mechanisms/Elvator.h"

#include "platform/audio/AudioSystem.h"

#include <cmath>

#include "platform/core/Request.h"
#include "platform/scene/Scene.h"

GRIP_REGISTER(Elvator) {
    b.field("rideSound", &Elvator::rideSound);
    b.field("arriveSound", &Elvator::arriveSound);
    b.field("Mesh", &Elvator::Mesh);
    b.field("gotofloorPos1", &Elvator::gotofloorPos1);
    b.field("gotofloorPos2", &Elvator::gotofloorPos2);
    b.field("gotofloorNeg1", &Elvator::gotofloorNeg1);
    b.field("gotofloorNeg2", &Elvator::gotofloorNeg2);
    b.field("onFloor2", &Elvator::onFloor2);
    b.field("onFloor1", &Elvator::onFloor1);
    b.field("onFloorNeg1", &Elvator::onFloorNeg1);
    b.field("onFloorNeg2", &Elvator::onFloorNeg2);
    b.field("announceFloor2", &Elvator::announceFloor2);
    b.field("announceFloor1", &Elvator::announceFloor1);
    b.field("announceFloorNeg1", &Elvator::announceFloorNeg1);
    b.field("announceFloorNeg2", &Elvator::announceFloorNeg2);
    b.property("MakeChild", &Elvator::MakeChild, &Elvator::setMakeChild);
    b.op("DoAnimationFloor1", &Elvator::DoAnimationFloor1);
    b.op("DoAnimationFloor2", &Elvator::DoAnimationFloor2);
    b.op("DoAnimationFloorNeg1", &Elvator::DoAnimationFloorNeg1);
    b.op("DoAnimationFloorNeg2", &Elvator::DoAnimationFloorNeg2);
    b.op("RestorePlayerParent", &Elvator::RestorePlayerParent);
}

namespace {
constexpr float kFloorNeg1 = -6.5f, kFloor1 = 0.0f, kFloorNeg2 = -13.0f, kFloor2 = 10.5f;
} // namespace

std::optional<float> Elvator::floorHeight(int floor) {
    switch (floor) {
    case 2:
        return kFloor2;
    case 1:
        return kFloor1;
    case -1:
        return kFloorNeg1;
    case -2:
        return kFloorNeg2;
    default:
        return std::nullopt;
    }
}

bool Elvator::requestFloor(int floor) {
    switch (floor) {
    case 2:
        DoAnimationFloor2();
        return true;
    case 1:
        DoAnimationFloor1();
        return true;
    case -1:
        DoAnimationFloorNeg1();
        return true;
    case -2:
        DoAnimationFloorNeg2();
        return true;
    default:
        return false;
    }
}

bool Elvator::standsAt(int floor) const {
    std::optional<float> height = floorHeight(floor);
    const engine::Object* car = Mesh.get();
    if (!height || !car || isMoving()) return false;
    return std::abs(car->transform().position().y - *height) < 0.05f;
}

// A later request starts its ride after the ones asked for before it, and the last ride started
// writes the car's height last: requests are served -1, 1, -2, 2, so the last of those asked wins.
std::optional<int> Elvator::headingTo() const {
    if (gotofloorPos2) return 2;
    if (gotofloorNeg2) return -2;
    if (gotofloorPos1) return 1;
    if (gotofloorNeg1) return -1;
    if (ridesRunning_ > 0) return lastRideFloor_;
    return std::nullopt;
}

void Elvator::onStart() {
    playerObject.reset(scene().findWithTag("Player"));
    playerParent.reset(playerObject ? playerObject->transform().parent() : nullptr);
    for (engine::EventHook* hook : {&onFloorNeg1, &onFloor1, &onFloorNeg2, &onFloor2})
        hook->addListener([this] { RestorePlayerParent(); });
}

// Requests are served in the floors' order: -1, 1, -2, 2. Several in one frame start several
// rides at once; each writes the car's height and each fires its own floor's hook.
void Elvator::onUpdate() {
    if (engine::takeRequest(gotofloorNeg1)) {
        ride(-1, onFloorNeg1, announceFloorNeg1);
    }
    if (engine::takeRequest(gotofloorPos1)) {
        ride(1, onFloor1, announceFloor1);
    }
    if (engine::takeRequest(gotofloorNeg2)) {
        ride(-2, onFloorNeg2, announceFloorNeg2);
    }
    if (engine::takeRequest(gotofloorPos2)) {
        ride(2, onFloor2, announceFloor2);
    }
}

void Elvator::ride(int floor, engine::EventHook& arrival, engine::EventHook& announcement) {
    const float targetHeight = *floorHeight(floor);
    lastRideFloor_ = floor;
    if (makeChild_ && playerObject) playerObject->transform().setParent(&transform(), true);
    // The ride starts from the elevator object's height, not the car's.
    float start = transform().position().y;
    ++ridesRunning_;
    if (engine::AudioSource* hum = rideSound.get()) hum->play();
    scene()
        .tweens()
        .value(lifetime(), start, targetHeight, kRideSeconds,
               [this](float y) {
                   if (engine::Object* car = Mesh.get()) {
                       glm::vec3 p = car->transform().position();
                       car->transform().setPosition({p.x, y, p.z});
                   }
               })
        .onComplete([this, &arrival, &announcement] {
            --ridesRunning_;
            if (engine::AudioSource* hum = rideSound.get()) hum->stop();
            if (engine::Object* car = Mesh.get(); car && arriveSound)
                engine::AudioSystem::playAt(scene(), arriveSound, car->transform().position(), 1.0f, 3.0f,
                                            35.0f);
            // Whether the player came along is read before the arrival puts them back.
            const bool aboard = playerAboard();
            if (arrival.isSet()) arrival.fire();
            if (aboard && announcement.isSet()) announcement.fire();
        });
}

bool Elvator::playerAboard() const {
    const engine::Object* player = playerObject.get();
    const engine::Object* car = Mesh.get();
    if (!player || !car) return false;
    // The car's floor is 5 units square, its top at the car's height; a body stands up to 2 over it.
    constexpr float kHalfFloor = 2.6f, kBelow = 0.5f, kAbove = 3.0f;
    const glm::vec3 d = player->transform().position() - car->transform().position();
    return std::abs(d.x) <= kHalfFloor && std::abs(d.z) <= kHalfFloor && d.y > -kBelow && d.y < kAbove;
}

void Elvator::RestorePlayerParent() {
    if (engine::Object* player = playerObject.get()) player->transform().setParent(playerParent.get(), true);
}
