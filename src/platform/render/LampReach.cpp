#include "platform/render/LampReach.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// How far blocks may stand apart and still stop light together (built edge to edge, their
// faces meet only to rounding).
constexpr float kMargin = 1e-3f;
// How far back toward the sun a block may stand and still shade a mesh.
constexpr float kSunReach = 60.0f;

std::array<glm::vec3, 8> cornersOf(const ReachBox& box) {
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        corners[std::size_t(i)] = box.centre + box.axes * (sign * box.half);
    }
    return corners;
}

bool sameBox(const ReachBox& a, const ReachBox& b) {
    return a.centre == b.centre && a.axes == b.axes && a.half == b.half;
}

// FNV-1a over the bytes of a value.
template <class T>
void mix(std::uint64_t& hash, const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) {
        hash ^= b;
        hash *= 1099511628211ull;
    }
}

} // namespace

namespace {

// Whether the rectangle [low, high] is covered by the union of the rectangles, each widened by the
// margin so that blocks built edge to edge join: strip by strip between their edges, the spans
// covering each strip must leave no gap across it.
bool covered(glm::vec2 low, glm::vec2 high, std::vector<glm::vec4>& rects) {
    std::vector<float> edges{low.x, high.x};
    for (glm::vec4& r : rects) {
        r += glm::vec4(-kMargin, -kMargin, kMargin, kMargin);
        if (r.x > low.x && r.x < high.x) edges.push_back(r.x);
        if (r.z > low.x && r.z < high.x) edges.push_back(r.z);
    }
    std::sort(edges.begin(), edges.end());
    std::vector<glm::vec2> spans;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        if (edges[i + 1] <= edges[i]) continue;
        spans.clear();
        for (const glm::vec4& r : rects)
            if (r.x <= edges[i] && r.z >= edges[i + 1]) spans.emplace_back(r.y, r.w);
        std::sort(spans.begin(), spans.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x; });
        float reached = low.y;
        for (glm::vec2 s : spans) {
            if (s.x > reached) break;
            reached = std::max(reached, s.y);
        }
        if (reached < high.y) return false;
    }
    return true;
}

// The light comes from a point (source.w 1: a lamp) or along a direction (source.w 0: the way the
// sun's light travels, from infinitely far).
bool stoppedInOnePlane(const std::vector<ReachBox>& blocks, glm::vec4 source, const ReachBox& target) {
    const bool parallel = source.w == 0.0f;
    const std::array<glm::vec3, 8> world = cornersOf(target);
    std::vector<glm::vec4> rects;
    for (const ReachBox& block : blocks) {
        const glm::mat3 toBlock = glm::transpose(block.axes);
        const glm::vec3 from =
            parallel ? toBlock * glm::vec3(source) : toBlock * (glm::vec3(source) - block.centre);
        std::array<glm::vec3, 8> corners;
        for (std::size_t i = 0; i < 8; ++i)
            corners[i] = toBlock * (world[i] - block.centre);
        for (int a = 0; a < 3; ++a) {
            // The lamp stands beyond the block's face on one side along this axis (sunlight falls
            // on the face it meets first); every line to the target crosses that face's plane
            // once if the whole target lies past it.
            float side;
            if (parallel) {
                if (std::abs(from[a]) < 1e-4f) continue;
                side = from[a] > 0.0f ? -1.0f : 1.0f;
            } else {
                if (std::abs(from[a]) <= block.half[a]) continue;
                side = from[a] > 0.0f ? 1.0f : -1.0f;
            }
            // The face the light meets first, then the one it leaves by: a line that crosses either
            // inside the block is stopped, and the far one is the nearer to a target past it, so
            // the lines cross it closer together.
            for (const float face : {side * block.half[a], -side * block.half[a]}) {
                const int b = (a + 1) % 3, c = (a + 2) % 3;
                bool past = true;
                glm::vec2 low(1e30f), high(-1e30f);
                for (const glm::vec3& corner : corners) {
                    if (side * (corner[a] - face) >= 0.0f) {
                        past = false;
                        break;
                    }
                    // The target is a box and the lines from one point to it a cone (or a prism,
                    // from the sun), so where they cross the plane lies within the box round its
                    // corners' crossings.
                    const glm::vec3 cross =
                        parallel ? corner - from * ((corner[a] - face) / from[a])
                                 : from + (from[a] - face) / (from[a] - corner[a]) * (corner - from);
                    low = glm::min(low, glm::vec2(cross[b], cross[c]));
                    high = glm::max(high, glm::vec2(cross[b], cross[c]));
                }
                if (!past) continue;
                // A line that crosses the plane inside a block standing square with this one,
                // across the plane, is stopped there: this block and those beside it in the plane
                // (a wall's pieces, a shut door, the floor under a wall) stop the light together.
                rects.clear();
                for (const ReachBox& other : blocks) {
                    if (glm::any(
                            glm::greaterThan(glm::abs(other.axes[0] - block.axes[0]), glm::vec3(1e-4f))) ||
                        glm::any(glm::greaterThan(glm::abs(other.axes[1] - block.axes[1]), glm::vec3(1e-4f))))
                        continue;
                    const glm::vec3 at = toBlock * (other.centre - block.centre);
                    if (std::abs(face - at[a]) > other.half[a]) continue;
                    rects.emplace_back(at[b] - other.half[b], at[c] - other.half[c], at[b] + other.half[b],
                                       at[c] + other.half[c]);
                }
                if (covered(low, high, rects)) {
                    return true;
                }
            }
        }
    }
    return false;
}

