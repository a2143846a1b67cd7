#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMath.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {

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
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> rigid;
};

class PhysicsWorld::PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return world_.pairAllowed(idOf(static_cast<btCollisionObject*>(p0->m_clientObject)),
                                  idOf(static_cast<btCollisionObject*>(p1->m_clientObject)));
    }

private:
    const PhysicsWorld& world_;
};

struct PhysicsWorld::Bullet {
    explicit Bullet(const PhysicsWorld& owner)
        : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config), pairFilter(owner) {
        world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    }
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    PairFilter pairFilter;
};

PhysicsWorld::PhysicsWorld() {
    std::fill(std::begin(layerMatrix_), std::end(layerMatrix_), 0xffffffffu);
    bullet_ = std::make_unique<Bullet>(*this);
    bullet_->world.setGravity(toBt(gravity_));
    // Static colliders are many and rarely move; setPose refreshes the bounds of the ones that do.
    bullet_->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& [id, b] : bodies_)
        extract(*b);
}

BodyId PhysicsWorld::idOf(const btCollisionObject* object) {
    return BodyId(object->getUserIndex());
}

btCollisionWorld& PhysicsWorld::bulletWorld() {
    return bullet_->world;
}
const btCollisionWorld& PhysicsWorld::bulletWorld() const {
    return bullet_->world;
}

PhysicsWorld::Body& PhysicsWorld::body(BodyId id) {
    auto it = bodies_.find(id);
    assert(it != bodies_.end());
    return *it->second;
}

const PhysicsWorld::Body& PhysicsWorld::body(BodyId id) const {
    auto it = bodies_.find(id);
    assert(it != bodies_.end());
    return *it->second;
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
            r.forceActivationState(DISABLE_DEACTIVATION);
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

void PhysicsWorld::extract(Body& b) {
    bullet_->world.removeRigidBody(b.rigid.get());
    BodyId id = b.id;
    std::erase_if(touching_,
                  [id](std::uint64_t key) { return BodyId(key >> 32) == id || BodyId(key) == id; });
}

BodyId PhysicsWorld::add(const BodyDesc& desc) {
    auto b = std::make_unique<Body>();
    b->id = nextId_++;
    b->kind = desc.kind;
    b->trigger = desc.trigger;
    b->layer = std::clamp(desc.layer, 0, kLayerCount - 1);
    b->mass = desc.mass;
    b->gravity = desc.gravity;
    rebuildShape(*b, desc.shape);
    btTransform pose(toBt(desc.rotation), toBt(desc.position));
    b->motion = std::make_unique<btDefaultMotionState>(pose);
    btRigidBody::btRigidBodyConstructionInfo info(0, b->motion.get(), b->shape.get());
    b->rigid = std::make_unique<btRigidBody>(info);
    b->rigid->setUserIndex(int(b->id));
    b->rigid->setUserPointer(b.get());
    b->rigid->setUserIndex2(b->layer);
    b->rigid->setWorldTransform(pose);
    applyKind(*b);
    insert(*b);
    BodyId id = b->id;
    bodies_.emplace(id, std::move(b));
    return id;
}

void PhysicsWorld::remove(BodyId id) {
    auto it = bodies_.find(id);
    if (it == bodies_.end()) return;
    extract(*it->second);
    bodies_.erase(it);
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
    btTransform pose(toBt(rotation), toBt(position));
    b.rigid->setWorldTransform(pose);
    b.rigid->setInterpolationWorldTransform(pose);
    b.motion->setWorldTransform(pose);
    if (b.kind == BodyKind::Dynamic) b.rigid->activate(true);
    bullet_->world.updateSingleAabb(b.rigid.get());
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
    bullet_->world.removeRigidBody(b.rigid.get());
    b.kind = kind;
    b.mass = mass;
    applyKind(b);
    insert(b);
}

void PhysicsWorld::setShape(BodyId id, const ShapeDesc& shape) {
    Body& b = body(id);
    // Re-inserted without forgetting its touching pairs: a crouch inside a zone is no new entry.
    bullet_->world.removeRigidBody(b.rigid.get());
    rebuildShape(b, shape);
    applyKind(b);
    insert(b);
}

void PhysicsWorld::setTrigger(BodyId id, bool trigger) {
    Body& b = body(id);
    if (b.trigger == trigger) return;
    bullet_->world.removeRigidBody(b.rigid.get());
    b.trigger = trigger;
    applyKind(b);
    insert(b);
}

void PhysicsWorld::setLayer(BodyId id, int layer) {
    Body& b = body(id);
    layer = std::clamp(layer, 0, kLayerCount - 1);
    if (b.layer == layer) return;
    bullet_->world.removeRigidBody(b.rigid.get());
    b.layer = layer;
    b.rigid->setUserIndex2(layer);
    insert(b);
}

void PhysicsWorld::setGravityEnabled(BodyId id, bool on) {
    Body& b = body(id);
    if (b.gravity == on) return;
    b.gravity = on;
    applyKind(b);
}

void PhysicsWorld::applyImpulse(BodyId id, const glm::vec3& impulse, const glm::vec3& worldPoint) {
    Body& b = body(id);
    if (b.rigid->isStaticOrKinematicObject()) return;
    b.rigid->activate(true);
    b.rigid->applyImpulse(toBt(impulse), toBt(worldPoint) - b.rigid->getCenterOfMassPosition());
}

void PhysicsWorld::applyCentralImpulse(BodyId id, const glm::vec3& impulse) {
    Body& b = body(id);
    if (b.rigid->isStaticOrKinematicObject()) return;
    b.rigid->activate(true);
    b.rigid->applyCentralImpulse(toBt(impulse));
}

glm::vec3 PhysicsWorld::linearVelocity(BodyId id) const {
    return toGlm(body(id).rigid->getLinearVelocity());
}

void PhysicsWorld::setLinearVelocity(BodyId id, const glm::vec3& velocity) {
    Body& b = body(id);
    if (b.rigid->isStaticOrKinematicObject()) return;
    b.rigid->activate(true);
    b.rigid->setLinearVelocity(toBt(velocity));
}

glm::vec3 PhysicsWorld::angularVelocity(BodyId id) const {
    return toGlm(body(id).rigid->getAngularVelocity());
}

void PhysicsWorld::setAngularVelocity(BodyId id, const glm::vec3& velocity) {
    Body& b = body(id);
    if (b.rigid->isStaticOrKinematicObject()) return;
    b.rigid->activate(true);
    b.rigid->setAngularVelocity(toBt(velocity));
}

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
    gravity_ = gravity;
    bullet_->world.setGravity(toBt(gravity));
    for (auto& [id, b] : bodies_)
        if (b->kind == BodyKind::Dynamic && b->gravity) {
            b->rigid->setGravity(toBt(gravity));
            b->rigid->activate(true);
        }
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    if (collide) {
        layerMatrix_[a] |= 1u << b;
        layerMatrix_[b] |= 1u << a;
    } else {
        layerMatrix_[a] &= ~(1u << b);
        layerMatrix_[b] &= ~(1u << a);
    }
    // Existing pairs were admitted under the old matrix.
    bullet_->world.getBroadphase()->resetPool(&bullet_->dispatcher);
    for (auto& [id, body] : bodies_) {
        bullet_->world.removeRigidBody(body->rigid.get());
        insert(*body);
    }
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return (layerMatrix_[a] >> b) & 1u;
}

