/*
 * Plays the strategic map and a city scene through a test harness, taps cities and ships, and
 * checks which scene follows and what the tap left in the persistent store. Map and City fill the
 * store, load a scene and run its first frame. A test then notes how many keys the store holds,
 * taps, and reads the later ones with NewKeys, so that count has to be taken after the setup and
 * before the tap. The last test plays the same choice in a forked run that is killed at one write
 * point after another.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "tests/engine/ForkedRun.h"
#include "tests/world/WorldMapFixture.h"
#include "tests/support/HarnessFixture.h"
#include "tests/support/TempDir.h"

using engine::PersistentStore;
using engine::testing::GameHarness;
using worldmap_test::Fixture;
using worldmap_test::KeysInWriteOrder;
using worldmap_test::TopLeftPixelOf;
using Names = std::vector<std::string>;

namespace {

// The fixture map at `level`, laid out and started.
void Map(GameHarness& h, int level) {
    // Both keys go in before the load, so the scene finds them in its first frame.
    PersistentStore::SetString("langfile", "english");
    PersistentStore::SetInt("level", level);
    h.LoadScene("1_StrategicMap");
    h.Step(1);
}

bool MessageShown(GameHarness& h) { return testsupport::CanvasOn(h, "CanvasMessage"); }

// Relies on the store listing its keys in write order: with 3 keys before and 8 now, the last five
// are returned. The clamp gives an empty list when the store has shrunk below `before`, where the
// bare offset would run past the end.
Names NewKeys(GameHarness& h, size_t before) {
    Names all = KeysInWriteOrder(h.storePath());
    return Names(all.begin() + static_cast<long>(std::min(before, all.size())), all.end());
}

}  // namespace

TEST(ChoosingTest, TouchingACityEntersItWithItsKeysWrittenFirst) {
    GameHarness h(Fixture());
    Map(h, 0);
    // Moved after the map has started, to values that the stored coordinates can be recognised by.
    // The height of 20 goes into no key.
    engine::Camera::main()->transform()->SetPosition({1.5f, 20, -2.5f});
    // Counted after Map, so the setup's own keys are not taken for the tap's.
    size_t before = KeysInWriteOrder(h.storePath()).size();
    ASSERT_TRUE(h.TapObject("goHarbour"));
    EXPECT_EQ(h.SceneName(), "2_SceneCity");
    // The lists are compared whole: a missing key, an extra one or a changed order fails. The
    // city's three keys come before the camera position.
    EXPECT_EQ(NewKeys(h, before), (Names{"cityxml", "gomap", "sound_city", "1MainCameraPosX", "1MainCameraPosZ"}));
    EXPECT_EQ(PersistentStore::GetString("cityxml"), "harbour");
    EXPECT_EQ(PersistentStore::GetString("gomap"), "goHarbour");
    EXPECT_EQ(PersistentStore::GetString("sound_city"), "sea");
    EXPECT_FLOAT_EQ(PersistentStore::GetFloat("1MainCameraPosX"), 1.5f);
    EXPECT_FLOAT_EQ(PersistentStore::GetFloat("1MainCameraPosZ"), -2.5f);
    // The city it opened is the one laid out.
    EXPECT_NE(h.Find("goEnemyA"), nullptr);
}

TEST(ChoosingTest, ACityAboveThePlayersLevelShowsTheRequiredLevel) {
    {
        // Each block owns its harness, so the refused visit is torn down before the second one
        // starts. Together the two blocks fix the limit as inclusive: a city of level 3 refuses a
        // player of level 2 and admits one of level 3.
        GameHarness h(Fixture());
        Map(h, 2);
        h.TapObject("goTemple");
        EXPECT_EQ(h.SceneName(), "1_StrategicMap");
        EXPECT_TRUE(MessageShown(h));
        EXPECT_EQ(h.Text("CanvasMessage/Panel/Panel/Image/Text"), "Need level 3");
        EXPECT_FALSE(PersistentStore::HasKey("cityxml"));
    }
    {
        GameHarness h(Fixture());
        Map(h, 3);
        h.TapObject("goTemple");
        EXPECT_EQ(h.SceneName(), "2_SceneCity");
        EXPECT_EQ(PersistentStore::GetString("cityxml"), "temple");
    }
}

TEST(ChoosingTest, OnlyATouchThatBeginsOnTheCityAndNotOnAPanelCounts) {
    GameHarness h(Fixture());
    Map(h, 0);
    // A touch that begins on open water and slides onto the icon.
    engine::Vector2 city = TopLeftPixelOf("goHarbour");
    // Pressed 200 pixels below the icon. Every pointer event gets its own frame, so the press and
    // the arrival on the icon are never seen together.
    h.PointerDown(city.x, city.y + 200);
    h.Step(1);
    h.PointerMove(city.x, city.y);
    h.Step(1);
    // One more pixel gives a frame in which the held finger moves while it is already on the icon.
    h.PointerMove(city.x + 1, city.y);
    h.Step(1);
    h.PointerUp(city.x + 1, city.y);
    h.Step(1);
    EXPECT_EQ(h.SceneName(), "1_StrategicMap");

    // An icon under a panel: the panel takes the touch.
    EXPECT_TRUE(h.TapObject("goUnderPanel"));
    // TapObject returned true although the city was not entered, so its result tells nothing about
    // the choice. The scene and the missing key do.
    EXPECT_EQ(h.SceneName(), "1_StrategicMap");
    EXPECT_FALSE(PersistentStore::HasKey("cityxml"));

    // The same icon with the panel switched off is entered.
    h.Find("CanvasBlocker")->GetComponent<engine::Canvas>()->enabled = false;
    // One frame with the canvas off before the next tap.
    h.Step(1);
    EXPECT_TRUE(h.TapObject("goUnderPanel"));
    EXPECT_EQ(h.SceneName(), "2_SceneCity");
}

TEST(ChoosingTest, CitiesWithoutAUsableEntryLoadNothing) {
    struct Case {
        const char* city;
        bool message;
    };
    // No "xmlfile"; a level that is not a number; no city-list entry at all.
    for (Case c : {Case{"goNoFile", false}, Case{"goBadLevel", false}, Case{"goNowhere", false}}) {
        SCOPED_TRACE(c.city);
        // A new harness for each city, because a touch can leave a remembered level behind that
        // would influence the next one.
        GameHarness h(Fixture());
        Map(h, 0);
        size_t before = KeysInWriteOrder(h.storePath()).size();
        ASSERT_TRUE(h.TapObject(c.city));
        EXPECT_EQ(h.SceneName(), "1_StrategicMap");
        // Not even the camera position may be written when the city is refused.
        EXPECT_EQ(NewKeys(h, before), Names{});
        EXPECT_EQ(MessageShown(h), c.message);
    }
}

TEST(ChoosingTest, ACityWithoutEntryShowsTheLevelOfThePreviousTouch) {
    GameHarness h(Fixture());
    Map(h, 0);
    h.TapObject("goTemple");  // level 3: message, then the remembered level is reset to 0
    // Switched off by hand, so a message seen after the next tap could come from that tap alone.
    // The player's level is 0: a leftover 0 is not above it, while a leftover 3 would bring the
    // message up again.
    h.Find("CanvasMessage")->GetComponent<engine::Canvas>()->enabled = false;
    h.TapObject("goNowhere");
    EXPECT_FALSE(MessageShown(h));
    EXPECT_EQ(h.SceneName(), "1_StrategicMap");
}

TEST(ChoosingTest, CityLabelsShowTheLocalizedNameAndTheSceneLabel) {
    GameHarness h(Fixture());
    Map(h, 0);
    h.Step(1);
    auto* picture = h.Find("goHarbour/Picture")->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(picture->sortingOrder, 10);
    // An assertion that ends the test, since the next line reads through the sprite.
    ASSERT_TRUE(picture->sprite);
    // The last part of the path is the language that Map stored under "langfile".
    EXPECT_EQ(picture->sprite->name, "XML_Store/XML_city/lang_citylist/egypt/Harbour/english");
    EXPECT_EQ(h.Text("goHarbour/Name"), "Harbour Town");
    EXPECT_EQ(h.Find("goHarbour/Name")->GetComponent<engine::MeshRenderer>()->sortingOrder, 10);
    EXPECT_EQ(h.Text("goHarbour/Scene"), "HarbourScene");
    // A city the names table lacks keeps the last name the label found (none yet).
    EXPECT_EQ(h.Text("goNoFile/Name"), "");
}

namespace {

// Goes straight to the city by storing the choice that a touch on the map would have written.
// Level 9 is high enough for both goTargetLow and goTargetHigh to be on the water. The camera is
// moved after the first frame because the scene's start places it itself.
void City(GameHarness& h) {
    PersistentStore::SetString("cityxml", "harbour");
    PersistentStore::SetInt("level", 9);
    h.LoadScene("2_SceneCity");
    h.Step(1);
    engine::Camera::main()->transform()->SetPosition({0.5f, 20, 1.25f});
}

}  // namespace

TEST(ChoosingTest, TouchingAShipStartsItsBattle) {
    // `keys` is the complete list of new keys in write order. `values` names just those whose
    // content is checked too, so an empty `values` still leaves the keys checked.
    struct Case {
        const char* ship;
        const char* scene;
        Names keys;
        std::vector<std::pair<const char*, const char*>> values;
    };
    // The rows show how far a choice gets: first the camera position, then the ship's name, then,
    // for listed enemies and targets, the scene and the sound. Corsairs have neither of the last
    // two. For an unlisted enemy or target the writing ends after the name and the city stays
    // loaded.
    const Case cases[] = {
        {"goEnemyA", "3_BattleScene", {"2MainCameraPosX", "2MainCameraPosZ", "enemyGO", "battle_scene", "sound_battle"},
         {{"enemyGO", "goEnemyA"}, {"battle_scene", "scen_a"}, {"sound_battle", "2"}}},
        // No sound in the list: an empty one is stored.
        {"goEnemyB", "3_BattleScene", {"2MainCameraPosX", "2MainCameraPosZ", "enemyGO", "battle_scene", "sound_battle"},
         {{"battle_scene", "scen_b"}, {"sound_battle", ""}}},
        {"goTargetLow", "4_ArenaScene", {"2MainCameraPosX", "2MainCameraPosZ", "nameTargetGO", "arena_scene", "sound_arena"},
         {{"nameTargetGO", "goTargetLow"}, {"arena_scene", "arena_low"}, {"sound_arena", "3"}}},
        {"goCorsairA", "5_CorsairScene", {"2MainCameraPosX", "2MainCameraPosZ", "corsairGO"}, {{"corsairGO", "goCorsairA"}}},
        // A corsair that no list names fights all the same.
        {"goCorsairB", "5_CorsairScene", {"2MainCameraPosX", "2MainCameraPosZ", "corsairGO"}, {}},
        // Listed nowhere: the choice is written, no battle follows.
        {"goEnemyLost", "2_SceneCity", {"2MainCameraPosX", "2MainCameraPosZ", "enemyGO"}, {{"enemyGO", "goEnemyLost"}}},
        {"goTargetHigh", "2_SceneCity", {"2MainCameraPosX", "2MainCameraPosZ", "nameTargetGO"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ship);
        // A battle replaces the city scene, so each row starts from a new one.
        GameHarness h(Fixture());
        City(h);
        size_t before = KeysInWriteOrder(h.storePath()).size();
        ASSERT_TRUE(h.TapObject(c.ship));
        EXPECT_EQ(h.SceneName(), c.scene);
        EXPECT_EQ(NewKeys(h, before), c.keys);
        EXPECT_FLOAT_EQ(PersistentStore::GetFloat("2MainCameraPosX"), 0.5f);
        EXPECT_FLOAT_EQ(PersistentStore::GetFloat("2MainCameraPosZ"), 1.25f);
        for (auto [key, value] : c.values) EXPECT_EQ(PersistentStore::GetString(key), value) << key;
    }
}

TEST(ChoosingTest, TouchesOnWaterTerrainOrPanelsChooseNothing) {
    GameHarness h(Fixture());
    City(h);
    // One count serves both taps below: if either of them wrote a key, the final comparison fails.
    size_t before = KeysInWriteOrder(h.storePath()).size();
    h.Tap(640, 700);  // open water, no collider
    engine::Vector2 ship = TopLeftPixelOf("goEnemyHidden");  // under the left panel
    h.Tap(ship.x, ship.y);
    EXPECT_EQ(h.SceneName(), "2_SceneCity");
    EXPECT_EQ(NewKeys(h, before), Names{});
}

TEST(ChoosingTest, CitiesAboveThePlayersLevelWearAPadlockWithTheLevelTheyNeed) {
    engine::testing::GameHarness h;
    testsupport::PlayedStore();
    // Set after PlayedStore, so level 1 stands whatever that call stored.
    PersistentStore::SetInt("level", 1);
    h.LoadScene("1_StrategicMap");
    h.Step(2);
    // Both helpers look the object up again on every call, so they report the state after the
    // latest frame. The city must exist and, for `lock`, have a "Lock" child.
    auto lock = [&](const char* city) { return h.Find(std::string(city) + "/Lock")->GetComponent<engine::SpriteRenderer>(); };
    auto icon = [&](const char* city) { return h.Find(city)->GetComponent<engine::SpriteRenderer>(); };
    EXPECT_FALSE(lock("goHeliopolis")->enabled);  // level 0
    EXPECT_FALSE(lock("goMemphis")->enabled);     // level 1, the player's own
    EXPECT_FLOAT_EQ(icon("goMemphis")->color.r, 1.0f);
    ASSERT_TRUE(lock("goSais")->enabled);  // level 2
    ASSERT_NE(lock("goSais")->sprite, nullptr);
    // The number in the sprite's name is the level the city needs, not the player's.
    EXPECT_NE(lock("goSais")->sprite->name.find("lock_2"), std::string::npos);
    // The icon's tint is the second sign: red below 1 while the city is locked, exactly 1 when it
    // is open.
    EXPECT_LT(icon("goSais")->color.r, 1.0f);
    EXPECT_NE(lock("goThebes")->sprite->name.find("lock_6"), std::string::npos);

    // A level gained on the map opens the padlock at once.
    PersistentStore::SetInt("level", 2);
    h.Step(1);
    EXPECT_FALSE(lock("goSais")->enabled);
    EXPECT_FLOAT_EQ(icon("goSais")->color.r, 1.0f);
    // Still locked at level 2, which shows that the gain opened just the cities within reach.
    EXPECT_TRUE(lock("goButo")->enabled);
}

// The three keys that describe a city have to change together. The test counts the write points of
// an undisturbed run, then repeats the run once for each point, killed there, and accepts the old
// choice or the new one but no mixture.
TEST(ChoosingTest, AKillWhileEnteringACityNeverMixesTwoCities) {
    const testsupport::TempDir temp("galleys_choice");
    std::string dir = temp.str();
    std::string store = dir + "/prefs.sqlite";
    // Puts the old choice back and closes the store, so no open SQLite connection is carried into
    // the forked run.
    auto seed = [&] {
        PersistentStore::Open(store);
        PersistentStore::SetString("cityxml", "memphis");
        PersistentStore::SetString("gomap", "goMemphis");
        PersistentStore::SetString("sound_city", "nile");
        PersistentStore::Close();
    };
    // Joins the three values into one string. A half-written choice such as
    // "harbour|goMemphis|nile" then equals neither accepted value.
    auto choice = [&] {
        PersistentStore::Open(store);
        std::string c = PersistentStore::GetString("cityxml") + "|" + PersistentStore::GetString("gomap") + "|" +
                        PersistentStore::GetString("sound_city");
        PersistentStore::Close();
        return c;
    };
    auto play = [&] {
        auto options = Fixture();
        // The harness has to use the seeded file, otherwise `choice` would read a store that the
        // run never touched.
        options.storePath = store;
        GameHarness h(options);
        Map(h, 0);
        h.TapObject("goHarbour");
    };
    long points = 0;
    for (int run = 0; run < 2; ++run) {
        seed();
        // Point 0 stands for no kill, so the run must finish. The loop below uses the count that
        // `points` holds after the second run.
        ASSERT_EQ(forked::Run(dir, 0, play, &points), forked::Ending::Finished);
    }
    // Proves that an undisturbed run does reach the new choice. Without this the loop could pass
    // with a tap that changes nothing, because it accepts the old choice as well.
    ASSERT_EQ(choice(), "harbour|goHarbour|sea");
    for (long n = 1; n <= points; ++n) {
        SCOPED_TRACE("killed at write point " + std::to_string(n));
        // Needed before every run: an earlier one may have left the harbour in the store, and a
        // later kill would then find the new choice already there.
        seed();
        // Expecting Killed makes sure that point n was really reached.
        EXPECT_EQ(forked::Run(dir, n, play), forked::Ending::Killed);
        std::string after = choice();
        EXPECT_TRUE(after == "memphis|goMemphis|nile" || after == "harbour|goHarbour|sea") << after;
    }
}