// Whether the line from the point toward the light passes through a block: if not, the point is
// lit and anything round it is not hidden.
bool lineStopped(const std::vector<ReachBox>& blocks, glm::vec4 source, glm::vec3 point) {
    for (const ReachBox& block : blocks) {
        const glm::mat3 toBlock = glm::transpose(block.axes);
        const glm::vec3 start = toBlock * (point - block.centre);
        const glm::vec3 way = source.w != 0.0f ? toBlock * (glm::vec3(source) - point)
                                               : toBlock * -glm::vec3(source) * kSunReach;
        float enter = 0.0f, leave = 1.0f;
        for (int a = 0; a < 3 && enter <= leave; ++a) {
            if (std::abs(way[a]) < 1e-9f) {
                if (std::abs(start[a]) > block.half[a]) leave = -1.0f;
                continue;
            }
            float t0 = (-block.half[a] - start[a]) / way[a], t1 = (block.half[a] - start[a]) / way[a];
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
        }
        if (enter <= leave) return true;
    }
    return false;
}

// A target may be hidden partly by one plane of blocks and partly by another (a room's floor
// below the sun's slant: partly in its ceiling's shadow, partly in a wall's), so one that no plane
// hides whole is halved along its longest side, a few times over, and is hidden if each part is.
bool stopped(const std::vector<ReachBox>& blocks, glm::vec4 source, const ReachBox& target, int splits = 6) {
    if (stoppedInOnePlane(blocks, source, target)) return true;
    if (splits == 0) return false;
    int a = 0;
    for (int i = 1; i < 3; ++i)
        if (target.half[i] > target.half[a]) a = i;
    ReachBox part = target;
    part.half[a] *= 0.5f;
    const glm::vec3 offset = target.axes[a] * part.half[a];
    part.centre = target.centre - offset;
    if (!stopped(blocks, source, part, splits - 1)) return false;
    part.centre = target.centre + offset;
    return stopped(blocks, source, part, splits - 1);
}

} // namespace

bool blocksHide(const std::vector<ReachBox>& blocks, glm::vec3 lamp, const ReachBox& target) {
    const glm::vec4 source(lamp, 1.0f);
    return lineStopped(blocks, source, target.centre) && stopped(blocks, source, target);
}

bool blocksShade(const std::vector<ReachBox>& blocks, glm::vec3 direction, const ReachBox& target) {
    const glm::vec4 source(glm::normalize(direction), 0.0f);
    return lineStopped(blocks, source, target.centre) && stopped(blocks, source, target);
}

bool blockHides(const ReachBox& block, glm::vec3 lamp, const ReachBox& target) {
    return blocksHide({block}, lamp, target);
}

void LampReach::beginFrame(std::uint64_t objectsVersion) {
    ++frame_;
    worked_ = 0;
    blocks_.clear();
    blocksSignature_ = 14695981039346656037ull;
    // Objects that came or went leave what is known alone: a mesh made where one was destroyed
    // finds a memo of another box and works its answers out again once it stands still, and
    // one in the same place gets the same answers. The lamps' lists are gathered anew.
    if (objectsVersion != objectsVersion_) {
        lamps_.clear();
        if (memos_.size() > kMemos) memos_.clear();
        objectsVersion_ = objectsVersion;
    }
}

void LampReach::addBlock(const void* owner, const ReachBox& box) {
    if (!settled(owner, box)) return;
    blocks_.push_back({owner, box, glm::length(box.half)});
    mix(blocksSignature_, owner);
    mix(blocksSignature_, box.centre);
    mix(blocksSignature_, box.axes);
    mix(blocksSignature_, box.half);
}

