/*
 * Checks how scene files become live objects and how event hooks call into them. The components
 * below register fields and operations under names, and scenes written as JSON refer to those
 * names. Loading a scene turns paths and asset names into references, and firing a hook then runs
 * its bindings against the targets, which note what reached them. The same registration data
 * serves to write values back out as JSON. Scenes with faults must be turned down with messages
 * that name the place, before a component of theirs has run.
 */
#include "platform/render/Material.h"
#include "support/SceneFixture.h"
#include "support/StepRecorder.h"

namespace {

using testsupport::SceneFixture;

// A shared record a binding can pass to an operation, like an item to a message box.
struct Note : engine::Asset {
    GRIP_RECORD(Note)
    std::string text;
};

// Takes a text or a note under one operation name, and a set of layers.
struct Board : engine::Component {
    // The three operations add to one list, each with its own prefix, so a test can tell which of
    // them a binding reached and in what order.
    GRIP_COMPONENT(Board)
    engine::LayerMask mask;
    std::vector<std::string> shown;
    void Show(std::string text) { shown.push_back("text:" + text); }
    // Takes a shared pointer, so the scene's own record can be passed without copying it; a null
    // note is put down as "none".
    void ShowNote(std::shared_ptr<Note> note) { shown.push_back("note:" + (note ? note->text : "none")); }
    // Registered without a second form that takes a note, so an asset argument has nothing to
    // match here and must be an error.
    void Only(std::string text) { shown.push_back("only:" + text); }
};

// Walks at a speed a scene sets; how fast it goes and whether it stands are its own to keep.
struct Walker : engine::Component {
    GRIP_COMPONENT(Walker)
    float speed = 1.0f;
    glm::vec3 velocity{0.0f};
    bool grounded = false;
    // Both values are worked out from the speed on each update, so before the first step the
    // velocity is still zero and the walker is not grounded.
    void onUpdate() override {
        velocity = {0.0f, 0.0f, speed};
        grounded = true;
    }
};

// Keeps pace with a walker that a binding names by the object that carries it.
struct Pacer : engine::Component {
    GRIP_COMPONENT(Pacer)
    std::vector<float> paces;
    // Copies the speed at the moment of the call and keeps no hold on the walker.
    void Match(Walker& walker) { paces.push_back(walker.speed); }
};

// Carries the kinds of reference a scene can write: hooks with bindings, a reference to a
// component and a list of references to objects.
struct Hooked : engine::Component {
    GRIP_COMPONENT(Hooked)
    engine::EventHook onDone;
    // Left out of the scenes here, to show that a hook without bindings counts as not set.
    engine::EventHook onMaybe;
    // Written in the scene as an object's path and resolved to the StepRecorder on it; it becomes
    // empty once that object is destroyed.
    engine::Ref<StepRecorder> other;
    std::vector<engine::Ref<engine::Object>> targets;
};

} // namespace

// The strings are the keys a scene uses and the names that error messages repeat, so renaming one
// means changing the scenes too.
GRIP_REGISTER(Hooked) {
    b.field("onDone", &Hooked::onDone);
    b.field("onMaybe", &Hooked::onMaybe);
    b.field("other", &Hooked::other);
    b.field("targets", &Hooked::targets);
}

GRIP_REGISTER(Walker) {
    b.field("speed", &Walker::speed);
    // Registered for writing out only: a scene or binding that tries to set it gets an error.
    b.readOnly("velocity", &Walker::velocity);
    b.readOnly("grounded", &Walker::grounded);
}

GRIP_REGISTER(Pacer) {
    // The parameter type is part of what is registered: from Walker& the loader knows that the
    // argument names an object which must carry a Walker.
    b.op("Match", &Pacer::Match);
}

GRIP_REGISTER_RECORD(Note) {
    b.field("text", &Note::text);
}

GRIP_REGISTER(Board) {
    b.field("mask", &Board::mask);
    b.op("Show", &Board::Show);
    // The same name as the line above on purpose. The two are told apart by the kind of argument,
    // text or Note, and an asset of another kind matches neither.
    b.op("Show", &Board::ShowNote);
    b.op("Only", &Board::Only);
}

