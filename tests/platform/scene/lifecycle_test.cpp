/*
 * Drives small scenes frame by frame through the fixture and checks the order in which component
 * callbacks run, then handles, delayed removal, transforms, lookups and random ranges.
 * StepRecorder components write texts such as "a:update" into the fixture's log, so an expected
 * order is a plain list of strings. The table cases share one scene and one pattern: load, step
 * once, clear the log, act, compare. The last test counts callbacks instead, over a chain of three
 * component classes that override different steps.
 */
#include <functional>

#include "support/SceneFixture.h"
#include "support/StepRecorder.h"

namespace {

using testsupport::SceneFixture;

// A is active and enabled, B is inactive, and C is active with a disabled component. On load, a
// gets create and enable, c gets create alone, and b gets nothing until its object is activated.
const char* kScene = R"({
  "objects": [
    {"name": "A", "components": [{"type": "StepRecorder", "label": "a"}],
     "children": [
       {"name": "B", "active": false, "components": [{"type": "StepRecorder", "label": "b"}]},
       {"name": "C", "components": [{"type": "StepRecorder", "label": "c", "enabled": false}]}
     ]}
  ]
})";

struct LifecycleCase {
    const char* name;
    std::function<void(SceneFixture&)> act;
    std::vector<std::string> expected;
};

class Lifecycle : public SceneFixture, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(Lifecycle, StepsRunInTheGameOrder) {
    load(kScene);
    step();
    // The first step uses up a:start. Clearing drops it along with the load's entries, so the
    // expected list holds only what follows from the action.
    log.clear();
    GetParam().act(*this);
    EXPECT_EQ(log.texts(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Lifecycle,
    ::testing::Values(
        LifecycleCase{"activate_parent_of_inactive_child",
                      [](SceneFixture& f) {
                          // B was loaded inactive, so this activation brings its first create as
                          // well as its enable. Its start then comes before every update of the
                          // frame, a's included.
                          f.object("/A/B").setActive(true);
                          f.step();
                      },
                      {"b:create", "b:enable", "b:start", "a:update", "b:update", "a:late", "b:late"}},
        LifecycleCase{"deactivate_runs_disable_only_for_enabled",
                      [](SceneFixture& f) { f.object("/A").setActive(false); },
                      {"a:disable"}},
        LifecycleCase{"enable_a_disabled_component",
                      [](SceneFixture& f) {
                          f.component<StepRecorder>("/A/C").setEnabled(true);
                          f.step();
                      },
                      {"c:enable", "c:start", "a:update", "c:update", "a:late", "c:late"}},
        // Children are taken down before their parents.
        LifecycleCase{"destroy_waits_for_the_end_of_the_frame",
                      [](SceneFixture& f) {
                          // The frame still runs a's update and late steps before the teardown. c
                          // gets destroy without disable because it was never enabled, and b gets
                          // neither because it was never created.
                          f.scene->destroy(f.object("/A"));
                          f.log.info("requested");
                          f.step();
                      },
                      {"requested", "a:update", "a:late", "a:disable", "c:destroy", "a:destroy"}},
        LifecycleCase{
            "add_at_run_time_starts_before_its_first_update",
            [](SceneFixture& f) {
                auto& r = f.object("/A").addComponent<StepRecorder>();
                // Create and enable are logged under the label r before addComponent returns, so
                // only start and the later steps carry n.
                r.label = "n";
                f.log.info("added");
                f.step();
            },
            {"r:create", "r:enable", "added", "n:start", "a:update", "n:update", "a:late", "n:late"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFixture, LoadRunsCreateAndEnableInSceneOrderThenStartBeforeFirstUpdate) {
    load(kScene);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"a:create", "a:enable", "c:create"}));
    step();
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"a:create", "a:enable", "c:create", "a:start",
                                                     "a:update", "a:late"}));
}

TEST_F(SceneFixture, HandlesReadEmptyOnceTheTargetIsDestroyed) {
    load(kScene);
    engine::Ref<engine::Object> a = &object("/A");
    // This component sits on a child, so the checks below also cover a target that goes away with
    // its parent.
    engine::Ref<StepRecorder> b = object("/A/B").getComponent<StepRecorder>();
    scene->destroy(*a);
    EXPECT_TRUE(a);
    step();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(b.expired());
    EXPECT_EQ(scene->find("/A"), nullptr);
}

TEST_F(SceneFixture, DelayedDestroyRemovesAfterTheDelay) {
    load(kScene);
    scene->destroy(object("/A"), 0.5);
    // 0.45 s falls short of the 0.5 s delay and the next call brings the total to 0.55 s, which
    // keeps both checks off the exact end.
    stepSeconds(0.45);
    EXPECT_NE(scene->find("/A"), nullptr);
    stepSeconds(0.1);
    EXPECT_EQ(scene->find("/A"), nullptr);
}

