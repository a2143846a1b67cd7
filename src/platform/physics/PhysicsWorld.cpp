#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMath.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {

// What a trigger's broadphase pair keeps in Bullet's spare field of the pair (zero when made).
enum TriggerPairState : int { kUnknown = 0, kApart = 1, kOverlapping = 2 };

std::uint64_t pairKey(BodyId a, BodyId b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t(a) << 32) | b;
}

} // namespace

struct PhysicsWorld::Body {
    BodyId id = kNoBody;
    BodyKind kind = BodyKind::Static;
    bool trigger = false;
    int layer = 0;
    float mass = 1.0f;
    bool gravity = true;
    bool isMesh = false;
    bool inWorld = false;
    // Moved since Bullet last worked out its bounds.
    bool boundsStale = false;
    // Where it waits in new_ while it is not in Bullet's world yet.
    std::size_t newSlot = 0;
    // The step before which it was last put somewhere, went in, or changed.
    std::uint64_t movedFor = 0;
    // A kinematic body listed in awakeKinematic_, which the next step puts to sleep unless it moved.
    bool awakeListed = false;
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> rigid;
};

class PhysicsWorld::PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return world_.pairAllowed(bodyOf(p0), bodyOf(p1));
    }

private:
    static const Body& bodyOf(btBroadphaseProxy* proxy) {
        return *static_cast<const Body*>(
            static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
    }

public:
private:
    const PhysicsWorld& world_;
};

// Bullet's pass over the pairs whose bounds overlap, but a pair that the solver has no part in
// (no loose body in it: static, kinematic and character bodies and triggers) and whose two bodies
// stayed where they were since it was last looked at keeps what was found then: the same two shapes
// in the same places touch in the same points. Most of a level's kinematic pieces stand still.
class PhysicsWorld::Dispatcher final : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* config, PhysicsWorld& world)
        : btCollisionDispatcher(config), world_(world) {
        setNearCallback(&Dispatcher::near);
    }

private:
    static void near(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                     const btDispatcherInfo& info) {
        const std::uint64_t now = static_cast<const Dispatcher&>(dispatcher).world_.stepNumber_;
        const Body& a = bodyOf(pair.m_pProxy0);
        const Body& b = bodyOf(pair.m_pProxy1);
        const bool aMoved = a.movedFor == now, bMoved = b.movedFor == now;
        if ((a.trigger || b.trigger) && a.shape->isConvex() && b.shape->isConvex()) {
            static_cast<Dispatcher&>(dispatcher).triggerPair(pair, a, b, aMoved || bMoved);
            return;
        }
        if (a.kind != BodyKind::Dynamic && b.kind != BodyKind::Dynamic) {
            if (pair.m_algorithm && !aMoved && !bMoved) return;
        } else {
            // Bullet leaves a sleeping loose body alone next to a static one; one that was put into it
            // (a door swung shut on a crate at rest) wakes it.
            if (aMoved) wake(b);
            if (bMoved) wake(a);
        }
        defaultNearCallback(pair, dispatcher, info);
    }

    // Bullet skips a pair of two resting bodies (a static one, and a kinematic one asleep since it
    // last moved), but one of them put somewhere, or gone in or changed, is not resting.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (btCollisionDispatcher::needsCollision(a, b)) return true;
        const std::uint64_t now = world_.stepNumber_;
        if (bodyOf(a).movedFor != now && bodyOf(b).movedFor != now) return false;
        return a->checkCollideWith(b) && b->checkCollideWith(a);
    }

    static const Body& bodyOf(const btBroadphaseProxy* proxy) {
        return bodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    static const Body& bodyOf(const btCollisionObject* object) {
        return *static_cast<const Body*>(object->getUserPointer());
    }

    static void wake(const Body& b) {
        if (b.kind == BodyKind::Dynamic && !b.rigid->isActive()) b.rigid->activate();
    }

    // A trigger needs to know only whether it overlaps the other body, not where or how deep: one
    // closest-points pass over the two convex shapes, without Bullet's contacts and its search for
    // the depth of an overlap. The answer is kept in the pair (apart or overlapping) and worked out
    // again only when a body was put somewhere or a loose one in it is awake.
    void triggerPair(btBroadphasePair& pair, const Body& a, const Body& b, bool moved) {
        int& state = pair.m_internalTmpValue;
        const auto awake = [](const Body& x) { return x.kind == BodyKind::Dynamic && x.rigid->isActive(); };
        if (state == kUnknown || moved || awake(a) || awake(b))
            state = overlapping(a, b) ? kOverlapping : kApart;
        if (state == kOverlapping) world_.triggerTouches_.push_back(pairKey(a.id, b.id));
    }

    bool overlapping(const Body& a, const Body& b) const {
        const auto* sa = static_cast<const btConvexShape*>(a.shape.get());
        const auto* sb = static_cast<const btConvexShape*>(b.shape.get());
        const btTransform& ta = a.rigid->getWorldTransform();
        const btTransform& tb = b.rigid->getWorldTransform();
        btGjkEpaSolver2::sResults r;
        // Without margins: the shapes' cores, which the margins round out to the shapes themselves
        // (a box's core is the box less its margin, a capsule's its segment).
        if (!btGjkEpaSolver2::Distance(sa, ta, sb, tb, tb.getOrigin() - ta.getOrigin(), r))
            return r.status == btGjkEpaSolver2::sResults::Penetrating;
        return r.distance - sa->getMargin() - sb->getMargin() <= world_.contactOffset_;
    }

    PhysicsWorld& world_;
};

