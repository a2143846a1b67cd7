/*
 * Builds a scene with three event buttons and three cameras, then checks what a tap stores and
 * which camera it leaves running. A fired button pulses first; its bound calls, which save the
 * event's number and set the shown name, take effect after that, together with the camera switch.
 * The saved number is capped by the progress stored before loading.
 */
#include "menus/EventBtn.h"
#include "menus/EventName.h"
#include "menus/EventSelector.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace {

// Button k is bound to save 4 + k and to show "Event k", so events follow on from chapters 0 to 3.
// Object entries all end in a comma because Name and Selector come after them; assets get theirs
// in front, except for the first.
std::string eventScene() {
    std::string assets, objects;
    for (int k = 0; k < 3; ++k) {
        std::string n = std::to_string(k);
        assets += std::string(k ? "," : "") + R"("rt)" + n +
                  R"(": {"type": "RenderTexture", "width": 4, "height": 4})";
        objects += R"({"name": "Cam)" + n + R"(", "components": [{"type": "Camera", "targetTexture": "rt)" +
                   n + R"("}]},
          {"name": "Event)" +
                   n + R"(", "components": [{"type": "Button"}, {"type": "EventBtn", "onClick": [
             {"target": "/Event)" +
                   n + R"(", "type": "EventBtn", "method": "SaveEventLID", "arg": )" + std::to_string(4 + k) +
                   R"(},
             {"target": "/Name", "type": "EventName", "method": "SetEventName", "arg": "Event )" +
                   n + R"("}]}],
           "children": [{"name": "Picture", "components": [{"type": "RawImage"}]}]},)";
    }
    return R"({"assets": {)" + assets + R"(}, "objects": [)" + objects + R"(
      {"name": "Name", "components": [{"type": "Text"}, {"type": "EventName"}]},
      {"name": "Selector", "components": [{"type": "EventSelector", "Camera0": "/Cam0", "Camera1": "/Cam1", "Camera2": "/Cam2",
         "Event0": "/Event0", "Event1": "/Event1", "Event2": "/Event2"}]}]})";
}

class Events : public testsupport::SceneFixture {
protected:
    void open(std::optional<int> passed) {
        if (passed) settings.setInt("TotalPassChapter", *passed);
        load(eventScene());
        step();
    }
    void tap(int k) {
        component<engine::Button>("/Event" + std::to_string(k)).onClick.fire();
        // Waits out the 0.2 s pulse, since nothing is stored before it ends.
        stepSeconds(0.22);
    }
    std::string cameras() {
        std::string s;
        for (int k = 0; k < 3; ++k)
            s += object("/Cam" + std::to_string(k)).activeSelf() ? '1' : '0';
        return s;
    }
};

struct EventCase {
    const char* name;
    std::optional<int> passed;
    int button;
    int chapter;
};

class EventChoice : public Events, public ::testing::WithParamInterface<EventCase> {};

// The stored value is the smaller of the event's number and the progress: button 1 stands for 5,
// so progress 3 stores 3 and progress 6 stores 5. Without any progress the result is 0.
TEST_P(EventChoice, StoresTheEventButNeverPastTheProgressReached) {
    open(GetParam().passed);
    tap(GetParam().button);
    EXPECT_EQ(settings.getInt("chapter", -1), GetParam().chapter);
}

INSTANTIATE_TEST_SUITE_P(Progress, EventChoice,
                         ::testing::Values(EventCase{"noProgress", std::nullopt, 0, 0},
                                           EventCase{"reachedThree", 3, 1, 3},
                                           EventCase{"reachedSix", 6, 1, 5},
                                           EventCase{"reachedSixLastEvent", 6, 2, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Events, EachButtonShowsItsCamerasPictureAndAChoiceLeavesOnlyThatCameraRunning) {
    open(6);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(component<engine::RawImage>("/Event" + std::to_string(k) + "/Picture").texture(),
                  component<engine::Camera>("/Cam" + std::to_string(k)).targetTexture());
    component<engine::Button>("/Event1").onClick.fire();
    // Six frames are about a tenth of a second, half of the pulse, so all three cameras must still
    // be on.
    step(6);
    EXPECT_EQ(cameras(), "111") << "not before the pulse ends";
    stepSeconds(0.2);
    EXPECT_EQ(cameras(), "010");
    EXPECT_EQ(component<engine::Text>("/Name").text(), "Event 1");
    // Camera 2 was switched off by the previous choice, so this also checks that a choice switches
    // its own camera back on.
    tap(2);
    EXPECT_EQ(cameras(), "001");
}

} // namespace
