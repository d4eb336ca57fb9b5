/*
 * Turns contact callbacks into strings of the form self:kind:other in the shared list g_reports,
 * and lets tests count them and find their order. MakeBox puts the logging component on each box
 * it builds, and StepFixed advances by physics steps instead of frames.
 */
#include "tests/physics/PhysicsTestKit.h"

#include <algorithm>

#include "tests/support/HarnessFixture.h"

namespace physics_test {

using namespace engine;

int CountReports(const std::string& entry) {
    return static_cast<int>(std::count(g_reports.begin(), g_reports.end(), entry));
}

// A missing entry gives -1, which sorts before any real index, so an order check needs a count
// check beside it.
int IndexOfReport(const std::string& entry) {
    auto it = std::find(g_reports.begin(), g_reports.end(), entry);
    return it == g_reports.end() ? -1 : static_cast<int>(it - g_reports.begin());
}

void PhysicsContactLog::Note(const char* kind, const Collider& other) {
    g_reports.push_back(gameObject->name + ":" + kind + ":" + other.gameObject->name);
}

void PhysicsContactLog::OnCollisionEnter(const Collision& c) {
    Note("enter", *c.collider);
    enters.push_back(c);
    // Called last, so a callback that destroys the object finds its report and contact already
    // stored.
    if (onEnter) onEnter(*this, c);
}
void PhysicsContactLog::OnCollisionExit(const Collision& c) { Note("exit", *c.collider); }
void PhysicsContactLog::OnTriggerEnter(Collider& c) { Note("tenter", c); }
void PhysicsContactLog::OnTriggerExit(Collider& c) { Note("texit", c); }

REGISTER_COMPONENT(PhysicsContactLog);

engine::testing::HarnessOptions FixtureOptions() { return testsupport::Options::Fixture("physics"); }

GameObject* MakeBox(const BoxDef& def) {
    GameObject* g = CreateGameObject(def.name);
    g->transform->SetPosition(def.pos);
    if (def.body) {
        auto* rb = g->AddComponent<Rigidbody>();
        rb->isKinematic = def.kinematic;
        rb->useGravity = def.gravity;
    }
    auto* box = g->AddComponent<BoxCollider>();
    box->size = def.size;
    box->isTrigger = def.trigger;
    g->AddComponent<PhysicsContactLog>();
    return g;
}

void StepFixed(engine::testing::GameHarness& h, int n) {
    PhysicsWorld* w = h.runtime().GetService<PhysicsWorld>();
    long target = w->stepCount() + n;
    // The guard ends the loop when steps stop coming, as with a time scale of zero.
    for (int guard = 0; w->stepCount() < target && guard < 100000; ++guard) h.Step(1);
}

}  // namespace physics_test
