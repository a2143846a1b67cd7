#pragma once

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/SceneSystem.h"
#include "platform/scene/Transform.h"

#include <functional>
#include <optional>
#include <vector>

namespace engine {

class Collider;
class Object;
class Rigidbody;

// The scene's physics world. Before every fixed step (and at the start of each frame) the bodies
// whose objects moved, turned, scaled, changed parents or layers since the last look are brought
// to where their objects are (the others are not looked at); after the step loose bodies write their
// poses back, and the pairs that began touching are told to both objects, ordered by the bodies'
// ages (the older body of a pair hears first), so runs repeat exactly. Entries are gathered first
// and delivered after the step, so a callback that moves or switches off a body does not disturb it.
class PhysicsSystem : public SceneSystem, private Transform::Watcher {
public:
    explicit PhysicsSystem(Scene& scene);
    ~PhysicsSystem() override;

    static PhysicsSystem* of(const Scene& scene);

    PhysicsWorld& world() { return world_; }
    const PhysicsWorld& world() const { return world_; }

    std::string_view settingsKey() const override { return "physics"; }
    void readSettings(const nlohmann::json& block, LoadIssues& issues) override;
    void frameBegin(double dt) override;
    void fixedStep(double dt) override;

    // The first collider hit on a layer in layerMask within maxDistance.
    std::optional<RaycastHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                      std::uint32_t layerMask = ~0u) const;
    // The same, looking through every collider that `accept` refuses.
    std::optional<RaycastHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                      std::uint32_t layerMask,
                                      const std::function<bool(const Collider&)>& accept) const;
    // The same, with the answer kept in `memo` and given again while nothing the ray could meet
    // changed (PhysicsWorld::RayMemo): for a ray asked every frame from a place that rarely moves.
    std::optional<RaycastHit> raycast(PhysicsWorld::RayMemo& memo, glm::vec3 origin, glm::vec3 direction,
                                      float maxDistance, std::uint32_t layerMask,
                                      const std::function<bool(const Collider&)>& accept = {}) const;
    Collider* collider(BodyId id) const;
    // The rigid body that counts for a collider: the nearest enabled one on its object or above.
    static Rigidbody* liveRigidbody(const Collider& collider);

    // Brings every body to its object's place, shape and layer.
    void syncAll();
    // Brings the bodies whose objects changed since the last look to their objects.
    void syncMoved();
    // How many times a collider's place was read again to bring its body along, since the world
    // was made; the benchmarks and tests watch it.
    std::uint64_t collidersSynced() const { return collidersSynced_; }

    // Called by the components.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void refreshCollider(Collider& collider);
    void reshapeCollider(Collider& collider);
    void syncCollider(Collider& collider);
    void refreshBodies(Object& root);

private:
    std::optional<RaycastHit> colliderHit(const std::optional<RayHit>& hit) const;
    BodyKind kindFor(const Collider& c, float& mass, bool& gravity) const;
    void writeBack();
    void deliver();
    void deliverTo(Collider& self, Collider& other, const ContactBegin& contact, bool selfIsA);
    void transformChanged(Transform& transform) override;

    PhysicsWorld world_;
    // The last step's contacts as they were handed out, kept for the next step's.
    std::vector<ContactBegin> delivering_;
    std::vector<Collider*> colliders_;
    // By body id, as the world gives them out (never twice); empty where a body has gone.
    std::vector<Collider*> byId_;
    std::vector<Collider*> moved_, syncing_;
    std::uint64_t collidersSynced_ = 0;
};

} // namespace engine