namespace {

// Bullet's world, but a body leaving looks for itself among the moving bodies from the newest end:
// a scene that ends takes its newest bodies out first, so leaving costs no search through the rest.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void removeRigidBody(btRigidBody* body) override {
        for (int i = m_nonStaticRigidBodies.size() - 1; i >= 0; --i)
            if (m_nonStaticRigidBodies[i] == body) {
                m_nonStaticRigidBodies.swap(i, m_nonStaticRigidBodies.size() - 1);
                m_nonStaticRigidBodies.pop_back();
                break;
            }
        btCollisionWorld::removeCollisionObject(body);
    }
    const btAlignedObjectArray<btRigidBody*>& movingBodies() const { return m_nonStaticRigidBodies; }
};

// Bullet keeps pools of contact manifolds and collision algorithms, zeroed when made: 4096 of each
// by default, about 4.5 MB written at every scene's start, and each page of them a page fault.
// The play level keeps about 50 manifolds at once, so 256 leave it five times that; past the pool
// Bullet allocates each one by itself.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

} // namespace

struct PhysicsWorld::Bullet {
    explicit Bullet(PhysicsWorld& owner)
        : config(poolSizes()), dispatcher(&config, owner), world(&dispatcher, &broadphase, &solver, &config),
          pairFilter(owner) {
        world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    }
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world;
    PairFilter pairFilter;
};

PhysicsWorld::PhysicsWorld() {
    std::fill(std::begin(layerMatrix_), std::end(layerMatrix_), 0xffffffffu);
    // A loose body that has stayed nearly still for half a second sleeps (Bullet's own wait is two
    // seconds): a level's crates, placed at rest, stop costing steps soon after it starts. Bullet
    // keeps this wait for the whole process, and every world here uses the same.
    gDeactivationTime = kSleepAfter;
    bullet_ = std::make_unique<Bullet>(*this);
    bodies_.emplace_back();
    bullet_->world.setGravity(toBt(gravity_));
    // Static colliders are many and rarely move; setPose refreshes the bounds of the ones that do.
    bullet_->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& b : bodies_)
        if (b && b->inWorld) extract(*b);
}

BodyId PhysicsWorld::idOf(const btCollisionObject* object) {
    return BodyId(object->getUserIndex());
}

btCollisionWorld& PhysicsWorld::bulletWorld() {
    flushNew();
    return bullet_->world;
}
const btCollisionWorld& PhysicsWorld::bulletWorld() const {
    flushNew();
    return bullet_->world;
}

void PhysicsWorld::flushBounds() const {
    for (Body* b : staleBounds_) {
        bullet_->world.updateSingleAabb(b->rigid.get());
        b->boundsStale = false;
    }
    staleBounds_.clear();
}

void PhysicsWorld::flushNew() const {
    flushBounds();
    if (new_.empty()) return;
    for (Body* b : new_)
        if (b) {
            bullet_->world.addRigidBody(b->rigid.get(), btBroadphaseProxy::DefaultFilter,
                                        btBroadphaseProxy::AllFilter);
            b->inWorld = true;
        }
    new_.clear();
}

// Kind, trigger and layer changes take the body out and put it back, so Bullet looks at its pairs
// afresh; a body still waiting to go in just changes. Bullet forgets the pairs of a body taken out
// without a word to the sleeping bodies in them, so those are woken first: a crate asleep on a shelf
// that turns into a trigger or moves to a layer the crate does not meet would stay in the air.
template <class Change>
void PhysicsWorld::reinsert(Body& b, Change&& change) {
    if (!b.inWorld) {
        change();
        return;
    }
    wakeAround(b);
    bullet_->world.removeRigidBody(b.rigid.get());
    change();
    noteMoved(b);
    insert(b);
}