bool PhysicsWorld::pairAllowed(BodyId a, BodyId b) const {
    auto ia = bodies_.find(a);
    auto ib = bodies_.find(b);
    if (ia == bodies_.end() || ib == bodies_.end()) return false;
    const Body& ba = *ia->second;
    const Body& bb = *ib->second;
    if (ba.kind == BodyKind::Static && bb.kind == BodyKind::Static) return false;
    return layersCollide(ba.layer, bb.layer);
}

namespace {

struct RayCallback : btCollisionWorld::RayResultCallback {
    std::uint32_t mask = 0;
    bool triggers = true;
    btVector3 direction;
    btVector3 normal;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!(mask >> object->getUserIndex2() & 1u)) return false;
        if (!triggers && (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
            return false;
        return true;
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
    float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0.0f)) return std::nullopt;
    glm::vec3 dir = direction / len;
    btVector3 from = toBt(origin);
    btVector3 to = toBt(origin + dir * maxDistance);
    RayCallback cb;
    cb.mask = layerMask;
    cb.triggers = raysHitTriggers_;
    cb.direction = toBt(dir);
    // Back faces of meshes are skipped by the callback's normal test; Bullet's own filter would also
    // skip them but only for triangle meshes.
    bullet_->world.rayTest(from, to, cb);
    if (!cb.m_collisionObject) return std::nullopt;
    RayHit hit;
    hit.body = idOf(cb.m_collisionObject);
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(toGlm(cb.normal));
    return hit;
}

void PhysicsWorld::step(float dt) {
    if (dt > 0.0f) bullet_->world.stepSimulation(dt, 0, dt);
    collectBegins();
}

void PhysicsWorld::collectBegins() {
    begins_.clear();
    scratch_.clear();
    btDispatcher& dispatcher = bullet_->dispatcher;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        BodyId a = idOf(m->getBody0());
        BodyId b = idOf(m->getBody1());
        if (!pairAllowed(a, b)) continue;
        for (int p = 0; p < m->getNumContacts(); ++p)
            if (m->getContactPoint(p).getDistance() <= contactOffset_) {
                scratch_.push_back({pairKey(a, b), i});
                break;
            }
    }
    // By pair, and within a pair in manifold order, as the points are listed.
    std::sort(scratch_.begin(), scratch_.end(), [](const TouchingManifold& x, const TouchingManifold& y) {
        return x.key != y.key ? x.key < y.key : x.manifold < y.manifold;
    });
    touchingNow_.clear();
    for (std::size_t i = 0; i < scratch_.size();) {
        std::size_t end = i;
        while (end < scratch_.size() && scratch_[end].key == scratch_[i].key)
            ++end;
        const std::uint64_t key = scratch_[i].key;
        touchingNow_.push_back(key);
        // Only a pair that was not touching after the last step is a new entry; only it pays for points.
        if (!std::binary_search(touching_.begin(), touching_.end(), key)) {
            ContactBegin entry;
            for (std::size_t k = i; k < end; ++k) {
                btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(scratch_[k].manifold);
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
        }
        i = end;
    }
    touching_.swap(touchingNow_);
}

void PhysicsWorld::forEachAwakeDynamic(
    const std::function<void(BodyId, const glm::vec3&, const glm::quat&)>& fn) const {
    for (const auto& [id, b] : bodies_) {
        if (b->kind != BodyKind::Dynamic || b->isMesh || !b->rigid->isActive()) continue;
        const btTransform& t = b->rigid->getWorldTransform();
        fn(id, toGlm(t.getOrigin()), toGlm(t.getRotation()));
    }
}

} // namespace engine
