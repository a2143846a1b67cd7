#pragma once

namespace engine {
class Object;
class Scene;
} // namespace engine
class PlayerShootController;

// Finds the player for the level's pieces that act on it (a pole that bends the left line, the
// market door that hands over the blue hand): the object tagged "Player", of which the play level
// has one. Pieces ask for it before their first frame, or at the moment they act, instead of going
// through the game flow; a scene without a player (the menu) gives null.
namespace PlayerLocator {
engine::Object* player(const engine::Scene& scene);
// The player's two hands, or null.
PlayerShootController* hands(const engine::Scene& scene);
} // namespace PlayerLocator
