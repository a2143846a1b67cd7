#pragma once

#include <memory>

namespace engine {
struct AudioClip;
class Object;
class Random;
} // namespace engine

// Breaks a pane of glass: the intact "@Glass (single mesh)" child hides and every piece with a
// rigid body below the glass shows and is set loose. With `fling`, each piece is thrown along its
// own right axis with an impulse of 3 to 7 drawn from it; without, the pieces just fall (a pane
// that a finished chapter left broken). A pane broken with a fling is heard: the sound plays from
// the glass, loud enough to carry across the floor; one left broken makes none.
void shatterGlass(engine::Object& glass, engine::Random* fling,
                  const std::shared_ptr<engine::AudioClip>& sound = nullptr);
