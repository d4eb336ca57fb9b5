/*
 * Drives an arena battle through a virtual game controller and checks steering, firing, the bow
 * view, pausing, rebinding and the prompt texts. EnterArena prepares the store and loads the
 * battle, the harness then presses or holds inputs, and the small readers below take the effect
 * from the scene. Bindings are kept in PersistentStore, so they outlast a restart and are checked
 * when they are read.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/PlayerShoot.h"
#include "core/ControlPrompt.h"
#include "core/Controls.h"
#include "tests/battle/BattleTestKit.h"
#include "tests/support/HarnessFixture.h"
#include "tests/support/TempDir.h"

using engine::PersistentStore;
using namespace battletest;

namespace {

float Yaw(engine::testing::GameHarness& h) { return h.Find("goPlayer")->transform->eulerAngles().y; }
// Above zero while the guns reload, zero or less when they can fire. A rise above zero is how the
// tests recognise a salvo.
float Reload(engine::testing::GameHarness& h) {
    return h.Find("goPlayer/ShotButton1")->GetComponent<PlayerShoot>()->timeRemaining;
}
bool BowView(engine::testing::GameHarness& h) {
    return h.Find("goPlayer/ShotButton1/goShoot1/CinemaCamera")->GetComponent<engine::Camera>()->enabled;
}
bool Paused(engine::testing::GameHarness& h) { return testsupport::CanvasOn(h, kPause); }

// Needs a harness that already exists, since it writes to the store before loading the scene.
void EnterArena(engine::testing::GameHarness& h) {
    PlayedStore();
    PersistentStore::SetString("arena_scene", "test_arena");
    Enter(h, "4_ArenaScene");
}

}  // namespace

TEST(PadControlsTest, StickDpadAndTriggersTurnTheShip) {
    struct Case {
        const char* input;
        float turn;  // degrees after 60 frames held (50 physics steps of 0.3)
    } cases[] = {{"DPad Left", -15}, {"Left Stick Left", -15}, {"Left Trigger", -15},
                 {"DPad Right", 15}, {"Left Stick Right", 15}, {"Right Trigger", 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        auto h = Harness();
        EnterArena(*h);
        const float before = Yaw(*h);
        ASSERT_TRUE(h->HoldPad(c.input, 60));
        h->Step();
        // Yaw wraps at 360, so a turn of -15 from 0 reads as 345; DeltaAngle turns that back into
        // -15. The tolerance leaves room for two physics steps of 0.3 degrees.
        EXPECT_NEAR(engine::Mathf::DeltaAngle(before, Yaw(*h)), c.turn, 0.65f);
    }
}

TEST(PadControlsTest, FaceButtonsFireAndSwitchTheViewAndStartPausesAndContinues) {
    auto h = Harness();
    EnterArena(*h);
    engine::GameObject* far = h->Find("goFar");
    const engine::Vector3 p = h->Find("goPlayer")->transform->position();
    far->transform->SetPosition({p.x, 0, p.z + 120});
    h->Step();
    // The guns must be ready first, or the check after A could pass on an earlier reload.
    ASSERT_LE(Reload(*h), 0.0f);
    h->Pad("A");
    EXPECT_GT(Reload(*h), 0.0f) << "A fires a salvo";
    h->Pad("Y");
    EXPECT_TRUE(BowView(*h));
    h->Pad("Y");
    EXPECT_FALSE(BowView(*h));

    h->Pad("Start");
    EXPECT_TRUE(Paused(*h));
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    const float yaw = Yaw(*h);
    h->HoldPad("DPad Left", 30);  // the battle's buttons wait under the pause panel
    EXPECT_EQ(Yaw(*h), yaw);
    h->Pad("B");  // back, like Escape, continues
    EXPECT_FALSE(Paused(*h));
    // Start works both ways: the first press pauses, the second continues.
    h->Pad("Start");
    h->Pad("Start");
    EXPECT_FALSE(Paused(*h));
}

TEST(PadControlsTest, APadPluggedInMidBattleIsTakenAndOnePulledOutPausesIt) {
    auto h = Harness();
    EnterArena(*h);
    h->StepSeconds(2);
    engine::LogCapture log;
    ASSERT_TRUE(h->PlugPad());
    EXPECT_TRUE(log.Contains("game controller connected")) << log.Joined();
    EXPECT_EQ(engine::Gamepads::Count(), 1);

    // Pulled out while it holds a turn: the turn ends and the battle pauses.
    engine::Gamepads::SetVirtual("DPad Left", true);
    h->Step(10);
    h->UnplugPad();
    EXPECT_TRUE(log.Contains("game controller disconnected")) << log.Joined();
    EXPECT_TRUE(Paused(*h));
    EXPECT_FALSE(engine::Input::GetKey("Pad DPad Left"));
    // The battle has to run again before the yaw is compared, because a paused ship would not turn
    // even if the input were still held.
    h->Key("P");
    const float yaw = Yaw(*h);
    h->Step(30);
    EXPECT_EQ(Yaw(*h), yaw) << "no turn is left held";

    // Plugged in again, it drives the battle at once; pulled out while paused, it stays paused.
    h->Pad("Start");
    EXPECT_TRUE(Paused(*h));
    // Losing the pad must set the pause, not toggle it, or the battle would resume with no pad in
    // hand.
    h->UnplugPad();
    EXPECT_TRUE(Paused(*h));
}

TEST(PadControlsTest, ReboundControlsDriveTheBattleAndHoldAfterARestart) {
    const testsupport::TempDir temp("galleys_controls");
    const std::string store = temp.str() + "/prefs.sqlite";
    {
        // The inner scope closes the first game before the second opens the same store file.
        auto h = std::make_unique<engine::testing::GameHarness>(testsupport::Options::Root(ContentRoot()).Store(store));
        PlayedStore();
        // An empty string means the binding was accepted, other text that it was refused. Key and
        // pad bindings are separate, so Fire holds both "F" and "Pad X".
        EXPECT_EQ(controls::Rebind(controls::Action::Fire, "F"), "");
        EXPECT_EQ(controls::Rebind(controls::Action::Fire, "Pad X"), "");
        // Taking a bound input hands the other action this one's old input.
        EXPECT_EQ(controls::Rebind(controls::Action::BowView, "Pad X"), "");
        EXPECT_EQ(controls::Pad(controls::Action::Fire), "Pad Y");
        EXPECT_EQ(controls::Rebind(controls::Action::Fire, "Pad X"), "");
        EXPECT_EQ(controls::Pad(controls::Action::BowView), "Pad Y");
        // Three refusals: Escape, a D-pad direction and a name that is no input. The restart below
        // shows that Fire still has its earlier bindings.
        EXPECT_NE(controls::Rebind(controls::Action::Fire, "Escape"), "");
        EXPECT_NE(controls::Rebind(controls::Action::Fire, "Pad DPad Up"), "");
        EXPECT_NE(controls::Rebind(controls::Action::Fire, "Nothing"), "");
        PersistentStore::Save();
    }
    engine::testing::GameHarness h(testsupport::Options::Root(ContentRoot()).Store(store));
    // Only the arena is set this time; the bindings have to come from the saved file.
    PersistentStore::SetString("arena_scene", "test_arena");
    Enter(h, "4_ArenaScene");
    engine::GameObject* far = h.Find("goFar");
    const engine::Vector3 p = h.Find("goPlayer")->transform->position();
    far->transform->SetPosition({p.x, 0, p.z + 120});
    h.Step();
    h.Key("Space");
    h.Pad("A");
    EXPECT_LE(Reload(h), 0.0f) << "the old inputs no longer fire";
    h.Key("F");
    EXPECT_GT(Reload(h), 0.0f);
    // Lets the salvo from F reload. Otherwise the check after X could pass on that same reload.
    h.StepSeconds(2.5f);
    ASSERT_LE(Reload(h), 0.0f);
    h.Pad("X");
    EXPECT_GT(Reload(h), 0.0f);

    controls::ResetAll();
    EXPECT_EQ(controls::Key(controls::Action::Fire), "Space");
    EXPECT_EQ(controls::Pad(controls::Action::Fire), "Pad A");
}

// The values are written straight to the store, past the checks in Rebind, so it is the reading
// side that has to reject them. The log names the key at fault.
TEST(PadControlsTest, AStoredBindingThatNamesNoInputFallsBackToTheDefault) {
    auto h = Harness();
    engine::LogCapture log;
    PersistentStore::SetString("bind_key_fire", "Spcae");
    PersistentStore::SetString("bind_pad_pause", "Pad DPad Up");
    EXPECT_EQ(controls::Key(controls::Action::Fire), "Space");
    EXPECT_EQ(controls::Pad(controls::Action::Pause), "Pad Start");
    EXPECT_TRUE(log.Contains("bind_key_fire")) << log.Joined();
}

// The pause panel's prompt line follows the hands: the pad's buttons after a
// pad press, the keys after a key, nothing after a touch; the controls line
// shows the bindings as they are, in the player's language.
TEST(PadControlsTest, PromptsShowThePadOrTheKeysInUseAndNothingOnATouchScreen) {
    auto h = Harness();
    EnterArena(*h);
    // Set after the battle has loaded, so the panel's own prompt stays English, while the line
    // attached further down comes out in Russian.
    PersistentStore::SetString("langfile", "russian");
    const std::string prompt = std::string(kPause) + "/pPause/txtControlPrompt";
    h->Pad("Start");
    ASSERT_TRUE(Paused(*h));
    ASSERT_TRUE(h->Find(prompt));
    EXPECT_EQ(h->Text(prompt).value_or(""), "A  Select   \xC2\xB7   B  Back") << "read in the language of the start";
    h->Key("Up");
    EXPECT_EQ(h->Text(prompt).value_or(""), "Return  Select   \xC2\xB7   Escape  Back");
    h->PointerDown(100, 100, 1);
    h->Step();
    h->PointerUp(100, 100, 1);
    h->Step();
    // The "?" keeps a missing text object from passing as an empty prompt.
    EXPECT_EQ(h->Text(prompt).value_or("?"), "");

    // Only the key of Fire and the pad button of BowView change, so the expected lines mix new and
    // default inputs: F beside C, and RB beside A.
    EXPECT_EQ(controls::Rebind(controls::Action::Fire, "F"), "");
    EXPECT_EQ(controls::Rebind(controls::Action::BowView, "Pad Right Shoulder"), "");
    auto* line = ControlPrompt::Attach(h->Find(kPause)->transform, ControlPrompt::Kind::Controls, true);
    h->Step();
    // LineFor is given the device, so the result does not depend on the touch that came last.
    EXPECT_EQ(line->LineFor(engine::Input::Device::Keys),
              "Поворот  A / D   \xC2\xB7   Огонь  F   \xC2\xB7   Вид с носа  C   \xC2\xB7   Пауза  P");
    EXPECT_EQ(line->LineFor(engine::Input::Device::Pad),
              "Поворот  LT / RT   \xC2\xB7   Огонь  A   \xC2\xB7   Вид с носа  RB   \xC2\xB7   Пауза  Start");
}
