/*
 * Drives the pirate tutorial from outside, as a player would: each test builds a harness, seeds
 * the persistent store, loads a scene, steps a few frames and then clicks buttons by their
 * hierarchy path. The outcome is read from panel visibility, camera position, scene name and store
 * entries. Progress lives in four integer keys that the map, city and arena scenes share, so a
 * test can enter at a later stage by writing those keys before it loads the scene. Two content
 * roots are used: the game's own, and an altered copy for cases the real content does not have.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "battle/BattleEnding.h"
#include "battle/EnemyShoot.h"
#include "engine/Engine.h"
#include "engine/testing/GameHarness.h"
#include "panels/PanelSwitch.h"
#include "tests/support/HarnessFixture.h"
#include "tests/support/TempDir.h"
#include "tutorial/tutorialOpenCity.h"

namespace fs = std::filesystem;
using engine::GameObject;
using engine::PersistentStore;
using engine::testing::GameHarness;

namespace {

// The order of these keys matters: Progress() and SetProgress() match values to keys by position,
// so {1, 1, 0, 0} has the same meaning in every test here.
const auto& kKeys = testsupport::kTutorialKeys;

const std::string kBegin = "CanvasTutorial1/CanvasBegin";
const std::string kBtnBegin = kBegin + "/imgCanvasBegin/btnBeginTutorialPirates";
const std::string kBtnSkip = kBegin + "/imgCanvasBegin/btnSkipTutorial";
const std::string kOpenCity = "CanvasTutorial1/CanvasPirates1OpenCity";
const std::string kBtnOpenCity = kOpenCity + "/imgPirates1OpenCity/btnOpenCity";
const std::string kStep2 = "CanvasTutorial1/CanvasPirates2OpenMission";
const std::string kStep3 = "CanvasTutorial1/CanvasPirates3OpenMission";
const std::string kStep4 = "CanvasTutorial1/CanvasPirates4OpenMission";
const std::string kStep5 = "CanvasTutorial1/CanvasPirates5OpenMission";
const std::string kBtnStep2 = kStep2 + "/imgPirates2OpenMission/btnOpenMissionList";
const std::string kBtnStep3 = kStep3 + "/imgPirates3OpenMission/btnOpenMission1";
const std::string kBtnStep4 = kStep4 + "/imgPirates4OpenMission/btnOpenMission2";
const std::string kBtnStep5 = kStep5 + "/imgPirates5OpenMission/btnOpenMission3";
const std::string kCinema1 = "CanvasTutorial1/CanvasPirates6OpenCinema";
const std::string kCinema2 = "CanvasTutorial1/CanvasPirates7OpenCinema";
const std::string kFinal = "CanvasTutorial1/CanvasPirates8Final";
const std::string kBtnCinema1 = kCinema1 + "/imgPirates6OpenCinema/btnOpenCinema1";
const std::string kBtnCinema2 = kCinema2 + "/imgPirates7OpenCinema/btnOpenCinema2";
const std::string kBtnClose = kFinal + "/imgPirates8Final/btnCloseTutorial";
const char* const kMenuTutorial = "CanvasUI/ScrollViewLeft/Viewport/Content/ImagePrefab5/btnTutorial";

// Derives the image path from the canvas path by the naming pattern of the scene.
// "CanvasTutorial1/CanvasPirates1OpenCity" has the last part "CanvasPirates1OpenCity"; dropping
// the six letters of "Canvas" gives ".../imgPirates1OpenCity". The Begin panel breaks the pattern,
// as its image keeps the prefix: "imgCanvasBegin". A panel renamed in the scene must still fit
// this, or Shown() finds no image and reports it as hidden.
std::string StepImage(const std::string& panel) {
    std::string name = panel.substr(panel.rfind('/') + 1);
    return panel + "/img" + (name == "CanvasBegin" ? name : name.substr(6));
}

// A panel is shown when its canvas and its image are both on.
bool Shown(const GameHarness& h, const std::string& panel) {
    GameObject* canvas = h.Find(panel);
    GameObject* img = h.Find(StepImage(panel));
    // A missing image counts as not shown, so an EXPECT_FALSE on Shown() also passes for a
    // mistyped path. The tests that expect a panel to be hidden therefore lean on others that see
    // the same path shown.
    return PanelSwitch::IsShown(canvas) && img && img->GetComponent<engine::Image>()->enabled;
}

std::vector<int> Progress() {
    std::vector<int> v;
    for (const char* k : kKeys) v.push_back(PersistentStore::GetInt(k));
    return v;
}

// Writes just as many keys as there are values. An empty list writes nothing and leaves the keys
// absent, which is how the "fresh" row is set up; a list longer than the key table would index
// past its end.
void SetProgress(const std::vector<int>& values) {
    for (size_t i = 0; i < values.size(); ++i) PersistentStore::SetInt(kKeys[i], values[i]);
}

// A store past its first start: a ship and a language, no tutorial key yet.
void PlayedStore() { testsupport::PlayedStore(); }

// Looked up by object name at each call, so it gives the main camera of the scene loaded at that
// moment, and finds it even while its component is switched off for the cinema view.
engine::Camera* MainCamera() { return GameObject::Find("Main Camera")->GetComponent<engine::Camera>(); }

engine::Vector3 CameraAt() { return MainCamera()->transform()->position(); }

// Gives the whole list and not just the first hit, so that comparing it with a one-element vector
// proves both which listener is on and that no second one is.
std::vector<engine::AudioListener*> EnabledListeners() {
    std::vector<engine::AudioListener*> out;
    for (GameObject* g : engine::SceneManager::GetActiveScene().AllObjectsInHierarchyOrder())
        for (auto* l : g->GetComponents<engine::AudioListener>())
            if (l->enabled) out.push_back(l);
    return out;
}

using testsupport::ReadFile;

void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadFile(file);
    size_t at = text.find(from);
    // Stops here with the file untouched when the text is not found. Without this check a change
    // in the game's content would leave the copy unaltered, and the tests that need the harder
    // content would run on the plain one. ASSERT_NE returns from the function, which is why this
    // helper has to return void.
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    text.replace(at, from.size(), to);
    std::ofstream(file) << text;
}

// The game's content with Heliopolis locked behind level 9, a first mission
// that names no target and a final-panel table "twice" with a repeated name;
// removed again when the test program ends.
const std::string& HardContent() {
    // Built on the first call and shared by every test that asks for it, because it is a
    // function-local static. Tests must only read from the folder, since a change made by one
    // would be seen by the next.
    static const testsupport::ProgramFolder root("galleys-tutorial", [](const fs::path& path) {
        fs::copy(GameHarness::GameContentRoot(), path, fs::copy_options::recursive);
        Replace(path / "XML_Store/XML_city/citylist.xml", "name=\"Heliopolis\" level=\"0\"",
                "name=\"Heliopolis\" level=\"9\"");
        Replace(path / "XML_Store/XML_mission/missionlist.xml", "target=\"goMission0Target1\"", "target=\"\"");
        // The file name stands where a language name would: a test that sets s_langfile to "twice"
        // reads its texts from this table.
        std::ofstream(path / "XML_Store/XML_tutorial/Pirates8Final/twice.xml")
            << "<?xml version=\"1.0\"?>\n<tutorials><tutorial name=\"MoveLeft\" text=\"first\" />"
               "<tutorial name=\"Shoot\" text=\"fire\" /><tutorial name=\"MoveLeft\" text=\"second\" /></tutorials>\n";
    });
    return root.str();
}

}  // namespace

// What the map shows for each state of the four keys; an unfinished tutorial starts over.
TEST(TutorialMapTest, ProgressKeysDecideTheBeginPanel) {
    struct Row {
        const char* state;
        std::vector<int> before;  // empty: the keys were never written
        std::vector<int> after;
        bool beginShown;
    };
    // A tutorial that was begun but never reached the city keeps its {0, 1, 0, 0}, while the two
    // later stages are put back to zeros. The Begin panel comes up in all three cases; only four
    // ones keep it away.
    const Row rows[] = {
        {"fresh", {}, {0, 0, 0, 0}, true},
        {"skipped or done", {1, 1, 1, 1}, {1, 1, 1, 1}, false},
        {"begun, city not opened", {0, 1, 0, 0}, {0, 1, 0, 0}, true},
        {"city stage left early", {1, 1, 0, 0}, {0, 0, 0, 0}, true},
        {"arena stage left early", {1, 1, 1, 0}, {0, 0, 0, 0}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        GameHarness h;
        PlayedStore();
        // The keys have to be in the store before the scene loads, because the map decides at its
        // start which panel to show.
        SetProgress(row.before);
        h.LoadScene("1_StrategicMap");
        h.Step(2);
        EXPECT_EQ(Progress(), row.after);
        EXPECT_EQ(Shown(h, kBegin), row.beginShown);
        EXPECT_FALSE(PanelSwitch::IsShown(h.Find(kOpenCity)));
        // Dragging is the exact opposite of the Begin panel: off while it waits for an answer, on
        // when there is nothing to answer.
        EXPECT_EQ(PanelSwitch::MapDraggingOn(), !row.beginShown);
    }
}

TEST(TutorialMapTest, FreshStoreHoldsTheMapUntilSkipWhichLeavesTheFirstView) {
    GameHarness h;
    // A saved view of (20, 25), well away from the first view at (-12, 40), so the checks below
    // can tell whether skipping really drops it.
    PersistentStore::SetFloat("1MainCameraPosX", 20);
    PersistentStore::SetFloat("1MainCameraPosZ", 25);
    h.LoadScene("1_StrategicMap");
    h.Step(10);  // first start, language, the one reload
    ASSERT_EQ(h.SceneName(), "1_StrategicMap");
    ASSERT_TRUE(Shown(h, kBegin));
    auto* picture = h.Find(kBtnBegin)->GetComponent<engine::Image>();
    EXPECT_EQ(picture->spritePath(), "XML_Store/XML_tutorial/btnBeginTutorialPirates/english");

    // Taken after the reload, so it is the view the player really sees. Its height is used again
    // below, as skipping may change x and z but not y.
    engine::Vector3 held = CameraAt();
    h.Drag(900, 400, 300, 200, 10);
    EXPECT_EQ(CameraAt(), held) << "the map must not move under the Begin panel";
    ASSERT_TRUE(h.Click(kBtnSkip));
    EXPECT_EQ(Progress(), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(CameraAt().x, -12.0f);
    EXPECT_FLOAT_EQ(CameraAt().z, 40.0f);
    EXPECT_FLOAT_EQ(CameraAt().y, held.y);
    // Both saved coordinates must be gone as well, or the old view would still be in the store for
    // the next start of the map.
    EXPECT_FALSE(PersistentStore::HasKey("1MainCameraPosX"));
    EXPECT_FALSE(PersistentStore::HasKey("1MainCameraPosZ"));
    EXPECT_FALSE(PanelSwitch::IsShown(h.Find(kBegin)));
    EXPECT_TRUE(PanelSwitch::MapDraggingOn());
    h.Step(2);
    EXPECT_FLOAT_EQ(CameraAt().x, -12.0f) << "the camera's own start must not move it back";
    // The same drag as before, now expected to move the camera. It also shows that the earlier
    // drag failed because the map was held, and not because the gesture was too weak to move it.
    h.Drag(900, 400, 300, 200, 10);
    EXPECT_NE(CameraAt(), (engine::Vector3{-12.0f, held.y, 40.0f}));
}

TEST(TutorialMapTest, BeginGoesOverHeliopolisAndOpenCityEntersItWhateverTheLevel) {
    GameHarness h(testsupport::Options::Root(HardContent()));
    PlayedStore();
    h.LoadScene("1_StrategicMap");
    h.Step(2);
    engine::Vector3 before = CameraAt();
    // Only x and z of the city are compared with the camera, which moves across the map and keeps
    // its own height.
    engine::Vector3 city = h.Find("goHeliopolis")->transform->position();

    ASSERT_TRUE(h.Click(kBtnBegin));
    EXPECT_FLOAT_EQ(CameraAt().x, city.x);
    EXPECT_FLOAT_EQ(CameraAt().z, city.z);
    EXPECT_FLOAT_EQ(CameraAt().y, before.y);
    EXPECT_FALSE(PanelSwitch::IsShown(h.Find(kBegin)));
    EXPECT_TRUE(Shown(h, kOpenCity));
    EXPECT_EQ(Progress(), (std::vector<int>{0, 1, 0, 0}));
    EXPECT_FALSE(PanelSwitch::MapDraggingOn());
    h.Tap(640, 360);  // the city icon, now in the middle of the screen
    EXPECT_EQ(h.SceneName(), "1_StrategicMap") << "a waiting step takes every touch";
    EXPECT_FALSE(PanelSwitch::IsShown(h.Find("CanvasMessage"))) << "no level notice either";

    ASSERT_TRUE(h.Click(kBtnOpenCity));  // Heliopolis asks for level 9 here; the player has 0
    EXPECT_EQ(h.SceneName(), "2_SceneCity");
    EXPECT_EQ(PersistentStore::GetInt("ipirates_tutorial0"), 1);
    // These entries carry the choice over to the city scene. The test that starts directly in the
    // city writes "cityxml" and "gomap" by hand for the same reason.
    EXPECT_EQ(PersistentStore::GetString("cityxml"), "heliopolis");
    EXPECT_EQ(PersistentStore::GetString("gomap"), "goHeliopolis");
    EXPECT_EQ(PersistentStore::GetString("sound_city"), "heliopolis");
    // The view stored on leaving is the one over the city, since Begin put the camera there and
    // dragging stayed off.
    EXPECT_FLOAT_EQ(PersistentStore::GetFloat("1MainCameraPosX"), city.x);
    EXPECT_FLOAT_EQ(PersistentStore::GetFloat("1MainCameraPosZ"), city.z);
}

TEST(TutorialMapTest, MenuButtonStartsItAgainInTheSameScene) {
    GameHarness h;
    PlayedStore();
    // Four ones mean finished or skipped, so the Begin panel is off at first and its appearance
    // can only come from the menu button.
    SetProgress({1, 1, 1, 1});
    h.LoadScene("1_StrategicMap");
    h.Step(2);
    ASSERT_FALSE(PanelSwitch::IsShown(h.Find(kBegin)));

    ASSERT_TRUE(h.Click(kMenuTutorial));
    // The button clears all four keys and shows the panel at once, with no scene load between the
    // click and these checks.
    EXPECT_EQ(Progress(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_TRUE(Shown(h, kBegin));
    EXPECT_FALSE(PanelSwitch::MapDraggingOn());
    ASSERT_TRUE(h.Click(kBtnBegin));
    EXPECT_TRUE(Shown(h, kOpenCity)) << "Begin leads on after a restart too";
    ASSERT_TRUE(h.Click(kBtnOpenCity));
    EXPECT_EQ(h.SceneName(), "2_SceneCity");
}

// The whole tutorial from a fresh store: the map, the city's mission steps in
// order, the arena battle, the cinema view on and off, the last panel.
TEST(TutorialFlowTest, FromAFreshMapToTheFirstArenaBattle) {
    GameHarness h;
    h.LoadScene("1_StrategicMap");
    // Ten frames and not two, because a fresh store first goes through the first start and the
    // reload of the map.
    h.Step(10);
    ASSERT_TRUE(h.Click(kBtnBegin));
    ASSERT_TRUE(h.Click(kBtnOpenCity));
    ASSERT_EQ(h.SceneName(), "2_SceneCity");
    h.Step(3);

    // The city: the panels follow one another, each with its picture.
    EXPECT_TRUE(PanelSwitch::IsShown(h.Find("CanvasTutorial1")));
    EXPECT_TRUE(Shown(h, kStep2));
    EXPECT_EQ(h.Find(StepImage(kStep2) + "/imgText")->GetComponent<engine::Image>()->spritePath(),
              "XML_Store/XML_tutorial/Pirates2OpenMission/english");
    EXPECT_FALSE(PanelSwitch::MapDraggingOn());
    ASSERT_TRUE(h.Click(kBtnStep2));
    // Each button does the real action as well as moving the tutorial on: here the mission list
    // opens in the same click that swaps step 2 for step 3.
    EXPECT_TRUE(PanelSwitch::IsShown(h.Find("CanvasMission")));
    EXPECT_FALSE(Shown(h, kStep2));
    EXPECT_TRUE(Shown(h, kStep3));
    ASSERT_TRUE(h.Click(kBtnStep3));
    EXPECT_EQ(PersistentStore::GetString("mission_target"), "goMission0Target1");
    EXPECT_NE(h.Text("t_text").value_or(""), "");
    EXPECT_FALSE(Shown(h, kStep3));
    EXPECT_TRUE(Shown(h, kStep4));
    // Target and height are read before the click, which moves the camera over the target and
    // closes the mission list.
    engine::Vector3 target = h.Find("goMission0Target1")->transform->position();
    float height = CameraAt().y;
    ASSERT_TRUE(h.Click(kBtnStep4));
    EXPECT_FLOAT_EQ(CameraAt().x, target.x);
    EXPECT_FLOAT_EQ(CameraAt().z, target.z);
    EXPECT_FLOAT_EQ(CameraAt().y, height);
    EXPECT_FALSE(PanelSwitch::IsShown(h.Find("CanvasMission")));
    EXPECT_TRUE(Shown(h, kStep5));
    ASSERT_TRUE(h.Click(kBtnStep5));
    ASSERT_EQ(h.SceneName(), "4_ArenaScene");
    // Entering the arena is what marks the city stage as done. The entries after it tell the arena
    // which scene setup and which target the battle is for.
    EXPECT_EQ(PersistentStore::GetInt("ipirates_tutorial1"), 1);
    EXPECT_EQ(PersistentStore::GetString("arena_scene"), "arena_scene1v1");
    EXPECT_EQ(PersistentStore::GetString("sound_arena"), "0");
    EXPECT_EQ(PersistentStore::GetString("nameTargetGO"), "goMission0Target1");
    h.Step(5);

    // The arena: the cinema camera on the player's ship takes over the view and the sound.
    ASSERT_TRUE(Shown(h, kCinema1));
    ASSERT_TRUE(h.Find("goPlayer"));
    engine::Camera* main = MainCamera();
    // This camera sits below the player's ship in the hierarchy, so the path also checks that the
    // ship was built with its first gun and camera in place.
    auto* cinema = h.Find("goPlayer/ShotButton1/goShoot1/CinemaCamera")->GetComponent<engine::Camera>();
    ASSERT_TRUE(cinema);
    ASSERT_TRUE(h.Click(kBtnCinema1));
    EXPECT_TRUE(cinema->enabled);
    EXPECT_FALSE(main->enabled);
    EXPECT_FLOAT_EQ(cinema->depth, main->depth + 1);
    EXPECT_EQ(cinema->skyMaterial, main->skyMaterial);
    EXPECT_EQ(EnabledListeners(), (std::vector<engine::AudioListener*>{cinema->GetComponent<engine::AudioListener>()}));
    // Any other camera listed here may draw the Minimap layer and nothing else; one with a wider
    // mask would paint a second view of the battle.
    for (engine::Camera* c : engine::Camera::allCameras())
        EXPECT_TRUE(c == cinema || c->cullingMask == std::vector<std::string>{"Minimap"}) << c->gameObject->name;
    EXPECT_FALSE(Shown(h, kCinema1));
    EXPECT_TRUE(Shown(h, kCinema2));
    // Switching the view does not finish the tutorial: this key is still 0 here, and the four ones
    // are expected only after the last panel has been closed.
    EXPECT_EQ(PersistentStore::GetInt("ipirates_tutorial2"), 0);

    ASSERT_TRUE(h.Click(kBtnCinema2));
    EXPECT_TRUE(main->enabled);
    EXPECT_FALSE(cinema->enabled);
    // The depth stays one above the main camera after switching back, so it is the enabled flags
    // that decide which view is seen.
    EXPECT_FLOAT_EQ(cinema->depth, main->depth + 1);
    EXPECT_EQ(EnabledListeners(), (std::vector<engine::AudioListener*>{main->GetComponent<engine::AudioListener>()}));
    EXPECT_EQ(engine::Camera::main(), main);
    EXPECT_TRUE(Shown(h, kFinal));
    // Common start of the three row paths: adding "1" and "/Text" gives ".../imgLeftText1/Text".
    // The rows must name the keys A, D and Space, in that order.
    const std::string rows = StepImage(kFinal) + "/Panel/imgLeftText";
    for (int i = 1; i <= 3; ++i) {
        std::string text = h.Text(rows + std::to_string(i) + "/Text").value_or("");
        EXPECT_NE(text, "") << i;
    }
    EXPECT_NE(h.Text(rows + "1/Text")->find("A"), std::string::npos);
    EXPECT_NE(h.Text(rows + "2/Text")->find("D"), std::string::npos);
    EXPECT_NE(h.Text(rows + "3/Text")->find("Space"), std::string::npos);
    EXPECT_EQ(h.Find(kBtnClose)->GetComponent<engine::Image>()->spritePath(), "XML_Store/XML_tutorial/Pirates8Final/english");
    ASSERT_TRUE(h.Click(kBtnClose));
    EXPECT_FALSE(Shown(h, kFinal));
    EXPECT_EQ(Progress(), (std::vector<int>{1, 1, 1, 1}));

    // Fought again later, the arena shows no step.
    h.LoadScene("4_ArenaScene");
    h.Step(3);
    for (const std::string& p : {kCinema1, kCinema2, kFinal}) EXPECT_FALSE(Shown(h, p)) << p;
}

// Replaying the tutorial ("?" then Begin) after its mission was won fights the
// smuggler again as a practice: gold, silver, score and goods stay as they were.
TEST(TutorialFlowTest, AReplayAfterTheFirstMissionWasWonPaysNothing) {
    GameHarness h;
    PlayedStore();
    SetProgress({1, 1, 1, 1});
    // The target's own name is the key, and "dead" marks it as beaten. This entry is what turns
    // the coming battle into a practice.
    PersistentStore::SetString("goMission0Target1", "dead");
    // Amounts above zero, so that both a payout and a reset to zero would show up in the checks at
    // the end.
    PersistentStore::SetInt("gold", 50);
    PersistentStore::SetInt("silver", 200);
    PersistentStore::SetInt("score", 80);
    PersistentStore::SetInt("adtimes", 2);  // no video offer in the way
    PersistentStore::SetString("adTime", engine::DateTime::Now().AddHours(3).ToString());
    const std::string goods = testsupport::StoreEntries();
    h.LoadScene("1_StrategicMap");
    h.Step(2);
    ASSERT_TRUE(h.Click(kMenuTutorial));
    ASSERT_TRUE(h.Click(kBtnBegin));
    ASSERT_TRUE(h.Click(kBtnOpenCity));
    ASSERT_EQ(h.SceneName(), "2_SceneCity");
    h.Step(3);
    // The clicks follow one another without a frame between them, so each button must be usable as
    // soon as the one before it was pressed. The assertion ends the test at the first one that is
    // refused.
    for (const std::string& step : {kBtnStep2, kBtnStep3, kBtnStep4, kBtnStep5}) ASSERT_TRUE(h.Click(step)) << step;
    ASSERT_EQ(h.SceneName(), "4_ArenaScene");
    h.Step(5);
    for (const std::string& step : {kBtnCinema1, kBtnCinema2, kBtnClose}) ASSERT_TRUE(h.Click(step)) << step;
    ASSERT_TRUE(h.Find("goEnemy1"));
    // Changing the tag is enough for the battle to count as won, which spares the test from
    // fighting it out with shots.
    h.Find("goEnemy1")->tag = "Untagged";  // sunk
    // Turns the delay in seconds into frames at 60 a second, with two more as a margin: a delay of
    // 2.5 would give 150 + 2 = 152 frames.
    h.Step(static_cast<int>(BattleEnding::kDelay * 60) + 2);  // the last seconds of the battle
    ASSERT_TRUE(PanelSwitch::IsShown(h.Find("CanvasMissionResult")));
    EXPECT_EQ(h.Text("CanvasMissionResult/Panel/Panel/PanelMsg/Text"),
              "Victory! This foe was beaten before: a practice battle wins no new reward.");
    ASSERT_TRUE(h.Click("CanvasMissionResult/Panel/Panel/btnOK"));
    h.Step(5);
    ASSERT_EQ(h.SceneName(), "2_SceneCity");
    EXPECT_EQ(PersistentStore::GetInt("gold"), 50);
    EXPECT_EQ(PersistentStore::GetInt("silver"), 200);
    EXPECT_EQ(PersistentStore::GetInt("score"), 80);
    for (const char* good : {"stone", "oliveoil", "dates"}) EXPECT_EQ(PersistentStore::GetInt(good), 0) << good;
    EXPECT_FALSE(PanelSwitch::IsShown(h.Find("CanvasWinBattle")));
}

TEST(TutorialFlowTest, CityStepsEndWithoutATargetAndShowAgainAtTheNextCityStart) {
    GameHarness h(testsupport::Options::Root(HardContent()));  // the first mission names no target
    PlayedStore();
    // The state in which the map leaves the store on entering the city. Loaded in the city it goes
    // on with step 2, whereas the map would reset it to zeros.
    SetProgress({1, 1, 0, 0});
    PersistentStore::SetString("cityxml", "heliopolis");
    PersistentStore::SetString("gomap", "goHeliopolis");
    h.LoadScene("2_SceneCity");
    h.Step(3);
    ASSERT_TRUE(h.Click(kBtnStep2));
    ASSERT_TRUE(h.Click(kBtnStep3));
    // With an empty target there is nowhere to move the camera, so this click ends the steps and
    // does not open step 5.
    ASSERT_TRUE(h.Click(kBtnStep4));
    h.Step(2);
    EXPECT_EQ(h.SceneName(), "2_SceneCity");
    for (const std::string& p : {kStep2, kStep3, kStep4, kStep5}) EXPECT_FALSE(Shown(h, p)) << p;
    EXPECT_EQ(Progress(), (std::vector<int>{1, 1, 0, 0}));
    EXPECT_TRUE(PanelSwitch::IsShown(h.Find("CanvasMission"))) << "the mission list stays open with its close button";
    ASSERT_TRUE(h.Click("CanvasMission/Panel/Panel/btnClose"));
    EXPECT_TRUE(PanelSwitch::MapDraggingOn());

    // Nothing is written to the store between the two loads; the unchanged {1, 1, 0, 0} alone
    // brings step 2 back.
    h.LoadScene("2_SceneCity");
    h.Step(3);
    EXPECT_TRUE(Shown(h, kStep2));
}

TEST(TutorialContentTest, FinalTextsTakeTheLastMatchAndKeepTheLastResultOnNone) {
    GameHarness h(testsupport::Options::Root(HardContent()));
    PlayedStore();
    SetProgress({1, 1, 1, 1});
    h.LoadScene("1_StrategicMap");
    h.Step(2);
    auto* tutorial = h.Find("SystemManager")->GetComponent<tutorialOpenCity>();
    ASSERT_TRUE(tutorial);
    // This field picks the file read from the Pirates8Final folder, here twice.xml from the
    // altered content.
    tutorial->s_langfile = "twice";
    // The scan does not stop at the first "MoveLeft" entry, so "second" overwrites "first".
    EXPECT_EQ(tutorial->GetPirates8FinalText("MoveLeft"), "second");
    // The table has no "MoveRight", so the result of the call before is returned again. The order
    // of these calls matters: asked after "Shoot", it would give "fire".
    EXPECT_EQ(tutorial->GetPirates8FinalText("MoveRight"), "second");
    EXPECT_EQ(tutorial->GetPirates8FinalText("Shoot"), "fire");
    // A missing file is a different case from a missing name: it throws and does not fall back on
    // the last result.
    tutorial->s_langfile = "nosuchlanguage";
    EXPECT_THROW(tutorial->GetPirates8FinalText("Shoot"), engine::DataError);
}

// Every language of the language list has every step picture and the last panel's three texts.
TEST(TutorialContentTest, EveryLanguageHasItsPicturesAndTexts) {
    GameHarness h;
    // The pictures are looked for on disk under this root, while the texts are read through the
    // engine's own scan, by a path without the ".xml" ending.
    const fs::path root = GameHarness::GameContentRoot();
    std::vector<std::string> languages;
    engine::ElementScan list("XML_Store/XML_localization/langlist");
    while (list.Next())
        if (!list.IsEnd() && list.Name() == "language") languages.push_back(list.Attr("namefile").value_or(""));
    // Guards the loop below, which would pass without checking anything if the list could not be
    // read or had no entries.
    ASSERT_GE(languages.size(), 2u);
    for (const std::string& lang : languages) {
        SCOPED_TRACE(lang);
        for (const char* folder : {"btnBeginTutorialPirates", "btnSkipTutorial", "Pirates1OpenCity", "Pirates2OpenMission",
                                   "Pirates3OpenMission", "Pirates4OpenMission", "Pirates5OpenMission",
                                   "Pirates6OpenCinema", "Pirates7OpenCinema", "Pirates8Final"})
            EXPECT_TRUE(fs::exists(root / "XML_Store/XML_tutorial" / folder / (lang + ".png"))) << folder;
        for (const char* name : {"MoveLeft", "MoveRight", "Shoot"}) {
            auto text = engine::ElementScan::LastMatch("XML_Store/XML_tutorial/Pirates8Final/" + lang, "tutorial", "name",
                                                       name, "text");
            EXPECT_TRUE(text && !text->empty()) << name;
        }
    }
}

TEST(TutorialArenaTest, TheBattleWaitsForASlowReaderOfEveryPanelAndGoesOnAfterTheLast) {
    GameHarness h;
    testsupport::PlayedStore();
    // The state of a player who has reached the arena but not closed the last panel, so the battle
    // opens with the first cinema step.
    SetProgress({1, 1, 1, 0});
    PersistentStore::SetString("arena_scene", "arena_scene1v1");
    h.LoadScene("4_ArenaScene");
    h.Step(2);
    GameObject* player = h.Find("goPlayer");
    GameObject* enemy = h.Find("goEnemy1");
    ASSERT_TRUE(player && enemy);
    // Health and positions are taken before any panel is answered; every later reading is compared
    // with these same values.
    const int health = PersistentStore::GetInt("player_ship_health");
    const engine::Vector3 playerAt = player->transform->position(), enemyAt = enemy->transform->position();
    // A minute on each panel, in long and short frames; the fire key pressed at times.
    auto read = [&] {
        for (int i = 0; i < 200; ++i) {
            // Even frames last 0.1 s and odd ones 0.5 s, so 200 frames make 100 * 0.1 + 100 * 0.5
            // = 60 seconds. The long frames would show up a wait that only holds at a steady frame
            // rate.
            h.runtime().StepFrame(i % 2 ? 0.5f : 0.1f);
            // Pressed at i = 0, 50, 100 and 150. If the fire key got through to the ship, a bullet
            // would be found by the check after the loop.
            if (i % 50 == 0) h.Key("Space");
        }
        EXPECT_EQ(PersistentStore::GetInt("player_ship_health"), health);
        EXPECT_EQ(player->transform->position(), playerAt);
        EXPECT_EQ(enemy->transform->position(), enemyAt);
        EXPECT_FALSE(GameObject::FindWithTag("Bullet"));
    };
    ASSERT_TRUE(Shown(h, kCinema1));
    read();
    ASSERT_TRUE(h.Click(kBtnCinema1));
    // Waits again with the cinema view on, because changing cameras must not set the battle going.
    read();
    ASSERT_TRUE(h.Click(kBtnCinema2));
    ASSERT_TRUE(Shown(h, kFinal));
    read();
    ASSERT_TRUE(h.Click(kBtnClose));
    // Game time must run at its normal rate again once the last panel is closed, or the ships
    // would never start.
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    // Eight seconds is long enough for both ships to sail more than 20 units and for the enemy to
    // fire its first salvo at 5 seconds.
    h.StepSeconds(8.0f);
    EXPECT_GT(engine::Vec3::Distance(player->transform->position(), playerAt), 20.0f);
    EXPECT_GT(engine::Vec3::Distance(enemy->transform->position(), enemyAt), 20.0f);
    // The enemy's first salvo leaves 5 seconds in.
    EXPECT_GT(enemy->GetComponentInChildren<EnemyShoot>()->shotsFired, 0);
}
