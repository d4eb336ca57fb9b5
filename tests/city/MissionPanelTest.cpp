/*
 * Drives the mission panel on the strategic map and in the cities: which missions it lists, what
 * it says about them, and where its Find button takes the camera. The tests write level, score,
 * place and finished missions to the store before loading a scene, then click by object path and
 * read back texts, button states, the camera and the store. Tapping a mission records its city and
 * target in the store, and some Find tests write those keys directly instead of tapping.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Button.h"

#include "tests/city/PanelsFixture.h"
#include "world/MainCameraMoving.h"
#include "tests/support/HarnessFixture.h"

using engine::PersistentStore;
using engine::testing::GameHarness;
using namespace paneltest;

namespace {

constexpr const char* kList = "CanvasMission/Panel/Panel/ScrollView/Content";
constexpr const char* kFind = "CanvasMission/Panel/Panel/Detail/btnFind";

// Path of the button inside a mission's row. The id is a number, so it is written without leading
// zeros: 5 gives ItemMission5.
std::string Item(int id) { return std::string(kList) + "/ItemMission" + std::to_string(id) + "/btn"; }

// Returns the position at the time of the call, so a test can keep one from before a click and
// compare it with a later one.
engine::Vector3 CameraAt(const GameHarness& h) { return h.Find("Main Camera")->transform->position(); }

}  // namespace

TEST(MissionPanelTest, ListsMissionsByLevelCityAndCompletionThenTheNextLevelsGreyed) {
    struct Case {
        const char* scene;
        int level;
        const char* gomap;
        // Name of a mission target to store as "dead", which takes its mission off the list; an
        // empty string stores nothing.
        const char* dead;
        std::vector<std::string> listed;
        std::vector<std::string> greyed;  // listed after them, not to be taken yet
    } cases[] = {
        {"1_StrategicMap", 0, "", "", {"ItemMission0"}, {"ItemMission1", "ItemMission2"}},
        {"1_StrategicMap", 2, "", "", {"ItemMission0", "ItemMission1", "ItemMission2", "ItemMission3", "ItemMission4"},
         {"ItemMission5", "ItemMission6"}},
        {"1_StrategicMap", 2, "", "goMission1Target1", {"ItemMission0", "ItemMission2", "ItemMission3", "ItemMission4"},
         {"ItemMission5", "ItemMission6"}},
        {"2_SceneCity", 2, "goHeliopolis", "", {"ItemMission0", "ItemMission1"}, {}},
        {"2_SceneCity", 2, "goHeliopolis", "goMission1Target1", {"ItemMission0"}, {}},
        {"2_SceneCity", 2, "goMemphis", "", {"ItemMission2", "ItemMission3"}, {}},
        {"2_SceneCity", 1, "goMemphis", "", {"ItemMission2"}, {"ItemMission3"}},
        {"2_SceneCity", 9, "goSais", "goMission5Target1", {"ItemMission4"}, {}},
    };
    // Each case gets its own harness and store, so a target marked dead in one case doesn't
    // shorten the list of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " level " + std::to_string(c.level) + " " + c.gomap + " dead " + c.dead);
        GameHarness h(Panels());
        PlayedStore();
        PersistentStore::SetInt("level", c.level);
        // Keeps the score in step with the level at 500 points a level, so level 2 goes with a
        // score of 1000.
        PersistentStore::SetInt("score", c.level * 500);
        PersistentStore::SetString("gomap", c.gomap);
        if (*c.dead) PersistentStore::SetString(c.dead, "dead");
        h.LoadScene(c.scene);
        h.Step(2);
        std::vector<std::string> all = c.listed;
        all.insert(all.end(), c.greyed.begin(), c.greyed.end());
        // Compares the open and greyed missions as one list, which also fixes the order: the
        // greyed ones come last. At level 2 on the map that is 0 to 4, then 5 and 6.
        EXPECT_EQ(Items(h, kList), all);
        for (const std::string& name : all) {
            auto* btn = h.Find(std::string(kList) + "/" + name + "/btn")->GetComponent<engine::Button>();
            bool greyed = std::find(c.greyed.begin(), c.greyed.end(), name) != c.greyed.end();
            // A greyed mission is listed but its button can't be pressed. Both directions are
            // checked, so an open mission that turned grey fails as well.
            EXPECT_EQ(btn->interactable, !greyed) << name;
        }
    }
}

// Right after the tutorial (level 0, its mission done) Heliopolis lists what the next mission pays, the level it
// needs and its enemy, and the sheet says what to do meanwhile; a mission tapped is framed.
TEST(MissionPanelTest, EachMissionShowsItsRewardLevelAndEnemyAndANewcomerIsToldWhatToDo) {
    struct Case {
        const char* language;
        const char* langfile;
        // The purse decides the second half of the sheet. The Heavy boat costs 900 silver and 1
        // gold, so 120 and 0 gives the advice to save up, while 1000 and 1 gives the offer to buy.
        int silver, gold;
        std::vector<std::string> item;  // title, enemy, level, gold, silver, score of mission 1
        const char* sheet;
    } cases[] = {
        {"English", "english", 120, 0,
         {"Enemy: Light boat", "Opens at level 1", "80", "200", "80"},
         "No mission is open to you yet. Fight the galleys on a city's waters: 350 more score brings level 1 and "
         "new missions.\n\nSave up for a stronger ship: the Heavy boat costs 900 silver and 1 gold."},
        {"English", "english", 1000, 1,
         {"Enemy: Light boat", "Opens at level 1", "80", "200", "80"},
         "No mission is open to you yet. Fight the galleys on a city's waters: 350 more score brings level 1 and "
         "new missions.\n\nToo strong for your Boat? The shipyard sells a Heavy boat for 900 silver and 1 gold."},
        {"Russian", "russian", 120, 0,
         {"Противник: Лёгкая лодка", "С уровня 1", "80", "200", "80"},
         "Открытых заданий пока нет. Сражайтесь с галерами в водах городов: ещё 350 очков славы — и вы получите "
         "уровень 1 и новые задания.\n\nКопите на корабль посильнее: «Тяжёлая лодка» стоит 900 сер. и 1 зол."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.silver));
        GameHarness h;  // the game's own missions, battles and ships
        testsupport::PlayedStore({.language = c.language, .langfile = c.langfile, .tutorialDone = true});
        // The sheet counts down to level 1 at 500 points: 500 - 150 leaves the 350 it names.
        PersistentStore::SetInt("score", 150);
        PersistentStore::SetInt("silver", c.silver);
        PersistentStore::SetInt("gold", c.gold);
        // Takes mission 0 off the list, so mission 1, still greyed, is the only one left in
        // Heliopolis.
        PersistentStore::SetString("goMission0Target1", "dead");
        PersistentStore::SetString("cityxml", "heliopolis");
        PersistentStore::SetString("gomap", "goHeliopolis");
        h.LoadScene("2_SceneCity");
        h.Step(2);
        ASSERT_TRUE(h.Click(kOpenMission));
        EXPECT_EQ(Items(h, kList), (std::vector<std::string>{"ItemMission1"}));
        const std::string item = std::string(kList) + "/ItemMission1/";
        // In the same order as the item column of the cases, which is read by the same index:
        // enemy, level, gold, silver, score. Mission 1 therefore pays 80 gold, 200 silver and 80
        // score.
        const char* parts[] = {"t_enemy", "t_level", "p_reward/t_gold", "p_reward/t_silver", "p_reward/t_score"};
        for (size_t i = 0; i < std::size(parts); ++i) EXPECT_EQ(h.Text(item + parts[i]), c.item[i]) << parts[i];
        EXPECT_EQ(h.Text("t_text"), c.sheet);
    }

    // The second half uses Memphis at level 2, where missions 2 and 3 are both open, so the frame
    // can be seen to move from one to the other.
    GameHarness h;
    testsupport::PlayedStore({.tutorialDone = true});
    PersistentStore::SetInt("level", 2);
    PersistentStore::SetString("cityxml", "memphis");
    PersistentStore::SetString("gomap", "goMemphis");
    h.LoadScene("2_SceneCity");
    h.Step(2);
    ASSERT_TRUE(h.Click(kOpenMission));
    // The frame counts as shown when its object can be found under the mission's row.
    auto framed = [&h](int id) { return h.Find(std::string(kList) + "/ItemMission" + std::to_string(id) + "/img_select") != nullptr; };
    // Opening the panel frames nothing by itself; the frame appears with the first tap.
    EXPECT_FALSE(framed(2));
    ASSERT_TRUE(h.Click(Item(3)));
    EXPECT_TRUE(framed(3));
    EXPECT_FALSE(framed(2));
    EXPECT_EQ(h.Text(std::string(kList) + "/ItemMission3/t_level"), "Level 2");
    // Tapping back shows that the frame leaves the earlier mission and that only one of the two
    // carries it at a time.
    ASSERT_TRUE(h.Click(Item(2)));
    EXPECT_TRUE(framed(2));
    EXPECT_FALSE(framed(3));
}

// The sheet's hint follows the purse and the chosen ship of the moment it opens, not of the city's arrival:
// a Heavy boat bought and chosen in the same visit is no longer offered. Find stays greyed: nothing to find.
TEST(MissionPanelTest, TheHintOfAnEmptyListFollowsShipsBoughtAndChosenSinceArrival) {
    GameHarness h;
    testsupport::PlayedStore({.tutorialDone = true});
    PersistentStore::SetInt("score", 150);
    // Exactly enough gold and 100 silver to spare for one Heavy boat, so the first hint offers it
    // and the purchase leaves too little for a second.
    PersistentStore::SetInt("silver", 1000);
    PersistentStore::SetInt("gold", 1);
    PersistentStore::SetString("goMission0Target1", "dead");
    PersistentStore::SetString("cityxml", "heliopolis");
    PersistentStore::SetString("gomap", "goHeliopolis");
    h.LoadScene("2_SceneCity");
    h.Step(2);
    const std::string hint = "No mission is open to you yet. Fight the galleys on a city's waters: 350 more score "
                             "brings level 1 and new missions.\n\n";
    // Opens the panel, reads the hint and closes it again. Every call is a new opening, which is
    // the moment the hint is worked out, and closing it leaves the way free for the shipyard and
    // fleet clicks between calls.
    auto sheet = [&h] {
        EXPECT_TRUE(h.Click(kOpenMission));
        std::string text = h.Text("t_text").value_or("");
        EXPECT_TRUE(h.Click("CanvasMission/Panel/Panel/btnClose"));
        return text;
    };
    EXPECT_EQ(sheet(), hint + "Too strong for your Boat? The shipyard sells a Heavy boat for 900 silver and 1 gold.");
    EXPECT_FALSE(h.Find(kFind)->GetComponent<engine::Button>()->interactable);  // nothing to find

    ASSERT_TRUE(h.Click(kOpenShipyard));
    ASSERT_TRUE(h.Click("CanvasShipyard/Panel/Panel/ScrollView/ViewPort/Content/ItemShip2/btn"));
    ASSERT_TRUE(h.Click("CanvasShipyard/Panel/Panel/Detail/btnBuy"));
    ASSERT_TRUE(h.Click(Yes(kYardConfirm)));
    // 1000 - 900 leaves 100. This is an ASSERT because the later hints mean nothing if the
    // purchase did not go through.
    ASSERT_EQ(PersistentStore::GetInt("silver"), 100);
    ASSERT_TRUE(h.Click("CanvasShipyard/Panel/Panel/CanvasMsg/Panel/btnCloseMsg"));
    ASSERT_TRUE(h.Click("CanvasShipyard/Panel/Panel/btnClose"));
    // The boat is bought but not yet chosen, so the hint still names it; with 100 silver left the
    // wording changes from the offer to saving up.
    EXPECT_EQ(sheet(), hint + "Save up for a stronger ship: the Heavy boat costs 900 silver and 1 gold.");

    // The new boat went into slot 2, so it is chosen there in the fleet panel.
    ASSERT_TRUE(h.Click(kOpenFleet));
    ASSERT_TRUE(h.Click("CanvasPlayerData/Panel/Panel/ScrollView/Content/ItemPlayerData2/btnSelect"));
    ASSERT_TRUE(h.Click("CanvasPlayerData/Panel/Panel/btnClose"));
    const std::string chosen = sheet();
    // Which ship comes next is left open: the hint must not name the Heavy boat and must still
    // begin with the advice to save up.
    EXPECT_EQ(chosen.find("Heavy boat"), std::string::npos) << chosen;
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // that the text begins with this string.
    EXPECT_EQ(chosen.rfind(hint + "Save up for a stronger ship: the ", 0), 0u) << chosen;
}

TEST(MissionPanelTest, TappingAMissionShowsItsOrdersAndFindCentresOnItsTargetOrCity) {
    struct Case {
        // The same mission is followed in both scenes: in the city Find goes to the mission's
        // target, on the map to the city that holds it.
        const char* scene;
        const char* object;  // what the camera is centred on
    } cases[] = {{"2_SceneCity", "goMission5Target1"}, {"1_StrategicMap", "goSais"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        GameHarness h(Panels());
        PlayedStore();
        PersistentStore::SetInt("level", 3);
        PersistentStore::SetInt("score", 1500);
        PersistentStore::SetString("gomap", "goSais");
        h.LoadScene(c.scene);
        h.Step(2);
        // Read before the panel is opened and before any mission is tapped, so this is the text
        // the sheet starts with.
        EXPECT_EQ(h.Text("CanvasMission/Panel/Panel/Detail/t_text"), "Choose a mission from the list to read its orders.");
        EXPECT_EQ(h.Text(std::string(kFind) + "/Text"), "Find");
        ASSERT_TRUE(h.Click(kOpenMission));
        EXPECT_EQ(h.Text(Item(5) + "/Text"), "Fire on the Water");
        ASSERT_TRUE(h.Click(Item(5)));
        // The tap alone stores the mission's city and target, before Find is pressed.
        EXPECT_EQ(PersistentStore::GetString("mission_city"), "goSais");
        EXPECT_EQ(PersistentStore::GetString("mission_target"), "goMission5Target1");
        EXPECT_EQ(h.Text("CanvasMission/Panel/Panel/Detail/t_text").value_or("").rfind("Someone is setting fire", 0), 0u);
        // Taken before Find is pressed, because Find may move the camera over the map but must
        // keep its height.
        float height = CameraAt(h).y;

        ASSERT_TRUE(h.Click(kFind));
        h.Step(1);
        // The object is looked up by name after the click, and only x and z have to agree with the
        // camera.
        engine::Vector3 at = h.Find(c.object)->transform->position();
        EXPECT_FLOAT_EQ(CameraAt(h).x, at.x);
        EXPECT_FLOAT_EQ(CameraAt(h).z, at.z);
        EXPECT_FLOAT_EQ(CameraAt(h).y, height);
        // Find also closes the panel and leaves the camera's own movement enabled, so the player
        // can go on from the place found.
        EXPECT_FALSE(CanvasOn(h, "CanvasMission"));
        EXPECT_TRUE(h.Find("Main Camera")->GetComponent<MainCameraMoving>()->enabled);
    }
}

TEST(MissionPanelTest, FindWithNothingToFindLeavesCameraAndPanel) {
    struct Case {
        const char* city;
        // The second pair names a city and a target that neither scene holds, so a mission is
        // stored but there is no object to centre on.
        const char* target;
    } cases[] = {{"", ""}, {"goThebes", "goMission13Target1"}};  // nothing current; not in this scene
    for (const char* scene : {"1_StrategicMap", "2_SceneCity"})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(scene) + " " + c.city);
            GameHarness h(Panels());
            PlayedStore();
            // Written before the scene loads and without tapping a mission, so Find has only these
            // stored values to go by.
            PersistentStore::SetString("mission_city", c.city);
            PersistentStore::SetString("mission_target", c.target);
            h.LoadScene(scene);
            h.Step(2);
            ASSERT_TRUE(h.Click(kOpenMission));
            // Taken with the panel already open, so opening it can't be mistaken for a move made
            // by Find.
            engine::Vector3 before = CameraAt(h);
            // The map lists a mission to take, so Find can be pressed; this city lists none, so it is greyed.
            const bool listsOne = std::string(scene) == "1_StrategicMap";
            EXPECT_EQ(h.Find(kFind)->GetComponent<engine::Button>()->interactable, listsOne);
            // Click reports whether the press was accepted. On the map it is, and nothing may move
            // all the same; in the city the greyed button refuses it.
            EXPECT_EQ(h.Click(kFind), listsOne);
            EXPECT_TRUE(CanvasOn(h, "CanvasMission"));
            // Compares all three coordinates, so a change of height would be noticed too.
            EXPECT_EQ(CameraAt(h), before);
        }
}

TEST(MissionPanelTest, AnIdWithLeadingZerosNamesItsItemByValueAndFindsItsText) {
    GameHarness h(Panels("paneldata"));
    PlayedStore();
    h.LoadScene("1_StrategicMap");
    h.Step(2);
    EXPECT_EQ(Items(h, kList), (std::vector<std::string>{"ItemMission5"}));
    // The row shows the id as it is written in the data, "005", while its object is named by the
    // value 5.
    EXPECT_EQ(h.Text(std::string(kList) + "/ItemMission5/t_id"), "005");
    ASSERT_TRUE(h.Click(kOpenMission));
    ASSERT_TRUE(h.Click(Item(5)));
    // The orders must be found from the same id, so the zeros may not get in the way of the text
    // lookup either.
    EXPECT_EQ(h.Text("CanvasMission/Panel/Panel/Detail/t_text"), "Find the fire-raiser.");
    EXPECT_EQ(PersistentStore::GetString("mission_target"), "goMission5Target1");
}

TEST(MissionPanelTest, FindInTheGamesOwnHeliopolisCentresOnTheSmuggler) {
    GameHarness h;
    PlayedStore();
    testsupport::TutorialDone();
    PersistentStore::SetString("cityxml", "heliopolis");
    PersistentStore::SetString("gomap", "goHeliopolis");
    h.LoadScene("2_SceneCity");
    h.Step(3);
    ASSERT_TRUE(h.Click(kOpenMission));
    // The smuggler's mission, then Heliopolis's next one, greyed until level 1.
    EXPECT_EQ(Items(h, kList), (std::vector<std::string>{"ItemMission0", "ItemMission1"}));
    // The tap makes mission 0 the current one, which Find needs before it can centre on
    // goMission0Target1.
    ASSERT_TRUE(h.Click(Item(0)));
    ASSERT_TRUE(h.Click(kFind));
    h.Step(1);
    engine::Vector3 target = h.Find("goMission0Target1")->transform->position();
    EXPECT_FLOAT_EQ(CameraAt(h).x, target.x);
    EXPECT_FLOAT_EQ(CameraAt(h).z, target.z);
    EXPECT_FALSE(CanvasOn(h, "CanvasMission"));
}

// A mission city of another region: Find opens that region on the map centred on the city, as the region
// picker would, or says in a message that the region needs a higher level.
TEST(MissionPanelTest, FindOnACityOfAnotherRegionOpensThatRegionOrSaysWhyNot) {
    struct Case {
        // Stored as the region before the scene loads, so the map starts there and the city asked
        // for lies in another one.
        const char* region;  // shown when Find is pressed
        // Mesopotamia needs level 5, so 5 is the lowest level that gets in and 4 the highest that
        // is refused.
        int level;
        const char* city;
        const char* opened;  // the region shown afterwards; "" when a message explains
    } cases[] = {
        {"", 5, "goBabylon", "Mesopotamia"},
        {"Mesopotamia", 5, "goHeliopolis", "Egypt"},
        {"", 4, "goBabylon", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.region) + " level " + std::to_string(c.level) + " " + c.city);
        GameHarness h;
        PlayedStore();
        testsupport::TutorialDone();
        PersistentStore::SetInt("level", c.level);
        PersistentStore::SetInt("score", c.level * 500);
        PersistentStore::SetString("region", c.region);
        // Only the city is stored here and no mission is tapped, since on the map Find centres on
        // the city.
        PersistentStore::SetString("mission_city", c.city);
        h.LoadScene("1_StrategicMap");
        h.Step(3);
        ASSERT_TRUE(h.Click(kOpenMission));
        const engine::Vector3 before = CameraAt(h);
        ASSERT_TRUE(h.Click(kFind));
        // Gives the change of region time to finish before the scene, the camera and the cities
        // are looked at.
        h.Step(3);
        EXPECT_EQ(h.SceneName(), "1_StrategicMap");
        if (*c.opened) {
            EXPECT_EQ(PersistentStore::GetString("region"), c.opened);
            // The city must be present now that its region is shown; the ASSERT guards the
            // position read from it next.
            ASSERT_TRUE(h.Find(c.city));
            const engine::Vector3 at = h.Find(c.city)->transform->position();
            EXPECT_FLOAT_EQ(CameraAt(h).x, at.x);
            EXPECT_FLOAT_EQ(CameraAt(h).z, at.z);
            EXPECT_FALSE(CanvasOn(h, "CanvasMission"));
            EXPECT_FALSE(CanvasOn(h, "CanvasMessage"));
        } else {
            // A refusal changes nothing: the stored region and the camera stay as they were, and
            // only the message appears.
            EXPECT_EQ(PersistentStore::GetString("region"), c.region);
            EXPECT_EQ(CameraAt(h), before);
            EXPECT_TRUE(CanvasOn(h, "CanvasMessage"));
            EXPECT_EQ(h.Text("CanvasMessage/Panel/Panel/Image/Text"), "Your level is too low. Level required: 5");
        }
    }
}
