#include "platform/render/LampTiles.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The pixels (x0, y0) to (x1, y1), inclusive, that a lamp's range can reach on screen: the
// projected corners of the cube round its sphere, which hold the sphere's own outline. A corner
// at or behind the eye leaves no outline to take, so the lamp may reach anywhere; a sphere wholly
// outside one side of the view reaches nothing.
bool reachOnScreen(const glm::mat4& viewProjection, glm::ivec2 size, const LampTiles::Lamp& lamp,
                   glm::vec4& pixels) {
    glm::vec2 low(1e30f), high(-1e30f);
    bool behind = false;
    int outside[6] = {};
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 offset((corner & 1) ? lamp.range : -lamp.range, (corner & 2) ? lamp.range : -lamp.range,
                               (corner & 4) ? lamp.range : -lamp.range);
        const glm::vec4 clip = viewProjection * glm::vec4(lamp.position + offset, 1.0f);
        outside[0] += clip.x < -clip.w;
        outside[1] += clip.x > clip.w;
        outside[2] += clip.y < -clip.w;
        outside[3] += clip.y > clip.w;
        outside[4] += clip.z < -clip.w;
        outside[5] += clip.z > clip.w;
        if (!(clip.w > 1e-4f)) {
            behind = true;
            continue;
        }
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        // A corner that is no number (a range or a place too large for floats) says nothing of
        // where the light ends, so it may reach anywhere.
        if (!std::isfinite(ndc.x) || !std::isfinite(ndc.y)) {
            behind = true;
            continue;
        }
        low = glm::min(low, ndc);
        high = glm::max(high, ndc);
    }
    for (int side : outside)
        if (side == 8) return false;
    if (behind) {
        low = glm::vec2(-1.0f);
        high = glm::vec2(1.0f);
    }
    low = glm::clamp(low, glm::vec2(-1.0f), glm::vec2(1.0f));
    high = glm::clamp(high, glm::vec2(-1.0f), glm::vec2(1.0f));
    const glm::vec2 screen(size);
    pixels = glm::vec4((low + 1.0f) * 0.5f * screen, (high + 1.0f) * 0.5f * screen);
    return true;
}

} // namespace

int LampTiles::loopCount(unsigned drawLamps, unsigned tileLamps) {
    int count = 0, loop = 0;
    for (unsigned i = 0; i < kMaxLamps; ++i) {
        if ((drawLamps & (1u << i)) == 0) continue;
        ++count;
        if (tileLamps & (1u << i)) loop = count;
    }
    return loop;
}

void LampTiles::build(const glm::mat4& viewProjection, glm::ivec2 size, const Lamp* lamps, int count) {
    size = glm::max(size, glm::ivec2(1));
    columns_ = (size.x + kTileSize - 1) / kTileSize;
    rows_ = (size.y + kTileSize - 1) / kTileSize;
    masks_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0u);
    count = std::min(count, kMaxLamps);
    for (int i = 0; i < count; ++i) {
        if (!(lamps[i].range > 0.0f)) continue;
        glm::vec4 pixels(0.0f, 0.0f, glm::vec2(size));
        if (std::isfinite(lamps[i].range) && !reachOnScreen(viewProjection, size, lamps[i], pixels)) continue;
        const int c0 = std::clamp(static_cast<int>(std::floor(pixels.x)) / kTileSize, 0, columns_ - 1);
        const int r0 = std::clamp(static_cast<int>(std::floor(pixels.y)) / kTileSize, 0, rows_ - 1);
        const int c1 = std::clamp(static_cast<int>(std::floor(pixels.z)) / kTileSize, 0, columns_ - 1);
        const int r1 = std::clamp(static_cast<int>(std::floor(pixels.w)) / kTileSize, 0, rows_ - 1);
        for (int row = r0; row <= r1; ++row)
            for (int column = c0; column <= c1; ++column)
                masks_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                       static_cast<std::size_t>(column)] |= static_cast<std::uint8_t>(1u << i);
    }
}

} // namespace engine
