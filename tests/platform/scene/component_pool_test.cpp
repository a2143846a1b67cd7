#include "support/SceneFixture.h"

#include <vector>

namespace {

struct PoolBeat : engine::Component {
    GRIP_COMPONENT(PoolBeat)
    int beats = 0;
    void onUpdate() override { ++beats; }
};

// Data before the component part, so the class's memory does not begin at its Component part.
struct PoolPayload {
    virtual ~PoolPayload() = default;
    double weight = 2;
};
struct PoolHeavy : PoolPayload, engine::Component {
    GRIP_COMPONENT(PoolHeavy)
    char bulk[5000] = {};
};

} // namespace

GRIP_REGISTER(PoolBeat) {
}
GRIP_REGISTER(PoolHeavy) {
}

namespace {

using testsupport::SceneFixture;

const char* at(const engine::Component& c) {
    return reinterpret_cast<const char*>(&c);
}

// The frame walks a step's components in the order they were made, so those of one class lie one
// after another in that order, whatever else is made between them; a destroyed one's place goes
// to the next one made, and once the scene's last one is gone the next scene's lie where the
// first scene's began.
TEST_F(SceneFixture, ComponentsOfAClassLieTogetherInTheOrderTheyWereMade) {
    if (!engine::ComponentPool::kPooled)
        GTEST_SKIP() << "sanitizer builds keep components on the general heap";
    makeScene();
    std::vector<PoolBeat*> beats;
    for (int i = 0; i < 300; ++i) {
        // A long name, so each object also takes memory of its own between the components.
        std::string name(40, 'x');
        name += std::to_string(i);
        engine::Object& o = scene->createObject(name);
        beats.push_back(&o.addComponent<PoolBeat>());
        o.addComponent<PoolHeavy>();
    }
    const char* first = at(*beats.front());
    // Together, these take far less than one run of the pool's memory.
    for (std::size_t i = 1; i < beats.size(); ++i)
        EXPECT_EQ(at(*beats[i]), at(*beats[i - 1]) + sizeof(PoolBeat)) << i;
    step();
    for (PoolBeat* b : beats)
        EXPECT_EQ(b->beats, 1);

    const char* freed = at(*beats[10]);
    scene->destroy(*beats[10]);
    step();
    EXPECT_EQ(at(scene->createObject("again").addComponent<PoolBeat>()), freed);

    // A component made with a plain new, and one too large for the pools, come and go as well.
    auto plain = std::make_unique<PoolBeat>();
    plain.reset();

    makeScene("Next");
    EXPECT_EQ(at(scene->createObject("n").addComponent<PoolBeat>()), first);
}

} // namespace