PhysicsWorld::Body& PhysicsWorld::body(BodyId id) {
    assert(contains(id));
    return *bodies_[id];
}

const PhysicsWorld::Body& PhysicsWorld::body(BodyId id) const {
    assert(contains(id));
    return *bodies_[id];
}

void PhysicsWorld::rebuildShape(Body& b, const ShapeDesc& shape) {
    b.mesh.reset();
    b.isMesh = false;
    switch (shape.type) {
    case ShapeDesc::Type::Box:
        b.shape = std::make_unique<btBoxShape>(toBt(glm::max(shape.halfExtents, glm::vec3(1e-3f))));
        break;
    case ShapeDesc::Type::Sphere:
        b.shape = std::make_unique<btSphereShape>(std::max(shape.radius, 1e-3f));
        break;
    case ShapeDesc::Type::Capsule: {
        float radius = std::max(shape.radius, 1e-3f);
        float cylinder = std::max(shape.height - 2.0f * radius, 0.0f);
        if (shape.axis == 0)
            b.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
        else if (shape.axis == 2)
            b.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        else
            b.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
        break;
    }
    case ShapeDesc::Type::Mesh: {
        b.mesh = std::make_unique<btTriangleMesh>();
        for (std::size_t i = 0; i + 2 < shape.indices.size(); i += 3) {
            auto at = [&](std::size_t k) { return toBt(shape.vertices.at(shape.indices[k])); };
            b.mesh->addTriangle(at(i), at(i + 1), at(i + 2), true);
        }
        if (b.mesh->getNumTriangles() == 0) {
            // Bullet cannot build a tree over nothing; an empty mesh is a tiny box that nothing reaches.
            b.mesh.reset();
            b.shape = std::make_unique<btBoxShape>(btVector3(1e-3f, 1e-3f, 1e-3f));
            break;
        }
        b.shape = std::make_unique<btBvhTriangleMeshShape>(b.mesh.get(), true);
        b.isMesh = true;
        break;
    }
    }
    if (b.rigid) b.rigid->setCollisionShape(b.shape.get());
}

void PhysicsWorld::applyKind(Body& b) {
    btRigidBody& r = *b.rigid;
    int flags = r.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_CHARACTER_OBJECT);
    // Bullet moves only convex shapes; a mesh on a loose body stays where its object puts it.
    BodyKind kind = (b.kind == BodyKind::Dynamic && b.isMesh) ? BodyKind::Kinematic : b.kind;
    if (kind == BodyKind::Dynamic) {
        btVector3 inertia(0, 0, 0);
        float mass = std::max(b.mass, 1e-4f);
        b.shape->calculateLocalInertia(mass, inertia);
        r.setMassProps(mass, inertia);
        r.setFlags(b.gravity ? (r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                             : (r.getFlags() | BT_DISABLE_WORLD_GRAVITY));
        r.setGravity(b.gravity ? toBt(gravity_) : btVector3(0, 0, 0));
        r.forceActivationState(ACTIVE_TAG);
        r.setDeactivationTime(0);
    } else {
        r.setMassProps(0, btVector3(0, 0, 0));
        r.setLinearVelocity(btVector3(0, 0, 0));
        r.setAngularVelocity(btVector3(0, 0, 0));
        if (kind == BodyKind::Static) {
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            r.forceActivationState(ACTIVE_TAG);
        } else {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            if (kind == BodyKind::Character) flags |= btCollisionObject::CF_CHARACTER_OBJECT;
            wakeKinematic(b);
        }
    }
    if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.setCollisionFlags(flags);
    r.updateInertiaTensor();
}

