#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace engine {

class Object;

// Where an object is: a local position, rotation and scale under its parent. x is right, y up,
// z forward. Euler angles are (pitch, yaw, roll) in degrees, applied roll, then pitch, then yaw,
// and read back each within 0..360. World values are worked out from the parent chain when first
// asked for and kept until this transform or one above it moves, turns, scales or changes parents.
class Transform {
public:
    // Hears when a transform's place in the world may have changed (it or one above it moved,
    // turned, scaled or changed parents) or its object's layer changed; the physics world uses it
    // to bring only the bodies that moved to their objects. One watcher per transform, counted.
    class Watcher {
    public:
        virtual void transformChanged(Transform& transform) = 0;

    protected:
        ~Watcher() = default;
    };

    explicit Transform(Object& owner) : object_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return object_; }

    glm::vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(glm::vec3 p);
    glm::quat localRotation() const { return localRotation_; }
    void setLocalRotation(glm::quat q);
    glm::vec3 localScale() const { return localScale_; }
    void setLocalScale(glm::vec3 s);
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 position() const;
    void setPosition(glm::vec3 world);
    glm::quat rotation() const;
    void setRotation(glm::quat world);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(glm::vec3 degrees);
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 transformDirection(glm::vec3 local) const { return rotation() * local; }
    glm::vec3 inverseTransformDirection(glm::vec3 world) const;
    glm::vec3 transformPoint(glm::vec3 local) const;
    glm::vec3 inverseTransformPoint(glm::vec3 world) const;
    glm::mat4 localMatrix() const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;

    // Turns the forward axis toward a world point, keeping the world up as up where it can.
    void lookAt(glm::vec3 worldPoint, glm::vec3 worldUp = glm::vec3(0, 1, 0));
    void rotate(glm::vec3 eulerDegrees, bool worldSpace = false);

    Transform* parent() const { return parent_; }
    // keepWorld keeps the world position, rotation and scale as they were.
    void setParent(Transform* parent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int siblingIndex() const;
    // A direct child by name, or a path of names separated by '/'.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& other) const;
    Transform& root();

    static glm::quat fromEuler(glm::vec3 degrees);
    static glm::vec3 toEuler(glm::quat q);

    // The UI lays out a transform it has placed again when the transform is changed by anyone else.
    void watchForLayout() { layoutWatched_ = true; }
    // Each watch is matched by an unwatch; the watcher stays while any watch is held.
    void watch(Watcher& watcher);
    void unwatch();
    // Tells the watcher about a change that is not a move (the object's layer).
    void tellWatcher() {
        if (watcher_) watcher_->transformChanged(*this);
    }

private:
    friend class Scene;
    void detachChild(Transform* child);
    void changed();
    // Forgets the kept world values here and below. Reading a transform's world values keeps those
    // of every transform above it, so below a stale transform everything is stale already.
    void worldChanged();
    void updateWorld() const;

    Object& object_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    bool layoutWatched_ = false;
    // Kept world values; when stale, every transform below is stale too.
    mutable bool worldStale_ = true;
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale_{1.0f};
    Watcher* watcher_ = nullptr;
    int watches_ = 0;
    std::vector<Transform*> children_;
};

} // namespace engine
