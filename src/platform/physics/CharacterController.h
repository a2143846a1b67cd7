#pragma once

#include "platform/physics/CharacterMotor.h"
#include "platform/physics/Collider.h"

#include <memory>

namespace engine {

// The player's body: an upright capsule moved by move() with collide-and-slide. It is also a collider
// in the world (tag and layer from its object), so trigger zones and other bodies hear it; it never
// hits triggers itself. The capsule does not turn with its object.
class CharacterController : public Collider {
    GRIP_COMPONENT(CharacterController)

public:
    static constexpr int Sides = CharacterMotor::kSides;
    static constexpr int Above = CharacterMotor::kAbove;
    static constexpr int Below = CharacterMotor::kBelow;

    CharacterController();
    ~CharacterController() override;

    // Moves by delta (world units) and returns the collision flags of this move. Every collider hit
    // on the way hears onControllerHit on the controller's object, once per move, before this returns;
    // while they hear it, isGrounded, collisionFlags and velocity still describe the previous move.
    int move(glm::vec3 delta);
    bool isGrounded() const { return grounded_; }
    int collisionFlags() const { return flags_; }
    // What the last move achieved, per second of the step it was made in.
    glm::vec3 velocity() const { return velocity_; }

    float height() const { return height_; }
    void setHeight(float height);
    float radius() const { return radius_; }
    void setRadius(float radius);
    float skinWidth() const { return skinWidth_; }
    float stepOffset() const { return stepOffset_; }
    void setStepOffset(float offset);
    float slopeLimit() const { return slopeLimit_; }

    void appendWorldTriangles(std::vector<glm::vec3>&, std::vector<std::uint32_t>&) const override {}

protected:
    void onEnable() override;
    void onDisable() override;
    ShapeDesc shape(const glm::vec3& scale) const override;
    void bodyPose(glm::vec3& position, glm::quat& rotation) const override;
    bool isCharacter() const override { return true; }
    glm::vec3 localHalfExtents() const override;

private:
    CharacterShape motorShape() const;
    void refreshShape();

    float height_ = 2.0f;
    float radius_ = 0.5f;
    float skinWidth_ = 0.08f;
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45.0f;

    std::unique_ptr<CharacterMotor> motor_;
    std::vector<CharacterHit> hits_;
    std::vector<CharacterHit> deliveredHits_;
    std::vector<BodyId> crossed_;
    bool delivering_ = false;
    bool grounded_ = false;
    int flags_ = 0;
    glm::vec3 velocity_{0.0f};
    glm::vec3 lastPosition_{0.0f};
};

} // namespace engine