void PhysicsWorld::insert(Body& b) {
    // Filtering is done by PairFilter and the query callbacks; the group bits only need to pass.
    bullet_->world.addRigidBody(b.rigid.get(), btBroadphaseProxy::DefaultFilter,
                                btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::wakeAround(const Body& b) {
    // Bullet forgets a body's pairs without a word to the sleeping bodies that rested on it, so a
    // crate would stay in the air where its floor was taken away. The bounds are the shape's where
    // it is now (a moved body's bounds in the broadphase may wait for the step), reaching as far as
    // surfaces that count as touching.
    if (!b.inWorld) return;
    btVector3 min, max;
    b.shape->getAabb(b.rigid->getWorldTransform(), min, max);
    const btVector3 reach(contactOffset_, contactOffset_, contactOffset_);
    struct Waker : btBroadphaseAabbCallback {
        const btCollisionObject* self;
        bool process(const btBroadphaseProxy* other) override {
            auto* object = static_cast<btCollisionObject*>(other->m_clientObject);
            const Body& near = *static_cast<const Body*>(object->getUserPointer());
            if (object != self && near.kind == BodyKind::Dynamic && !object->isActive()) object->activate();
            return true;
        }
    } waker;
    waker.self = b.rigid.get();
    bullet_->broadphase.aabbTest(min - reach, max + reach, waker);
}

void PhysicsWorld::extract(Body& b) {
    // Its touching pairs are forgotten with the next step's; ids are never given out again.
    if (b.awakeListed) {
        std::erase(awakeKinematic_, &b);
        b.awakeListed = false;
    }
    if (b.boundsStale) {
        std::erase(staleBounds_, &b);
        b.boundsStale = false;
    }
    if (b.inWorld) {
        bullet_->world.removeRigidBody(b.rigid.get());
        b.inWorld = false;
    } else {
        new_[b.newSlot] = nullptr;
    }
}

BodyId PhysicsWorld::add(const BodyDesc& desc) {
    auto b = std::make_unique<Body>();
    b->id = BodyId(bodies_.size());
    b->kind = desc.kind;
    b->trigger = desc.trigger;
    b->layer = std::clamp(desc.layer, 0, kLayerCount - 1);
    b->mass = desc.mass;
    b->gravity = desc.gravity;
    rebuildShape(*b, desc.shape);
    btTransform pose(toBt(desc.rotation), toBt(desc.position));
    // No motion state: kinematic bodies are put in place directly, and loose ones are read from
    // their world transform, so Bullet need not copy poses through one on every step.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b->shape.get());
    info.m_startWorldTransform = pose;
    b->rigid = std::make_unique<btRigidBody>(info);
    b->rigid->setUserIndex(int(b->id));
    b->rigid->setUserPointer(b.get());
    b->rigid->setUserIndex2(b->layer);
    b->rigid->setWorldTransform(pose);
    // Its pairs are new: the step that puts it in looks at them whatever else moved.
    noteMoved(*b);
    applyKind(*b);
    b->newSlot = new_.size();
    new_.push_back(b.get());
    BodyId id = b->id;
    bodies_.push_back(std::move(b));
    ++bodyCount_;
    return id;
}

void PhysicsWorld::remove(BodyId id) {
    if (!contains(id)) return;
    ++upheavals_;
    wakeAround(*bodies_[id]);
    extract(*bodies_[id]);
    bodies_[id].reset();
    --bodyCount_;
}

BodyKind PhysicsWorld::kind(BodyId id) const {
    return body(id).kind;
}
bool PhysicsWorld::isTrigger(BodyId id) const {
    return body(id).trigger;
}
int PhysicsWorld::layer(BodyId id) const {
    return body(id).layer;
}
float PhysicsWorld::mass(BodyId id) const {
    return body(id).mass;
}

void PhysicsWorld::setPose(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
    Body& b = body(id);
    // A static body moved off a sleeping crate in one go (or by its collider's centre) leaves no pair
    // behind to wake it; kinematic bodies keep what touches them awake, and loose ones their island.
    if (b.kind == BodyKind::Static) wakeAround(b);
    btTransform pose(toBt(rotation), toBt(position));
    b.rigid->setWorldTransform(pose);
    b.rigid->setInterpolationWorldTransform(pose);
    noteMoved(b);
    if (b.kind == BodyKind::Dynamic) b.rigid->activate(true);
    if (b.rigid->isKinematicObject()) wakeKinematic(b);
    if (!b.inWorld) return;
    // Bullet works out the bounds of moving bodies itself at the start of a step; they are only
    // needed sooner if the world is asked something first. Static bodies it never looks at again.
    if (b.rigid->isStaticObject()) {
        bullet_->world.updateSingleAabb(b.rigid.get());
    } else if (!b.boundsStale) {
        b.boundsStale = true;
        staleBounds_.push_back(&b);
    }
}

glm::vec3 PhysicsWorld::position(BodyId id) const {
    return toGlm(body(id).rigid->getWorldTransform().getOrigin());
}

glm::quat PhysicsWorld::rotation(BodyId id) const {
    return toGlm(body(id).rigid->getWorldTransform().getRotation());
}

void PhysicsWorld::setKind(BodyId id, BodyKind kind, float mass) {
    Body& b = body(id);
    if (b.kind == kind && b.mass == mass) return;
    reinsert(b, [&] {
        b.kind = kind;
        b.mass = mass;
        applyKind(b);
    });
}

void PhysicsWorld::setShape(BodyId id, const ShapeDesc& shape) {
    Body& b = body(id);
    // Re-inserted without forgetting its touching pairs: a crouch inside a zone is no new entry. The
    // sleeping bodies the new shape reaches are woken as well as those the old one touched (a pillar
    // grown into a crate at rest pushes it).
    reinsert(b, [&] {
        rebuildShape(b, shape);
        applyKind(b);
    });
    wakeAround(b);
}

void PhysicsWorld::setTrigger(BodyId id, bool trigger) {
    Body& b = body(id);
    if (b.trigger == trigger) return;
    reinsert(b, [&] {
        b.trigger = trigger;
        applyKind(b);
    });
}

void PhysicsWorld::setLayer(BodyId id, int layer) {
    Body& b = body(id);
    layer = std::clamp(layer, 0, kLayerCount - 1);
    if (b.layer == layer) return;
    reinsert(b, [&] {
        b.layer = layer;
        b.rigid->setUserIndex2(layer);
    });
}

void PhysicsWorld::setGravityEnabled(BodyId id, bool on) {
    Body& b = body(id);
    if (b.gravity == on) return;
    b.gravity = on;
    applyKind(b);
}

btRigidBody* PhysicsWorld::looseBody(BodyId id) {
    btRigidBody* rigid = body(id).rigid.get();
    if (rigid->isStaticOrKinematicObject()) return nullptr;
    rigid->activate(true);
    return rigid;
}

void PhysicsWorld::applyImpulse(BodyId id, const glm::vec3& impulse, const glm::vec3& worldPoint) {
    if (btRigidBody* rigid = looseBody(id))
        rigid->applyImpulse(toBt(impulse), toBt(worldPoint) - rigid->getCenterOfMassPosition());
}

void PhysicsWorld::applyCentralImpulse(BodyId id, const glm::vec3& impulse) {
    if (btRigidBody* rigid = looseBody(id)) rigid->applyCentralImpulse(toBt(impulse));
}

glm::vec3 PhysicsWorld::linearVelocity(BodyId id) const {
    return toGlm(body(id).rigid->getLinearVelocity());
}

void PhysicsWorld::setLinearVelocity(BodyId id, const glm::vec3& velocity) {
    if (btRigidBody* rigid = looseBody(id)) rigid->setLinearVelocity(toBt(velocity));
}

glm::vec3 PhysicsWorld::angularVelocity(BodyId id) const {
    return toGlm(body(id).rigid->getAngularVelocity());
}

void PhysicsWorld::setAngularVelocity(BodyId id, const glm::vec3& velocity) {
    if (btRigidBody* rigid = looseBody(id)) rigid->setAngularVelocity(toBt(velocity));
}

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
    gravity_ = gravity;
    bullet_->world.setGravity(toBt(gravity));
    for (auto& b : bodies_)
        if (b && b->kind == BodyKind::Dynamic && b->gravity) {
            b->rigid->setGravity(toBt(gravity));
            b->rigid->activate(true);
        }
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    if (layersCollide(a, b) == collide) return;
    if (collide) {
        layerMatrix_[a] |= 1u << b;
        layerMatrix_[b] |= 1u << a;
    } else {
        layerMatrix_[a] &= ~(1u << b);
        layerMatrix_[b] &= ~(1u << a);
    }
    ++upheavals_;
    // Existing pairs were admitted under the old matrix.
    flushNew();
    bullet_->world.getBroadphase()->resetPool(&bullet_->dispatcher);
    // Every loose body on the two layers is woken: one asleep on a body of the other layer would
    // otherwise stay where it was held.
    for (auto& body : bodies_)
        if (body) {
            bullet_->world.removeRigidBody(body->rigid.get());
            noteMoved(*body);
            insert(*body);
            if (body->kind == BodyKind::Dynamic && (body->layer == a || body->layer == b))
                body->rigid->activate();
        }
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return (layerMatrix_[a] >> b) & 1u;
}

bool PhysicsWorld::pairAllowed(BodyId a, BodyId b) const {
    if (!contains(a) || !contains(b)) return false;
    return pairAllowed(*bodies_[a], *bodies_[b]);
}

bool PhysicsWorld::pairAllowed(const Body& a, const Body& b) const {
    if (a.kind == BodyKind::Static && b.kind == BodyKind::Static) return false;
    return layersCollide(a.layer, b.layer);
}

namespace {

struct RayCallback : btCollisionWorld::RayResultCallback {
    std::uint32_t mask = 0;
    bool triggers = true;
    const std::function<bool(BodyId)>* accept = nullptr;
    btVector3 direction;
    btVector3 normal;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!(mask >> object->getUserIndex2() & 1u)) return false;
        if (!triggers && (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
            return false;
        // A body refused is looked through, so it is refused before its shape is worked through: a
        // look ray passing a row of trigger zones costs no cast into each. The answer is one of the
        // body alone, and a refused hit never moved the closest one, so the hits found are the same.
        return !accept || (*accept)(PhysicsWorld::idOf(object));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A ray leaving a shape it started in (the player's look ray inside its own capsule, a back face
        // of a mesh) is no hit.
        if (n.dot(direction) > 0 || r.m_hitFraction <= 0) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            normal = n;
        }
        return m_closestHitFraction;
    }
};

} // namespace

std::optional<RayHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, std::uint32_t layerMask) const {
    return raycast(origin, direction, maxDistance, layerMask, {});
}

