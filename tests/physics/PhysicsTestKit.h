#pragma once
// Small scenes and probes shared by the physics tests.
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/GameHarness.h"

namespace physics_test {

// Every report, as "receiver:kind:other collider's object".
inline std::vector<std::string> g_reports;

int CountReports(const std::string& entry);
int IndexOfReport(const std::string& entry);

// Writes the reports of its object into g_reports; hooks let a test act on them.
class PhysicsContactLog : public engine::Component {
public:
    std::function<void(PhysicsContactLog&, const engine::Collision&)> onEnter;
    std::vector<engine::Collision> enters;
    void OnCollisionEnter(const engine::Collision& c) override;
    void OnCollisionExit(const engine::Collision& c) override;
    void OnTriggerEnter(engine::Collider& c) override;
    void OnTriggerExit(engine::Collider& c) override;

private:
    void Note(const char* kind, const engine::Collider& other);
};

// Runs a test's hook in every FixedUpdate.
class PhysicsFixedHook : public engine::Component {
public:
    std::function<void(PhysicsFixedHook&)> hook;
    int calls = 0;
    void FixedUpdate() override {
        ++calls;
        if (hook) hook(*this);
    }
};

engine::testing::HarnessOptions FixtureOptions();

// A box at pos; with a body when `body` is set (no gravity unless asked).
struct BoxDef {
    std::string name;
    engine::Vector3 pos{0, 0, 0};
    engine::Vector3 size{1, 1, 1};
    bool body = false;
    bool kinematic = false;
    bool gravity = false;
    bool trigger = false;
};
engine::GameObject* MakeBox(const BoxDef& def);

// Steps frames until n more physics steps have run.
void StepFixed(engine::testing::GameHarness& h, int n);

}  // namespace physics_test