namespace {

// The first two bindings call operations, without and with an argument. The third names the field
// "flag" as its method, which sets the field to the argument. H also lists itself among its
// targets, so a reference may point back at the object being loaded.
const char* kHookScene = R"({
  "objects": [
    {"name": "T", "components": [{"type": "StepRecorder", "label": "t"}]},
    {"name": "H", "components": [{"type": "Hooked", "other": "/T", "targets": ["/T", "/H"],
      "onDone": [{"target": "/T", "type": "StepRecorder", "method": "Ping"},
                 {"target": "/T", "type": "StepRecorder", "method": "SetValue", "arg": 2.5},
                 {"target": "/T", "type": "StepRecorder", "method": "flag", "arg": true}]}]}
  ]
})";

TEST_F(SceneFixture, HookRunsBindingsThenListenersInOrderOverASnapshot) {
    load(kHookScene);
    auto& h = component<Hooked>("/H");
    auto& t = component<StepRecorder>("/T");
    EXPECT_TRUE(h.onDone.isSet());
    EXPECT_FALSE(h.onMaybe.isSet());
    EXPECT_EQ(h.other.get(), &t);
    ASSERT_EQ(h.targets.size(), 2u);
    // Drops whatever was logged while loading, so the comparison below sees the effects of the
    // fire alone.
    log.clear();
    int added = 0;
    // The listener adds another one while the hook is running. The fire works on the list as it
    // stood at the start, so the new one does not run in this round and added stays 0.
    h.onDone.addListener([&] {
        log.info("listener");
        h.onDone.addListener([&] { ++added; });
    });
    h.onDone.fire();
    // Three bindings ran but two logged: setting the flag leaves no line and is checked by its
    // value below.
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"t:ping", "t:value", "listener"}));
    EXPECT_EQ(added, 0);
    EXPECT_FLOAT_EQ(t.lastValue, 2.5f);
    EXPECT_TRUE(t.flag);

    // Takes away what code added and leaves the scene's bindings in place, so the next fire still
    // pings and sets the value.
    h.onDone.removeAllListeners();
    log.clear();
    h.onDone.fire();
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"t:ping", "t:value"}));
}

TEST_F(SceneFixture, HookSkipsABindingWhoseTargetIsGone) {
    load(kHookScene);
    scene->destroy(object("/T"));
    // The step lets the destruction finish, so the hook fires when its target is really gone.
    step();
    component<Hooked>("/H").onDone.fire();
    // The reference tests as false and does not keep an old address, so code can check it before
    // use.
    EXPECT_FALSE(component<Hooked>("/H").other);
}

// The scene file names its layers; only "Default" is there without it.
TEST_F(SceneFixture, LayersComeFromTheSceneFileAndMasksReadAndWriteTheirNames) {
    load(R"({"layers": {"Interactable": 8, "Player": 9},
             "objects": [{"name": "B", "layer": "Player", "components": [{"type": "Board", "mask": ["Interactable", "Default"]}]},
                         {"name": "E", "layer": 12, "components": [{"type": "Board"}]}]})");
    const engine::Layers& layers = scene->layers();
    EXPECT_EQ(layers.index("Interactable"), 8);
    EXPECT_EQ(layers.index("Default"), 0);
    EXPECT_EQ(layers.name(9), "Player");
    // Layer 12 is in use by E but has no name, which gives an empty string and not an error.
    EXPECT_EQ(layers.name(12), "");
    EXPECT_EQ(object("/B").layer(), 9);
    EXPECT_EQ(object("/E").layer(), 12);
    auto& b = component<Board>("/B");
    // One bit per layer: Interactable is bit 8 and Default bit 0, so the value is 256 + 1 = 257.
    EXPECT_EQ(b.mask.value, (1u << 8) | 1u);
    // The object itself is on layer 9; its own layer has no effect on the mask of its component.
    EXPECT_FALSE(b.mask.contains(9));
    EXPECT_EQ(component<Board>("/E").mask.value, 0u);
    const engine::FieldInfo* f = b.type().field("mask");
    ASSERT_NE(f, nullptr);
    // Names come out by layer number, not in the order the scene gave them, so Default stands
    // first here although it was listed second.
    EXPECT_EQ(f->write(&b), nlohmann::json({"Default", "Interactable"}));
    // A layer the scene does not name is written as its number.
    b.mask.value |= 1u << 12;
    EXPECT_EQ(f->write(&b), nlohmann::json({"Default", "Interactable", 12}));

    // Another scene has only the names its own file gives.
    load(R"({"objects": []})", "Other");
    EXPECT_EQ(scene->layers().index("Default"), 0);
    EXPECT_FALSE(scene->layers().index("Interactable"));
}

