#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/TouchingPairs.h"

class btCollisionObject;
class btCollisionWorld;
class btRigidBody;

namespace engine {

using BodyId = std::uint32_t;
constexpr BodyId kNoBody = 0;

// Static bodies never move on their own and never report touching another static body; kinematic
// bodies follow their objects; dynamic bodies are moved by the solver; a character is the world's
// stand-in for a character body (moved by sweeps, seen by triggers and other bodies).
enum class BodyKind { Static, Kinematic, Dynamic, Character };

struct ShapeDesc {
    enum class Type { Box, Sphere, Capsule, Mesh };
    Type type = Type::Box;
    glm::vec3 halfExtents{0.5f};
    float radius = 0.5f;
    // Capsules: the full height, caps included, along `axis` (0 x, 1 y, 2 z).
    float height = 2.0f;
    int axis = 1;
    // Meshes: world-scaled vertices in the body's frame, three indices per triangle.
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
};

struct BodyDesc {
    ShapeDesc shape;
    BodyKind kind = BodyKind::Static;
    bool trigger = false;
    int layer = 0;
    float mass = 1.0f;
    bool gravity = true;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct RayHit {
    BodyId body = kNoBody;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

struct ContactPoint {
    glm::vec3 point{0.0f};
    // Points from body b's surface towards body a.
    glm::vec3 normal{0.0f};
    float separation = 0.0f;
};

// A pair of bodies that began touching in the last step.
struct ContactBegin {
    BodyId a = kNoBody;
    BodyId b = kNoBody;
    bool trigger = false;
    std::vector<ContactPoint> points;
};

// The Bullet world behind the physics service: bodies by id, 32 layers with a collision matrix,
// ray casts and sweeps, fixed steps, and the pairs that began touching in each step. A new body
// waits outside Bullet's world until the world is next stepped or asked about, so the changes a
// scene's load makes to it (its kind, once its rigid body wakes) cost no removal and re-insertion.
class PhysicsWorld {
public:
    static constexpr int kLayerCount = 32;
    // Seconds a loose body stays below Bullet's sleeping speeds before it sleeps; bodies put
    // somewhere, pushed or touched by a moving body wake it again.
    static constexpr float kSleepAfter = 0.5f;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    BodyId add(const BodyDesc& desc);
    void remove(BodyId id);
    bool contains(BodyId id) const { return id < bodies_.size() && bodies_[id]; }
    std::size_t bodyCount() const { return bodyCount_; }

    BodyKind kind(BodyId id) const;
    bool isTrigger(BodyId id) const;
    int layer(BodyId id) const;
    float mass(BodyId id) const;

    void setPose(BodyId id, const glm::vec3& position, const glm::quat& rotation);
    glm::vec3 position(BodyId id) const;
    glm::quat rotation(BodyId id) const;

    // Changing these re-inserts the body, so its touching pairs are looked at afresh.
    void setKind(BodyId id, BodyKind kind, float mass);
    void setShape(BodyId id, const ShapeDesc& shape);
    void setTrigger(BodyId id, bool trigger);
    void setLayer(BodyId id, int layer);
    void setGravityEnabled(BodyId id, bool on);

    // Dynamic bodies only; kinematic and static bodies ignore impulses and velocities.
    void applyImpulse(BodyId id, const glm::vec3& impulse, const glm::vec3& worldPoint);
    void applyCentralImpulse(BodyId id, const glm::vec3& impulse);
    glm::vec3 linearVelocity(BodyId id) const;
    void setLinearVelocity(BodyId id, const glm::vec3& velocity);
    glm::vec3 angularVelocity(BodyId id) const;
    void setAngularVelocity(BodyId id, const glm::vec3& velocity);

    void setGravity(const glm::vec3& gravity);
    glm::vec3 gravity() const { return gravity_; }

    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    void setRaysHitTriggers(bool on) {
        if (raysHitTriggers_ != on) ++upheavals_;
        raysHitTriggers_ = on;
    }
    bool raysHitTriggers() const { return raysHitTriggers_; }
    // How far apart two surfaces may be and still count as touching.
    void setContactOffset(float offset) {
        // Which pairs touch may change with it: the next step is a full one.
        if (offset != contactOffset_) ++upheavals_;
        contactOffset_ = offset;
    }
    float contactOffset() const { return contactOffset_; }

    // The closest hit within maxDistance on a layer in layerMask. A ray starting inside a body does
    // not hit that body.
    std::optional<RayHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                  std::uint32_t layerMask) const;
    // The same, asking `accept` about each body the ray meets: one it refuses is looked through.
    std::optional<RayHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                  std::uint32_t layerMask, const std::function<bool(BodyId)>& accept) const;

    // A ray asked again and again from one place (the look ray of a player standing still): the
    // question and its answer, and when it was asked.
    struct RayMemo {
        glm::vec3 origin{0.0f};
        glm::vec3 direction{0.0f};
        float maxDistance = 0.0f;
        std::uint32_t layerMask = 0;
        bool kept = false;
        std::optional<RayHit> hit;
        std::uint64_t step = 0;
        std::uint64_t upheavals = 0;
    };
    // The same as raycast with `accept`, but the answer kept in `memo` is given again when the ray
    // is the one asked last, to the last bit, and nothing it could meet changed since: no body whose
    // bounds reach the ray, nor the body it hit, was put somewhere, changed or went in, and no loose
    // one there moved; no body left the world and the layer matrix stayed as it was. The answer is
    // then the one a cast would give. `accept` must answer by the body alone and always the same,
    // and one memo serves one question (its own accept).
    std::optional<RayHit> raycast(RayMemo& memo, const glm::vec3& origin, const glm::vec3& direction,
                                  float maxDistance, std::uint32_t layerMask,
                                  const std::function<bool(BodyId)>& accept) const;

