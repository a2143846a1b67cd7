/*
 * Parses animation clips from JSON and samples their tracks at a given time. The reading helpers
 * throw with the place of the fault in the text; AnimationClip::fromJson catches that and returns
 * null with the message, which the registered asset type throws again as a LoadError. Sampling
 * relies on what parsing enforces: a key list that is present has at least one key, key times
 * strictly increase, and the length is above 0. A sample first maps the time into the clip, then
 * blends the two keys around it for each channel the track has.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/JsonNumber.h"
#include "platform/core/PortableMath.h"
#include "platform/core/TypeRegistry.h"

namespace engine {
namespace {

// Smooth keeps 0, 0.5 and 1 where they are and flattens both ends: a fraction of 0.25 becomes
// 0.0625 * 2.5 = 0.15625, so motion starts and stops gently at each key.
float ease(float f, ClipInterpolation interpolation) {
    return interpolation == ClipInterpolation::Smooth ? f * f * (3.0f - 2.0f * f) : f;
}

// Finds the keys around t and the eased fraction between them.
template <class Key>
std::pair<const Key*, const Key*> bracket(const std::vector<Key>& keys, float t,
                                          ClipInterpolation interpolation, float& f) {
    // The list must not be empty, as front() and back() are read at once. Outside the keys both
    // pointers name the same end key with a fraction of 0, so the value is held and not
    // extrapolated.
    f = 0.0f;
    if (t <= keys.front().time) return {&keys.front(), &keys.front()};
    if (t >= keys.back().time) return {&keys.back(), &keys.back()};
    // Finds the first key later than t. The two returns above ensure that it exists and is not the
    // first one, so b - 1 is valid. With linear keys at 0, 1 and 3, t = 2 gives the keys at 1 and
    // 3 and f = 0.5; t = 1 gives the same pair and f = 0.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key* b = &*next;
    const Key* a = b - 1;
    float span = b->time - a->time;
    f = span > 0.0f ? ease((t - a->time) / span, interpolation) : 1.0f;
    return {a, b};
}

glm::vec3 sampleVec(const std::vector<Vec3Key>& keys, float t, ClipInterpolation interpolation) {
    float f;
    auto [a, b] = bracket(keys, t, interpolation, f);
    return a->value + (b->value - a->value) * f;
}

glm::quat sampleQuat(const std::vector<QuatKey>& keys, float t, ClipInterpolation interpolation) {
    float f;
    auto [a, b] = bracket(keys, t, interpolation, f);
    // A quaternion and its negative are the same rotation, so the sign is chosen for the shorter
    // way. Yaw keys of 0 and 270 degrees have a dot of about -0.71; the flip makes the object turn
    // 90 degrees back instead of 270 forward. A longer turn needs keys in between.
    glm::quat to = glm::dot(a->value, b->value) < 0.0f ? -b->value : b->value;
    return glm::normalize(portable::slerp(a->value, to, f));
}

glm::quat fromEulerDegrees(glm::vec3 d) {
    // Roll, then pitch, then yaw, like every transform in the game.
    glm::vec3 r = glm::radians(d);
    // The rightmost factor acts first, so the order is z, x, y.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 readVec3(const nlohmann::json& v, const std::string& where) {
    std::optional<float> x, y, z;
    // A wrong shape leaves all three empty, and so one check and one message cover both that and
    // an entry that is not a number.
    if (v.is_array() && v.size() == 3) x = jsonFloat(v[0]), y = jsonFloat(v[1]), z = jsonFloat(v[2]);
    if (!x || !y || !z) throw std::runtime_error(where + ": \"value\" must be three numbers");
    return {*x, *y, *z};
}

// convert turns the three numbers into the key's value: positions and scales pass through,
// rotations go from degrees to a quaternion.
template <class Key, class Convert>
std::vector<Key> readKeys(const nlohmann::json& list, const std::string& where, Convert convert) {
    if (!list.is_array()) throw std::runtime_error(where + " must be a list of keys");
    std::vector<Key> keys;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string at = where + "[" + std::to_string(i) + "]";
        const auto& k = list[i];
        if (!k.is_object() || !k.contains("time") || !jsonFloat(k["time"]) || !k.contains("value"))
            throw std::runtime_error(at + " must be {\"time\": seconds, \"value\": [x, y, z]}");
        for (auto it = k.begin(); it != k.end(); ++it)
            if (it.key() != "time" && it.key() != "value")
                throw std::runtime_error(at + ": unknown field \"" + it.key() + "\"");
        float time = *jsonFloat(k["time"]);
        // bracket's binary search needs this order. Equal times are refused too: 0, 0.5, 0.5 fails
        // at index 2. The first key may come after 0; its value then holds from the start.
        if (time < 0.0f || (!keys.empty() && time <= keys.back().time))
            throw std::runtime_error(at + ": key times must be >= 0 and increasing");
        keys.push_back(Key{time, convert(readVec3(k["value"], at))});
    }
    if (keys.empty()) throw std::runtime_error(where + " has no keys");
    return keys;
}

// The flag exists only so that its initialiser runs during static initialisation and registers the
// asset type.
const bool clipAssetRegistered = [] {
    AssetType type;
    type.create = [](const nlohmann::json& entry, LoadContext&) -> std::shared_ptr<Asset> {
        std::string error;
        auto clip = AnimationClip::fromJson(entry, &error);
        if (!clip) throw LoadError(error);
        return clip;
    };
    AssetTypes::add("AnimationClip", std::move(type));
    return true;
}();

// Needs the clip's final length for the range check. Both ends are allowed, and events may stand
// in any order.
std::vector<ClipEvent> readEvents(const nlohmann::json& list, float length) {
    if (!list.is_array()) throw std::runtime_error("\"events\" must be a list");
    std::vector<ClipEvent> events;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string at = "events[" + std::to_string(i) + "]";
        const auto& e = list[i];
        if (!e.is_object() || !e.contains("time") || !jsonFloat(e["time"]) || !e.contains("method") ||
            !e["method"].is_string() || e["method"].get<std::string>().empty())
            throw std::runtime_error(at + " must be {\"time\": seconds, \"method\": name}");
        ClipEvent event;
        event.time = *jsonFloat(e["time"]);
        event.method = e["method"].get<std::string>();
        if (event.time < 0.0f || event.time > length)
            throw std::runtime_error(at + ": the time must be within the clip (0 to " +
                                     std::to_string(length) + ")");
        for (auto it = e.begin(); it != e.end(); ++it) {
            if (it.key() == "time" || it.key() == "method") continue;
            if (it.key() != "arg") throw std::runtime_error(at + ": unknown field \"" + it.key() + "\"");
            const auto& a = *it;
            // Whole numbers are tried before floats so that they stay integers. One that jsonInt
            // does not take ends in the error instead of being rounded to a float. Without "arg"
            // the event keeps its default argument.
            if (a.is_boolean())
                event.arg = Value(a.get<bool>());
            else if (auto i = jsonInt(a))
                event.arg = Value(*i);
            else if (auto f = jsonFloat(a); f && !a.is_number_integer())
                event.arg = Value(*f);
            else if (a.is_string())
                event.arg = Value(a.get<std::string>());
            else
                throw std::runtime_error(at + ": \"arg\" must be true, false, a number or a string");
        }
        events.push_back(std::move(event));
    }
    return events;
}

} // namespace

float AnimationClip::localTime(double time) const {
    // Also keeps fmod from dividing by zero, which would give NaN.
    if (length <= 0.0f) return 0.0f;
    if (loop) {
        // The wrap is done in double, so a long running time keeps its precision. fmod keeps the
        // sign, hence the correction: in a 2 second clip, -0.25 becomes 1.75. A time of exactly 2
        // wraps to 0, while a clip that does not loop stays at 2.
        double t = std::fmod(time, static_cast<double>(length));
        return static_cast<float>(t < 0.0 ? t + length : t);
    }
    return static_cast<float>(std::clamp(time, 0.0, static_cast<double>(length)));
}

TrackPose AnimationClip::sample(const ClipTrack& track, double time) const {
    float t = localTime(time);
    TrackPose pose;
    // A channel without keys stays unset in the pose, which tells it apart from a sampled value of
    // zero.
    if (!track.position.empty()) pose.position = sampleVec(track.position, t, interpolation);
    if (!track.rotation.empty()) pose.rotation = sampleQuat(track.rotation, t, interpolation);
    if (!track.scale.empty()) pose.scale = sampleVec(track.scale, t, interpolation);
    return pose;
}

// The result is a complete clip or null. error may be null, and it is written only on failure.
std::shared_ptr<AnimationClip> AnimationClip::fromJson(const nlohmann::json& data, std::string* error) {
    try {
        if (!data.is_object()) throw std::runtime_error("an animation clip must be an object");
        for (auto it = data.begin(); it != data.end(); ++it) {
            // "type" is accepted but not read here, since the whole asset entry is passed in.
            static const char* known[] = {"type", "length", "loop", "interpolation", "tracks", "events"};
            if (std::none_of(std::begin(known), std::end(known),
                             [&](const char* k) { return it.key() == k; }))
                throw std::runtime_error("unknown field \"" + it.key() + "\"");
        }
        auto clip = std::make_shared<AnimationClip>();
        if (data.contains("loop")) {
            if (!data["loop"].is_boolean()) throw std::runtime_error("\"loop\" must be true or false");
            clip->loop = data["loop"].get<bool>();
        }
        if (data.contains("interpolation")) {
            const auto& mode = data["interpolation"];
            if (mode == "linear")
                clip->interpolation = ClipInterpolation::Linear;
            else if (mode == "smooth")
                clip->interpolation = ClipInterpolation::Smooth;
            else
                throw std::runtime_error("\"interpolation\" must be \"linear\" or \"smooth\"");
        }
        if (!data.contains("tracks") || !data["tracks"].is_array())
            throw std::runtime_error("\"tracks\" must be a list");
        float lastKey = 0.0f;
        for (std::size_t i = 0; i < data["tracks"].size(); ++i) {
            const auto& t = data["tracks"][i];
            std::string where = "tracks[" + std::to_string(i) + "]";
            if (!t.is_object()) throw std::runtime_error(where + " must be an object");
            ClipTrack track;
            for (auto it = t.begin(); it != t.end(); ++it) {
                const std::string& key = it.key();
                std::string at = where + "." + key;
                if (key == "path") {
                    if (!it->is_string()) throw std::runtime_error(at + " must be a string");
                    track.path = it->get<std::string>();
                } else if (key == "position") {
                    track.position = readKeys<Vec3Key>(*it, at, [](glm::vec3 v) { return v; });
                } else if (key == "scale") {
                    track.scale = readKeys<Vec3Key>(*it, at, [](glm::vec3 v) { return v; });
                } else if (key == "rotation") {
                    track.rotation = readKeys<QuatKey>(*it, at, fromEulerDegrees);
                } else {
                    throw std::runtime_error(where + ": unknown field \"" + key + "\"");
                }
            }
            if (!track.position.empty()) lastKey = std::max(lastKey, track.position.back().time);
            if (!track.rotation.empty()) lastKey = std::max(lastKey, track.rotation.back().time);
            if (!track.scale.empty()) lastKey = std::max(lastKey, track.scale.back().time);
            clip->tracks.push_back(std::move(track));
        }
        // Without "length" the clip ends at the latest key of all its tracks. A given length
        // replaces that: with the last key at 1.5, a length of 2 holds the final pose for half a
        // second in a linear or smooth clip, and a length of 1 ends before that key is reached.
        clip->length = lastKey;
        if (data.contains("length")) {
            if (!jsonFloat(data["length"]) || *jsonFloat(data["length"]) <= 0.0f)
                throw std::runtime_error("\"length\" must be a number of seconds > 0");
            clip->length = *jsonFloat(data["length"]);
        }
        // Reached when the only keys are at 0, or there are none, and no "length" is given. A
        // still pose is possible, but it needs an explicit length.
        if (clip->length <= 0.0f)
            throw std::runtime_error("the clip has no length (give \"length\" or keys after 0)");
        // Read last, because event times are checked against the length settled above.
        if (data.contains("events")) clip->events = readEvents(data["events"], clip->length);
        return clip;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

} // namespace engine