// One operation name, two kinds of argument: the binding's constant picks the operation, and
// an asset constant arrives as the very record the scene lists, not a copy.
TEST_F(SceneFixture, BindingPassesAnAssetToTheOperationThatTakesIt) {
    load(R"({"assets": {"hello": {"type": "Note", "text": "hi"}},
      "objects": [{"name": "B", "components": [{"type": "Board"}, {"type": "Hooked",
        "onDone": [{"target": "/B", "type": "Board", "method": "Show", "arg": {"asset": "hello"}},
                   {"target": "/B", "type": "Board", "method": "Show", "arg": "plain"}]}]}]})");
    auto& h = component<Hooked>("/B");
    auto& b = component<Board>("/B");
    h.onDone.fire();
    // The bindings run in the order of the file, each reaching the form of Show that fits its
    // argument.
    EXPECT_EQ(b.shown, (std::vector<std::string>{"note:hi", "text:plain"}));
    ASSERT_TRUE(h.onDone.bindings()[0].arg.has_value());
    // Compares pointers, so a copy with the same text would fail.
    EXPECT_EQ(h.onDone.bindings()[0].arg->asAsset(), scene->assets().at("hello"));
    auto written = engine::Codec<engine::EventHook>::write(h.onDone);
    // Written as an object with an "asset" key and not as a bare name, since a plain string would
    // be read back as text.
    EXPECT_EQ(written[0]["arg"], nlohmann::json({{"asset", "hello"}}));
    EXPECT_EQ(written[1]["arg"], "plain");
}

TEST_F(SceneFixture, BindingPassesAComponentOfTheObjectItNames) {
    load(R"({"objects": [{"name": "W", "components": [{"type": "Walker", "speed": 3}]},
      {"name": "P", "components": [{"type": "Pacer"}, {"type": "Hooked",
        "onDone": [{"target": "/P", "type": "Pacer", "method": "Match", "arg": "/W"}]}]}]})");
    // The argument "/W" is a plain string in the file; because Match takes a Walker, it is read as
    // an object's path and the Walker on that object is passed.
    auto& h = component<Hooked>("/P");
    h.onDone.fire();
    EXPECT_EQ(component<Pacer>("/P").paces, std::vector<float>{3.0f});
    // Written back as the path, so what is saved can be loaded again.
    EXPECT_EQ(engine::Codec<engine::EventHook>::write(h.onDone)[0]["arg"], "/W");
}

// What the walker keeps is written out (state dumps, the inspector) as it stands, but nothing
// outside may set it: no scene read, no binding, no tick box in the inspector.
TEST_F(SceneFixture, ReadOnlyFieldsAreWrittenOutButCannotBeSet) {
    load(R"({"objects": [{"name": "A", "components": [{"type": "Walker", "speed": 2}]}]})");
    Walker& walker = component<Walker>("A");
    // One update is needed before there is anything to see: with speed 2 the velocity becomes (0,
    // 0, 2).
    step();
    const engine::TypeInfo& type = walker.type();
    EXPECT_EQ(type.field("velocity")->write(&walker), nlohmann::json({0.0, 0.0, 2.0}));
    EXPECT_EQ(type.field("grounded")->write(&walker), true);
    for (const char* name : {"velocity", "grounded"}) {
        const engine::FieldInfo& f = *type.field(name);
        // The field is marked read-only and also lacks every way of setting it, so code that
        // forgets to look at the mark finds nothing to call.
        EXPECT_TRUE(f.readOnly && !f.read && !f.assign && !f.boolRef) << name;
    }
    // An ordinary field of the same class, to show that the mark belongs to the field and not to
    // the class.
    EXPECT_FALSE(type.field("speed")->readOnly);
}

// One faulty scene and the pieces of text its errors must contain. The name is used for the test
// as it stands, so it has to be letters, digits and underscores, and unique in the table.
struct BadScene {
    const char* name;
    std::string json;
    std::vector<std::string> mentions;
};

class LoaderErrors : public SceneFixture, public ::testing::WithParamInterface<BadScene> {};