std::optional<RayHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, std::uint32_t layerMask,
                                            const std::function<bool(BodyId)>& accept) const {
    float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0.0f)) return std::nullopt;
    glm::vec3 dir = direction / len;
    btVector3 from = toBt(origin);
    btVector3 to = toBt(origin + dir * maxDistance);
    RayCallback cb;
    cb.mask = layerMask;
    cb.triggers = raysHitTriggers_;
    if (accept) cb.accept = &accept;
    cb.direction = toBt(dir);
    // Back faces of meshes are skipped by the callback's normal test; Bullet's own filter would also
    // skip them but only for triangle meshes.
    flushNew();
    bullet_->world.rayTest(from, to, cb);
    if (!cb.m_collisionObject) return std::nullopt;
    RayHit hit;
    hit.body = idOf(cb.m_collisionObject);
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(toGlm(cb.normal));
    return hit;
}

bool PhysicsWorld::stillSinceLastStep() const {
    // A settled level: every body asleep, and none put anywhere, changed, gone in or taken out
    // since the last step, nor a trigger passed through since or in it (a pass is a touch of one
    // step only). Bullet's step then works out the same pairs, contacts and poses again, and its
    // pass over every body and pair is all it costs; the pairs touching stay those of the last.
    if (!movedNow_.empty() || !crossings_.empty() || crossedLastStep_ || upheavals_ != upheavalsAtStep_ ||
        stepNumber_ == 1)
        return false;
    const auto& moving = bullet_->world.movingBodies();
    for (int i = 0; i < moving.size(); ++i)
        if (moving[i]->isActive()) return false;
    return true;
}