bool LampReach::settled(const void* owner, const ReachBox& box) {
    // What is first seen counts as standing where it has always stood.
    const auto [at, first] = memos_.try_emplace(owner);
    Memo& memo = at->second;
    if (first) {
        memo.box = box;
    } else if (!sameBox(memo.box, box)) {
        memo.box = box;
        memo.moved = frame_;
        memo.answers.clear();
    }
    return frame_ - memo.moved >= kSettle || memo.moved == 0;
}

LampReach::Lamp& LampReach::lampFor(const void* lampOwner, glm::vec3 position, float range) {
    auto found =
        std::find_if(lamps_.begin(), lamps_.end(), [&](const Lamp& l) { return l.owner == lampOwner; });
    if (found == lamps_.end()) {
        lamps_.emplace_back();
        found = lamps_.end() - 1;
        found->owner = lampOwner;
    }
    Lamp& lamp = *found;
    if (lamp.frame == frame_) return lamp;
    lamp.frame = frame_;
    lamp.blocks.clear();
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        const Block& block = blocks_[i];
        const float reach = range + block.radius;
        const glm::vec3 apart = block.box.centre - position;
        if (range > 0.0f && glm::dot(apart, apart) >= reach * reach) continue;
        lamp.blocks.push_back(i);
    }
    return lamp;
}

bool LampReach::hidden(const void* lampOwner, glm::vec3 position, float range, const void* owner,
                       const ReachBox& target) {
    return answer(lampOwner, glm::vec4(position, 1.0f), std::max(range, 1e-3f), owner, target);
}

bool LampReach::shaded(const void* sunOwner, glm::vec3 direction, const void* owner, const ReachBox& target) {
    return answer(sunOwner, glm::vec4(direction, 0.0f), 0.0f, owner, target);
}

bool LampReach::answer(const void* lampOwner, glm::vec4 source, float range, const void* owner,
                       const ReachBox& target) {
    if (!settled(owner, target)) return false;
    Memo& memo = memos_[owner];
    auto found = std::find_if(memo.answers.begin(), memo.answers.end(),
                              [&](const Answer& a) { return a.lamp == lampOwner; });
    // Nothing moved since: the answer holds without a look at the blocks.
    if (found != memo.answers.end() && found->source == source && found->blocks == blocksSignature_)
        return found->hidden;
    const Lamp& lamp = lampFor(lampOwner, glm::vec3(source), range);
    // The blocks that can stand between: those near the line from the light to the target's
    // centre (from the sun, the line back toward it as far as its shadows reach), which a block
    // that stops part of the light crosses. The answer is worked out from them, and again only
    // once the light, the target or one of them moved.
    const float targetRadius = glm::length(target.half);
    const glm::vec3 to = target.centre;
    const glm::vec3 from =
        source.w != 0.0f ? glm::vec3(source) : to - glm::normalize(glm::vec3(source)) * kSunReach;
    const glm::vec3 line = to - from;
    std::uint64_t signature = 14695981039346656037ull;
    mix(signature, source);
    reachBlocks_.clear();
    for (std::size_t i : lamp.blocks) {
        const Block& block = blocks_[i];
        if (block.owner == owner) continue;
        const float t = std::clamp(
            glm::dot(block.box.centre - from, line) / std::max(glm::dot(line, line), 1e-12f), 0.0f, 1.0f);
        const glm::vec3 apart = block.box.centre - (from + t * line);
        const float reach = block.radius + 2.0f * targetRadius;
        if (glm::dot(apart, apart) > reach * reach) continue;
        reachBlocks_.push_back(block.box);
        mix(signature, block.owner);
        mix(signature, block.box.centre);
        mix(signature, block.box.axes);
        mix(signature, block.box.half);
    }
    if (found != memo.answers.end() && found->signature == signature) {
        found->source = source;
        found->blocks = blocksSignature_;
        return found->hidden;
    }
    // Working an answer out costs a fraction of a millisecond, and a chapter's first frame asks
    // hundreds: past a few a frame, what is not known yet is lit as if nothing stood in the way
    // and asked again next frame.
    if (worked_ >= kWorkPerFrame) return false;
    ++worked_;
    const bool hides = source.w != 0.0f ? blocksHide(reachBlocks_, glm::vec3(source), target)
                                        : blocksShade(reachBlocks_, glm::vec3(source), target);
    if (found == memo.answers.end()) {
        memo.answers.push_back({lampOwner, source, blocksSignature_, signature, hides});
    } else {
        found->source = source;
        found->blocks = blocksSignature_;
        found->signature = signature;
        found->hidden = hides;
    }
    return hides;
}

} // namespace engine
