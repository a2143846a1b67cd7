#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Context.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/settings/Settings.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <random>
#include <string>

using namespace engine;

namespace {

struct Box {
    glm::vec3 position;
    glm::vec3 size;
};

// 1,000 boxes over a 100 x 100 area: floor tiles, walls and crates, the same for every benchmark.
std::vector<Box> levelBoxes() {
    std::vector<Box> boxes;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> place(-50.0f, 50.0f);
    std::uniform_real_distribution<float> extent(0.3f, 3.0f);
    for (int i = 0; i < 100; ++i)
        boxes.push_back({{(i % 10) * 10.0f - 45.0f, -0.5f, (i / 10) * 10.0f - 45.0f}, {10, 1, 10}});
    while (boxes.size() < 1000)
        boxes.push_back(
            {{place(rng), extent(rng) * 0.5f, place(rng)}, {extent(rng), extent(rng), extent(rng)}});
    return boxes;
}

struct Rays {
    std::vector<glm::vec3> origins;
    std::vector<glm::vec3> directions;
    Rays() {
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> place(-45.0f, 45.0f);
        std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
        for (int i = 0; i < 256; ++i) {
            origins.emplace_back(place(rng), 1.5f, place(rng));
            float a = angle(rng);
            directions.emplace_back(std::sin(a), -0.1f, std::cos(a));
        }
    }
};

class EngineLevel {
public:
    EngineLevel() : context(log, settings), scene(context, "Bench") {
        scene.finishLoad();
        for (const Box& b : levelBoxes()) {
            Object& o = scene.createObject("Box");
            o.transform().setPosition(b.position);
            o.addComponent<BoxCollider>().setSize(b.size);
        }
        physics().syncAll();
    }
    PhysicsSystem& physics() { return *scene.system<PhysicsSystem>(); }

    Log log;
    Settings settings{log};
    Context context;
    Scene scene;
};

// The same boxes straight in Bullet, as a game without our layer would have them.
class BareLevel {
public:
    BareLevel() : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
        // As a careful game would: static boxes keep their bounds instead of refreshing them every step,
        // and loose bodies at rest sleep as soon as the engine's do.
        world.setForceUpdateAllAabbs(false);
        gDeactivationTime = PhysicsWorld::kSleepAfter;
        for (const Box& b : levelBoxes()) {
            auto shape = std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f);
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
            info.m_startWorldTransform.setOrigin(btVector3(b.position.x, b.position.y, b.position.z));
            auto body = std::make_unique<btRigidBody>(info);
            world.addRigidBody(body.get());
            shapes.push_back(std::move(shape));
            bodies.push_back(std::move(body));
        }
    }
    ~BareLevel() {
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

void BM_Raycast5Units_Engine(benchmark::State& state) {
    EngineLevel level;
    Rays rays;
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        auto hit = level.physics().raycast(rays.origins[i], rays.directions[i], 5.0f, ~0u);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
        i = (i + 1) % rays.origins.size();
    }
    state.counters["hitRate"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_Raycast5Units_Engine);

void BM_Raycast5Units_BareBullet(benchmark::State& state) {
    BareLevel level;
    Rays rays;
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        glm::vec3 o = rays.origins[i];
        glm::vec3 to = o + glm::normalize(rays.directions[i]) * 5.0f;
        btCollisionWorld::ClosestRayResultCallback cb(btVector3(o.x, o.y, o.z), btVector3(to.x, to.y, to.z));
        level.world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
        hits += cb.hasHit();
        benchmark::DoNotOptimize(cb.m_closestHitFraction);
        i = (i + 1) % rays.origins.size();
    }
    state.counters["hitRate"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_Raycast5Units_BareBullet);

// The play level's step: the 1,000 static boxes, 20 kinematic movers, 30 loose crates and the player.
// Both step benchmarks keep one world for the whole run and let it settle for kWarmSteps first, so
// they time a level in play, not the first steps that find every pair; under callgrind the steps
// of two runs of different lengths give the instructions of one step.
constexpr int kWarmSteps = 100;

struct PlayLevel {
    EngineLevel level;
    std::vector<Object*> movers;
    CharacterController* cc = nullptr;
    int frame = 0;

    PlayLevel() {
        for (int i = 0; i < 20; ++i) {
            Object& o = level.scene.createObject("Mover");
            o.transform().setPosition({i * 4.0f - 40.0f, 1.0f, 20.0f});
            o.addComponent<BoxCollider>().setSize({1, 1, 1});
            o.addComponent<Rigidbody>().setKinematic(true);
            movers.push_back(&o);
        }
        for (int i = 0; i < 30; ++i) {
            Object& o = level.scene.createObject("Crate");
            o.transform().setPosition({i * 2.0f - 30.0f, 3.0f, -20.0f});
            o.addComponent<BoxCollider>();
            o.addComponent<Rigidbody>();
        }
        Object& player = level.scene.createObject("Player");
        player.setTag("Player");
        player.transform().setPosition({0, 1.1f, 0});
        cc = &player.addComponent<CharacterController>();
        for (int i = 0; i < kWarmSteps; ++i)
            step();
    }
    void step() {
        float t = float(frame++) * 0.02f;
        for (std::size_t i = 0; i < movers.size(); ++i)
            movers[i]->transform().setPosition({i * 4.0f - 40.0f, 1.0f, 20.0f + std::sin(t + float(i))});
        cc->move(glm::vec3(std::sin(t), -0.1f, std::cos(t)) * 0.1f);
        level.physics().fixedStep(0.02);
    }
};

void BM_PhysicsStep_PlayLevel(benchmark::State& state) {
    static PlayLevel play;
    for (auto _ : state)
        play.step();
}
BENCHMARK(BM_PhysicsStep_PlayLevel);

struct BarePlayLevel {
    BareLevel level;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> movers;
    btRigidBody* player = nullptr;
    int frame = 0;

    btRigidBody& add(std::unique_ptr<btCollisionShape> shape, float mass, glm::vec3 at, bool kinematic) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        auto motion = std::make_unique<btDefaultMotionState>(
            btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        btRigidBody::btRigidBodyConstructionInfo info(mass, motion.get(), shape.get(), inertia);
        auto body = std::make_unique<btRigidBody>(info);
        if (kinematic) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        // Like the engine's bodies, kinematic ones meet static ones too (a moving trigger must hear
        // a static zone).
        level.world.addRigidBody(body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        btRigidBody& ref = *body;
        shapes.push_back(std::move(shape));
        motions.push_back(std::move(motion));
        bodies.push_back(std::move(body));
        return ref;
    }

    // The same bodies as PlayLevel, moved the same way by a game that talks to Bullet directly.
    BarePlayLevel() {
        for (int i = 0; i < 20; ++i)
            movers.push_back(&add(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)), 0,
                                  {i * 4.0f - 40.0f, 1.0f, 20.0f}, true));
        for (int i = 0; i < 30; ++i)
            add(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)), 1,
                {i * 2.0f - 30.0f, 3.0f, -20.0f}, false);
        player = &add(std::make_unique<btCapsuleShape>(0.58f, 0.84f), 0, {0, 1.1f, 0}, true);
        for (int i = 0; i < kWarmSteps; ++i)
            step();
    }
    ~BarePlayLevel() {
        for (auto& b : bodies)
            level.world.removeRigidBody(b.get());
    }
    void step() {
        float t = float(frame++) * 0.02f;
        for (std::size_t i = 0; i < movers.size(); ++i)
            movers[i]->getMotionState()->setWorldTransform(
                btTransform(btQuaternion::getIdentity(),
                            btVector3(i * 4.0f - 40.0f, 1.0f, 20.0f + std::sin(t + float(i)))));
        btTransform p;
        player->getMotionState()->getWorldTransform(p);
        p.setOrigin(p.getOrigin() + btVector3(std::sin(t), 0, std::cos(t)) * 0.1f);
        player->getMotionState()->setWorldTransform(p);
        level.world.stepSimulation(0.02f, 0, 0.02f);
    }
};