void PhysicsWorld::noteMoved(Body& b) {
    if (b.movedFor == stepNumber_) return;
    b.movedFor = stepNumber_;
    movedNow_.push_back(b.id);
}

namespace {

// Whether the segment from `from` to `to` meets the box (grown by a hair, so a ray grazing a face
// counts as meeting it).
bool segmentMeetsBox(const btVector3& from, const btVector3& to, btVector3 min, btVector3 max) {
    const btVector3 hair(1e-3f, 1e-3f, 1e-3f);
    min -= hair;
    max += hair;
    float enter = 0.0f, leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float start = from[axis], run = to[axis] - from[axis];
        if (std::abs(run) < 1e-12f) {
            if (start < min[axis] || start > max[axis]) return false;
            continue;
        }
        float t0 = (min[axis] - start) / run, t1 = (max[axis] - start) / run;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

} // namespace

bool PhysicsWorld::rayStirred(const RayMemo& memo) const {
    // A removal or a new layer matrix may change any answer; so may more than one step, as a loose
    // body can move in one and be asleep after the next.
    if (memo.upheavals != upheavals_ || memo.step + 1 < stepNumber_) return true;
    // A ray of no length or direction finds nothing, whatever moves.
    const float len = glm::length(memo.direction);
    if (!(len > 1e-8f) || !(memo.maxDistance > 0.0f)) return false;
    flushNew();
    const btVector3 from = toBt(memo.origin);
    const btVector3 to = toBt(memo.origin + memo.direction / len * memo.maxDistance);
    const BodyId hit = memo.hit ? memo.hit->body : kNoBody;
    // A body that cannot have changed answers the ray as it did. One that did matters only if it is
    // the one hit, or if it now stands where the ray passes (one moved off the ray and not hit
    // changes nothing).
    const auto stirs = [&](BodyId id) {
        if (id == hit) return true;
        if (!contains(id)) return false;
        const Body& b = *bodies_[id];
        btVector3 min, max;
        b.shape->getAabb(b.rigid->getWorldTransform(), min, max);
        return segmentMeetsBox(from, to, min, max);
    };
    for (const BodyId id : movedNow_)
        if (stirs(id)) return true;
    if (memo.step == stepNumber_) return false;
    for (const BodyId id : movedLast_)
        if (stirs(id)) return true;
    if (awakeLooseFor_ != stepNumber_) {
        awakeLooseFor_ = stepNumber_;
        awakeLoose_.clear();
        const auto& moving = bullet_->world.movingBodies();
        for (int i = 0; i < moving.size(); ++i)
            if (!moving[i]->isStaticOrKinematicObject() && moving[i]->isActive())
                awakeLoose_.push_back(idOf(moving[i]));
    }
    for (const BodyId id : awakeLoose_)
        if (stirs(id)) return true;
    return false;
}

std::optional<RayHit> PhysicsWorld::raycast(RayMemo& memo, const glm::vec3& origin,
                                            const glm::vec3& direction, float maxDistance,
                                            std::uint32_t layerMask,
                                            const std::function<bool(BodyId)>& accept) const {
    const bool same = memo.kept && memo.origin == origin && memo.direction == direction &&
                      memo.maxDistance == maxDistance && memo.layerMask == layerMask;
    if (!same || rayStirred(memo)) {
        memo.origin = origin;
        memo.direction = direction;
        memo.maxDistance = maxDistance;
        memo.layerMask = layerMask;
        memo.hit = raycast(origin, direction, maxDistance, layerMask, accept);
        memo.kept = true;
    }
    // Asked now, the answer would be the same: the memo holds as of now.
    memo.step = stepNumber_;
    memo.upheavals = upheavals_;
    return memo.hit;
}

void PhysicsWorld::step(float dt) {
    if (dt > 0.0f) {
        // The step works out the bounds of every moving body that is awake, as moved bodies are.
        for (Body* b : staleBounds_)
            b->boundsStale = false;
        staleBounds_.clear();
    }
    flushNew();
    if (dt > 0.0f) {
        sleepStillKinematic();
        const bool still = stillSinceLastStep();
        crossedLastStep_ = !crossings_.empty();
        if (!still) bullet_->world.stepSimulation(dt, 0, dt);
        ++stepNumber_;
        upheavalsAtStep_ = upheavals_;
        movedLast_.swap(movedNow_);
        movedNow_.clear();
        if (still) {
            // Bullet's step would find every pair as it was and move nothing: no pair begins.
            begins_.clear();
            return;
        }
    } else {
        crossedLastStep_ = !crossings_.empty();
        // No step: the trigger pairs that overlapped after the last one still do, as the manifolds
        // of other pairs still hold their points.
        btBroadphasePairArray& pairs = bullet_->world.getPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i)
            if (pairs[i].m_internalTmpValue == kOverlapping && !pairs[i].m_algorithm) {
                const auto* a = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
                const auto* b = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
                triggerTouches_.push_back(pairKey(idOf(a), idOf(b)));
            }
    }
    collectBegins();
}

