#include "platform/physics/CharacterMotor.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMath.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

btTransform at(const glm::vec3& centre) {
    return btTransform(btQuaternion::getIdentity(), toBt(centre));
}

// What a character collides with: solid bodies on layers that meet its own, never itself.
bool blocks(const PhysicsWorld& world, const btCollisionObject* object, BodyId self, int layer) {
    if (PhysicsWorld::idOf(object) == self) return false;
    if (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
    return world.layersCollide(layer, object->getUserIndex2());
}

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const PhysicsWorld& w, BodyId s, int l, const btVector3& d)
        : world(w), self(s), layer(l), dir(d) {}
    const PhysicsWorld& world;
    BodyId self;
    int layer;
    btVector3 dir;
    const btCollisionObject* object = nullptr;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(world, static_cast<btCollisionObject*>(proxy->m_clientObject), self, layer);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces the move runs along or away from do not stop it; without this a character resting
        // on the ground could not walk off it.
        if (n.dot(dir) > -1e-3f) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            object = r.m_hitCollisionObject;
            normal = n;
            point = r.m_hitPointLocal;
        }
        return m_closestHitFraction;
    }
};

// Every trigger the capsule's sweep meets, not only the nearest.
struct TriggerSweepCallback : btCollisionWorld::ConvexResultCallback {
    TriggerSweepCallback(const PhysicsWorld& w, BodyId s, int l, std::vector<BodyId>& o)
        : world(w), self(s), layer(l), out(o) {}
    const PhysicsWorld& world;
    BodyId self;
    int layer;
    std::vector<BodyId>& out;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        return PhysicsWorld::idOf(object) != self &&
               (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) &&
               world.layersCollide(layer, object->getUserIndex2());
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        // One the capsule starts in was touching before this move; the step tells that one.
        if (r.m_hitFraction <= 0) return m_closestHitFraction;
        const BodyId id = PhysicsWorld::idOf(r.m_hitCollisionObject);
        if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
        return m_closestHitFraction;
    }
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    PenetrationCallback(const PhysicsWorld& w, const btCollisionObject* p, BodyId s, int l)
        : world(w), probe(p), self(s), layer(l) {}
    const PhysicsWorld& world;
    const btCollisionObject* probe;
    BodyId self;
    int layer;
    // The deepest point per body, so that a mesh's many triangles do not push several times over.
    std::vector<std::pair<const btCollisionObject*, btVector3>> pushes;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(world, static_cast<btCollisionObject*>(proxy->m_clientObject), self, layer);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        float depth = -cp.getDistance();
        if (depth <= 1e-4f) return 0;
        bool probeIsA = a->getCollisionObject() == probe;
        const btCollisionObject* other = probeIsA ? b->getCollisionObject() : a->getCollisionObject();
        btVector3 push = (probeIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB) * depth;
        auto it = std::find_if(pushes.begin(), pushes.end(), [&](const auto& p) { return p.first == other; });
        if (it == pushes.end())
            pushes.emplace_back(other, push);
        else if (push.length2() > it->second.length2())
            it->second = push;
        return 0;
    }
};

} // namespace

CharacterMotor::CharacterMotor(PhysicsWorld& world, const CharacterShape& shape)
    : world_(world), shape_(shape) {
    probe_ = std::make_unique<btCollisionObject>();
    probe_->setUserIndex(-1);
    rebuild();
}

CharacterMotor::~CharacterMotor() = default;

void CharacterMotor::setShape(const CharacterShape& shape) {
    shape_ = shape;
    rebuild();
}

void CharacterMotor::rebuild() {
    float radius = std::max(shape_.radius, 1e-3f);
    capsule_ = std::make_unique<btCapsuleShape>(radius, std::max(shape_.height - 2.0f * radius, 0.0f));
    probe_->setCollisionShape(capsule_.get());
    rest_.armed = false;
}

void CharacterMotor::resetGround() {
    grounded_ = false;
    ground_ = kNoBody;
    rest_.armed = false;
}

void CharacterMotor::reach(const glm::vec3& centre, float drop, glm::vec3& min, glm::vec3& max) const {
    // The capsule with its skin and a margin besides (Bullet's bounds carry margins of their own),
    // down as far as the sweep under it goes.
    const float skin = std::max(shape_.skinWidth, 1e-4f);
    const float across = shape_.radius + skin + 0.05f;
    const float half = shape_.height * 0.5f + skin + 0.05f;
    min = centre - glm::vec3(across, half + drop, across);
    max = centre + glm::vec3(across, half, across);
}