void BM_PhysicsStep_BareBullet(benchmark::State& state) {
    static BarePlayLevel bare;
    for (auto _ : state)
        bare.step();
}
BENCHMARK(BM_PhysicsStep_BareBullet);

void BM_CharacterMove(benchmark::State& state) {
    EngineLevel level;
    Object& player = level.scene.createObject("Player");
    player.transform().setPosition({0, 1.1f, 0});
    auto& cc = player.addComponent<CharacterController>();
    int frame = 0;
    for (auto _ : state) {
        float t = float(frame++) * 0.02f;
        int flags = cc.move(glm::vec3(std::sin(t * 0.3f), -0.2f, std::cos(t * 0.3f)) * 0.2f);
        benchmark::DoNotOptimize(flags);
    }
}
BENCHMARK(BM_CharacterMove);

// A scene file's worth of loose crates: each object gets its collider and its rigid body while the
// scene loads, and all of them join the world when the load ends. Leaving the scene is timed apart.
void loadCrates(benchmark::State& state, bool timeLeaving) {
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Log log;
        Settings settings{log};
        Context context(log, settings);
        auto scene = std::make_unique<Scene>(context, "Bench");
        if (!timeLeaving) state.ResumeTiming();
        scene->beginLoad();
        for (int i = 0; i < count; ++i) {
            Object& o = scene->createObject("Crate");
            o.transform().setPosition({float(i % 100) * 2.0f, 1.0f, float(i / 100) * 2.0f});
            o.addComponent<BoxCollider>();
            o.addComponent<Rigidbody>();
        }
        scene->finishLoad();
        scene->frame(1.0 / 60, false);
        if (!timeLeaving) {
            state.PauseTiming();
            scene.reset();
        }
        state.ResumeTiming();
        scene.reset();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_LoadRigidBodies(benchmark::State& state) {
    loadCrates(state, false);
}
BENCHMARK(BM_LoadRigidBodies)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LeaveRigidBodies(benchmark::State& state) {
    loadCrates(state, true);
}
BENCHMARK(BM_LeaveRigidBodies)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same crates written in a scene file, each with its place, its box's size and its mass, read
// from the file's text to the end of the first frame: reading the JSON, making each object and
// component and setting their fields from it, and the bodies joining the world.
std::string crateScene(int count) {
    std::string text = "{\"objects\": [\n";
    for (int i = 0; i < count; ++i) {
        text += std::string(i ? ",\n" : "") + " {\"name\": \"Crate" + std::to_string(i) +
                "\", \"transform\": {\"position\": [" + std::to_string((i % 100) * 2) + ".5, 1, " +
                std::to_string((i / 100) * 2) +
                ".25]}, \"components\": [{\"type\": \"BoxCollider\", "
                "\"size\": [1, 1, 1]}, {\"type\": \"Rigidbody\", \"mass\": 2}]}";
    }
    return text + "\n]}\n";
}

void BM_LoadCratesFromSceneFile(benchmark::State& state) {
    const int count = int(state.range(0));
    const std::string text = crateScene(count);
    for (auto _ : state) {
        Log log;
        Settings settings{log};
        Context context(log, settings);
        LoadIssues issues;
        auto scene = SceneLoader::loadText(context, text, "Crates", issues);
        if (!scene) {
            state.SkipWithError(issues.errors.empty() ? "no scene" : issues.errors.front().c_str());
            break;
        }
        scene->frame(1.0 / 60, false);
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}
BENCHMARK(BM_LoadCratesFromSceneFile)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
