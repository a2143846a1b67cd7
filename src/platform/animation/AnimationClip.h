#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Asset.h"
#include "platform/scene/Value.h"

namespace engine {

enum class ClipInterpolation { Linear, Smooth };

struct Vec3Key {
    float time;
    glm::vec3 value;
};

struct QuatKey {
    float time;
    glm::quat value;
};

// The keys of one transform: the clip's own object (empty path) or a descendant by path ("Leaf",
// "Body/Head").
struct ClipTrack {
    std::string path;
    std::vector<Vec3Key> position;
    std::vector<QuatKey> rotation;
    std::vector<Vec3Key> scale;
};

// A call the clip makes at a time of each pass: the operation (or assignable field) of that name on
// every component of the animated object that has one, with an optional constant argument.
struct ClipEvent {
    float time = 0.0f;
    std::string method;
    Value arg;
};

// What a track says about its transform at one time; a channel without keys says nothing.
struct TrackPose {
    std::optional<glm::vec3> position;
    std::optional<glm::quat> rotation;
    std::optional<glm::vec3> scale;
};

// A keyframed transform clip (asset type "AnimationClip"). Smooth interpolation eases out of each
// key and into the next, so a two-key door swing starts and stops gently and a looping bob has no
// corners; rotations always take the shorter way between keys. A clip player names its clips by
// their asset ids.
struct AnimationClip : Asset {
    float length = 0.0f;
    bool loop = false;
    ClipInterpolation interpolation = ClipInterpolation::Linear;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;

    // Local time in the clip: wrapped for looping clips, held at the end for others.
    float localTime(double time) const;
    TrackPose sample(const ClipTrack& track, double time) const;

    // Reads {"length", "loop", "interpolation": "linear"|"smooth", "tracks": [{"path", "position",
    // "rotation" (Euler degrees), "scale"}]} where each key is {"time": t, "value": [x, y, z]}.
    // Without "length" the clip lasts until its last key. "events": [{"time": seconds, "method": name,
    // "arg": bool, number or string}] calls operations of the animated object's components.
    // Returns null and sets error on bad input.
    static std::shared_ptr<AnimationClip> fromJson(const nlohmann::json& data, std::string* error);
};

} // namespace engine
