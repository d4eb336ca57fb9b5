// One physics step of a battle: 20 ships (2 x 1.5 x 8, dynamic, sailing on a
// sea box) and 200 projectiles in flight. The reference is Bullet stepping the
// same bodies directly, without our scene sync and report layer, in the same
// run. Prints physics_step_ratio = ours / raw Bullet.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Runtime.h"

using namespace engine;

namespace {

constexpr int kShips = 20;
constexpr int kShots = 200;
constexpr float kDt = 0.02f;
constexpr int kRelaunchEvery = 50;  // a volley flies about a second

// The same start for both worlds.
Vector3 ShipPos(int i) { return {(i % 5) * 20.0f - 40.0f, 0.75f, (i / 5) * 25.0f - 40.0f}; }
// Neighbours by index sail opposite ways along z: ship 0 toward negative z, ship 1 toward positive
// z.
Vector3 ShipVelocity(int i) { return {0, 0, (i % 2 ? 5.0f : -5.0f)}; }
// Ten fire points along each hull, five a side, firing outwards.
void Shot(int i, Vector3& pos, Vector3& vel) {
    // Shots are dealt to every ship before the next fire point begins. Shot 47 belongs to ship 7
    // at point 2, which is the negative x side, 1.6 behind the hull's centre. The 200 shots fill
    // points 0 to 9 on all 20 ships.
    int ship = i % kShips, point = i / kShips;
    float side = point % 2 ? 1.0f : -1.0f;
    pos = ShipPos(ship) + Vector3(side * 1.5f, 1.5f, (point / 2) * 1.6f - 3.2f);
    // The index spreads the shots without random numbers, so both worlds get identical volleys:
    // upward speed runs from 6 to 12 and z speed from -2 to 2. Shot 47 gets 11 and 0.
    vel = {side * 25.0f, 6.0f + (i % 7), (i % 5) - 2.0f};
}

// The scene side of the comparison. The runtime is handed the PhysicsWorld in a unique_ptr, so the
// raw pointer kept here must not be deleted.
struct Ours {
    Runtime runtime{true};
    PhysicsWorld* world;
    std::vector<Rigidbody*> ships, shots;

    Ours() {
        world = static_cast<PhysicsWorld*>(runtime.AddService(std::make_unique<PhysicsWorld>(runtime)));
        GameObject* sea = CreateGameObject("Sea");
        auto* seaBox = sea->AddComponent<BoxCollider>();
        seaBox->size = {2000, 1, 2000};
        // Half the box's height below zero puts its top at y = 0, where the hulls, 1.5 high and
        // centred at 0.75, just touch it.
        seaBox->center = {0, -0.5f, 0};
        for (int i = 0; i < kShips; ++i) {
            GameObject* g = CreateGameObject("goEnemy" + std::to_string(i));
            g->transform->SetPosition(ShipPos(i));
            auto* rb = g->AddComponent<Rigidbody>();
            rb->mass = 20.0f;
            // Ships may turn only about y. Raw gets the same with an angular factor of (0, 1, 0);
            // change both together.
            rb->constraints = RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
            g->AddComponent<BoxCollider>()->size = {2, 1.5f, 8};
            ships.push_back(rb);
        }
        for (int i = 0; i < kShots; ++i) {
            GameObject* g = CreateGameObject("sphere");
            auto* rb = g->AddComponent<Rigidbody>();
            g->AddComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
            shots.push_back(rb);
        }
        Relaunch();
    }
    // The same 200 bodies are reused, so the load stays constant. Rotation and spin are reset too,
    // or a tumble from the last volley would carry over.
    void Relaunch() {
        for (int i = 0; i < kShots; ++i) {
            Vector3 p, v;
            Shot(i, p, v);
            shots[i]->transform()->SetPosition(p);
            shots[i]->transform()->SetRotation(Quat::Identity());
            shots[i]->SetVelocity(v);
            shots[i]->SetAngularVelocity({0, 0, 0});
        }
    }
    void Step() {
        for (int i = 0; i < kShips; ++i) ships[i]->SetVelocity(ShipVelocity(i));
        world->FixedStep(kDt);
    }
};

// Members are initialised in declaration order: the dispatcher takes the address of config, and
// the world takes those of all four objects above it.
struct Raw {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet boxes take half extents, so these are half the sizes given to the colliders in Ours.
    btBoxShape seaShape{btVector3(1000, 0.5f, 1000)};
    btBoxShape shipShape{btVector3(1, 0.75f, 4)};
    btBoxShape shotShape{btVector3(0.15f, 0.15f, 0.15f)};
    // Owns the bodies; ships and shots only borrow them. Growth of this vector moves the
    // unique_ptrs, not the bodies, so the borrowed pointers stay good.
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> ships, shots;