bool CharacterMotor::walkable(const glm::vec3& normal) const {
    return normal.y >= std::cos(glm::radians(shape_.slopeLimit)) - 1e-4f;
}

CharacterMotor::Sweep CharacterMotor::sweep(glm::vec3& centre, const glm::vec3& delta) {
    float len = glm::length(delta);
    if (len < 1e-6f) return {};
    glm::vec3 dir = delta / len;
    float skin = std::max(shape_.skinWidth, 1e-4f);
    SweepCallback cb(world_, self_, layer_, toBt(dir));
    world_.bulletWorld().convexSweepTest(capsule_.get(), at(centre), at(centre + dir * (len + skin)), cb);
    if (!cb.object) {
        centre += delta;
        return {};
    }
    float reach = cb.m_closestHitFraction * (len + skin);
    centre += dir * std::clamp(reach - skin, 0.0f, len);
    return {true, PhysicsWorld::idOf(cb.object), toGlm(cb.point), glm::normalize(toGlm(cb.normal))};
}

void CharacterMotor::crossedTriggers(const glm::vec3& from, const glm::vec3& to,
                                     std::vector<BodyId>& out) const {
    out.clear();
    if (glm::length(to - from) < 1e-6f) return;
    TriggerSweepCallback cb(world_, self_, layer_, out);
    world_.bulletWorld().convexSweepTest(capsule_.get(), at(from), at(to), cb);
}

void CharacterMotor::record(const Sweep& s, const glm::vec3& delta, std::vector<CharacterHit>& hits) const {
    if (std::any_of(hits.begin(), hits.end(), [&](const CharacterHit& h) { return h.body == s.body; }))
        return;
    float len = glm::length(delta);
    hits.push_back({s.body, s.point, s.normal, len > 0 ? delta / len : glm::vec3(0.0f), len});
}

void CharacterMotor::slide(glm::vec3& centre, glm::vec3 move, int& flags, std::vector<CharacterHit>& hits) {
    for (int i = 0; i < 4; ++i) {
        float len = glm::length(move);
        if (len < 1e-6f) return;
        glm::vec3 before = centre;
        Sweep s = sweep(centre, move);
        if (!s.hit) return;
        record(s, move, hits);
        glm::vec3 plane = s.normal;
        if (s.normal.y < -0.5f) {
            flags |= kAbove;
        } else if (!walkable(s.normal)) {
            flags |= kSides;
            // A steep face is a wall: slide along it, never up it.
            glm::vec3 flat(s.normal.x, 0.0f, s.normal.z);
            if (glm::length(flat) > 1e-4f) plane = glm::normalize(flat);
        }
        glm::vec3 left = move * (1.0f - glm::length(centre - before) / len);
        move = left - plane * glm::dot(left, plane);
    }
}

glm::vec3 CharacterMotor::carry() const {
    if (ground_ == kNoBody || !world_.contains(ground_)) return glm::vec3(0.0f);
    glm::vec3 now = world_.position(ground_) + world_.rotation(ground_) * groundLocal_;
    return now - groundWorld_;
}

void CharacterMotor::rememberGround(const Sweep& s) {
    ground_ = s.body;
    groundWorld_ = s.point;
    groundLocal_ = glm::inverse(world_.rotation(s.body)) * (s.point - world_.position(s.body));
}

bool CharacterMotor::recover(glm::vec3& centre) {
    bool moved = false;
    for (int i = 0; i < 4; ++i) {
        probe_->setWorldTransform(at(centre));
        PenetrationCallback cb(world_, probe_.get(), self_, layer_);
        world_.bulletWorld().contactTest(probe_.get(), cb);
        if (cb.pushes.empty()) break;
        btVector3 total(0, 0, 0);
        for (const auto& p : cb.pushes)
            total += p.second;
        centre += toGlm(total);
        moved = true;
    }
    return moved;
}

