#include <gtest/gtest.h>

#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/LampTiles.h"

namespace {

using engine::LampTiles;

// A 320 x 180 view (ten by six tiles of 32, the last row short) from the origin along +z.
glm::mat4 viewProjection() {
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    return glm::perspective(glm::radians(60.0f), 320.0f / 180.0f, 0.3f, 1000.0f) * view;
}

int tilesWith(const LampTiles& tiles, int lamp) {
    int count = 0;
    for (int row = 0; row < tiles.rows(); ++row)
        for (int column = 0; column < tiles.columns(); ++column)
            count += (tiles.at(column, row) >> lamp) & 1;
    return count;
}

TEST(LampTiles, ALampReachesTheTilesItsRangeCoversOnScreenAndNoneOutOfView) {
    const LampTiles::Lamp lamps[] = {
        {{0, 0, 20}, 1.0f},  // small, straight ahead: the middle tiles only
        {{0, 0, 0.5f}, 2.0f}, // round the eye: everywhere
        {{0, 0, -10}, 3.0f},  // behind the eye: nowhere
        {{30, 0, 20}, 1.0f},  // far off to the right, out of view: nowhere
        {{8, 0, 20}, 1.0f},   // ahead on the left (looking along +z, +x is to the left): left tiles only
    };
    LampTiles tiles;
    tiles.build(viewProjection(), {320, 180}, lamps, 5);
    ASSERT_EQ(tiles.columns(), 10);
    ASSERT_EQ(tiles.rows(), 6);
    EXPECT_TRUE(tiles.at(4, 2) & 1) << "the lamp ahead reaches the middle of the screen";
    EXPECT_FALSE(tiles.at(0, 0) & 1) << "but not the corners";
    EXPECT_LE(tilesWith(tiles, 0), 9);
    EXPECT_EQ(tilesWith(tiles, 1), 60) << "a lamp whose range holds the eye can light anything seen";
    EXPECT_EQ(tilesWith(tiles, 2), 0);
    EXPECT_EQ(tilesWith(tiles, 3), 0);
    EXPECT_GT(tilesWith(tiles, 4), 0);
    for (int row = 0; row < tiles.rows(); ++row)
        for (int column = 5; column < tiles.columns(); ++column)
            EXPECT_FALSE(tiles.at(column, row) & 16) << "the left lamp on the right at " << column << ", " << row;
}

// Numbers too large or no numbers at all never narrow a lamp's reach: it may light anything seen.
TEST(LampTiles, ARangeOrPlaceBeyondFloatsReachesEveryTile) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const LampTiles::Lamp lamps[] = {
        {{0, 0, 20}, 1e30f}, {{0, 0, 20}, inf}, {{nan, 0, 20}, 1.0f}, {{0, 0, 20}, nan}, {{0, 0, 20}, -1.0f}};
    LampTiles tiles;
    tiles.build(viewProjection(), {320, 180}, lamps, 5);
    EXPECT_EQ(tilesWith(tiles, 0), 60);
    EXPECT_EQ(tilesWith(tiles, 1), 60);
    EXPECT_EQ(tilesWith(tiles, 2), 60);
    EXPECT_EQ(tilesWith(tiles, 3), 0) << "a lamp with no range lights nothing";
    EXPECT_EQ(tilesWith(tiles, 4), 0);
}

// A pixel's loop runs over its draw's lamps as far as the last one its tile holds.
TEST(LampTiles, TheLoopStopsAtTheDrawsLastLampInTheTile) {
    struct Case {
        unsigned draw, tile;
        int loop;
    };
    const Case cases[] = {
        {0x00, 0xff, 0}, {0xff, 0x00, 0}, {0xff, 0xff, 8}, {0x0f, 0x01, 1},
        {0x0f, 0x04, 3}, {0xa0, 0x80, 2}, {0xa0, 0x20, 1}, {0x81, 0x7e, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LampTiles::loopCount(c.draw, c.tile), c.loop) << std::hex << c.draw << " " << c.tile;
}

} // namespace