TEST_P(LoaderErrors, NameTheFileTheObjectAndTheField) {
    std::string errors = loadErrors(GetParam().json);
    // This is the text loadErrors gives when a scene loads after all; checking it first makes that
    // failure plain.
    EXPECT_NE(errors, "(loaded without errors)");
    // All pieces must be there, in any order, so a message has to give both the place and the
    // reason.
    for (auto& m : GetParam().mentions)
        EXPECT_NE(errors.find(m), std::string::npos) << "missing \"" << m << "\" in:\n" << errors;
    // StepRecorder logs what it does, so an empty log shows that the good components beside a
    // faulty one were not started either.
    EXPECT_EQ(log.lines().size(), 0u) << "no component of a bad scene may run";
}

// Places are given as object path, class and field, as in "/A: Hooked.other", and list items count
// from 0, so the second name of a mask is "item 1". The layers block with several faults expects
// them all in one load. There the clash on 9 is put on Player, though it is written first: the
// JSON library keeps keys sorted, so Crowd is read before it.
INSTANTIATE_TEST_SUITE_P(
    Table, LoaderErrors,
    ::testing::Values(
        BadScene{"malformed",
                 R"({"objects": [
  {"name": "A",}
]})",
                 {"bad.json", "line 2", "malformed JSON"}},
        BadScene{"unknown_class",
                 R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                 {"bad.json", "/A", "unknown class \"Nope\""}},
        BadScene{"unknown_field",
                 R"({"objects": [{"name": "A", "components": [{"type": "StepRecorder", "lable": "x"}]}]})",
                 {"/A: StepRecorder", "unknown field \"lable\""}},
        BadScene{"wrong_type",
                 R"({"objects": [{"name": "A", "components": [{"type": "StepRecorder", "flag": 1}]}]})",
                 {"/A: StepRecorder.flag", "expected true or false"}},
        BadScene{"dangling_path",
                 R"({"objects": [{"name": "A", "components": [{"type": "Hooked", "other": "/Missing"}]}]})",
                 {"/A: Hooked.other", "no object at \"/Missing\""}},
        BadScene{"unknown_operation",
                 R"({"objects": [{"name": "A", "components": [{"type": "StepRecorder"}, {"type": "Hooked",
                     "onDone": [{"target": "/A", "type": "StepRecorder", "method": "Pong"}]}]}]})",
                 {"/A: Hooked.onDone", "no operation \"Pong\""}},
        BadScene{"missing_argument",
                 R"({"objects": [{"name": "A", "components": [{"type": "StepRecorder"}, {"type": "Hooked",
                     "onDone": [{"target": "/A", "type": "StepRecorder", "method": "SetValue"}]}]}]})",
                 {"SetValue needs an \"arg\""}},
        BadScene{"unknown_asset",
                 R"({"objects": [], "assets": {"x": {"type": "Mystery"}}})",
                 {"assets/x", "unknown asset type"}},
        BadScene{"unknown_prefab", R"({"objects": [{"prefab": "Door"}]})", {"unknown prefab \"Door\""}},
        BadScene{"unknown_layer",
                 R"({"layers": {"Interactable": 8}, "objects": [{"name": "A", "layer": "Nowhere"}]})",
                 {"/A.layer", "unknown layer \"Nowhere\"", "\"layers\" block"}},
        // The engine knows no layer but "Default" of its own.
        BadScene{"layer_not_in_the_file",
                 R"({"objects": [{"name": "A", "layer": "Interactable"}]})",
                 {"/A.layer", "unknown layer \"Interactable\""}},
        BadScene{
            "mask_unknown_layer",
            R"({"layers": {"Interactable": 8}, "objects": [{"name": "A", "components": [{"type": "Board", "mask": ["Interactable", "Walls"]}]}]})",
            {"/A: Board.mask", "item 1", "unknown layer \"Walls\""}},
        BadScene{
            "layers_block_faults",
            R"({"layers": {"Default": 3, "Hands": 40, "": 5, "Player": 9, "Crowd": 9, "Water": "four"}, "objects": []})",
            {"layers.Default: \"Default\" is always layer 0", "layers.Hands: expected a layer number 0..31",
             "a layer needs a name", "layer 9 is \"Crowd\" already",
             "layers.Water: expected a layer number"}},
        BadScene{"layers_block_not_an_object",
                 R"({"layers": ["Interactable"], "objects": []})",
                 {"layers", "expected the layer numbers by name"}},
        BadScene{"mask_not_names",
                 R"({"objects": [{"name": "A", "components": [{"type": "Board", "mask": 256}]}]})",
                 {"/A: Board.mask", "list of layer names"}},
        BadScene{"asset_arg_unknown",
                 R"({"objects": [{"name": "A", "components": [{"type": "Board"}, {"type": "Hooked",
                     "onDone": [{"target": "/A", "type": "Board", "method": "Show", "arg": {"asset": "nope"}}]}]}]})",
                 {"/A: Hooked.onDone", "no asset \"nope\""}},
        BadScene{"asset_arg_wrong_kind",
                 R"({"assets": {"grey": {"type": "Material", "colour": [0.5, 0.5, 0.5]}},
                     "objects": [{"name": "A", "components": [{"type": "Board"}, {"type": "Hooked",
                     "onDone": [{"target": "/A", "type": "Board", "method": "Show", "arg": {"asset": "grey"}}]}]}]})",
                 {"/A: Hooked.onDone", "\"grey\" is a Material", "string or asset Note"}},
        BadScene{"component_arg_missing",
                 R"({"objects": [{"name": "A", "components": [{"type": "Pacer"}, {"type": "Hooked",
                     "onDone": [{"target": "/A", "type": "Pacer", "method": "Match", "arg": "/A"}]}]}]})",
                 {"/A: Hooked.onDone", "object /A has no Walker", "Match takes an object with a Walker"}},
        BadScene{"asset_arg_to_text_only",
                 R"({"assets": {"hello": {"type": "Note", "text": "hi"}},
                     "objects": [{"name": "A", "components": [{"type": "Board"}, {"type": "Hooked",
                     "onDone": [{"target": "/A", "type": "Board", "method": "Only", "arg": {"asset": "hello"}}]}]}]})",
                 {"Only takes string, got asset"}},
        BadScene{
            "read_only_field",
            R"({"objects": [{"name": "A", "components": [{"type": "Walker", "speed": 2, "velocity": [0, 0, 1]}]}]})",
            {"/A: Walker.velocity", "velocity is runtime state, kept by Walker itself: it cannot be set"}},
        BadScene{"read_only_bool_field",
                 R"({"objects": [{"name": "A", "components": [{"type": "Walker", "grounded": true}]}]})",
                 {"/A: Walker.grounded", "runtime state"}},
        BadScene{"read_only_field_from_a_binding",
                 R"({"objects": [{"name": "A", "components": [{"type": "Walker"}, {"type": "Hooked",
                     "onDone": [{"target": "/A", "type": "Walker", "method": "grounded", "arg": true}]}]}]})",
                 {"/A: Hooked.onDone", "grounded"}},
        BadScene{"unknown_top_level", R"({"objects": [], "stuff": 1})", {"unknown top-level key \"stuff\""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFixture, PrefabInstancesTakeOverridesAndRelativeReferences) {
    // The prefab's reference "./Handle" is relative to the object that holds it, so it can be
    // resolved anew for each instance. Overrides are keyed by the child's path inside the prefab,
    // then by component class; "active" stands beside the classes because it belongs to the
    // object.
    load(R"({
      "prefabs": {"Door": {"name": "Door", "components": [{"type": "Hooked", "other": "./Handle"}],
                           "children": [{"name": "Handle", "components": [{"type": "StepRecorder", "label": "handle"}]}]}},
      "objects": [
        {"prefab": "Door", "name": "Door1", "transform": {"position": [1, 2, 3]}},
        {"prefab": "Door", "name": "Door2", "overrides": {"Handle": {"StepRecorder": {"label": "second"}, "active": false}}}
      ]})");
    // Door1 has no overrides and keeps the prefab's label, so the change made for Door2 did not
    // reach the prefab itself.
    EXPECT_EQ(component<Hooked>("/Door1").other->label, "handle");
    EXPECT_EQ(object("/Door1").transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(object("/Door2/Handle").getComponent<StepRecorder>()->label, "second");
    EXPECT_FALSE(object("/Door2/Handle").activeSelf());
    // Door2 must refer to its own handle, not to Door1's or the prefab's, and an inactive object
    // can still be referred to.
    EXPECT_EQ(component<Hooked>("/Door2").other->object().path(), "/Door2/Handle");
}

} // namespace