int CharacterMotor::move(glm::vec3& centre, const glm::vec3& delta, std::vector<CharacterHit>& hits) {
    // Standing still: pressed straight down, as gravity does, with no step across the ground. The
    // same thresholds as the full move's below: no slide, no rise, and a sweep down.
    const float drop = -delta.y;
    const bool pressing = glm::length(glm::vec2(delta.x, delta.z)) <= 1e-6f && drop > 1e-6f;
    PhysicsWorld::Stir stir{true, true};
    if (pressing) {
        glm::vec3 min, max;
        reach(centre, drop, min, max);
        stir = world_.stirSince(rest_.mark, min, max, self_, layer_);
        // The centre comes from the object's position and back, which may round it by a bit.
        const bool here = glm::all(glm::lessThanEqual(glm::abs(centre - rest_.centre), glm::vec3(1e-5f)));
        if (rest_.armed && !stir.moved && !stir.awake && here && layer_ == rest_.layer && grounded_ &&
            world_.contains(ground_)) {
            // Nothing near has moved since the last move ended here: the capsule rests where it
            // was, on the same ground, touched at the same point.
            centre = rest_.centre;
            hits.clear();
            CharacterHit hit = rest_.hit;
            hit.moveDirection = delta / glm::length(delta);
            hit.moveLength = glm::length(delta);
            hits.push_back(hit);
            rest_.mark = world_.mark();
            return kBelow;
        }
    }
    const glm::vec3 entry = centre;
    const int flags = fullMove(centre, delta, hits);
    // Armed only when nothing loose near was awake: one that falls asleep later was still moving.
    rest_.armed = pressing && !stir.awake && flags == kBelow && grounded_ && centre == entry &&
                  hits.size() == 1 && hits[0].body == ground_;
    if (rest_.armed) {
        rest_.centre = centre;
        rest_.layer = layer_;
        rest_.hit = hits[0];
    }
    rest_.mark = world_.mark();
    return flags;
}

int CharacterMotor::fullMove(glm::vec3& centre, const glm::vec3& delta, std::vector<CharacterHit>& hits) {
    centre += carry();
    recover(centre);
    bool stepping = grounded_ && glm::length(glm::vec2(delta.x, delta.z)) > 1e-6f && shape_.stepOffset > 0.0f;
    glm::vec3 start = centre;
    bool landedSteep = false;
    int flags = attempt(centre, delta, stepping, hits, landedSteep);
    if (stepping && landedSteep) {
        // The step-up put the capsule on an edge or face it cannot stand on: the ledge was too high,
        // so the move is made again at floor level, where the ledge is a wall.
        centre = start;
        flags = attempt(centre, delta, false, hits, landedSteep);
    }
    return flags;
}

int CharacterMotor::attempt(glm::vec3& centre, const glm::vec3& delta, bool stepping,
                            std::vector<CharacterHit>& hits, bool& landedSteep) {
    hits.clear();
    int flags = 0;
    landedSteep = false;
    float up = 0.0f;
    float feet = centre.y - shape_.height * 0.5f;
    if (stepping) {
        float before = centre.y;
        sweep(centre, glm::vec3(0.0f, shape_.stepOffset, 0.0f));
        up = centre.y - before;
    }
    slide(centre, glm::vec3(delta.x, 0.0f, delta.z), flags, hits);

    if (delta.y > 0.0f) {
        Sweep s = sweep(centre, glm::vec3(0.0f, delta.y, 0.0f));
        if (s.hit) {
            flags |= kAbove;
            record(s, delta, hits);
        }
    }

    grounded_ = false;
    glm::vec3 down(0.0f, -(up + std::max(0.0f, -delta.y)), 0.0f);
    for (int i = 0; i < 3 && glm::length(down) > 1e-6f; ++i) {
        glm::vec3 before = centre;
        Sweep s = sweep(centre, down);
        if (!s.hit) break;
        record(s, delta, hits);
        if (walkable(s.normal)) {
            flags |= kBelow;
            grounded_ = true;
            rememberGround(s);
            break;
        }
        if (stepping && s.point.y <= feet + shape_.stepOffset + 1e-3f) {
            // The rounded bottom resting on the edge of a step it may climb: the edge's normal is
            // steep, but it is still a step and not a wall.
            flags |= kBelow;
            grounded_ = true;
            rememberGround(s);
            break;
        }
        // Too steep to stand on: what is left of the fall slides down the face.
        flags |= kSides;
        landedSteep = true;
        glm::vec3 left = down * (1.0f - glm::length(centre - before) / glm::length(down));
        down = left - s.normal * glm::dot(left, s.normal);
    }
    if (!grounded_) ground_ = kNoBody;
    return flags;
}

} // namespace engine
