#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// A box in world space: its centre, its three unit axes and its half sizes along them.
struct ReachBox {
    glm::vec3 centre{0.0f};
    glm::mat3 axes{1.0f};
    glm::vec3 half{0.0f};
};

// Whether the solid block stops every straight line from the lamp to any point of the target box:
// the whole target lies past the face of the block that looks at the lamp, and seen from the lamp
// it lies wholly inside that face. A target partly beside the block, or partly between the block
// and the lamp, is not hidden.
bool blockHides(const ReachBox& block, glm::vec3 lamp, const ReachBox& target);
// The same for the blocks together: the lines may be stopped by any block standing square with
// another one, across the plane of its face, such as a wall built of pieces or the floor under it.
bool blocksHide(const std::vector<ReachBox>& blocks, glm::vec3 lamp, const ReachBox& target);
// Whether the blocks stop all sunlight, travelling along direction, from reaching the target: it
// lies wholly in their shadow.
bool blocksShade(const std::vector<ReachBox>& blocks, glm::vec3 direction, const ReachBox& target);

// Which lamps the level's solid blocks (walls, floors, ceilings, shut doors) keep from a mesh: a
// mesh that the blocks hide from a lamp is not lit by it, so a lamp lights the rooms it can
// reach and not the floor below its room or the room behind its wall. Blocks are the built-in
// cubes that cast shadows. What a mesh is hidden from is kept until it, the light or one of the
// blocks near the line between them moves. What is moving (the creature, a door under way, a
// crate pushed) neither stops light nor is worked out until it has stood still for a moment: it is
// lit as if no block stood in the way, and the sun's shadow map shades it.
class LampReach {
public:
    struct Block {
        const void* owner;
        ReachBox box;
        float radius; // of the sphere round the box
    };

    // The frame's blocks, refilled each frame before the first question, with the scene's objects
    // version (the lamps' lists are gathered again when objects came or went).
    void beginFrame(std::uint64_t objectsVersion);
    void addBlock(const void* owner, const ReachBox& box);
    static constexpr std::uint64_t kSettle = 30; // frames
    static constexpr int kWorkPerFrame = 8;      // answers worked out a frame at most
    static constexpr std::size_t kMemos = 16384; // meshes remembered before starting afresh

    // Whether a block hides the target (the box of the mesh drawn by owner) from the lamp (owned by
    // lampOwner, at lamp, lighting as far as range).
    bool hidden(const void* lampOwner, glm::vec3 lamp, float range, const void* owner,
                const ReachBox& target);
    // Whether the blocks keep the sun (owned by sunOwner, its light travelling along direction)
    // from every point of the target: a mesh underground or deep indoors.
    bool shaded(const void* sunOwner, glm::vec3 direction, const void* owner, const ReachBox& target);

private:
    struct Lamp {
        const void* owner = nullptr;
        std::uint64_t frame = 0; // when its blocks in range were last gathered
        std::vector<std::size_t> blocks;
    };
    struct Answer {
        const void* lamp;
        glm::vec4 source;
        std::uint64_t blocks;    // blocksSignature_ when it was last found to hold
        std::uint64_t signature; // of the light and the blocks near it that it was worked out from
        bool hidden;
    };
    struct Memo {
        ReachBox box;
        std::uint64_t moved = 0; // the frame its box last changed in
        std::vector<Answer> answers;
    };
    // Notes where the owner's box is this frame; true once it has stood still for kSettle frames.
    bool settled(const void* owner, const ReachBox& box);
    // The lamp's record for this frame; a range of 0 stands for the sun, whose light every block
    // may stop.
    Lamp& lampFor(const void* lampOwner, glm::vec3 lamp, float range);
    bool answer(const void* lampOwner, glm::vec4 source, float range, const void* owner,
                const ReachBox& target);

    std::vector<Block> blocks_;
    std::vector<ReachBox> reachBlocks_;
    std::vector<Lamp> lamps_;
    std::unordered_map<const void*, Memo> memos_;
    std::uint64_t frame_ = 0, objectsVersion_ = ~0ull;
    // Of every block this frame: while it stays the same, an answer for the same light holds.
    std::uint64_t blocksSignature_ = 0;
    int worked_ = 0; // answers worked out this frame
};

} // namespace engine