void PhysicsWorld::wakeKinematic(Body& b) {
    btRigidBody& r = *b.rigid;
    if (r.getActivationState() != DISABLE_DEACTIVATION) r.forceActivationState(DISABLE_DEACTIVATION);
    if (!b.awakeListed) {
        b.awakeListed = true;
        awakeKinematic_.push_back(&b);
    }
}

void PhysicsWorld::sleepStillKinematic() {
    // Bullet works on every awake kinematic body each step (its speed from its last pose, its
    // bounds, the bodies it touches kept awake); one that was not put anywhere since the last step
    // sleeps until it is. Its pairs with awake bodies are still looked at, and keep what they found
    // while neither body moves (Dispatcher::near).
    for (std::size_t i = 0; i < awakeKinematic_.size();) {
        Body& b = *awakeKinematic_[i];
        if (b.movedFor == stepNumber_ && b.rigid->isKinematicObject()) {
            ++i;
            continue;
        }
        if (b.rigid->isKinematicObject()) b.rigid->forceActivationState(ISLAND_SLEEPING);
        b.awakeListed = false;
        awakeKinematic_[i] = awakeKinematic_.back();
        awakeKinematic_.pop_back();
    }
}

PhysicsWorld::Stir PhysicsWorld::stirSince(const Mark& mark, const glm::vec3& min, const glm::vec3& max,
                                           BodyId self, int layer) const {
    struct Look : btBroadphaseAabbCallback {
        const PhysicsWorld* world;
        std::uint64_t since;
        BodyId self;
        int layer;
        Stir stir;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const Body& b = *static_cast<const Body*>(object->getUserPointer());
            if (b.id == self || b.trigger || !world->layersCollide(layer, b.layer)) return true;
            if (b.movedFor >= since) stir.moved = true;
            if (!object->isStaticOrKinematicObject() && object->isActive()) stir.awake = true;
            return true;
        }
    } look;
    look.world = this;
    look.since = mark.step;
    look.self = self;
    look.layer = layer;
    look.stir.moved = mark.upheavals != upheavals_;
    flushNew();
    bullet_->broadphase.aabbTest(toBt(min), toBt(max), look);
    return look.stir;
}

void PhysicsWorld::noteCrossing(BodyId body, BodyId trigger) {
    if (!contains(body) || !contains(trigger) || !isTrigger(trigger)) return;
    crossings_.push_back(pairKey(body, trigger));
}

