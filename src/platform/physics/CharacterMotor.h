#pragma once

#include "platform/physics/PhysicsWorld.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

class btCapsuleShape;
class btCollisionObject;

namespace engine {

struct CharacterShape {
    float height = 2.0f;
    float radius = 0.5f;
    float skinWidth = 0.08f;
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f;
};

struct CharacterHit {
    BodyId body = kNoBody;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 moveDirection{0.0f};
    float moveLength = 0.0f;
};

// Collide-and-slide for an upright capsule over Bullet's convex sweeps. The motor works on the
// capsule's centre; it keeps a gap of the skin width to everything it touches, pushes itself out of
// anything that moved into it, steps up ledges within the step offset and rides the body it stands on.
class CharacterMotor {
public:
    static constexpr int kSides = 1;
    static constexpr int kAbove = 2;
    static constexpr int kBelow = 4;

    CharacterMotor(PhysicsWorld& world, const CharacterShape& shape);
    ~CharacterMotor();
    CharacterMotor(const CharacterMotor&) = delete;
    CharacterMotor& operator=(const CharacterMotor&) = delete;

    void setShape(const CharacterShape& shape);
    const CharacterShape& shape() const { return shape_; }
    // The world body that stands in for this character; sweeps never hit it.
    void setSelf(BodyId self) { self_ = self; }
    void setLayer(int layer) { layer_ = layer; }

    // Moves the centre by delta and returns the collision flags; hits lists each body touched, once.
    int move(glm::vec3& centre, const glm::vec3& delta, std::vector<CharacterHit>& hits);
    // The triggers on layers that meet the character's which the capsule passes through on the way
    // from one centre to another, each once, in no set order. A trigger crossed within one physics
    // step lies neither at the start nor at the end, so the step alone would never see it.
    void crossedTriggers(const glm::vec3& from, const glm::vec3& to, std::vector<BodyId>& out) const;
    // Pushes the centre out of whatever overlaps it; true when it had to move.
    bool recover(glm::vec3& centre);

    bool grounded() const { return grounded_; }
    // Forget the ground, for instance after the character was put somewhere by hand.
    void resetGround();
    BodyId ground() const { return ground_; }

private:
    struct Sweep {
        bool hit = false;
        BodyId body = kNoBody;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};
    };

    int fullMove(glm::vec3& centre, const glm::vec3& delta, std::vector<CharacterHit>& hits);
    int attempt(glm::vec3& centre, const glm::vec3& delta, bool stepping, std::vector<CharacterHit>& hits,
                bool& landedSteep);
    Sweep sweep(glm::vec3& centre, const glm::vec3& delta);
    void slide(glm::vec3& centre, glm::vec3 move, int& flags, std::vector<CharacterHit>& hits);
    void record(const Sweep& s, const glm::vec3& delta, std::vector<CharacterHit>& hits) const;
    bool walkable(const glm::vec3& normal) const;
    glm::vec3 carry() const;
    void rememberGround(const Sweep& s);
    void rebuild();
    // The box around the capsule at a centre that a move pressing it down by `drop` can reach.
    void reach(const glm::vec3& centre, float drop, glm::vec3& min, glm::vec3& max) const;

    PhysicsWorld& world_;
    CharacterShape shape_;
    BodyId self_ = kNoBody;
    int layer_ = 0;
    std::unique_ptr<btCapsuleShape> capsule_;
    std::unique_ptr<btCollisionObject> probe_;
    bool grounded_ = false;
    BodyId ground_ = kNoBody;
    glm::vec3 groundLocal_{0.0f};
    glm::vec3 groundWorld_{0.0f};
    // A move pressing the character straight down onto walkable ground that ended where it began,
    // with nothing near it moving: while the centre, the layer and everything near stay as they
    // were, the next such move would find the same ground in the same place, and is not swept.
    struct Rest {
        bool armed = false;
        glm::vec3 centre{0.0f};
        int layer = 0;
        CharacterHit hit;
        PhysicsWorld::Mark mark;
    };
    Rest rest_;
};

} // namespace engine
