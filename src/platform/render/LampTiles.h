#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// Which of a view's lamps can light each tile of the screen, so that a pixel adds up only those.
// A lamp lights nothing beyond its range: the screen rectangle its range's sphere covers bounds
// where its light can be seen, and a tile outside every lamp's rectangle costs no lamp work. The
// software rasteriser runs a pixel's loop as often as any pixel beside it needs, so a loop count
// that changes tile by tile is cheap; a test per lamp inside the loop would cost the whole lamp.
//
// A tile holds a mask of the view's lamps (bit i: lamp i). A draw's lamps (those that reach the
// mesh's bounds) stand first in its arrays in the view's order, and its pixels loop over them as
// far as the last one that also reaches their tile: loopCount(draw's mask, tile's mask). A lamp on
// the way that cannot reach the tile is worked all the same and adds nothing there. The view lists
// its lamps nearest first, so the ones that cover most of the screen come first in every loop.
class LampTiles {
public:
    static constexpr int kTileSize = 32; // pixels a side
    static constexpr int kMaxLamps = 8;

    struct Lamp {
        glm::vec3 position;
        float range;
    };

    // viewProjection takes world space to clip space for a target of size pixels, whose tiles
    // count rows from the bottom as GL's window coordinates do.
    void build(const glm::mat4& viewProjection, glm::ivec2 size, const Lamp* lamps, int count);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    const std::vector<std::uint8_t>& masks() const { return masks_; }
    std::uint8_t at(int column, int row) const {
        return masks_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                      static_cast<std::size_t>(column)];
    }

    static int loopCount(unsigned drawLamps, unsigned tileLamps);

private:
    int columns_ = 0, rows_ = 0;
    std::vector<std::uint8_t> masks_;
};

} // namespace engine