TEST_F(SceneFixture, TransformKeepsWorldPoseWhenReparentedAndReadsEulerIn0To360) {
    auto& s = makeScene();
    auto& p = s.createObject("P");
    auto& c = s.createObject("C");
    p.transform().setPosition({10, 0, 0});
    p.transform().setEulerAngles({0, 90, 0});
    c.transform().setPosition({10, 0, 5});
    // Passing true keeps the world pose. C lies (0, 0, 5) from P, and P's yaw of 90 turns local +x
    // toward world -z, so the offset becomes -5 on P's local x.
    c.transform().setParent(&p.transform(), true);
    EXPECT_NEAR(glm::length(c.transform().position() - glm::vec3(10, 0, 5)), 0, 1e-4);
    EXPECT_NEAR(c.transform().localPosition().x, -5, 1e-4);
    c.transform().setLocalEulerAngles({0, -90, 0});
    EXPECT_NEAR(c.transform().localEulerAngles().y, 270, 1e-3);
    EXPECT_NEAR(c.transform().eulerAngles().y, 0, 1e-3);
    // A positive yaw turns forward (+z) toward +x.
    EXPECT_NEAR(p.transform().forward().x, 1, 1e-5);
    c.transform().setLocalEulerAngles({30, 200, 10});
    auto e = c.transform().localEulerAngles();
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 200, 1e-3);
    EXPECT_NEAR(e.z, 10, 1e-3);
    EXPECT_EQ(c.path(), "/P/C");
    EXPECT_EQ(p.child("C"), &c);
}

TEST_F(SceneFixture, LookupsFindByTagTypeAndInterfaceInSceneOrder) {
    load(R"({"objects": [
      {"name": "X", "tag": "Player", "active": false, "components": [{"type": "StepRecorder", "label": "x"}]},
      {"name": "Y", "tag": "Player", "children": [{"name": "Z", "components": [{"type": "StepRecorder", "label": "z"}]}]}
    ]})");
    // X comes first and has the same tag, but it is inactive and is passed over.
    EXPECT_EQ(scene->findWithTag("Player"), &object("/Y"));
    EXPECT_EQ(scene->findObjectOfType<StepRecorder>()->label, "z");
    EXPECT_EQ(scene->findObjectsOfType<StepRecorder>(true).size(), 2u);
    EXPECT_EQ(object("/Y").getComponentInChildren<engine::Component>()->object().name(), "Z");
}

TEST_F(SceneFixture, RandomRangesIncludeTheirEndsAsDocumented) {
    auto& s = makeScene();
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        // The whole number range leaves out its upper end, while the float range below may return
        // 7 itself.
        int v = s.random().range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        float f = s.random().range(3.0f, 7.0f);
        ASSERT_GE(f, 3.0f);
        ASSERT_LE(f, 7.0f);
        // The bounds alone would also hold if 0 never came up. With an even spread, 2000 draws
        // miss it with a chance of (2/3)^2000, practically nil.
        sawLow |= v == 0;
    }
    EXPECT_TRUE(sawLow);
    engine::Random a(7), b(7);
    EXPECT_EQ(a.range(0, 1000000), b.range(0, 1000000));
}

} // namespace

namespace {

// Steps that reach the frame however the class gets them: its own, one inherited from a base
// between it and Component, and an override that calls the base version.
struct StepCounter : engine::Component {
    GRIP_COMPONENT(StepCounter)
    int fixed = 0, updates = 0, late = 0;

protected:
    void onUpdate() override { ++updates; }
};

struct InheritsSteps : StepCounter {
    GRIP_COMPONENT(InheritsSteps)

protected:
    void onLateUpdate() override {
        // StepCounter has no late step, so the base version is Component's. The count of 6 in six
        // frames shows that calling it does not stop later calls.
        Component::onLateUpdate();
        ++late;
    }
};

struct CallsBaseStep : InheritsSteps {
    GRIP_COMPONENT(CallsBaseStep)

protected:
    void onUpdate() override {
        // InheritsSteps has no onUpdate of its own, so this runs StepCounter's. Each frame
        // therefore adds 2, which makes 12 over six frames.
        InheritsSteps::onUpdate();
        ++updates;
    }
    void onFixedUpdate() override {
        Component::onFixedUpdate();
        ++fixed;
    }
};

} // namespace

GRIP_REGISTER(StepCounter) {
}
GRIP_REGISTER(InheritsSteps) {
}
GRIP_REGISTER(CallsBaseStep) {
}

TEST_F(SceneFixture, StepsRunForEveryClassThatHasThemAlsoWhenTheyCallTheBaseStep) {
    auto& s = makeScene();
    auto& counter = s.createObject("A").addComponent<StepCounter>();
    auto& inherits = s.createObject("B").addComponent<InheritsSteps>();
    auto& callsBase = s.createObject("C").addComponent<CallsBaseStep>();
    // 0.1 s in frames of 1/60 s: five fixed steps of 0.02 s and six frames.
    step(6);
    EXPECT_EQ(counter.updates, 6);
    EXPECT_EQ(counter.late + counter.fixed, 0);
    EXPECT_EQ(inherits.updates, 6);
    EXPECT_EQ(inherits.late, 6);
    EXPECT_EQ(callsBase.updates, 12);
    EXPECT_EQ(callsBase.late, 6);
    EXPECT_EQ(callsBase.fixed, 5);
}
