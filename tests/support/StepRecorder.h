#pragma once

#include <string>

#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "support/SceneFixture.h"

// A component that writes each of its steps to the log as "label:step", for lifecycle tests.
class StepRecorder : public engine::Component {
    GRIP_COMPONENT(StepRecorder)

    std::string label = "r";
    int pings = 0;
    float lastValue = 0;
    bool flag = false;

    void Ping() {
        ++pings;
        note("ping");
    }
    void SetValue(float v) {
        lastValue = v;
        note("value");
    }
    void note(const std::string& what) { log().info(label + ":" + what); }

protected:
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onStart() override { note("start"); }
    void onUpdate() override { note("update"); }
    void onLateUpdate() override { note("late"); }
    void onDestroy() override { note("destroy"); }
};

namespace testsupport {

// A scene whose one object, "R", carries a step recorder, made on first use of rec().
class StepRecorderScene : public SceneFixture {
protected:
    StepRecorder& rec() {
        if (!rec_) {
            auto& s = makeScene();
            auto& o = s.createObject("R");
            rec_ = &o.addComponent<StepRecorder>();
            log.clear();
        }
        return *rec_;
    }
    StepRecorder* rec_ = nullptr;
};

} // namespace testsupport
