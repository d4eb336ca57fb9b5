// Bodies from scene files, velocities set by code, sleep, and the time scale.
#include <gtest/gtest.h>

#include "tests/physics/PhysicsTestKit.h"

using namespace engine;
using namespace physics_test;
using engine::testing::GameHarness;

namespace {

class BodiesTest : public ::testing::Test {
protected:
    // The report list outlives a single test, so entries from the one before must go.
    void SetUp() override { g_reports.clear(); }
};

}  // namespace

TEST_F(BodiesTest, SceneFileDescribesShipsSeaAndTriggers) {
    GameHarness h(FixtureOptions());
    h.LoadScene("Harbour");
    h.StepSeconds(2.0f);

    GameObject* ship = h.Find("goShip");
    auto* rb = ship->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb->mass, 20.0f);
    EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
    // Floats on the sea's top face, upright.
    EXPECT_NEAR(ship->transform->position().y, 0.75f, 0.02f);
    EXPECT_NEAR(Quat::Angle(ship->transform->rotation(), Quat::Identity()), 0.0f, 0.1f);
    EXPECT_EQ(CountReports("goShip:enter:Sea"), 1);
    // at(0) throws when no contact was logged. The sea has no Rigidbody, hence the null body below
    // although the contact is real.
    const Collision& hit = ship->GetComponent<PhysicsContactLog>()->enters.at(0);
    EXPECT_EQ(hit.gameObject->tag, "Water");
    EXPECT_EQ(hit.rigidbody, nullptr);

    // The firing arc rides on the ship: it reports to itself and to the ship's root.
    EXPECT_EQ(CountReports("goFireDirect:tenter:goMoored"), 1);
    EXPECT_EQ(CountReports("goShip:tenter:goMoored"), 1);
    // "enter" stands for solid contacts and "tenter" for triggers, so the arc must not show up as
    // touching the sea.
    EXPECT_EQ(CountReports("goFireDirect:enter:Sea"), 0);
    EXPECT_NEAR(h.Find("goShip/goFireDirect")->transform->position().y, 0.75f, 0.02f);

    // A frozen height and a kinematic body do not fall.
    EXPECT_FLOAT_EQ(h.Find("goMoored")->transform->position().y, 3.0f);
    EXPECT_FLOAT_EQ(h.Find("goBuoy")->transform->position().y, 3.0f);

    // Made dynamic at run time (as a sinking ship is), the buoy falls to the sea.
    h.Find("goBuoy")->GetComponent<Rigidbody>()->isKinematic = false;
    // 1.5 seconds cover the drop from 3.0 to 0.5 and the settling.
    h.StepSeconds(1.5f);
    EXPECT_NEAR(h.Find("goBuoy")->transform->position().y, 0.5f, 0.02f);
}

TEST_F(BodiesTest, VelocitySetEveryFixedUpdateMovesTheExpectedDistance) {
    GameHarness h(FixtureOptions());
    GameObject* ship = MakeBox({"Ship", {0, 0, 0}, {2, 1, 2}, true});
    // Turned by 90 degrees, forward points along +x. Movement along z would mean the heading was
    // ignored.
    ship->transform->SetEulerAngles({0, 90, 0});
    auto* rb = ship->GetComponent<Rigidbody>();
    // With rotation frozen, forward stays the same from step to step.
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    auto* hook = ship->AddComponent<PhysicsFixedHook>();
    hook->hook = [rb](PhysicsFixedHook& self) { rb->SetVelocity(self.transform()->forward() * 4.0f); };
    // Five steps go first, so the measured stretch begins at full speed.
    StepFixed(h, 5);
    float x0 = ship->transform->position().x;
    // 50 steps of 0.02 seconds at 4 units per second give 4 units.
    StepFixed(h, 50);  // one second
    EXPECT_NEAR(ship->transform->position().x - x0, 4.0f, 1e-3f);
    EXPECT_NEAR(ship->transform->position().z, 0.0f, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 4.0f, 1e-4f);
}

TEST_F(BodiesTest, SleepHoldsABodyUntilItIsWoken) {
    GameHarness h(FixtureOptions());
    // The flags after the size are body, kinematic and gravity, so this box falls unless it is
    // asleep.
    GameObject* box = MakeBox({"Box", {0, 5, 0}, {1, 1, 1}, true, false, true});
    auto* rb = box->GetComponent<Rigidbody>();
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    h.StepSeconds(0.5f);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_FLOAT_EQ(box->transform->position().y, 5.0f);
    rb->WakeUp();
    h.StepSeconds(0.5f);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(box->transform->position().y, 4.0f);
    rb->Sleep();
    // Sleep leaves no velocity behind, so a later wake-up does not resume the old fall.
    EXPECT_EQ(rb->velocity(), Vector3(0));
    float y = box->transform->position().y;
    h.StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(box->transform->position().y, y);
    rb->SetVelocity({1, 0, 0});  // setting a velocity wakes it
    h.StepSeconds(0.2f);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_GT(box->transform->position().x, 0.1f);
}

TEST_F(BodiesTest, NothingStepsWhileTheTimeScaleIsZero) {
    GameHarness h(FixtureOptions());
    MakeBox({"Floor", {0, -0.5f, 0}, {20, 1, 20}});
    GameObject* box = MakeBox({"Box", {0, 3, 0}, {1, 1, 1}, true, false, true});
    auto* hook = box->AddComponent<PhysicsFixedHook>();
    // The box's bottom starts 2.5 above the floor and is still in the air after this, so the
    // report list is empty when the pause begins and a contact during it would show.
    h.StepSeconds(0.2f);
    auto* world = h.runtime().GetService<PhysicsWorld>();
    long steps = world->stepCount();
    int calls = hook->calls;
    float y = box->transform->position().y;

    // The time scale is a static value, not a part of this harness, so it has to be set back to 1
    // before the world moves again.
    Time::timeScale = 0.0f;
    h.StepSeconds(2.0f);
    EXPECT_EQ(world->stepCount(), steps);
    EXPECT_EQ(hook->calls, calls);
    EXPECT_FLOAT_EQ(box->transform->position().y, y);
    EXPECT_EQ(g_reports.size(), 0u);
    // Queries still answer while paused.
    EXPECT_TRUE(Physics::Raycast(Ray{{0, 10, 0}, {0, -1, 0}}));

    Time::timeScale = 1.0f;
    h.StepSeconds(2.0f);
    // Two seconds make about 100 fixed steps; asking for more than 90 leaves room for how frames
    // and steps line up.
    EXPECT_GT(world->stepCount(), steps + 90);
    EXPECT_EQ(CountReports("Box:enter:Floor"), 1);
}

TEST_F(BodiesTest, BodyDestroyedLeavesItsCollidersStatic) {
    GameHarness h(FixtureOptions());
    GameObject* box = MakeBox({"Box", {0, 5, 0}, {1, 1, 1}, true, false, true});
    h.StepSeconds(0.1f);
    Destroy(box->GetComponent<Rigidbody>());
    h.Step(1);
    // Read only after one more step, so that the removal is done before this height is held
    // against the later one.
    float y = box->transform->position().y;
    h.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(box->transform->position().y, y);
    EXPECT_EQ(box->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    RaycastHit hit;
    // The ray still hits the box from above: its collider stays in the world, now reported without
    // a body.
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 10, 0}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.gameObject, box);
    EXPECT_EQ(hit.rigidbody, nullptr);
}
