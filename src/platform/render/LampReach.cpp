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

} // namespace

bool blocksHide(const std::vector<ReachBox>& blocks, glm::vec3 lamp, const ReachBox& target) {
    const std::array<glm::vec3, 8> world = cornersOf(target);
    std::vector<glm::vec4> rects;
    for (const ReachBox& block : blocks) {
        const glm::mat3 toBlock = glm::transpose(block.axes);
        const glm::vec3 from = toBlock * (lamp - block.centre);
        std::array<glm::vec3, 8> corners;
        for (std::size_t i = 0; i < 8; ++i)
            corners[i] = toBlock * (world[i] - block.centre);
        for (int a = 0; a < 3; ++a) {
            // The lamp stands beyond the block's face on one side along this axis; every line to
            // the target crosses that face's plane once if the whole target lies past it.
            if (std::abs(from[a]) <= block.half[a]) continue;
            const float side = from[a] > 0.0f ? 1.0f : -1.0f;
            const float face = side * block.half[a];
            const int b = (a + 1) % 3, c = (a + 2) % 3;
            bool past = true;
            glm::vec2 low(1e30f), high(-1e30f);
            for (const glm::vec3& corner : corners) {
                if (side * corner[a] >= block.half[a]) {
                    past = false;
                    break;
                }
                // The target is a box and the lines from one point to it a cone, so where they
                // cross the plane lies within the box round its corners' crossings.
                const float t = (from[a] - face) / (from[a] - corner[a]);
                const glm::vec3 cross = from + t * (corner - from);
                low = glm::min(low, glm::vec2(cross[b], cross[c]));
                high = glm::max(high, glm::vec2(cross[b], cross[c]));
            }
            if (!past) continue;
            // A line that crosses the plane inside a block standing square with this one, across
            // the plane, is stopped there: this block and those beside it in the plane (a wall's
            // pieces, a shut door, the floor under a wall) stop the light together.
            rects.clear();
            for (const ReachBox& other : blocks) {
                if (glm::any(glm::greaterThan(glm::abs(other.axes[0] - block.axes[0]), glm::vec3(1e-4f))) ||
                    glm::any(glm::greaterThan(glm::abs(other.axes[1] - block.axes[1]), glm::vec3(1e-4f))))
                    continue;
                const glm::vec3 at = toBlock * (other.centre - block.centre);
                if (std::abs(face - at[a]) > other.half[a]) continue;
                rects.emplace_back(at[b] - other.half[b], at[c] - other.half[c], at[b] + other.half[b],
                                   at[c] + other.half[c]);
            }
            if (covered(low, high, rects)) return true;
        }
    }
    return false;
}

bool blockHides(const ReachBox& block, glm::vec3 lamp, const ReachBox& target) {
    return blocksHide({block}, lamp, target);
}

void LampReach::beginFrame(std::uint64_t objectsVersion) {
    ++frame_;
    blocks_.clear();
    if (objectsVersion != objectsVersion_) {
        memos_.clear();
        lamps_.clear();
        objectsVersion_ = objectsVersion;
    }
}

void LampReach::addBlock(const void* owner, const ReachBox& box) {
    blocks_.push_back({owner, box, glm::length(box.half)});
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
    std::uint64_t signature = 14695981039346656037ull;
    mix(signature, position);
    mix(signature, range);
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        const Block& block = blocks_[i];
        const float reach = range + block.radius;
        const glm::vec3 apart = block.box.centre - position;
        if (glm::dot(apart, apart) >= reach * reach) continue;
        lamp.blocks.push_back(i);
        mix(signature, block.owner);
        mix(signature, block.box.centre);
        mix(signature, block.box.axes);
        mix(signature, block.box.half);
    }
    if (signature != lamp.signature || lamp.version == 0) {
        lamp.signature = signature;
        lamp.version = ++versions_;
    }
    return lamp;
}

bool LampReach::hidden(const void* lampOwner, glm::vec3 position, float range, const void* owner,
                       const ReachBox& target) {
    const Lamp& lamp = lampFor(lampOwner, position, range);
    Memo& memo = memos_[owner];
    if (!sameBox(memo.box, target)) {
        memo.box = target;
        memo.answers.clear();
    }
    auto answer = std::find_if(memo.answers.begin(), memo.answers.end(),
                               [&](const Answer& a) { return a.lamp == lampOwner; });
    if (answer != memo.answers.end() && answer->version == lamp.version) return answer->hidden;
    nearBlocks_.clear();
    for (std::size_t i : lamp.blocks)
        if (blocks_[i].owner != owner) nearBlocks_.push_back(blocks_[i].box);
    const bool hides = blocksHide(nearBlocks_, position, target);
    if (answer == memo.answers.end()) {
        memo.answers.push_back({lampOwner, lamp.version, hides});
    } else {
        answer->version = lamp.version;
        answer->hidden = hides;
    }
    return hides;
}

} // namespace engine
