/*
 * Enters the lane, arena and corsair battles from a prepared store and checks what the set-up
 * leaves behind: ships with their tags, headings and roles, the health text, the sky, the log
 * lines and the keys written back. Each test fills the store before the scene loads, because the
 * set-up takes its choices from there. The same keys often serve as input and result, so a value
 * read afterwards may be the seeded one or its replacement. Bad input is covered too: a selection
 * is repaired, a broken layout is refused, and a fleet with no ship to sail leaves the battle
 * without a player.
 */
#include <set>

#include <gtest/gtest.h>

#include "battle/PlayerShoot.h"
#include "tests/battle/BattleTestKit.h"
#include "tests/support/HarnessFixture.h"

using engine::GameObject;
using engine::PersistentStore;
using namespace battletest;

namespace {
float Yaw(GameObject* go) { return go->transform->eulerAngles().y; }
}  // namespace

TEST(BattleSetupTest, LaneBattleCreatesTheLayoutsShipsTurnedToTheLaterHeading) {
    auto h = Harness();
    PlayedStore("goEgyptPentera1");
    PersistentStore::SetString("battle_scene", "test_lane");
    // Seeded with a value the ship does not have, so the 3 read back below can only come from the
    // set-up.
    PersistentStore::SetString("board_weap", "9");
    Enter(*h, "3_BattleScene");
    GameObject* first = h->Find("goFirst");
    GameObject* second = h->Find("goSecond");
    GameObject* player = h->Find("goPlayer");
    ASSERT_TRUE(first && second && player);
    EXPECT_EQ(first->tag, "Enemy");
    EXPECT_EQ(player->tag, "Player");
    // The later "rotation" wins: rotY 90, every ship faces 180.
    EXPECT_EQ(PersistentStore::GetString("dirscene"), "90");
    for (GameObject* ship : {first, second, player}) EXPECT_NEAR(Yaw(ship), 180.0f, 0.01f) << ship->name;
    EXPECT_EQ(PersistentStore::GetString("player_prefab"), "goEgyptPentera1");
    EXPECT_EQ(PersistentStore::GetString("id_weap"), "2");
    EXPECT_EQ(PersistentStore::GetString("board_weap"), "3");
    EXPECT_EQ(h->Text(kHealth).value_or(""), "520");
    // The enemies take their patrol from the layout; the player holds the lane centre.
    EXPECT_NEAR(first->transform->position().x, -40.0f, 0.01f);
    EXPECT_NEAR(player->transform->position().x, -11.0f, 0.01f);
    // Roles: the player's ship steers and fires, the enemies do not.
    EXPECT_TRUE(player->GetComponentByTypeName("PlayerMove")->enabled);
    // Both sides carry the same ShotButton1 mount. What differs is the script enabled on it,
    // PlayerShoot here and EnemyShoot on the enemy's.
    EXPECT_TRUE(player->transform->Find("ShotButton1")->gameObject->GetComponentByTypeName("PlayerShoot")->enabled);
    EXPECT_FALSE(first->GetComponentByTypeName("PlayerMove")->enabled);
    EXPECT_TRUE(first->transform->Find("ShotButton1")->gameObject->GetComponentByTypeName("EnemyShoot")->enabled);
    EXPECT_FALSE(first->transform->Find("ShotButton1/goShoot1/CinemaCamera")->gameObject->activeSelf());
}

TEST(BattleSetupTest, EmptyLayoutKeyUsesTheDefaultLayoutAndSlotZeroSailsThePlayersShip) {
    auto h = Harness();
    PlayedStore();
    // Slot numbers start at 1, so 0 selects nothing. The set-up falls back to the first slot with
    // a known ship and writes its number back, which is the 1 checked at the end.
    PersistentStore::SetInt("prefab_id", 0);
    EnterWithoutOutcome(*h, "3_BattleScene");
    EXPECT_EQ(PersistentStore::GetString("battle_scene"), "scen_position3v2");
    ASSERT_TRUE(h->Find("goEnemy1"));
    EXPECT_EQ(PersistentStore::GetString("player_prefab"), "goEgyptBoat1");
    EXPECT_EQ(PersistentStore::GetInt("prefab_id"), 1);
}

