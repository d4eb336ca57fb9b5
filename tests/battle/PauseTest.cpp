/*
 * Drives battle scenes through a GameHarness to check what the pause panel stops, resumes,
 * restarts and leaves. A test builds the harness, fills PersistentStore and only then enters the
 * scene, because the scene reads its layout choice from the store. Clicks and key events then
 * change the panel, and the checks compare its Canvas with the global engine::Time::timeScale, in
 * some tests also with engine::AudioListener::pause. Time passes only when a test steps the
 * harness, so results are read after a known number of frames.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "battle/PlayerShoot.h"
#include "tests/battle/BattleTestKit.h"
#include "tests/support/HarnessFixture.h"

using engine::GameObject;
using engine::PersistentStore;
using namespace battletest;

namespace {
// Looks the panel up afresh on each call, so it still works after a restart has rebuilt the scene.
// A scene that holds kPause must be loaded first, because the result of Find is used directly.
engine::Canvas* PausePanel(engine::testing::GameHarness& h) { return h.Find(kPause)->GetComponent<engine::Canvas>(); }
}  // namespace

TEST(PauseTest, PauseFreezesShipsAndTimersAndContinueResumesThem) {
    auto h = Harness();
    PlayedStore();
    PersistentStore::SetString("arena_scene", "test_arena");
    Enter(*h, "4_ArenaScene");
    EXPECT_FALSE(PausePanel(*h)->enabled);
    GameObject* far = h->Find("goFar");
    engine::Vector3 p = h->Find("goPlayer")->transform->position();
    // The enemy is brought to 120 units ahead, within the 200 at which the arena weapon fires;
    // otherwise the click below would launch nothing and start no reload.
    far->transform->SetPosition({p.x, 0, p.z + 120});
    h->Step();
    h->Click(kBtnShoot);
    h->StepSeconds(0.3f);
    // The text is the remaining time plus one, rounded: 0.3 seconds into a 2 second reload leaves
    // 1.7, and 2.7 shows as 3.
    ASSERT_EQ(h->Text(kTxtTime).value_or(""), "3");

    h->Click(kBtnStop);
    EXPECT_TRUE(PausePanel(*h)->enabled);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_TRUE(engine::AudioListener::pause);
    const engine::Vector3 shipAt = h->Find("goPlayer")->transform->position();
    const float reload = h->Find("goPlayer/ShotButton1")->GetComponent<PlayerShoot>()->timeRemaining;
    GameObject* dart = h->Find("ScorpioDart(Clone)/SphereScorpio");
    // Fatal on purpose: the dart's transform is read in the next lines.
    ASSERT_TRUE(dart);
    const engine::Vector3 dartAt = dart->transform->position();
    // Three seconds is longer than the 1.7 left on the reload, so a timer that kept running would
    // have emptied the text by the check below.
    h->StepSeconds(3.0f);
    EXPECT_EQ(h->Find("goPlayer")->transform->position(), shipAt);
    EXPECT_EQ(dart->transform->position(), dartAt);
    EXPECT_FLOAT_EQ(h->Find("goPlayer/ShotButton1")->GetComponent<PlayerShoot>()->timeRemaining, reload);
    EXPECT_EQ(h->Text(kTxtTime).value_or(""), "3");

    h->Click("CanvasUISceneBattle/CanvasPause/pPause/btnContinue");
    EXPECT_FALSE(PausePanel(*h)->enabled);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(engine::AudioListener::pause);
    h->StepSeconds(1.0f);
    // The arena ship cruises at 5 units per second, so one second of resumed movement takes it
    // clearly past 4.
    EXPECT_GT(engine::Vec3::Distance(h->Find("goPlayer")->transform->position(), shipAt), 4.0f);
    // The reload carries on from where it stopped: 1.7 seconds were left.
    EXPECT_EQ(h->Text(kTxtTime).value_or(""), "2");
    // About 0.7 seconds remained, so 0.8 more finishes the reload and clears the text.
    h->StepSeconds(0.8f);
    EXPECT_EQ(h->Text(kTxtTime).value_or("?"), "");
}

TEST(PauseTest, PausePanelButtonsShowTheirPicturesInThePlayersLanguage) {
    for (const char* lang : {"english", "russian"}) {
        SCOPED_TRACE(lang);
        auto h = Harness();
        PlayedStore();
        PersistentStore::SetString("langfile", lang);
        PersistentStore::SetString("battle_scene", "test_lane");
        // Capturing starts before the scene is entered, so that messages written while it loads
        // are caught too.
        engine::LogCapture log;
        Enter(*h, "3_BattleScene");
        for (const char* b : {"btnContinue", "btnRestart", "btnExit"}) {
            auto* image = h->Find(std::string(kPause) + "/pPause/" + b)->GetComponent<engine::Image>();
            // The path is built from button and language, for example
            // XML_Store/XML_ui/btnExit/russian.
            EXPECT_EQ(image->spritePath(), std::string("XML_Store/XML_ui/") + b + "/" + lang);
        }
        EXPECT_FALSE(log.Contains("missing picture")) << log.Joined();
    }
}

TEST(PauseTest, RestartSetsTheBattleUpAfreshWithTheSameChoice) {
    auto h = Harness();
    PlayedStore();
    PersistentStore::SetString("battle_scene", "test_lane");
    Enter(*h, "3_BattleScene");
    // The side step moves the ship off its starting x of -11, so finding it there again at the end
    // shows that the battle was really set up anew.
    h->Click(kBtnLeft);
    h->StepSeconds(1.0f);
    h->Click(kBtnStop);
    h->Click("CanvasUISceneBattle/CanvasPause/pPause/btnRestart");
    h->Step(3);
    EXPECT_EQ(h->SceneName(), "3_BattleScene");
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(PausePanel(*h)->enabled);
    EXPECT_FLOAT_EQ(h->Find("goPlayer")->transform->position().x, -11.0f);
    EXPECT_TRUE(h->Find("goFirst") && h->Find("goSecond"));
}

TEST(PauseTest, ExitReturnsToTheCityWithTheEnemyStillThere) {
    auto h = Harness(true);
    PlayedStore();
    testsupport::TutorialDone();
    PersistentStore::SetString("cityxml", "heliopolis");
    // The store names the city and the enemy as if the battle had been started from there; the
    // same enemy name is looked up in the city after leaving.
    PersistentStore::SetString("enemyGO", "goHeliopolisEnemy1");
    PersistentStore::SetString("battle_scene", "scen_heliopolis1");
    Enter(*h, "3_BattleScene");
    h->Click(kBtnStop);
    h->Click("CanvasUISceneBattle/CanvasPause/pPause/btnExit");
    h->Step(3);
    EXPECT_EQ(h->SceneName(), "2_SceneCity");
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(engine::AudioListener::pause);
    EXPECT_TRUE(h->Find("goHeliopolisEnemy1"));
    EXPECT_EQ(PersistentStore::GetString("resultBattle"), "");
}

// Every press of Escape or P toggles the pause, in order, even when the two keys overlap or
// follow each other in consecutive frames.
TEST(PauseTest, EveryPauseKeyPressTogglesInOrder) {
    struct Case {
        const char* name;
        // The outer list is frames and the inner one is the events of a frame, true for a press
        // and false for a release. Only presses count: three of them end paused, two end running.
        std::vector<std::vector<std::pair<const char*, bool>>> frames;  // key events queued before each frame
        bool paused;
    };
    const Case cases[] = {
        {"P released as Escape is pressed", {{{"P", true}}, {{"P", false}, {"Escape", true}}, {{"Escape", false}}}, false},
        {"Escape pressed while P is held", {{{"P", true}}, {{"Escape", true}}, {{"P", false}}, {{"Escape", false}}}, false},
        {"P, Escape, P overlapping",
         {{{"P", true}}, {{"Escape", true}}, {{"P", false}}, {{"P", true}}, {{"Escape", false}}, {{"P", false}}},
         true},
        {"both in one frame", {{{"P", true}, {"Escape", true}}, {{"P", false}, {"Escape", false}}}, false},
        {"Escape alone", {{{"Escape", true}}, {{"Escape", false}}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh harness and scene for each case keep held keys and pause state from leaking into
        // the next one.
        auto h = Harness();
        PlayedStore();
        PersistentStore::SetString("battle_scene", "test_lane");
        Enter(*h, "3_BattleScene");
        for (const auto& frame : c.frames) {
            // Events are queued before the step so that the frame handles them together, in the
            // order listed.
            for (const auto& [key, down] : frame) engine::Input::QueueKey(key, down);
            h->Step();
        }
        // Two frames without input give a late or doubled toggle the chance to show before the
        // state is checked.
        h->Step(2);
        EXPECT_EQ(PausePanel(*h)->enabled, c.paused);
        EXPECT_EQ(engine::Time::timeScale, c.paused ? 0.0f : 1.0f);
        // The keys still work afterwards: one more press flips the state once.
        h->Key("P");
        EXPECT_EQ(PausePanel(*h)->enabled, !c.paused);
    }
}
