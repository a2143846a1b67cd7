#pragma once

#include <optional>
#include <span>
#include <string>

namespace engine {

// Whether Detour can be given these bytes as a tile of a one-tile mesh: why not, or nothing when it
// can. Detour reads a tile as it stands, with no check beyond its magic and version, and follows
// its counts and indices into memory; so everything it follows is checked here first: the header's
// counts against the bytes there are, every polygon's corners and neighbours, every detail
// triangle's corners, every node of the bounding-volume tree, and every number it computes with.
// Only what the game's own build makes passes: one tile at (0, 0), no off-mesh connections.
std::optional<std::string> checkNavTile(std::span<const unsigned char> tile);

} // namespace engine
