// Three thumbs on a phone at once, as the play level ships: the joystick walks, a drag on the look
// half turns the view and a held button clicks when it is let go, each by its own finger and
// none through another's. A finger that leaves by the screen's edge, one the system cancels and
// the window losing the focus all end their touch cleanly: no walk, look or press is left stuck.
#include <functional>
#include <map>
#include <string>

#include "platform/ads/LocalAdService.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/SceneFixture.h"

namespace {

constexpr int kStick = 0, kLook = 1, kPress = 2;

struct Outcome {
    glm::vec2 walk{0.0f}; // the joystick's direction at the end
    bool stickHeld = false;
    float turned = 0.0f;  // degrees of yaw since the start
    int jumps = 0;        // clicks of the Jump button
    bool keyWalk = false; // a held key still walks
};

class Fingers : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        input = context.set(std::make_unique<engine::Input>());
        context.set<engine::AdService>(std::make_unique<engine::LocalAdService>());
        settings.setInt("chapter", 1);
        loadShipped("MC_maps");
        frames(90); // the chapter has started and the player walks
        jumps = 0;
        component<engine::Button>("/Canvas/JumpButton").onClick.addListener([this] { ++jumps; });
        startYaw = camera().eulerAngles().y;
    }
    engine::Transform& camera() { return object("/PlayerRoot/Player/ViewPivot/MainCamera").transform(); }
    glm::vec2 centreOf(const std::string& path) {
        return component<engine::RectTransform>(path).screenRect().centre();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            input->beginFrame();
            step();
        }
    }
    // Each frame's input, then the frame.
    void play(int count, const std::function<void(int frame)>& each) {
        for (int f = 0; f < count; ++f) {
            each(f);
            input->beginFrame();
            step();
        }
    }
    Outcome outcome() {
        auto& stick = component<engine::Joystick>("/Canvas/Joystick");
        float turned = camera().eulerAngles().y - startYaw;
        while (turned > 180.0f)
            turned -= 360.0f;
        while (turned < -180.0f)
            turned += 360.0f;
        return {stick.direction(), stick.joypressed, turned, jumps, input->joystickOverride().has_value()};
    }

    engine::Input* input = nullptr;
    int jumps = 0;
    float startYaw = 0.0f;
};

// The three fingers go down together; the stick is pushed right, the look finger drags 200 pixels
// right over 20 frames and the press finger wanders a little on the Jump button. Then each case
// ends them its own way.
struct Case {
    const char* name;
    // After the 20 frames of holding: what happens to the fingers (and the W key held since the start).
    std::function<void(engine::Input&, glm::vec2 stick, glm::vec2 look, glm::vec2 press)> end;
    bool walking;
    bool stickHeld;
    int jumps;
    bool keyWalk;
};

TEST_F(Fingers, EachOfThreeFingersDoesItsOwnThingAndEveryWayOfEndingATouchEndsItCleanly) {
    // The look alone, for what the drag turns by itself.
    const glm::vec2 lookFrom(1450.0f, 650.0f);
    play(21, [&](int f) {
        if (f == 0)
            input->postTouchDown(kLook, lookFrom);
        else
            input->postTouchMove(kLook, lookFrom + glm::vec2(10.0f * f, 0.0f));
    });
    input->postTouchUp(kLook, lookFrom + glm::vec2(200.0f, 0.0f));
    frames(2);
    const float lookAlone = outcome().turned;
    ASSERT_GT(std::abs(lookAlone), 5.0f) << "the drag turns the view";

    const Case cases[] = {
        {"all three let go where they are",
         [](engine::Input& in, glm::vec2 s, glm::vec2 l, glm::vec2 p) {
             in.postTouchUp(kStick, s);
             in.postTouchUp(kLook, l);
             in.postTouchUp(kPress, p);
             in.postKey("W", false);
         },
         false, false, 1, false},
        {"still held", [](engine::Input& in, glm::vec2, glm::vec2, glm::vec2) { in.postKey("W", false); },
         true, true, 0, false},
        {"the stick's finger slides off the left edge and lifts there",
         [](engine::Input& in, glm::vec2 s, glm::vec2 l, glm::vec2 p) {
             in.postTouchMove(kStick, {-40.0f, s.y});
             in.postTouchUp(kStick, {-40.0f, s.y});
             in.postTouchUp(kLook, {l.x, 1100.0f}); // and the look's off the top
             in.postTouchUp(kPress, p);
             in.postKey("W", false);
         },
         false, false, 1, false},
        {"the system cancels every touch",
         [](engine::Input& in, glm::vec2, glm::vec2, glm::vec2) {
             in.postTouchCancel(kStick);
             in.postTouchCancel(kLook);
             in.postTouchCancel(kPress);
             in.postKey("W", false);
         },
         false, false, 0, false},
        {"the window loses the focus with all held, the W key too",
         [](engine::Input& in, glm::vec2, glm::vec2, glm::vec2) { in.postFocusLost(); }, false, false, 0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const glm::vec2 stick = centreOf("/Canvas/Joystick"), press = centreOf("/Canvas/JumpButton");
        glm::vec2 look = lookFrom;
        play(21, [&](int f) {
            if (f == 0) {
                input->postKey("W", true);
                input->postTouchDown(kStick, stick);
                input->postTouchDown(kLook, look);
                input->postTouchDown(kPress, press);
                return;
            }
            input->postTouchMove(kStick, stick + glm::vec2(std::min(f, 10) * 12.0f, 0.0f));
            look = lookFrom + glm::vec2(10.0f * f, 0.0f);
            input->postTouchMove(kLook, look);
            input->postTouchMove(kPress, press + glm::vec2(f % 2 ? 6.0f : -6.0f, 4.0f));
        });
        const Outcome held = outcome();
        EXPECT_GT(held.walk.x, 0.9f) << "the stick walks right";
        EXPECT_NEAR(held.walk.y, 0.0f, 0.05f);
        EXPECT_NEAR(held.turned, lookAlone, 0.01f) << "only the look finger turns the view, by its drag";
        EXPECT_EQ(held.jumps, 0);

        c.end(*input, stick + glm::vec2(120.0f, 0.0f), look, press + glm::vec2(6.0f, 4.0f));
        frames(3);
        const Outcome after = outcome();
        EXPECT_EQ(glm::length(after.walk) > 0.5f, c.walking);
        EXPECT_EQ(after.stickHeld, c.stickHeld);
        EXPECT_EQ(after.jumps, c.jumps);
        EXPECT_EQ(after.keyWalk, c.keyWalk);
        EXPECT_NEAR(after.turned, lookAlone, 0.01f) << "ending the touches turns nothing";
        frames(30);
        EXPECT_NEAR(outcome().turned, lookAlone, 0.01f) << "nothing turns afterwards";
    }
}

} // namespace
