/*
 * Checks how the player's ship moves in the two battle scenes: side steps between three positions
 * in the lane, cruising and turning in the arena, and the reactions to contacts. Input arrives as
 * clicks, held pointers, keys or a script, and the effect is read from the transform, the
 * rigidbody or the scene dump. Collisions are passed straight to the PlayerMove handlers, so those
 * tests need no real impact. The expected numbers rest on 60 frames and 50 physics steps per
 * second, so a change to either rate shifts most of the limits.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/MovingPlayer5.h"
#include "battle/PlayerMove.h"
#include "engine/script/ScriptRunner.h"
#include "tests/battle/BattleTestKit.h"
#include "tests/support/HarnessFixture.h"

using engine::GameObject;
using engine::PersistentStore;
using engine::Vector3;
using namespace battletest;

namespace {

PlayerMove* Move(engine::testing::GameHarness& h) { return h.Find("goPlayer")->GetComponent<PlayerMove>(); }
float X(engine::testing::GameHarness& h) { return h.Find("goPlayer")->transform->position().x; }
float Yaw(engine::testing::GameHarness& h) { return h.Find("goPlayer")->transform->eulerAngles().y; }
// A magnitude has no sign, so this cannot tell forward from reverse; the contact test projects the
// velocity onto the ship's forward axis instead.
float Speed(engine::testing::GameHarness& h) {
    return engine::Vec3::Magnitude(h.Find("goPlayer")->GetComponent<engine::Rigidbody>()->velocity());
}

// Where a player's finger lands on a button: pixels, origin top left.
engine::Vector2 OnScreen(const char* path) {
    auto p = engine::script::ScreenPointOf(GameObject::Find(path));
    // A fatal assertion cannot be used in a function that returns a value, so a missing button is
    // reported here and the point falls back to (0, 0).
    EXPECT_TRUE(p) << path;
    // ScreenPointOf measures y from the bottom, so it is flipped: on a screen 600 high, y = 100
    // becomes 500.
    return p ? engine::Vector2(p->x, engine::Screen::height - p->y) : engine::Vector2(0, 0);
}

// Needs a live harness. The layout has to be in the store before Enter, since the scene picks it
// up from there.
void EnterArena(engine::testing::GameHarness& h) {
    PlayedStore();
    PersistentStore::SetString("arena_scene", "test_arena");
    Enter(h, "4_ArenaScene");
}

// Builds a contact with a newly created object of the given name and tag. Nothing really touches,
// so no exit follows by itself; a test that wants the contact to end must call OnCollisionExit.
engine::Collision Touch(const char* name, const char* tag) {
    GameObject* go = engine::CreateGameObject(name);
    go->tag = tag;
    engine::Collision c;
    c.gameObject = go;
    c.transform = go->transform;
    return c;
}

}  // namespace

TEST(PlayerMoveTest, SideStepGoesOutPausesComesBackAndIgnoresPressesMeanwhile) {
    struct Case {
        const char* button;
        float side;
    };
    // From the centre at x = -11 both sides are 19 units away: -30 on the left and 8 on the right.
    for (const Case& c : {Case{kBtnLeft, -30.0f}, Case{kBtnRight, 8.0f}}) {
        SCOPED_TRACE(c.button);
        auto h = Harness();
        PlayedStore();
        PersistentStore::SetString("battle_scene", "test_lane");
        Enter(*h, "3_BattleScene");
        ASSERT_FLOAT_EQ(X(*h), -11.0f);
        ASSERT_TRUE(h->Click(c.button));
        h->Step(3);
        ASSERT_TRUE(h->Click(c.button));  // ignored: the ship is on its way
        // The three frames already stepped are not counted, which is why the lower limit below
        // allows 4 frames less. The cap of 200 ends the loop if the ship never arrives.
        int out = 0;
        while (std::abs(X(*h) - c.side) > 1e-4f && out < 200) h->Step(), ++out;
        // 19 units at 9 to 14 units per second.
        EXPECT_GT(out, 19 / 14.0f * 60 - 4);
        // In frames the limits come to about 77 at the fastest speed and 129 at the slowest.
        EXPECT_LT(out, 19 / 9.0f * 60 + 2);
        // The ship must still be at the side after 2.9 seconds, so its wait there is at least that
        // long.
        h->StepSeconds(2.9f);
        EXPECT_FLOAT_EQ(X(*h), c.side);
        ASSERT_TRUE(h->Click(kBtnLeft));  // ignored while it waits at the side
        // At the outward speeds the way back takes at most 19 / 9, about 2.1 seconds, so 2.5
        // covers the rest of the wait and the return.
        h->StepSeconds(2.5f);
        EXPECT_FLOAT_EQ(X(*h), -11.0f);
        // The button becomes active again once the ship is back at the centre, which is what lets
        // the later press on the right take effect.
        EXPECT_TRUE(Move(*h)->buttonActive);
        // Nothing was queued by the ignored presses: it stays at the centre.
        h->StepSeconds(1.0f);
        EXPECT_FLOAT_EQ(X(*h), -11.0f);
        ASSERT_TRUE(h->Click(kBtnRight));
        h->StepSeconds(2.5f);
        EXPECT_FLOAT_EQ(X(*h), 8.0f);
    }
}

TEST(PlayerMoveTest, ProjectileHitDuringThePauseAtTheSideLeavesOneSecond) {
    auto h = Harness();
    PlayedStore();
    PersistentStore::SetString("battle_scene", "test_lane");
    Enter(*h, "3_BattleScene");
    h->Click(kBtnLeft);
    // The ship arrives after 1.4 to 2.1 seconds, so at this point it is waiting at the side with
    // clearly more than one second still to go. The hit therefore shortens the wait.
    h->StepSeconds(2.5f);
    ASSERT_FLOAT_EQ(X(*h), -30.0f);
    Move(*h)->OnCollisionEnter(Touch("SphereBallista", "Bullet"));
    EXPECT_FLOAT_EQ(Move(*h)->tTime, 1.0f);
    h->StepSeconds(0.9f);
    EXPECT_FLOAT_EQ(X(*h), -30.0f);
    // This makes 1.1 seconds since the hit, just past the one second left, so the ship has begun
    // to move back.
    h->StepSeconds(0.2f);
    EXPECT_GT(X(*h), -30.0f);
}

TEST(PlayerMoveTest, ArenaShipCruisesAtItsRecordSpeedAndTurnsBackOutsideTheField) {
    auto h = Harness();
    EnterArena(*h);
    // It starts at (10, 0, -20) facing the only enemy, straight ahead along +z.
    EXPECT_NEAR(Yaw(*h), 0.0f, 0.01f);
    Vector3 start = h->Find("goPlayer")->transform->position();
    h->StepSeconds(2.0f);
    Vector3 now = h->Find("goPlayer")->transform->position();
    // Two seconds at 5 units per second make 10 units along z.
    EXPECT_NEAR(now.z - start.z, 10.0f, 0.5f);
    EXPECT_NEAR(now.x, start.x, 0.01f);
    EXPECT_NEAR(Speed(*h), 5.0f, 0.01f);

    // Past x = 430 it turns towards the middle (yaw towards 270) and keeps its speed.
    h->Find("goPlayer")->transform->SetPosition({431, 0, 0});
    h->StepSeconds(1.0f);
    float yaw = Yaw(*h);
    // Starting from yaw 0, a turn to the left wraps to just below 360. The two limits rule out a
    // turn to the right and a ship that has hardly turned.
    EXPECT_GT(yaw, 180.0f);
    EXPECT_LT(yaw, 359.0f);
    EXPECT_NEAR(Speed(*h), 5.0f, 0.01f);
}

TEST(PlayerMoveTest, HoldingATurnButtonTurnsPointThreeDegreesEachPhysicsStep) {
    auto h = Harness();
    EnterArena(*h);
    const float before = Yaw(*h);
    engine::Vector2 p = OnScreen(kBtnLeft);
    h->PointerDown(p.x, p.y);
    h->Step(60);  // 50 physics steps
    h->PointerUp(p.x, p.y);
    // A few frames after the release show that the turn stops; a button that stayed pressed would
    // add about 0.3 degrees in each further physics step.
    h->Step(5);
    // DeltaAngle gives the signed shortest turn, so going from 0 to 345 counts as -15, which is 50
    // steps of 0.3 to the left. The tolerance allows one physics step more or less.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(before, Yaw(*h)), -15.0f, 0.35f);

    // At x = 500 (outside the field, inside the turning square) the button still turns it,
    // on top of the turn back towards the middle.
    auto yawAfterHold = [&](const char* button) {
        // Each run gets its own scene, so that both start from the same place and heading and
        // differ only in the button.
        auto g = Harness();
        EnterArena(*g);
        g->Find("goPlayer")->transform->SetPosition({500, 0, 0});
        const float start = Yaw(*g);
        if (button) {
            engine::Vector2 q = OnScreen(button);
            g->PointerDown(q.x, q.y);
        }
        g->Step(60);
        return engine::Mathf::DeltaAngle(start, Yaw(*g));
    };
    // The turn without a button is the baseline; subtracting it leaves the button's own share.
    const float free = yawAfterHold(nullptr);
    // A second of holding gives 15 degrees inside the field; here more than 8 is enough to show
    // that the button still counts.
    EXPECT_GT(yawAfterHold(kBtnRight) - free, 8.0f);
}

TEST(PlayerMoveTest, TurnButtonsDoNothingInTheLaneBattle) {
    auto h = Harness();
    PlayedStore();
    PersistentStore::SetString("battle_scene", "test_lane");
    Enter(*h, "3_BattleScene");
    const float before = Yaw(*h);
    engine::Vector2 p = OnScreen(kBtnRight);
    h->PointerDown(p.x, p.y);
    // Half a second of holding would turn the ship about 7.5 degrees in the arena, far more than
    // the comparison below would let through.
    h->Step(30);
    EXPECT_FLOAT_EQ(Yaw(*h), before);
}

TEST(PlayerMoveTest, TouchingAnEnemyHoldsTheShipThenItReversesWhileTheContactLasts) {
    auto h = Harness();
    EnterArena(*h);
    h->StepSeconds(0.5f);
    PlayerMove* m = Move(*h);
    m->OnCollisionEnter(Touch("goRam", "Enemy"));
    Vector3 held = h->Find("goPlayer")->transform->position();
    h->StepSeconds(1.5f);  // held level: the body sleeps
    EXPECT_LT(engine::Vec3::Distance(h->Find("goPlayer")->transform->position(), held), 0.2f);
    h->StepSeconds(1.0f);  // the hold is over, the contact lasts: back at 3
    Vector3 v = h->Find("goPlayer")->GetComponent<engine::Rigidbody>()->velocity();
    // The projection onto the forward axis keeps the sign: -3 is backwards at 3 units per second.
    EXPECT_NEAR(glm::dot(v, h->Find("goPlayer")->transform->forward()), -3.0f, 0.05f);
    // The exit carries a default-built Collision, so ending the contact must not depend on which
    // object it names.
    m->OnCollisionExit(engine::Collision{});
    h->StepSeconds(0.2f);
    v = h->Find("goPlayer")->GetComponent<engine::Rigidbody>()->velocity();
    EXPECT_NEAR(glm::dot(v, h->Find("goPlayer")->transform->forward()), 5.0f, 0.05f);
}

TEST(PlayerMoveTest, CameraButtonTogglesCamerasListenersAndSky) {
    for (const char* mute : {"", "false", "true"}) {
        SCOPED_TRACE(std::string("audioMute ") + mute);
        auto h = Harness();
        PlayedStore("goEgyptBireme1");
        PersistentStore::SetString("audioMute", mute);
        PersistentStore::SetString("battle_scene", "test_lane");
        Enter(*h, "3_BattleScene");
        // Only the text true mutes; with the other two values the listener of the active camera is
        // on.
        const bool sound = std::string(mute) != "true";
        engine::Camera* mainCam = h->Find("Main Camera")->GetComponent<engine::Camera>();
        engine::Camera* cine = h->Find("goPlayer/ShotButton1/goShoot1/CinemaCamera")->GetComponent<engine::Camera>();
        // Checked on both cameras after each switch, because the listener has to move along with
        // the picture and the one left behind must go silent.
        auto listening = [](engine::Camera* c) { return c->GetComponent<engine::AudioListener>()->enabled; };
        EXPECT_TRUE(mainCam->enabled);
        EXPECT_FALSE(cine->enabled);
        EXPECT_EQ(listening(mainCam), sound);
        EXPECT_FALSE(cine->DrawsLayer("Minimap"));
        EXPECT_TRUE(cine->DrawsLayer("Default"));

        h->Click(kBtnCinema);
        EXPECT_TRUE(cine->enabled);
        EXPECT_FALSE(mainCam->enabled);
        EXPECT_EQ(listening(cine), sound);
        EXPECT_FALSE(listening(mainCam));
        EXPECT_EQ(cine->skyMaterial, mainCam->skyMaterial);
        // The cinema camera takes over the sky of the main one and lies one depth above it, so it
        // would be drawn on top.
        EXPECT_FLOAT_EQ(cine->depth, mainCam->depth + 1);

        h->Click(kBtnCinema);
        EXPECT_TRUE(mainCam->enabled);
        EXPECT_FALSE(cine->enabled);
        EXPECT_EQ(listening(mainCam), sound);
        EXPECT_FALSE(listening(cine));
    }
}

TEST(PlayerMoveTest, ScriptedHoldTurnsTheShipAndTheDumpShowsTheHeading) {
    auto h = Harness();
    EnterArena(*h);
    engine::script::ScriptRunner script;
    script.Load(std::string("hold ") + kBtnLeft + " 120\n", "turn");
    engine::LogCapture log;
    const float before = Yaw(*h);
    while (!script.Finished()) {
        // The script must act before the frame it belongs to, so that the step handles the hold it
        // has just issued.
        script.BeforeFrame();
        h->Step();
    }
    h->Step();
    // If the dump held no goPlayer this would stay 0, close to the starting heading, and the check
    // for -30 degrees would fail.
    float after = 0;
    const nlohmann::json dump = h->Dump();
    for (auto& o : dump["objects"])
        if (o["path"] == "goPlayer") after = o["rotation"][1].get<float>();
    // 120 frames are 100 physics steps.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(before, after), -30.0f, 0.35f) << log.Joined();
}

TEST(PlayerMoveTest, KeysPressTheSameButtons) {
    auto h = Harness();
    EnterArena(*h);
    const float before = Yaw(*h);
    engine::Input::QueueKey("A", true);
    // One frame more than in the button test, and a tolerance of about two physics steps, leave
    // room for when the key press and release take effect.
    h->Step(61);
    engine::Input::QueueKey("A", false);
    h->Step(2);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(before, Yaw(*h)), -15.0f, 0.65f);

    h->Key("C");
    EXPECT_TRUE(h->Find("goPlayer/ShotButton1/goShoot1/CinemaCamera")->GetComponent<engine::Camera>()->enabled);
    h->Key("Escape");
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    // This key would turn the ship or start a side step in a running battle. Here it must neither
    // act nor stop P from ending the pause.
    h->Key("Right");  // the battle's keys wait while the pause panel is up
    h->Key("P");
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(testsupport::CanvasOn(*h, kPause));

    auto lane = Harness();
    PlayedStore();
    PersistentStore::SetString("battle_scene", "test_lane");
    Enter(*lane, "3_BattleScene");
    lane->Key("Left");
    // Long enough for the 19 units to the left side and short enough that the ship is still
    // waiting there.
    lane->StepSeconds(2.5f);
    EXPECT_FLOAT_EQ(X(*lane), -30.0f);
}

TEST(PlayerMoveTest, EarlierMovementComponentDriftsForwardAndOnlySwapsCameras) {
    auto h = Harness();
    PlayedStore();
    PersistentStore::SetString("battle_scene", "test_lane");
    Enter(*h, "3_BattleScene");
    GameObject* ship = h->Find("goFirst");
    // The patrol is switched off so that only the added component moves the ship.
    ship->GetComponentByTypeName("PatrolMove")->enabled = false;
    // AddComponent takes the type by name and returns the general component type, so the cast
    // holds only while this name creates a MovingPlayer5.
    auto* old = static_cast<MovingPlayer5*>(ship->AddComponent("MovingPlayer5"));
    const Vector3 start = ship->transform->position();
    h->StepSeconds(1.0f);
    // Only the part of the movement along the ship's own forward axis is counted, so sideways
    // drift would not help to reach 4 units.
    const float moved = glm::dot(ship->transform->position() - start, ship->transform->forward());
    EXPECT_GE(moved, 4.0f);
    EXPECT_LE(moved, 7.0f);
    engine::Camera* mainCam = h->Find("Main Camera")->GetComponent<engine::Camera>();
    // The component was added at run time, so its camera is assigned by hand before the first
    // toggle.
    old->goCinemaCamera = h->Find("goPlayer/ShotButton1/goShoot1/CinemaCamera")->GetComponent<engine::Camera>();
    old->ToggleCamera();
    EXPECT_FALSE(mainCam->enabled);
    EXPECT_FLOAT_EQ(old->goCinemaCamera->depth, mainCam->depth + 1);
    old->ToggleCamera();
    EXPECT_TRUE(mainCam->enabled);
    // The cinema camera's depth changes sides with each toggle: one above the main camera while it
    // shows, one below after switching back.
    EXPECT_FLOAT_EQ(old->goCinemaCamera->depth, mainCam->depth - 1);
}
