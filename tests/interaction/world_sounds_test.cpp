#include <cmath>
#include <string>

#include "flow/GameManager.h"
#include "interaction/Key.h"
#include "interaction/OpenDoor.h"
#include "interaction/WorldSound.h"
#include "platform/audio/AudioDevice.h"
#include "support/SceneFixture.h"

namespace {

// A camera at the origin, a key 6 units away, a sliding door, and a pane of glass with one piece
// that the game manager breaks. Each thing is heard from where it is.
const char* kLevel = R"json({
  "assets": {
    "key": {"type": "AudioClip", "file": "audio/key.wav"},
    "door": {"type": "AudioClip", "file": "audio/door.wav"},
    "glass": {"type": "AudioClip", "file": "audio/glass.wav"}
  },
  "objects": [
    {"name": "Camera", "tag": "MainCamera"},
    {"name": "Player", "tag": "Player"},
    {"name": "Key", "transform": {"position": [6, 0, 0]}, "components": [{"type": "Key", "takeSound": "key"}]},
    {"name": "Gate", "transform": {"position": [-6, 0, 0]}, "components": [
      {"type": "OpenDoor", "DoorMesh": "./Leaf", "moveDir": [-6, 4, 0], "openSound": "door"}],
     "children": [{"name": "Leaf"}]},
    {"name": "Glass", "transform": {"position": [0, 0, 8]}, "children": [
      {"name": "@Glass (single mesh)"
},
      {"name": "P0", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}]}]
},
    {"name": "Game", "components": [{"type": "GameManager", "Player": "/Player", "Glass": "/Glass", "glassSound": "glass"}]}
  ]
})json";

class WorldSounds : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        load(kLevel);
        device().startRecording();
    }
    engine::AudioDevice& device() { return *context.get<engine::AudioDevice>(); }
    // The loudness of each ear over the next stretch of play (root mean square).
    std::pair<double, double> heardOver(double seconds) {
        const std::size_t from = device().recording().size() / 2;
        stepSeconds(seconds);
        const std::vector<float>& track = device().recording();
        double left = 0.0, right = 0.0;
        for (std::size_t i = from; i < track.size() / 2; ++i) {
            left += track[i * 2] * track[i * 2];
            right += track[i * 2 + 1] * track[i * 2 + 1];
        }
        const double n = static_cast<double>(track.size() / 2 - from);
        return {std::sqrt(left / n), std::sqrt(right / n)};
    }
    static double loudness(std::pair<double, double> p) { return p.first + p.second; }
};

TEST_F(WorldSounds, KeysDoorsAndGlassAreHeardFromWhereTheyAreWhenTheyHappen) {
    stepSeconds(0.5);
    component<Key>("/Key").DoAnimation();
    const auto key = heardOver(0.4);
    EXPECT_GT(loudness(key), 0.005);
    component<OpenDoor>("/Gate").DoAnimation();
    const auto gate = heardOver(0.4);
    EXPECT_GT(loudness(gate), 0.005);
    // The key and the gate lie on opposite sides of the camera, so their sounds do too.
    EXPECT_NE(key.first > key.second, gate.first > gate.second);

    component<GameManager>("/Game").BreakGlass();
    EXPECT_GT(loudness(heardOver(0.4)), 0.005);
    stepSeconds(3.0);
}

TEST_F(WorldSounds, WhatIsPutBackAsItWasMakesNoSound) {
    // At the start a saved chapter puts its doors, keys and glass back: none of it is heard.
    component<OpenDoor>("/Gate").DoAnimation();
    component<Key>("/Key").DoAnimation();
    EXPECT_EQ(loudness(heardOver(0.5)), 0.0);
    // Later on, a door already open opens no more, and a pane left broken breaks without a sound.
    component<OpenDoor>("/Gate").DoAnimation();
    component<GameManager>("/Game").RestoreBrokenGlass();
    EXPECT_EQ(loudness(heardOver(0.5)), 0.0);
}

} // namespace
