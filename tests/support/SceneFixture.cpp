/*
 * Gives a test one current scene at a time, built empty or loaded from JSON text, and drives it
 * frame by frame without the runner. The fixture owns that scene, and stepping and lookups go
 * through the `scene` pointer, so a test makes or loads a scene first. Making or loading another
 * ends the one before, and references to it with it.
 */
#include "support/SceneFixture.h"

#include "platform/ads/AdService.h"

namespace testsupport {

SceneFixture::SceneFixture() {
    manager = context.set(std::make_unique<engine::SceneManager>(context));
}

SceneFixture::~SceneFixture() {
    // The scene goes before the fixture's members are destroyed, in whatever order they are
    // declared.
    owned_.reset();
}

engine::Scene& SceneFixture::makeScene(const std::string& name) {
    // Assigning alone would build the new scene while the old one still lived in the same context.
    owned_.reset();
    owned_ = std::make_unique<engine::Scene>(context, name);
    owned_->finishLoad();
    scene = owned_.get();
    return *scene;
}

nlohmann::json SceneFixture::shippedSceneJson(const std::string& name) {
    nlohmann::json doc;
    engine::LoadIssues issues;
    EXPECT_TRUE(engine::SceneLoader::readSceneJson(name, doc, issues))
        << (issues.errors.empty() ? "" : issues.errors.front());
    return doc;
}

engine::Scene& SceneFixture::load(const std::string& json, const std::string& name) {
    owned_.reset();
    engine::LoadIssues issues;
    issues.file = name + ".json";
    owned_ = engine::SceneLoader::loadText(context, json, name, issues);
    if (!owned_) {
        std::string all;
        for (auto& e : issues.errors)
            all += e + "\n";
        throw std::runtime_error("scene did not load:\n" + all);
    }
    scene = owned_.get();
    return *scene;
}

// The scene tried here is local, so the test's current scene stays as it was.
std::string SceneFixture::loadErrors(const std::string& json) {
    engine::LoadIssues issues;
    issues.file = "bad.json";
    auto s = engine::SceneLoader::loadText(context, json, "Bad", issues);
    std::string all;
    for (auto& e : issues.errors)
        all += e + "\n";
    if (s) all = "(loaded without errors)";
    return all;
}

void SceneFixture::step(int frames, double dt) {
    for (int i = 0; i < frames; ++i) {
        // As the runner does: the ad service delivers its outcomes first, and the scene's clock
        // stands still while an advertisement covers the game.
        engine::AdService* ads = context.get<engine::AdService>();
        // Ads get the full dt even while the scene gets 0, so their time still passes.
        if (ads) ads->tick(dt);
        scene->frame(ads && ads->isShowing() ? 0.0 : dt, false);
        settings.flush();
    }
}

void SceneFixture::stepSeconds(double seconds, double dt) {
    // The margin absorbs rounding: thirty steps of 1/60 may sum to just under 0.5, which would
    // otherwise cost a 31st frame.
    double end = scene->time() + seconds - 1e-9;
    while (scene->time() < end)
        step(1, dt);
}

engine::Object& SceneFixture::object(const std::string& path) {
    engine::Object* o = scene->find(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
}

} // namespace testsupport