void PhysicsWorld::collectBegins() {
    begins_.clear();
    fresh_.clear();
    const std::uint64_t now = ++touchCount_;
    Dispatcher& dispatcher = bullet_->dispatcher;
    const int count = dispatcher.getNumManifolds();
    btPersistentManifold* const* manifolds = dispatcher.getInternalManifoldPointer();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = manifolds[i];
        const int points = m->getNumContacts();
        int p = 0;
        while (p < points && m->getContactPoint(p).getDistance() > contactOffset_)
            ++p;
        if (p == points) continue;
        // Bullet keeps manifolds only for the pairs PairFilter let through, and a change of kind or
        // layer, or of the layer matrix, puts bodies back through it.
        const Body& a = *static_cast<const Body*>(m->getBody0()->getUserPointer());
        const Body& b = *static_cast<const Body*>(m->getBody1()->getUserPointer());
        assert(pairAllowed(a, b));
        // Only a pair that was not touching after the last step is a new entry.
        const std::uint64_t key = pairKey(a.id, b.id);
        if (touching_.touch(key, now)) fresh_.push_back({key, i});
    }
    // Triggers overlapping after the step (Dispatcher::triggerPair) touch as manifolds do.
    for (const std::uint64_t key : triggerTouches_) {
        const auto a = BodyId(key >> 32), b = BodyId(key & 0xffffffffu);
        if (!pairAllowed(a, b)) continue;
        if (touching_.touch(key, now)) fresh_.push_back({key, kCrossed});
    }
    triggerTouches_.clear();
    // A trigger passed through within the step is a touch of this step, unless the manifolds
    // already told it (new or going on).
    for (const std::uint64_t key : crossings_) {
        const auto a = BodyId(key >> 32), b = BodyId(key & 0xffffffffu);
        if (!pairAllowed(a, b)) continue;
        if (std::any_of(fresh_.begin(), fresh_.end(),
                        [key](const TouchingManifold& t) { return t.key == key; }))
            continue;
        if (touching_.touch(key, now)) fresh_.push_back({key, kCrossed});
    }
    crossings_.clear();
    // New entries by pair (the older body first), and within a pair in manifold order, as the
    // points are listed; only they are sorted, and only they pay for points.
    std::sort(fresh_.begin(), fresh_.end(), [](const TouchingManifold& x, const TouchingManifold& y) {
        return x.key != y.key ? x.key < y.key : x.manifold < y.manifold;
    });
    for (std::size_t i = 0; i < fresh_.size();) {
        std::size_t end = i;
        while (end < fresh_.size() && fresh_[end].key == fresh_[i].key)
            ++end;
        ContactBegin entry;
        if (fresh_[i].manifold == kCrossed) {
            entry.a = BodyId(fresh_[i].key >> 32);
            entry.b = BodyId(fresh_[i].key & 0xffffffffu);
            entry.trigger = true;
            begins_.push_back(std::move(entry));
            i = end;
            continue;
        }
        for (std::size_t k = i; k < end; ++k) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(fresh_[k].manifold);
            BodyId a = idOf(m->getBody0());
            BodyId b = idOf(m->getBody1());
            if (entry.a == kNoBody) {
                entry.a = std::min(a, b);
                entry.b = std::max(a, b);
                entry.trigger = body(a).trigger || body(b).trigger;
            }
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& cp = m->getContactPoint(p);
                if (cp.getDistance() > contactOffset_) continue;
                glm::vec3 normal = toGlm(cp.m_normalWorldOnB);
                if (entry.a != a) normal = -normal;
                entry.points.push_back(
                    {(toGlm(cp.getPositionWorldOnA()) + toGlm(cp.getPositionWorldOnB())) * 0.5f, normal,
                     cp.getDistance()});
            }
        }
        begins_.push_back(std::move(entry));
        i = end;
    }
}

void PhysicsWorld::forEachAwakeDynamic(
    const std::function<void(BodyId, const glm::vec3&, const glm::quat&)>& fn) const {
    // Bullet's own list of moving bodies: the static ones, most of a level, are not looked at.
    const auto& moving = bullet_->world.movingBodies();
    for (int i = 0; i < moving.size(); ++i) {
        const btRigidBody* r = moving[i];
        const Body& b = *static_cast<const Body*>(r->getUserPointer());
        if (b.kind != BodyKind::Dynamic || b.isMesh || !r->isActive()) continue;
        const btTransform& t = r->getWorldTransform();
        fn(b.id, toGlm(t.getOrigin()), toGlm(t.getRotation()));
    }
}

} // namespace engine