// A selection the fleet cannot sail is put right when the battle starts: the
// first slot with a known ship, with one log line; a good one is left alone.
TEST(BattleSetupTest, AnInvalidSelectionSailsThePlayersFirstKnownShip) {
    // prefabId is the stored selection and slot1 to slot3 are the fleet. The last two fields are
    // the slot number and ship expected once the battle has started. In the row "a missing
    // template", slot 1 names an unknown ship and slot 2 is empty, so the search ends at slot 3.
    struct Case {
        const char* what;
        // nullopt means the key does not exist at all, which is a different case from a stored 0.
        std::optional<int> prefabId;
        const char *slot1, *slot2, *slot3;
        int selected;
        const char* sails;
    } cases[] = {
        {"missing", std::nullopt, "goEgyptBoat1", "goEgyptBireme1", "", 1, "goEgyptBoat1"},
        {"0", 0, "goEgyptBoat1", "goEgyptBireme1", "", 1, "goEgyptBoat1"},
        {"99", 99, "goEgyptBoat1", "", "", 1, "goEgyptBoat1"},
        {"-3", -3, "", "goEgyptBireme1", "", 2, "goEgyptBireme1"},
        {"an empty slot", 3, "", "goEgyptBireme1", "", 2, "goEgyptBireme1"},
        {"a missing template", 1, "goNoSuchShip", "", "goEgyptBireme1", 3, "goEgyptBireme1"},
        {"a good choice", 2, "goEgyptBoat1", "goEgyptBireme1", "", 2, "goEgyptBireme1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto h = Harness();
        PlayedStore();
        // Removes any selection PlayedStore may have made, so that the "missing" row really starts
        // without the key.
        PersistentStore::DeleteKey("prefab_id");
        if (c.prefabId) PersistentStore::SetInt("prefab_id", *c.prefabId);
        PersistentStore::SetString("prefab1", c.slot1);
        PersistentStore::SetString("prefab2", c.slot2);
        PersistentStore::SetString("prefab3", c.slot3);
        PersistentStore::SetString("arena_scene", "arena_scene1v1");
        // Capturing has to begin before the scene is entered, since the repair is logged during
        // the set-up.
        engine::LogCapture log;
        EnterWithoutOutcome(*h, "4_ArenaScene");
        EXPECT_EQ(PersistentStore::GetInt("prefab_id"), c.selected);
        EXPECT_EQ(PersistentStore::GetString("player_prefab"), c.sails);
        ASSERT_TRUE(h->Find("goPlayer"));
        EXPECT_EQ(h->Find("goPlayer")->tag, "Player");
        // Exactly one line is expected for a repaired selection, so a repair that is logged twice
        // fails as well as one that is silent.
        EXPECT_EQ(log.Count("fleet: the selected ship was"), std::string(c.what) == "a good choice" ? 0 : 1);
    }
}

TEST(BattleSetupTest, BrokenLayoutsAreRefusedBeforeAnyShipSails) {
    // A battle half set up would be won or lost for nothing: the player is
    // sent back to the city instead, with one line saying why.
    struct Case {
        const char* layout;
        const char* log;
    };
    // One row for each kind of break: no layout file, a rotation that is not a number, and a ship
    // the table does not know. The second text is the reason that must appear in the log beside
    // the general refusal.
    const Case cases[] = {
        {"test_missing", "missing data file \"XML_Store/XML_enemy/BattleScene/test_missing\""},
        {"test_badrot", "rotY is \"east\""},
        {"test_noprefab", "\"goNoSuchShip\" has no record in the ship table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        auto h = Harness();
        PlayedStore();
        PersistentStore::SetString("battle_scene", c.layout);
        engine::LogCapture log;
        h->LoadScene("3_BattleScene");
        h->Step();
        EXPECT_EQ(log.Count("battle set-up refused, back to the city: "), 1) << log.Joined();
        EXPECT_EQ(log.Count(c.log), 1) << log.Joined();
        // The ships are looked for before the next step, while the city is only required after it.
        for (const char* name : {"goFirst", "goThird", "goPlayer"}) EXPECT_FALSE(h->Find(name)) << name;
        h->Step();
        EXPECT_EQ(h->SceneName(), "2_SceneCity");
        EXPECT_EQ(PersistentStore::GetString("resultBattle"), "");
    }
}

TEST(BattleSetupTest, AnEmptyFleetSlotStopsTheSetUpAtThePlayersShip) {
    auto h = Harness();
    PlayedStore("");
    PersistentStore::SetString("battle_scene", "test_lane");
    engine::LogCapture log;
    Enter(*h, "3_BattleScene");
    // The layout's ships are created before the player's, so both enemies already stand when the
    // set-up stops.
    for (const char* name : {"goFirst", "goSecond"}) EXPECT_TRUE(h->Find(name)) << name;
    EXPECT_FALSE(h->Find("goPlayer"));
    EXPECT_TRUE(log.Contains("no ship template")) << log.Joined();
    // The health text and the sky come after the ships: neither is set.
    EXPECT_EQ(h->Text(kHealth).value_or("?"), "");
    EXPECT_EQ(engine::Camera::main()->skyMaterial, "Ocean/Materials/Sky");
}

TEST(BattleSetupTest, LaterShipRecordWinsAndAWideSideWeaponIdKeepsTheEarlierOne) {
    auto h = Harness();
    PlayedStore("goEgyptLightBoat1");
    PersistentStore::SetString("battle_scene", "test_lane");
    // The seed shows whether the side weapon is written: a 4 afterwards means the key was left
    // alone, while in the lane test above the seeded 9 is replaced.
    PersistentStore::SetString("board_weap", "4");
    Enter(*h, "3_BattleScene");
    EXPECT_EQ(PersistentStore::GetString("id_weap"), "2");
    EXPECT_EQ(PersistentStore::GetString("board_weap"), "4");  // the later record's "11" is not stored
    EXPECT_EQ(h->Text(kHealth).value_or(""), "77");
    EXPECT_EQ(PersistentStore::GetInt("player_ship_health"), 77);
}

TEST(BattleSetupTest, ArenaShipsSailByPhysicsWithRadarMarkersAndTheRecordSpeed) {
    auto h = Harness();
    PlayedStore("goEgyptShallop1");
    PersistentStore::SetString("arena_scene", "test_arena");
    Enter(*h, "4_ArenaScene");
    GameObject* enemy = h->Find("goFar");
    GameObject* player = h->Find("goPlayer");
    ASSERT_TRUE(enemy && player);
    // The bodies must not be kinematic, or physics could not move the ships.
    EXPECT_FALSE(enemy->GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_FALSE(player->GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_TRUE(enemy->transform->Find("minimap_enemy"));
    EXPECT_TRUE(player->transform->Find("minimap_player"));
    EXPECT_EQ(enemy->transform->Find("minimap_enemy")->gameObject->layer, "Minimap");
    EXPECT_FLOAT_EQ(PersistentStore::GetFloat("speed_player"), 5.5f);
    EXPECT_TRUE(h->Find("OceanArena(Clone)"));
    EXPECT_EQ(engine::Camera::main()->skyMaterial, "BattleScene/Skybox/Materials/SkyNileMorning");
}

TEST(BattleSetupTest, ArenaWithoutAChoiceFightsTheFirstMission) {
    auto h = Harness();
    PlayedStore();
    Enter(*h, "4_ArenaScene");
    // The default is written back to the key, so later readers see the layout that is really being
    // fought.
    EXPECT_EQ(PersistentStore::GetString("arena_scene"), "arena_scene1v1");
    EXPECT_TRUE(h->Find("goEnemy1"));
}

TEST(BattleSetupTest, CorsairDrawsFollowTheLevelAndThePlayersShip) {
    struct Case {
        int level;
        const char* prefab;  // player's ship id in brackets
        // The number of enemies is drawn at random, so a row lists every count allowed, and minId
        // and maxId bound the ids drawn for them.
        std::set<int> counts;
        int minId, maxId;
    };
    // Levels 9 and 10 with the same ship show the step from one enemy to two or three. At level
    // 100000 no enemy appears, so the id loop below does not run and that row's bounds are not
    // used.
    const Case cases[] = {
        {9, "goEgyptBoat1", {1}, 0, 2},            // id 0
        {10, "goEgyptBoat1", {2, 3}, 0, 2},
        {100000, "goEgyptBoat1", {0}, 0, 0},
        {3, "goEgyptMyoparone2", {1}, 11, 11},      // id 5
        {12, "goEgyptCataphract1", {2, 3}, 0, 0},   // id 7: the previous id, 0 at first
        {12, "goEgyptTriera1", {2, 3}, 0, 10},      // id 9
        {12, "goEgyptTetrera1", {2, 3}, 0, 12},     // id 12
    };
    for (const Case& c : cases) {
        // Four fixed seeds try several draws per row and still give the same result on every run.
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(std::string(c.prefab) + " level " + std::to_string(c.level) + " seed " + std::to_string(seed));
            engine::testing::GameHarness h(testsupport::Options::Root(ContentRoot()).Seed(seed));
            PlayedStore(c.prefab);
            PersistentStore::SetInt("level", c.level);
            Enter(h, "5_CorsairScene");
            int n = static_cast<int>(engine::GameObject::FindGameObjectsWithTag("Enemy").size());
            EXPECT_TRUE(c.counts.count(n)) << n << " enemies";
            // Names must run from goEnemy1 without a gap. Each drawn id is stored under the name
            // with "ep" added, for example goEnemy1ep.
            for (int i = 1; i <= n; ++i) {
                const std::string name = "goEnemy" + std::to_string(i);
                ASSERT_TRUE(h.Find(name)) << name;
                int id = PersistentStore::GetInt(name + "ep");
                EXPECT_GE(id, c.minId);
                EXPECT_LE(id, c.maxId);
            }
            EXPECT_TRUE(h.Find("goPlayer"));
        }
    }
}

TEST(BattleSetupTest, HealthTextFollowsTheStoredHealthWhileAboveZero) {
    auto h = Harness();
    PlayedStore();
    PersistentStore::SetString("battle_scene", "test_lane");
    Enter(*h, "3_BattleScene");
    EXPECT_EQ(h->Text(kHealth).value_or(""), "80");
    PersistentStore::SetInt("player_ship_health", 35);
    h->Step();
    EXPECT_EQ(h->Text(kHealth).value_or(""), "35");
    // Only the stored number falls below zero here, not the ship's own health, and the text keeps
    // the last positive value. In BattleFeelTest both fall, and the text ends at 0.
    PersistentStore::SetInt("player_ship_health", -5);
    h->Step();
    EXPECT_EQ(h->Text(kHealth).value_or(""), "35");
}

TEST(BattleSetupTest, SkyComesFromTheCityOrStaysEmpty) {
    const std::pair<const char*, const char*> cases[] = {
        {"goAlexandria", "BattleScene/Skybox/Materials/SkySea"},
        {"goNineveh", "BattleScene/Skybox/Materials/SkyDusk"},
        {"goNowhere", ""},
    };
    for (const auto& [city, sky] : cases) {
        SCOPED_TRACE(city);
        auto h = Harness();
        PlayedStore();
        // The sky follows the city stored under gomap and not the layout, which is the same in all
        // three rows.
        PersistentStore::SetString("gomap", city);
        PersistentStore::SetString("battle_scene", "test_lane");
        Enter(*h, "3_BattleScene");
        EXPECT_EQ(engine::Camera::main()->skyMaterial, sky);
    }
}
