#include "support/SceneFixture.h"

namespace {

struct Greeter {
    virtual ~Greeter() = default;
    virtual std::string greet() const = 0;
};

// Data before the component part, so the component, the class and the interface sit at
// different addresses inside one instance.
struct Payload {
    virtual ~Payload() = default;
    int payload = 7;
};

struct LookupPlain : engine::Component {
    GRIP_COMPONENT(LookupPlain)
};

struct LookupFancy : Payload, engine::Component, Greeter {
    GRIP_COMPONENT(LookupFancy)
    std::string greet() const override { return "fancy " + name; }
    std::string name;
};

struct LookupFancier : LookupFancy {
    GRIP_COMPONENT(LookupFancier)
    std::string greet() const override { return "fancier " + name; }
};

} // namespace

GRIP_REGISTER(LookupPlain) {
}
GRIP_REGISTER(LookupFancy) {
    b.field("name", &LookupFancy::name);
}
GRIP_REGISTER(LookupFancier) {
    b.inherit<LookupFancy>();
}

namespace {

using testsupport::SceneFixture;

// The answers are remembered per concrete class: asking twice, and across objects of other
// classes, must give the same parts as a run-time cast would.
TEST_F(SceneFixture, LookupsByClassBaseAndInterfaceFindTheRightPartEveryTime) {
    load(R"({"objects": [
      {"name": "A", "components": [{"type": "LookupPlain"}, {"type": "LookupFancy", "name": "a"}]},
      {"name": "B", "components": [{"type": "LookupFancier", "name": "b"}, {"type": "LookupFancy", "name": "b2"}]}
    ]})");
    engine::Object& plain = scene->createObject("C");
    plain.addComponent<LookupPlain>();
    for (int round = 0; round < 2; ++round) {
        engine::Object& a = object("/A");
        engine::Object& b = object("/B");
        ASSERT_NE(a.getComponent<Greeter>(), nullptr);
        EXPECT_EQ(a.getComponent<Greeter>()->greet(), "fancy a");
        EXPECT_EQ(b.getComponent<Greeter>()->greet(), "fancier b");
        EXPECT_EQ(b.getComponent<LookupFancy>()->name, "b");
        EXPECT_EQ(b.getComponent<LookupFancy>()->payload, 7);
        EXPECT_EQ(b.getComponents<Greeter>().size(), 2u);
        EXPECT_EQ(b.getComponents<LookupFancier>().size(), 1u);
        EXPECT_EQ(a.getComponent<LookupFancier>(), nullptr);
        EXPECT_EQ(b.getComponent<LookupPlain>(), nullptr);
        EXPECT_EQ(plain.getComponent<Greeter>(), nullptr);
        EXPECT_EQ(plain.getComponent<LookupPlain>(), dynamic_cast<LookupPlain*>(plain.components()[0].get()));
        auto* asComponent = dynamic_cast<engine::Component*>(b.getComponent<Greeter>());
        EXPECT_EQ(asComponent, b.components()[0].get());
        EXPECT_EQ(scene->findObjectsOfType<Greeter>().size(), 3u);
    }
}

} // namespace
