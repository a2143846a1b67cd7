/*
 * Keeps one physics body for each registered collider and carries poses both ways between scene
 * objects and the world. A changed transform only queues its colliders; syncMoved later compares
 * them with the synced values stored on each collider and passes on the differences. After a step,
 * writeBack refreshes those same values for loose bodies and deliver turns new contacts into
 * callbacks. byId_ leads from world bodies back to colliders for contacts and rays, and a null
 * entry there means the collider has gone.
 */
#include "platform/physics/PhysicsSystem.h"

#include "platform/core/JsonNumber.h"
#include "platform/core/Layers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"

#include <cmath>

namespace engine {

namespace {

// The initialiser runs for its side effect, making the system available under the "physics" key;
// nothing reads the value itself.
[[maybe_unused]] const bool registered = [] {
    SceneSystem::registerFactory("physics",
                                 [](Scene& scene) { return std::make_unique<PhysicsSystem>(scene); });
    return true;
}();

// On failure out may already hold the first components, so callers should read into a local and
// use it only when this returns true.
bool readVec3(const nlohmann::json& j, glm::vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        auto v = jsonFloat(j[i]);
        if (!v) return false;
        out[i] = *v;
    }
    return true;
}

} // namespace

PhysicsSystem::PhysicsSystem(Scene& scene) : SceneSystem(scene) {
}

// Colliders can outlive the system, so each is cut loose: with body_ at kNoBody a later remove,
// refresh or sync returns at once, and unwatch stops the transform from calling back here. The
// bodies themselves go with world_.
PhysicsSystem::~PhysicsSystem() {
    for (Collider* c : colliders_) {
        c->system_ = nullptr;
        c->body_ = kNoBody;
        c->queued_ = false;
        c->transform().unwatch();
    }
}

PhysicsSystem* PhysicsSystem::of(const Scene& scene) {
    return scene.system<PhysicsSystem>();
}

// Each setting stands alone: a bad value is reported and leaves the current one in force, while
// the rest are still read.
void PhysicsSystem::readSettings(const nlohmann::json& block, LoadIssues& issues) {
    if (!block.is_object()) {
        issues.add("physics", "expected an object");
        return;
    }
    static const char* known[] = {"gravity", "fixedTimestep", "raysHitTriggers", "contactOffset",
                                  "ignoreLayerCollisions"};
    // Unknown keys are reported but do not stop the reading, so a new setting must be added to
    // known as well as handled below.
    for (auto it = block.begin(); it != block.end(); ++it)
        if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }) ==
            std::end(known))
            issues.add("physics." + it.key(), "unknown setting");
    if (block.contains("gravity")) {
        glm::vec3 g;
        if (readVec3(block["gravity"], g))
            world_.setGravity(g);
        else
            issues.add("physics.gravity", "expected three numbers");
    }
    if (block.contains("fixedTimestep")) {
        const auto& j = block["fixedTimestep"];
        if (auto step = jsonFloat(j); step && *step > 0.0001f)
            scene().setFixedDeltaTime(*step);
        else
            issues.add("physics.fixedTimestep", "expected a step length in seconds above 0.0001");
    }
    if (block.contains("raysHitTriggers")) {
        if (block["raysHitTriggers"].is_boolean())
            world_.setRaysHitTriggers(block["raysHitTriggers"].get<bool>());
        else
            issues.add("physics.raysHitTriggers", "expected true or false");
    }
    if (block.contains("contactOffset")) {
        const auto& j = block["contactOffset"];
        if (auto offset = jsonFloat(j); offset && *offset >= 0.0f)
            world_.setContactOffset(*offset);
        else
            issues.add("physics.contactOffset", "expected a distance of 0 or more");
    }
    // This block has to stay last, because a value that is not a list returns from the whole
    // function.
    if (block.contains("ignoreLayerCollisions")) {
        const auto& list = block["ignoreLayerCollisions"];
        if (!list.is_array()) {
            issues.add("physics.ignoreLayerCollisions", "expected a list of layer name pairs");
            return;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string where = "physics.ignoreLayerCollisions[" + std::to_string(i) + "]";
            const auto& pair = list[i];
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                issues.add(where, "expected two layer names");
                continue;
            }
            // Both names are looked up before either is reported, so a pair with two unknown names
            // yields two issues. The pair is switched off only when both resolve.
            auto a = scene().layers().index(pair[0].get<std::string>());
            auto b = scene().layers().index(pair[1].get<std::string>());
            if (!a) issues.add(where, Layers::unknown(pair[0].get<std::string>()));
            if (!b) issues.add(where, Layers::unknown(pair[1].get<std::string>()));
            if (a && b) world_.setLayersCollide(*a, *b, false);
        }
    }
}