    // A body passed through a trigger since the last step (a character's swept move): unless the
    // two were touching at the step before, the next step reports them as having begun touching,
    // also when they no longer touch by then.
    void noteCrossing(BodyId body, BodyId trigger);

    // A point in the world's history, for asking later what has changed near a place since.
    struct Mark {
        std::uint64_t step = 0;
        std::uint64_t upheavals = 0;
    };
    Mark mark() const { return {stepNumber_, upheavals_}; }
    // What the solid bodies on layers that meet `layer` (not `self`, no triggers) whose bounds meet
    // a box have done: `moved` when one was put somewhere, went in or changed since the mark (or
    // any body left the world, or the layer matrix changed), `awake` when a loose one is awake.
    struct Stir {
        bool moved = false;
        bool awake = false;
    };
    Stir stirSince(const Mark& mark, const glm::vec3& min, const glm::vec3& max, BodyId self,
                   int layer) const;

    // One fixed step; afterwards contactBegins() holds the pairs that began touching in it.
    void step(float dt);
    const std::vector<ContactBegin>& contactBegins() const { return begins_; }

    // Every dynamic body that the solver moved in the last step, with its pose.
    void forEachAwakeDynamic(const std::function<void(BodyId, const glm::vec3&, const glm::quat&)>& fn) const;

    static BodyId idOf(const btCollisionObject* object);
    // Bullet's world with every body in it, for sweeps and contact tests.
    btCollisionWorld& bulletWorld();
    const btCollisionWorld& bulletWorld() const;

private:
    struct Body;
    struct Bullet;
    class PairFilter;
    class Dispatcher;

    Body& body(BodyId id);
    const Body& body(BodyId id) const;
    // The body's rigid body, woken, when forces and velocities move it (a dynamic body); null for a
    // static or kinematic one, which only its pose moves.
    btRigidBody* looseBody(BodyId id);
    void insert(Body& b);
    void extract(Body& b);
    // Wakes the sleeping loose bodies whose bounds overlap b's.
    void wakeAround(const Body& b);
    // Puts the bodies that wait into Bullet's world, in the order they were made, and brings the
    // bounds of moved bodies up to date.
    void flushNew() const;
    void flushBounds() const;
    // A kinematic body is awake while it is being put somewhere, and sleeps from the first step
    // before which it was not.
    void wakeKinematic(Body& b);
    void sleepStillKinematic();
    // Nothing awake and nothing changed since the last step: the step would change nothing.
    bool stillSinceLastStep() const;
    // Marks a body as put somewhere, gone in or changed before the coming step.
    void noteMoved(Body& b);
    // Whether something that a ray kept in memo could meet changed since it was asked.
    bool rayStirred(const RayMemo& memo) const;
    template <class Change>
    void reinsert(Body& b, Change&& change);
    void applyKind(Body& b);
    void rebuildShape(Body& b, const ShapeDesc& shape);
    bool pairAllowed(BodyId a, BodyId b) const;
    bool pairAllowed(const Body& a, const Body& b) const;
    void collectBegins();

    std::unique_ptr<Bullet> bullet_;
    // By id; ids are never given out again, so a removed body leaves an empty slot (and slot 0,
    // kNoBody, is always empty).
    std::vector<std::unique_ptr<Body>> bodies_;
    std::size_t bodyCount_ = 0;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::uint32_t layerMatrix_[kLayerCount];
    bool raysHitTriggers_ = true;
    float contactOffset_ = 0.01f;
    mutable std::vector<Body*> new_, staleBounds_;
    std::vector<Body*> awakeKinematic_;
    // Counts the steps; a body put somewhere is marked with the number of the step to come.
    std::uint64_t stepNumber_ = 1;
    // Counts bodies taken out of the world and changes of the layer matrix or of what rays see.
    std::uint64_t upheavals_ = 0;
    // The bodies marked for the coming step and for the last one, each once.
    std::vector<BodyId> movedNow_, movedLast_;
    std::uint64_t upheavalsAtStep_ = 0;
    bool crossedLastStep_ = false;
    // The loose bodies awake after the last step (Bullet moves only awake bodies, and one it moved
    // in a step is still awake after it), worked out when first asked after each step.
    mutable std::vector<BodyId> awakeLoose_;
    mutable std::uint64_t awakeLooseFor_ = 0;
    // The pairs touching, by the count of collectBegins calls they were seen in.
    TouchingPairs touching_;
    std::uint64_t touchCount_ = 0;
    std::vector<ContactBegin> begins_;
    std::vector<std::uint64_t> crossings_;
    // The trigger pairs overlapping in the step just made, found without contact points.
    std::vector<std::uint64_t> triggerTouches_;
    // Kept between steps so that a settled world finds its touching pairs without allocating.
    struct TouchingManifold {
        std::uint64_t key;
        int manifold; // kCrossed for a trigger pair, which has no manifold
    };
    static constexpr int kCrossed = -1;
    std::vector<TouchingManifold> fresh_;
};

} // namespace engine
