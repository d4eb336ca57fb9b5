// Contact and trigger reports: one enter and one exit per touch, to both
// sides and to the body's object; ignored pairs; colliders that go away.
#include <string>

#include <gtest/gtest.h>

#include "tests/physics/PhysicsTestKit.h"

using namespace engine;
using namespace physics_test;
using engine::testing::GameHarness;

namespace {

class ContactReportsTest : public ::testing::Test {
protected:
    void SetUp() override { g_reports.clear(); }
};

// The slab is 1 thick and centred at -0.5, so its top is y = 0 and a box at rest on it has half
// its height as y. It has no Rigidbody and so is static.
GameObject* Floor() { return MakeBox({"Floor", {0, -0.5f, 0}, {20, 1, 20}}); }

}  // namespace

TEST_F(ContactReportsTest, EnterBeforeExitAndEachOncePerTouch) {
    GameHarness h(FixtureOptions());
    Floor();
    // The bottom starts 0.1 above the floor: a short fall that still gives a clear impact speed.
    GameObject* box = MakeBox({"Box", {0, 0.6f, 0}, {1, 1, 1}, true, false, true});
    auto* rb = box->GetComponent<Rigidbody>();

    h.StepSeconds(1.5f);  // lands and rests: no flicker while resting
    EXPECT_EQ(CountReports("Box:enter:Floor"), 1);
    EXPECT_EQ(CountReports("Floor:enter:Box"), 1);
    EXPECT_EQ(CountReports("Box:exit:Floor"), 0);
    EXPECT_NEAR(box->transform->position().y, 0.5f, 0.02f);

    // Seen from each side, the normal points out of the other collider.
    const Collision& fromBox = box->GetComponent<PhysicsContactLog>()->enters.at(0);
    ASSERT_GT(fromBox.contactCount(), 0);
    EXPECT_NEAR(fromBox.GetContact(0).normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(fromBox.GetContact(0).point.y, 0.0f, 0.02f);
    EXPECT_LT(fromBox.relativeVelocity.y, -1.0f);  // it was falling onto the floor
    EXPECT_EQ(fromBox.rigidbody, nullptr);
    // The same touch from the floor's side: normal and relative velocity change sign, and
    // rigidbody is the box's body, since the field describes the other party.
    const Collision& fromFloor = GameObject::Find("Floor")->GetComponent<PhysicsContactLog>()->enters.at(0);
    EXPECT_NEAR(fromFloor.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(fromFloor.rigidbody, rb);
    EXPECT_GT(fromFloor.relativeVelocity.y, 1.0f);

    // Lifted away by code: one exit each, after the enter.
    rb->useGravity = false;
    box->transform->SetPosition({0, 5, 0});
    // With gravity off and no velocity the box hangs at 5, so the touch cannot start again during
    // the wait.
    rb->SetVelocity({0, 0, 0});
    h.StepSeconds(0.5f);
    EXPECT_EQ(CountReports("Box:exit:Floor"), 1);
    EXPECT_EQ(CountReports("Floor:exit:Box"), 1);
    EXPECT_LT(IndexOfReport("Box:enter:Floor"), IndexOfReport("Box:exit:Floor"));

    // A second touch is a second enter; switching the collider off ends it.
    rb->useGravity = true;
    h.StepSeconds(2.0f);
    EXPECT_EQ(CountReports("Box:enter:Floor"), 2);
    box->GetComponent<BoxCollider>()->enabled = false;
    // Nothing holds the box up any more, so gravity goes off to keep it from falling away.
    rb->useGravity = false;
    rb->SetVelocity({0, 0, 0});
    h.StepSeconds(0.2f);
    EXPECT_EQ(CountReports("Box:exit:Floor"), 2);
    EXPECT_EQ(CountReports("Floor:exit:Box"), 2);
    // Two touches, each with an enter and an exit for two sides, make 2 * 2 * 2 = 8, so nothing
    // else was reported.
    EXPECT_EQ(g_reports.size(), 8u);
}

TEST_F(ContactReportsTest, ChildColliderIsPartOfTheBodyAndReportsToBoth) {
    GameHarness h(FixtureOptions());
    Floor();
    GameObject* ship = CreateGameObject("Ship");
    ship->transform->SetPosition({0, 2, 0});
    auto* rb = ship->AddComponent<Rigidbody>();
    // The hull sits 3 to the side of the ship's origin, so its contact would tip the ship over if
    // rotation were free.
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    ship->AddComponent<PhysicsContactLog>();
    GameObject* hull = CreateGameObject("Hull", ship->transform);
    hull->transform->localPosition = {3, -1, 0};
    hull->AddComponent<BoxCollider>()->size = {2, 1, 2};
    hull->AddComponent<PhysicsContactLog>();

    h.StepSeconds(1.5f);
    // The hull's bottom (1.5 below the ship's origin) rests on the floor.
    EXPECT_NEAR(ship->transform->position().y, 1.5f, 0.03f);
    EXPECT_NEAR(ship->transform->position().x, 0.0f, 1e-3f);
    EXPECT_EQ(CountReports("Hull:enter:Floor"), 1);
    EXPECT_EQ(CountReports("Ship:enter:Floor"), 1);
    EXPECT_EQ(CountReports("Floor:enter:Hull"), 1);
    // gameObject follows the body while collider stays with the part that touched, which is why
    // the log, written from the collider, says Hull.
    const Collision& fromFloor = GameObject::Find("Floor")->GetComponent<PhysicsContactLog>()->enters.at(0);
    EXPECT_EQ(fromFloor.gameObject, ship);  // the body's object
    EXPECT_EQ(fromFloor.collider->gameObject, hull);
    EXPECT_EQ(hull->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
}

TEST_F(ContactReportsTest, TriggersReportKinematicAndStaticColliders) {
    GameHarness h(FixtureOptions());
    // Neither zone nor rock has a body, so this pair shows that a trigger reports even when both
    // colliders are static.
    MakeBox({"Zone", {0, 0, 0}, {2, 2, 2}, false, false, false, true});
    MakeBox({"Rock", {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f}});
    GameObject* mover = MakeBox({"Mover", {-5, 0, 0}, {1, 1, 1}, true, true});
    auto* hook = mover->AddComponent<PhysicsFixedHook>();
    hook->hook = [](PhysicsFixedHook& self) { self.transform()->Translate({0.2f, 0, 0}, true); };

    // At 0.2 per step the mover is still near -4.6, well short of the zone, so only the rock is
    // inside.
    StepFixed(h, 2);
    EXPECT_EQ(CountReports("Zone:tenter:Rock"), 1);
    EXPECT_EQ(CountReports("Rock:tenter:Zone"), 1);
    StepFixed(h, 60);  // the mover crosses the zone from x = -5 to 7
    // Half sizes of 1 and 0.5 make the two overlap between x = -1.5 and 1.5, roughly steps 18 to
    // 32, so the whole crossing is over by now.
    EXPECT_EQ(CountReports("Zone:tenter:Mover"), 1);
    EXPECT_EQ(CountReports("Mover:tenter:Zone"), 1);
    EXPECT_EQ(CountReports("Zone:texit:Mover"), 1);
    EXPECT_EQ(CountReports("Mover:texit:Zone"), 1);
    EXPECT_LT(IndexOfReport("Zone:tenter:Mover"), IndexOfReport("Zone:texit:Mover"));
    EXPECT_EQ(CountReports("Zone:texit:Rock"), 0);
    // Kinematic against static makes no contact, and a trigger pushes nothing.
    EXPECT_EQ(CountReports("Mover:enter:Rock"), 0);
    EXPECT_EQ(CountReports("Mover:enter:Zone"), 0);
    EXPECT_NEAR(GameObject::Find("Rock")->transform->position().x, 0.5f, 1e-6f);
}

TEST_F(ContactReportsTest, IgnoredPairPassesThroughWhileOthersCollide) {
    // A pair ignored by name, or both colliders in one ignore group; an offset
    // box makes the shot a compound body, filtered part by part.
    struct Mode {
        const char* label;
        void (*ignore)(Collider* a, Collider* b, bool on);
    };
    const Mode modes[] = {
        {"pair", [](Collider* a, Collider* b, bool on) { Physics::IgnoreCollision(a, b, on); }},
        {"group",
         [](Collider* a, Collider* b, bool on) {
             a->SetIgnoreGroup(7);
             b->SetIgnoreGroup(on ? 7 : 0);
         }},
    };
    for (const Mode& mode : modes)
    for (float offset : {0.0f, 0.5f}) {
        SCOPED_TRACE(std::string(mode.label) + " " + std::to_string(offset));
        g_reports.clear();
        GameHarness h(FixtureOptions());
        GameObject* shot = MakeBox({"Shot", {0, 0, 0}, {1, 1, 1}, true});
        Collider* shotBox = shot->GetComponent<BoxCollider>();
        shotBox->center = {offset, 0, 0};
        GameObject* ghost = MakeBox({"Ghost", {3, 0, 0}, {1, 1, 1}});
        Collider* wall = MakeBox({"Wall", {8, 0, 0}, {1, 4, 4}})->GetComponent<BoxCollider>();
        auto* rb = shot->GetComponent<Rigidbody>();
        mode.ignore(shotBox, ghost->GetComponent<BoxCollider>(), true);
        EXPECT_TRUE(Physics::GetIgnoreCollision(ghost->GetComponent<BoxCollider>(), shotBox));
        EXPECT_FALSE(Physics::GetIgnoreCollision(wall, shotBox));
        rb->SetVelocity({5, 0, 0});

        h.StepSeconds(2.0f);
        float x = shot->transform->position().x + offset;
        EXPECT_GT(x, 4.0f);   // through the ghost
        EXPECT_LT(x, 7.05f);  // stopped by the wall
        EXPECT_EQ(CountReports("Shot:enter:Ghost"), 0);
        EXPECT_EQ(CountReports("Ghost:enter:Shot"), 0);
        EXPECT_EQ(CountReports("Shot:enter:Wall"), 1);

        // Ignoring a pair while it touches ends the touch; then it passes through.
        rb->SetVelocity({2, 0, 0});
        StepFixed(h, 2);
        mode.ignore(shotBox, wall, true);
        auto* hook = shot->AddComponent<PhysicsFixedHook>();
        hook->hook = [rb](PhysicsFixedHook&) { rb->SetVelocity({5, 0, 0}); };
        h.StepSeconds(1.0f);
        EXPECT_EQ(CountReports("Shot:exit:Wall"), 1);
        EXPECT_EQ(CountReports("Wall:exit:Shot"), 1);
        EXPECT_GT(shot->transform->position().x + offset, 9.0f);

        // Restored: the pair collides again.
        mode.ignore(shotBox, wall, false);
        hook->hook = [rb](PhysicsFixedHook&) { rb->SetVelocity({-5, 0, 0}); };
        h.StepSeconds(1.0f);
        EXPECT_EQ(CountReports("Shot:enter:Wall"), 2);
        EXPECT_GT(shot->transform->position().x + offset, 8.9f);
    }
}

TEST_F(ContactReportsTest, DestroyedColliderGetsNothingMoreAndTheOtherSideOneExit) {
    struct Case {
        const char* label;
        float delay;
        bool shotFirst;  // the shot's reports come first in the step
    };
    // Creation order decides whose report comes first, so both orders are run with both delays:
    // the shot may ask for its destruction before or after the floor hears of the touch.
    for (const Case& c : {Case{"at once, floor first", 0.0f, false}, Case{"at once, shot first", 0.0f, true},
                          Case{"after a delay, floor first", 0.01f, false},
                          Case{"after a delay, shot first", 0.01f, true}}) {
        SCOPED_TRACE(c.label);
        g_reports.clear();
        GameHarness h(FixtureOptions());
        GameObject* shot = nullptr;
        if (c.shotFirst) shot = MakeBox({"Shot", {0, 0.6f, 0}, {1, 1, 1}, true, false, true});
        Floor();
        if (!c.shotFirst) shot = MakeBox({"Shot", {0, 0.6f, 0}, {1, 1, 1}, true, false, true});
        float delay = c.delay;
        // This runs inside the delivery of the enter report, after the log has noted the touch, so
        // the shot's own enter is recorded even when it goes at once.
        shot->GetComponent<PhysicsContactLog>()->onEnter = [delay](PhysicsContactLog& self, const Collision&) {
            Destroy(self.gameObject, delay);
        };
        h.StepSeconds(1.0f);
        EXPECT_EQ(h.Find("Shot"), nullptr);
        EXPECT_EQ(CountReports("Shot:enter:Floor"), 1);
        EXPECT_EQ(CountReports("Floor:enter:Shot"), 1);
        // The floor outlives the touch and must still be told that it ended, though the other
        // collider is gone.
        EXPECT_EQ(CountReports("Floor:exit:Shot"), 1);
        EXPECT_EQ(CountReports("Shot:exit:Floor"), 0);
        EXPECT_LT(IndexOfReport("Floor:enter:Shot"), IndexOfReport("Floor:exit:Shot"));
    }
}

TEST_F(ContactReportsTest, ASidedTriggerSensesOnlyCollidersOfAnotherSide) {
    GameHarness h(FixtureOptions());
    Collider* arc = MakeBox({"Arc", {0, 0, 0}, {4, 4, 4}, false, false, false, true})->GetComponent<BoxCollider>();
    Collider* own = MakeBox({"Own", {1, 0, 0}, {1, 1, 1}, true})->GetComponent<BoxCollider>();
    Collider* mate = MakeBox({"Mate", {1.95f, 0, 0}, {1, 1, 1}, true})->GetComponent<BoxCollider>();
    Collider* foe = MakeBox({"Foe", {-1, 0, 0}, {1, 1, 1}, true})->GetComponent<BoxCollider>();
    MakeBox({"Shot", {0, 1, 0}, {0.2f, 0.2f, 0.2f}, true});
    MakeBox({"Sea", {0, -1.5f, 0}, {10, 1, 10}});
    for (Collider* c : {arc, own, mate}) c->SetSide(2);
    foe->SetSide(1);

    StepFixed(h, 3);
    EXPECT_EQ(CountReports("Arc:tenter:Foe"), 1);
    for (const std::string unsensed : {"Own", "Mate", "Shot", "Sea"})
        EXPECT_EQ(CountReports("Arc:tenter:" + unsensed), 0) << unsensed;
    // Hulls of one side still strike each other.
    EXPECT_EQ(CountReports("Own:enter:Mate"), 1);

    // A ship that changes sides is sensed from the next step, and no longer when it changes back.
    own->SetSide(1);
    StepFixed(h, 2);
    EXPECT_EQ(CountReports("Arc:tenter:Own"), 1);
    own->SetSide(2);
    StepFixed(h, 2);
    EXPECT_EQ(CountReports("Arc:texit:Own"), 1);
    // The trigger without a side senses everything again.
    arc->SetSide(0);
    StepFixed(h, 2);
    for (const std::string sensed : {"Own", "Mate", "Shot", "Sea"})
        EXPECT_EQ(CountReports("Arc:tenter:" + sensed), sensed == "Own" ? 2 : 1) << sensed;
    EXPECT_EQ(CountReports("Arc:texit:Foe"), 0);
}