// A disabled rigid body is passed over rather than ending the search: with a disabled one on the
// object and an enabled one on its parent, the parent's is returned. Null means that the collider
// is not part of a rigid body.
Rigidbody* PhysicsSystem::liveRigidbody(const Collider& collider) {
    // Walked on every ray hit and every entry: no lists are built on the way.
    for (const Object* o = &collider.object(); o; o = o->parentObject())
        for (const auto& c : o->components())
            if (auto* rb = componentAs<Rigidbody>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

// Decides how the body moves; the order of the tests matters. A character is never handed to the
// solver, even under a rigid body. Without a live rigid body the collider is static. One whose
// rigid body is kinematic or sits on an ancestor follows its object. Mass and gravity keep their
// defaults of 1 and true unless the result is Dynamic.
BodyKind PhysicsSystem::kindFor(const Collider& c, float& mass, bool& gravity) const {
    mass = 1.0f;
    gravity = true;
    if (c.isCharacter()) return BodyKind::Character;
    Rigidbody* rb = liveRigidbody(c);
    if (!rb) return BodyKind::Static;
    if (rb->isKinematic() || &rb->object() != &c.object()) return BodyKind::Kinematic;
    // The solver may move only one body per object, or two would write different poses to the same
    // transform. The first active collider that is no character gets that role: with a box and
    // then a sphere on one object, the box is Dynamic and the sphere Kinematic.
    for (Collider* first : c.object().getComponents<Collider>()) {
        if (!first->isActiveAndEnabled() || first->isCharacter()) continue;
        if (first != &c) return BodyKind::Kinematic;
        break;
    }
    mass = rb->mass();
    gravity = rb->useGravity();
    return BodyKind::Dynamic;
}

// Does nothing for a collider that already has a body. The pose, scale and layer handed to the
// world are also kept on the collider, so the next sync finds no difference and leaves the new
// body alone.
void PhysicsSystem::addCollider(Collider& c) {
    if (c.body_ != kNoBody) return;
    BodyDesc d;
    Transform& t = c.transform();
    c.syncedScale_ = t.lossyScale();
    c.syncedLayer_ = c.object().layer();
    c.bodyPose(c.syncedPosition_, c.syncedRotation_);
    d.shape = c.shape(c.syncedScale_);
    d.kind = kindFor(c, d.mass, d.gravity);
    d.trigger = c.isTrigger_ && !c.isCharacter();
    d.layer = c.syncedLayer_;
    d.position = c.syncedPosition_;
    d.rotation = c.syncedRotation_;
    c.kind_ = d.kind;
    c.body_ = world_.add(d);
    // slot_ remembers the place in colliders_, which lets removeCollider work without a search.
    c.slot_ = colliders_.size();
    colliders_.push_back(&c);
    // Ids index the table directly, so it must reach one past the id: body 5 needs at least 6
    // entries.
    if (byId_.size() <= c.body_) byId_.resize(c.body_ + 1, nullptr);
    byId_[c.body_] = &c;
    t.watch(*this);
    // A new first collider can change which body of a loose rigid body the solver moves.
    if (Rigidbody* rb = liveRigidbody(c)) refreshBodies(rb->object());
}

void PhysicsSystem::removeCollider(Collider& c) {
    if (c.body_ == kNoBody) return;
    world_.remove(c.body_);
    byId_[c.body_] = nullptr;
    c.body_ = kNoBody;
    c.transform().unwatch();
    // A queued collider must leave moved_ as well, or syncMoved would later follow a pointer to a
    // collider that may no longer exist.
    if (c.queued_) {
        std::erase(moved_, &c);
        c.queued_ = false;
    }
    // The last collider fills the gap and takes over its slot: removing slot 1 of 4 moves the one
    // in slot 3 to slot 1. This changes the order of colliders_, so nothing may rely on it.
    std::size_t slot = c.slot_;
    colliders_[slot] = colliders_.back();
    colliders_[slot]->slot_ = slot;
    colliders_.pop_back();
    // The colliders left may change kind now. c itself is skipped by refreshCollider, since its
    // body_ is already kNoBody.
    if (Rigidbody* rb = liveRigidbody(c)) refreshBodies(rb->object());
}

// Run after a change to the trigger flag or to a rigid body. The world's setters return early when
// their value is unchanged, so calling this without need costs little.
void PhysicsSystem::refreshCollider(Collider& c) {
    if (c.body_ == kNoBody) return;
    float mass;
    bool gravity;
    BodyKind kind = kindFor(c, mass, gravity);
    world_.setTrigger(c.body_, c.isTrigger_ && !c.isCharacter());
    world_.setKind(c.body_, kind, mass);
    world_.setGravityEnabled(c.body_, gravity);
    if (kind != c.kind_) {
        // A piece set loose starts from where its object is now.
        c.kind_ = kind;
        syncCollider(c);
    }
}

void PhysicsSystem::reshapeCollider(Collider& c) {
    if (c.body_ == kNoBody) return;
    // Storing the scale first keeps syncCollider from seeing a scale change and building the same
    // shape a second time.
    c.syncedScale_ = c.transform().lossyScale();
    world_.setShape(c.body_, c.shape(c.syncedScale_));
    syncCollider(c);
}

void PhysicsSystem::refreshBodies(Object& root) {
    root.visit(false, [&](const Object& o) {
        for (Collider* c : o.getComponents<Collider>())
            refreshCollider(*c);
        return true;
    });
}

// Passes on only what differs from the last synced values. That matters beyond speed: a new shape
// or layer takes the body out of the world and puts it back, and setPose wakes a loose body, so
// needless calls would keep resting crates awake.
void PhysicsSystem::syncCollider(Collider& c) {
    if (c.body_ == kNoBody) return;
    glm::vec3 scale = c.transform().lossyScale();
    if (scale != c.syncedScale_) {
        c.syncedScale_ = scale;
        world_.setShape(c.body_, c.shape(scale));
    }
    int layer = c.object().layer();
    if (layer != c.syncedLayer_) {
        c.syncedLayer_ = layer;
        world_.setLayer(c.body_, layer);
    }
    glm::vec3 p;
    glm::quat q;
    c.bodyPose(p, q);
    if (p != c.syncedPosition_ || q != c.syncedRotation_) {
        c.syncedPosition_ = p;
        c.syncedRotation_ = q;
        world_.setPose(c.body_, p, q);
    }
}

// Leaves the moved_ queue as it is; the next syncMoved looks at those colliders again and finds
// them up to date. The counter goes up by colliders looked at, whether or not they had changed.
void PhysicsSystem::syncAll() {
    for (std::size_t i = 0; i < colliders_.size(); ++i)
        syncCollider(*colliders_[i]);
    collidersSynced_ += colliders_.size();
}

// Only queues, leaving the world untouched, so an object moved ten times between steps costs one
// sync. queued_ keeps a collider from entering the list twice.
void PhysicsSystem::transformChanged(Transform& t) {
    for (const auto& component : t.object().components())
        if (auto* c = componentAs<Collider>(component.get()); c && c->body_ != kNoBody && !c->queued_) {
            c->queued_ = true;
            moved_.push_back(c);
        }
}

// syncing_ is empty on entry because the last run cleared it, so the swap leaves moved_ empty
// while both vectors keep their storage for reuse.
void PhysicsSystem::syncMoved() {
    // Bringing a body along moves no object, so the list does not grow while it is worked through.
    syncing_.swap(moved_);
    for (Collider* c : syncing_) {
        c->queued_ = false;
        syncCollider(*c);
    }
    collidersSynced_ += syncing_.size();
    syncing_.clear();
}

// A frame may pass without a fixed step, so moved objects are brought along here too, and rays
// asked during the frame meet them where they are.
void PhysicsSystem::frameBegin(double) {
    syncMoved();
}

// The order matters: objects moved by scripts must reach the world before it steps, and loose
// objects must have their new poses before callbacks look at them.
void PhysicsSystem::fixedStep(double dt) {
    syncMoved();
    world_.step(float(dt));
    writeBack();
    deliver();
}

void PhysicsSystem::writeBack() {
    world_.forEachAwakeDynamic([&](BodyId id, const glm::vec3& p, const glm::quat& q) {
        Collider* c = collider(id);
        if (!c) return;
        Transform& t = c->transform();
        t.setRotation(q);
        // The body sits at the collider's centre, so the scaled and turned offset is taken off to
        // find the object's origin. With centre (0, 1, 0), scale 2, no rotation and a body at y =
        // 5, the object goes to y = 3.
        t.setPosition(p - q * (c->center_ * c->syncedScale_));
        // What the object says now is what the body is: the next sync must not read it as a teleport.
        c->bodyPose(c->syncedPosition_, c->syncedRotation_);
    });
}

// Also serves as the test for whether a body still has its collider: since ids are not reused, an
// old id gives null and never a newer collider.
Collider* PhysicsSystem::collider(BodyId id) const {
    return id < byId_.size() ? byId_[id] : nullptr;
}

void PhysicsSystem::deliver() {
    // Copied: a callback may add or remove bodies, and the next step refills the list. The copy
    // goes into storage kept from the last delivery (a callback that steps the world again gets
    // fresh storage of its own).
    std::vector<ContactBegin> begins;
    begins.swap(delivering_);
    begins.assign(world_.contactBegins().begin(), world_.contactBegins().end());
    for (const ContactBegin& contact : begins) {
        Collider* a = collider(contact.a);
        Collider* b = collider(contact.b);
        if (!a || !b) continue;
        deliverTo(*a, *b, contact, true);
        // The first callback may have removed either collider, so both are looked up again by id;
        // if one has gone, the second side hears nothing.
        a = collider(contact.a);
        b = collider(contact.b);
        if (!a || !b) continue;
        deliverTo(*b, *a, contact, false);
    }
    delivering_.swap(begins);
}

// Tells one side of a contact. The collider's own object hears first, then the object of its rigid
// body if that is an ancestor. bodyOwner stays null when both are the same object, so it does not
// hear twice.
void PhysicsSystem::deliverTo(Collider& self, Collider& other, const ContactBegin& contact, bool selfIsA) {
    Object* owner = &self.object();
    Rigidbody* rb = liveRigidbody(self);
    Object* bodyOwner = rb && &rb->object() != owner ? &rb->object() : nullptr;
    if (contact.trigger) {
        owner->sendTriggerEnter(other);
        // The owner's callback may have taken other out of the world, so the ancestor is told only
        // if it is still registered.
        if (bodyOwner && collider(other.bodyId()) == &other) bodyOwner->sendTriggerEnter(other);
        return;
    }
    Collision collision;
    collision.collider = &other;
    collision.object = &other.object();
    collision.transform = &other.transform();
    collision.rigidbody = liveRigidbody(other);
    collision.tag = other.tag();
    collision.contacts = contact.points;
    // Contact normals are stored pointing from b towards a. For a crate a on a floor b, a hears
    // (0, 1, 0) and b hears (0, -1, 0). The flip works on this collision's own copy of the points.
    if (!selfIsA)
        for (ContactPoint& p : collision.contacts)
            p.normal = -p.normal;
    owner->sendCollisionEnter(collision);
    if (bodyOwner) bodyOwner->sendCollisionEnter(collision);
}

std::optional<RaycastHit> PhysicsSystem::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask) const {
    return raycast(origin, direction, maxDistance, layerMask, {});
}

namespace {

// The world asks about bodies; `accept` about their colliders.
std::function<bool(BodyId)> byBody(const PhysicsSystem& physics,
                                   const std::function<bool(const Collider&)>& accept) {
    // An empty filter stays empty, so the world makes no filter call per body.
    if (!accept) return {};
    // Both captures are references, so the returned function must not be kept beyond the raycast
    // call it is made for. A body without a collider is refused, and the ray looks through it.
    return [&physics, &accept](BodyId id) {
        const Collider* c = physics.collider(id);
        return c && accept(*c);
    };
}

} // namespace

std::optional<RaycastHit> PhysicsSystem::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask,
                                                 const std::function<bool(const Collider&)>& accept) const {
    return colliderHit(world_.raycast(origin, direction, maxDistance, layerMask, byBody(*this, accept)));
}

// The memo compares origin, direction, distance and layer mask but not accept, so use a given memo
// with one filter whose answers stay the same.
std::optional<RaycastHit> PhysicsSystem::raycast(PhysicsWorld::RayMemo& memo, glm::vec3 origin,
                                                 glm::vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask,
                                                 const std::function<bool(const Collider&)>& accept) const {
    return colliderHit(
        world_.raycast(memo, origin, direction, maxDistance, layerMask, byBody(*this, accept)));
}

// The rigid body is looked up anew for each hit, even one kept in a memo, so it reflects what is
// enabled now. It is null for a collider with no live rigid body.
std::optional<RaycastHit> PhysicsSystem::colliderHit(const std::optional<RayHit>& hit) const {
    if (!hit) return std::nullopt;
    Collider* c = collider(hit->body);
    if (!c) return std::nullopt;
    RaycastHit out;
    out.collider = c;
    out.object = &c->object();
    out.rigidbody = liveRigidbody(*c);
    out.point = hit->point;
    out.normal = hit->normal;
    out.distance = hit->distance;
    return out;
}

} // namespace engine