    btRigidBody* Add(btCollisionShape* shape, float mass, const Vector3& p) {
        btVector3 inertia(0, 0, 0);
        // Mass 0 makes a body static in Bullet, and it keeps zero inertia. Only the sea uses this.
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* b = bodies.back().get();
        b->setSleepingThresholds(0.1f, 0.1f);
        // Bullet scales spin by (1 - damping) to the power of the step time. This value turns that
        // into a division by 1 + 0.02 * 0.05 = 1.001 per step.
        b->setDamping(0.0f, 1.0f - std::pow(1.0f + kDt * 0.05f, -1.0f / kDt));
        world.addRigidBody(b);
        return b;
    }
    Raw() {
        world.setGravity(btVector3(0, -9.81f, 0));
        Add(&seaShape, 0.0f, {0, -0.5f, 0});
        for (int i = 0; i < kShips; ++i) {
            btRigidBody* b = Add(&shipShape, 20.0f, ShipPos(i));
            b->setAngularFactor(btVector3(0, 1, 0));
            ships.push_back(b);
        }
        for (int i = 0; i < kShots; ++i) shots.push_back(Add(&shotShape, 1.0f, {0, 0, 0}));
        Relaunch();
    }
    void Relaunch() {
        for (int i = 0; i < kShots; ++i) {
            Vector3 p, v;
            Shot(i, p, v);
            btTransform t;
            t.setIdentity();
            t.setOrigin(btVector3(p.x, p.y, p.z));
            shots[i]->setWorldTransform(t);
            // Bullet keeps this transform apart from the world transform, so setting only the
            // other would leave it at the old place.
            shots[i]->setInterpolationWorldTransform(t);
            shots[i]->setLinearVelocity(btVector3(v.x, v.y, v.z));
            shots[i]->setAngularVelocity(btVector3(0, 0, 0));
            // Setting a velocity does not wake a sleeping body, and a shot that had come to rest
            // would stay still at its launch point.
            shots[i]->activate(true);
        }
    }
    void Step() {
        for (int i = 0; i < kShips; ++i) {
            Vector3 v = ShipVelocity(i);
            ships[i]->setLinearVelocity(btVector3(v.x, v.y, v.z));
            ships[i]->activate(true);
        }
        // Zero substeps makes Bullet take exactly one step of the given length, with no time
        // carried over to the next call.
        world.stepSimulation(kDt, 0, kDt);
    }
};

// The world is built before the timed loop, and relaunches run with the clock paused, so only Step
// is measured.
template <class World>
void RunSteps(benchmark::State& state) {
    World w;
    int n = 0;
    for (auto _ : state) {
        if (++n % kRelaunchEvery == 0) {
            state.PauseTiming();
            w.Relaunch();
            state.ResumeTiming();
        }
        w.Step();
    }
}

void BM_PhysicsStepOurs(benchmark::State& state) { RunSteps<Ours>(state); }
void BM_PhysicsStepRawBullet(benchmark::State& state) { RunSteps<Raw>(state); }
BENCHMARK(BM_PhysicsStepOurs);
BENCHMARK(BM_PhysicsStepRawBullet);

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    RecordingReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        // Aggregates such as means are left out. With repetitions, each run overwrites the last
        // under the same name.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) times[r.run_name.function_name] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    std::printf("reference: Bullet stepping the same bodies directly; work per iteration: one physics step of 20 "
                "ships and 200 projectiles\n");
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // These keys must match the benchmark function names. One left out by a filter reads as 0, and
    // then no ratio is printed.
    double ours = reporter.times["BM_PhysicsStepOurs"];
    double raw = reporter.times["BM_PhysicsStepRawBullet"];
    if (ours > 0 && raw > 0) std::printf("physics_step_ratio=%.2f\n", ours / raw);
    benchmark::Shutdown();
    return 0;
}
