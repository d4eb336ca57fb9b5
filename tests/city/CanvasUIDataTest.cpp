/*
 * Checks how the city overlay turns rewards waiting in the store into the player's totals and
 * shows them on the status strip. Most tests build a harness, seed the store, load a small menu
 * scene and step it, then compare the strip's texts, the open panels and the stored values.
 * Seeding comes before the first step, because the overlay credits what is pending when it starts.
 * Silver and score wait under add_silver and add_score, and loot under the three s_win slots. The
 * last test plays the same credit in child processes killed at each write to the store, and looks
 * at what the file holds afterwards.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "city/CanvasUIData.h"
#include "city/ShowPlayerDataUI.h"
#include "core/PanelRefresh.h"
#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "tests/city/CityMenuFixture.h"
#include "tests/engine/ForkedRun.h"
#include "tests/support/TempDir.h"

using citytest::CanvasOn;
using citytest::kStrip;
using citytest::MenuFixture;
using engine::PersistentStore;
using engine::testing::GameHarness;

namespace {

// Stands in for the victory panel's filler: records what it could read.
class VictoryProbe : public ShowPlayerDataUI {
public:
    // Empty, so that the base class's own start does not run and the probe acts on nothing but the
    // call it counts.
    void Start() override {}
    int calls = 0;
    // Starts at -1, a value the tests never store, so "never called" can be told from "called
    // after the silver was already cleared", which would read 0.
    int pendingSilverSeen = -1;
    bool fail = false;
    void CanvasWinBattle() override {
        ++calls;
        pendingSilverSeen = PersistentStore::GetInt("add_silver");
        // Thrown after the count and the reading are taken, so a test can still check both when
        // the call fails.
        if (fail) throw engine::DataError("victory texts missing");
    }
};

// Holds the texts as shown and not numbers, so an empty label before the overlay starts differs
// from a shown 0.
struct Status {
    std::string level, score, silver, gold;
    bool operator==(const Status&) const = default;
};
// Lets a failed comparison print the four values instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Status& s) {
    return os << "{" << s.level << ", " << s.score << ", " << s.silver << ", " << s.gold << "}";
}

// The strip's values as plain digits (it groups them by three).
Status Shown(const GameHarness& h) {
    std::string p = kStrip;
    // Turns "1,100" into "1100", so that tables can hold plain digits. A text that is not found
    // becomes "?", which fails the comparison readably instead of ending the test run.
    auto plain = [&](const char* path) {
        std::string t = h.Text(p + path).value_or("?");
        t.erase(std::remove(t.begin(), t.end(), ','), t.end());
        return t;
    };
    return {plain("p_score/t_level"), plain("p_score/t_score"), plain("p_money/t_silver"), plain("p_money/t_gold")};
}

// The bar is filled by scaling its image along x, so the scale is the share of the current level:
// 0 when it has just begun, close to 1 just before the next.
float Bar(const GameHarness& h) { return h.Find(std::string(kStrip) + "p_score/img_score_pb")->transform->localScale.x; }

CanvasUIData* Data(const GameHarness& h) { return h.Find("CanvasUI")->GetComponent<CanvasUIData>(); }

}  // namespace

TEST(CityStatusTest, FreshStoreShowsZerosAndEarlyRequestsAreIgnored) {
    GameHarness h(MenuFixture());
    h.LoadScene("1_StrategicMap");
    // What the first start does at creation: the overlay has not started yet.
    auto* status = FindPanel<StatusPanel>("CanvasUI");
    ASSERT_NE(status, nullptr);
    status->GetPlayerUIData();
    status->SetScoreBar();
    // The two requests changed neither the labels nor the store; writing zeros this early would
    // have created the silver key.
    EXPECT_EQ(Shown(h), (Status{"", "", "", ""}));
    EXPECT_FALSE(PersistentStore::HasKey("silver"));

    // The overlay starts within this step, and from here on an absent value is shown as 0.
    h.Step();
    EXPECT_EQ(Shown(h), (Status{"0", "0", "0", "0"}));
    EXPECT_FLOAT_EQ(Bar(h), 0.0f);
    EXPECT_EQ(PersistentStore::GetInt("level"), 0);
}

TEST(CityStatusTest, LevelIsTheScoreInWholeFiveHundreds) {
    struct Case {
        int score, storedLevel;
        const char* shown;
        int storedAfter;
        // The part of the score beyond the last whole 500, divided by 500.
        float bar;
    };
    // For 1250 the level is 1250 / 500 = 2 and the bar (1250 - 1000) / 500 = 0.5. The pairs 499
    // and 500, 999 and 1000 stand on either side of a step: 499 fills the bar to 0.998, and 500
    // gains the level and empties it.
    const Case cases[] = {
        {0, 0, "0", 0, 0.0f},       {499, 0, "0", 0, 0.998f},  {500, 0, "1", 1, 0.0f},
        {999, 1, "1", 1, 0.998f},   {1000, 1, "2", 2, 0.0f},   {1250, 0, "2", 2, 0.5f},
        {100, 5, "0", 5, 0.2f},  // a stored level above the score's stays stored; the computed one shows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        GameHarness h(MenuFixture());
        PersistentStore::SetInt("score", c.score);
        PersistentStore::SetInt("level", c.storedLevel);
        h.LoadScene("1_StrategicMap");
        h.Step();
        EXPECT_EQ(h.Text(std::string(kStrip) + "p_score/t_level"), c.shown);
        EXPECT_EQ(Shown(h).score, std::to_string(c.score));
        EXPECT_EQ(PersistentStore::GetInt("level"), c.storedAfter);
        EXPECT_NEAR(Bar(h), c.bar, 1e-5f);
        // On the map a level is gained silently.
        EXPECT_TRUE(PanelSwitch::MapDraggingOn());
    }
}

TEST(CityStatusTest, PendingRewardsByScene) {
    struct Case {
        const char* what;
        const char* scene;
        int score, addSilver, addScore;
        Status shown;
        int level;
        // Which of the two panels the reward is due to open. On the map both are false even when a
        // level is gained.
        bool victory, nextLevel;
    };
    // Silver starts at 100 and gold at 7. In the first row 480 + 40 = 520 crosses 500 and gives
    // level 1; in the second 400 + 700 = 1100 passes two steps, yet a single notice is expected.
    // The level shown and the level stored agree in each row.
    const Case cases[] = {
        {"crossing a level in the city", "2_SceneCity", 480, 30, 40, {"1", "520", "130", "7"}, 1, true, true},
        {"two levels at once, one notice", "2_SceneCity", 400, 0, 700, {"2", "1100", "100", "7"}, 2, true, true},
        {"silver alone still credits", "2_SceneCity", 480, 25, 0, {"0", "480", "125", "7"}, 0, true, false},
        {"nothing pending", "2_SceneCity", 480, 0, 0, {"0", "480", "100", "7"}, 0, false, false},
        // and is put right in the store, not left there
        {"negative pending is no reward", "2_SceneCity", 480, -50, -3, {"0", "480", "100", "7"}, 0, false, false},
        {"on the map a level comes silently", "1_StrategicMap", 480, 30, 40, {"1", "520", "130", "7"}, 1, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness h(MenuFixture());
        PersistentStore::SetInt("silver", 100);
        PersistentStore::SetInt("gold", 7);
        PersistentStore::SetInt("score", c.score);
        PersistentStore::SetInt("add_silver", c.addSilver);
        PersistentStore::SetInt("add_score", c.addScore);
        h.LoadScene(c.scene);
        // Several frames, so that a reward credited once per frame instead of once would already
        // show in the totals.
        h.Step(3);
        EXPECT_EQ(Shown(h), c.shown);
        EXPECT_EQ(PersistentStore::GetInt("level"), c.level);
        bool inCity = std::string(c.scene) == "2_SceneCity";
        if (inCity) {
            EXPECT_EQ(CanvasOn(h, "CanvasWinBattle"), c.victory);
            // The notice waits until the victory panel is closed, then opens.
            EXPECT_EQ(CanvasOn(h, "CanvasNextLevel"), c.nextLevel && !c.victory);
        }
        // An open panel holds the map, so dragging is back on only where neither panel was due.
        EXPECT_EQ(PanelSwitch::MapDraggingOn(), !(c.victory || c.nextLevel));
        // Covers the row with negative amounts too: they take nothing from the purse or the score,
        // but are still cleared to 0.
        if (c.addSilver != 0 || c.addScore != 0) {
            EXPECT_EQ(PersistentStore::GetInt("add_silver"), 0);
            EXPECT_EQ(PersistentStore::GetInt("add_score"), 0);
        }
        if (inCity && c.victory) {
            // Closing the victory panel is what releases the level notice, which opens within the
            // next step. Without a notice, dragging comes back on right here.
            ASSERT_TRUE(h.Click("CanvasWinBattle/Panel/Panel/btnClose"));
            h.Step(1);
            EXPECT_EQ(CanvasOn(h, "CanvasNextLevel"), c.nextLevel);
            EXPECT_EQ(PanelSwitch::MapDraggingOn(), !c.nextLevel);
        }
        // Another panel's refresh later adds nothing more.
        Data(h)->RefreshStatus();
        EXPECT_EQ(Shown(h), c.shown);
        // The store is compared as well as the strip, since a second credit could be written
        // without the labels showing it yet.
        EXPECT_EQ(PersistentStore::GetInt("silver"), std::stoi(c.shown.silver));
        EXPECT_EQ(PersistentStore::GetInt("score"), std::stoi(c.shown.score));
    }
}

TEST(CityStatusTest, AWonBattleIsCreditedExactlyOnce) {
    GameHarness h(MenuFixture());
    PersistentStore::SetInt("silver", 100);
    PersistentStore::SetInt("score", 480);
    PersistentStore::SetInt("add_silver", 30);
    PersistentStore::SetInt("add_score", 40);
    PersistentStore::SetInt("iron", 2);
    // Slots one and three name the same good, so their quantities must add up: 2 + 5 + 3 = 10
    // iron. Glass has no entry yet and starts from 0.
    PersistentStore::SetString("s_win1_name", "iron");
    PersistentStore::SetInt("s_win1_quantity", 5);
    PersistentStore::SetString("s_win2_name", "glass");  // never held before
    PersistentStore::SetInt("s_win2_quantity", 4);
    PersistentStore::SetString("s_win3_name", "iron");
    PersistentStore::SetInt("s_win3_quantity", 3);
    h.LoadScene("2_SceneCity");
    // The probe stands in for the panel's own filling.
    h.Find("CanvasWinBattle")->GetComponent<ShowPlayerDataUI>()->enabled = false;
    auto* probe = h.Find("CanvasWinBattle")->AddComponent<VictoryProbe>();

    // Ten frames give a repeated credit time to show: a second one would leave 160 silver instead
    // of 130.
    h.Step(10);
    EXPECT_EQ(PersistentStore::GetInt("silver"), 130);
    EXPECT_EQ(PersistentStore::GetInt("score"), 520);
    EXPECT_EQ(PersistentStore::GetInt("iron"), 10);
    EXPECT_EQ(PersistentStore::GetInt("glass"), 4);
    for (const char* slot : {"s_win1", "s_win2", "s_win3"}) {
        // The slots are emptied as part of the credit; a name and quantity left behind would be
        // paid again at the next start.
        EXPECT_EQ(PersistentStore::GetString(std::string(slot) + "_name"), "");
        EXPECT_EQ(PersistentStore::GetInt(std::string(slot) + "_quantity"), 0);
    }
    // The victory panel was filled once, while the silver was still pending.
    EXPECT_EQ(probe->calls, 1);
    // Seeing 30 and not 0 fixes the order: the panel reads add_silver for its texts, so it has to
    // be filled before the credit clears that key.
    EXPECT_EQ(probe->pendingSilverSeen, 30);
    // The score of 520 is 20 points into its level, so the bar stands at 20 / 500 = 0.04.
    EXPECT_NEAR(Bar(h), 20.0f / 500.0f, 1e-6f);
}

TEST(CityStatusTest, AFailingVictoryPanelDoesNotCreditTwice) {
    GameHarness h(MenuFixture());
    PersistentStore::SetInt("silver", 100);
    PersistentStore::SetInt("add_silver", 30);
    h.LoadScene("2_SceneCity");
    // The probe stands in for the panel's own filling.
    h.Find("CanvasWinBattle")->GetComponent<ShowPlayerDataUI>()->enabled = false;
    auto* probe = h.Find("CanvasWinBattle")->AddComponent<VictoryProbe>();
    probe->fail = true;
    // Set up before the first step, because the failure is logged while the frames run.
    engine::LogCapture log;
    h.Step(5);
    EXPECT_EQ(probe->calls, 1);
    EXPECT_TRUE(log.Contains("victory texts missing"));
    // The credit goes through although the panel threw, and clearing add_silver keeps the next
    // frame from paying again. One call in five frames shows that the failed filling is not
    // retried either.
    EXPECT_EQ(PersistentStore::GetInt("silver"), 130);
    EXPECT_EQ(PersistentStore::GetInt("add_silver"), 0);
}

TEST(CityStatusTest, LootGoesIntoGoodsOnly) {
    struct Slot {
        const char* name;
        int quantity;
    };
    struct Case {
        Slot slots[3];
        // The store keys to check and the counts they should hold afterwards, starting from 2 iron
        // and 7 gold.
        std::vector<std::pair<const char*, int>> after;
    };
    const Case cases[] = {
        {{{"iron", 5}, {"glass", 4}, {"iron", 3}}, {{"iron", 10}, {"glass", 4}}},
        {{{"", 9}, {"wine", 1}, {"", 0}}, {{"iron", 2}, {"wine", 1}}},
        // A slot naming no good never pays into the purse or the level.
        {{{"gold", 500}, {"level", 3}, {"salt", 1}}, {{"gold", 7}, {"level", 0}, {"salt", 1}}},
        // A negative quantity takes nothing from the hold.
        {{{"iron", -4}, {"", 0}, {"", 0}}, {{"iron", 2}}},
    };
    for (const Case& c : cases) {
        GameHarness h(MenuFixture());
        PersistentStore::SetInt("iron", 2);
        PersistentStore::SetInt("gold", 7);
        h.LoadScene("1_StrategicMap");
        h.Step();
        // The slots are written after the scene has started, so the call below is what pays them
        // and not the overlay's own start.
        for (int i = 0; i < 3; ++i) {
            std::string slot = "s_win" + std::to_string(i + 1);
            PersistentStore::SetString(slot + "_name", c.slots[i].name);
            PersistentStore::SetInt(slot + "_quantity", c.slots[i].quantity);
        }
        Data(h)->UpdateGoodsData();
        for (auto& [key, count] : c.after) EXPECT_EQ(PersistentStore::GetInt(key), count) << key;
        // Holds for refused slots as well: the gold and the negative iron are not paid, but their
        // slots are emptied like the others.
        EXPECT_EQ(PersistentStore::GetString("s_win1_name"), "");
        EXPECT_EQ(PersistentStore::GetInt("s_win2_quantity"), 0);
    }
}

namespace {

// A won battle waiting in the store: 30 silver, 60 score (a level up) and 5 iron.
void SeedPendingWin(const std::string& store) {
    // The store is closed again at the end, because the child opens the same file itself. Just the
    // keys written here are reset between runs; other keys keep what an earlier run left.
    PersistentStore::Open(store);
    PersistentStore::SetInt("silver", 100);
    PersistentStore::SetInt("score", 450);
    PersistentStore::SetInt("iron", 2);
    PersistentStore::SetInt("add_silver", 30);
    PersistentStore::SetInt("add_score", 60);
    PersistentStore::SetString("s_win1_name", "iron");
    PersistentStore::SetInt("s_win1_quantity", 5);
    PersistentStore::Close();
}

// "pending", "credited" or what else the store holds.
std::string CreditState(const std::string& store) {
    PersistentStore::Open(store);
    auto get = [](const char* key) { return PersistentStore::GetInt(key); };
    // Every value the credit touches goes into one text, so a half-done credit, say silver 130
    // with add_silver still 30, matches neither known state and is returned whole for the failure
    // message. The credited state is 100 + 30 silver, 450 + 60 score and 2 + 5 iron.
    std::string state = "silver " + std::to_string(get("silver")) + " score " + std::to_string(get("score")) +
                        " iron " + std::to_string(get("iron")) + " add_silver " + std::to_string(get("add_silver")) +
                        " add_score " + std::to_string(get("add_score")) + " loot \"" +
                        PersistentStore::GetString("s_win1_name") + "\" " + std::to_string(get("s_win1_quantity"));
    PersistentStore::Close();
    if (state == "silver 100 score 450 iron 2 add_silver 30 add_score 60 loot \"iron\" 5") return "pending";
    if (state == "silver 130 score 510 iron 7 add_silver 0 add_score 0 loot \"\" 0") return "credited";
    return state;
}

}  // namespace

TEST(CityStatusTest, AKillAtAnyWritePointPaysTheRewardOnceOrLeavesItPending) {
    const testsupport::TempDir temp("galleys_credit");
    std::string dir = temp.str();
    std::string store = dir + "/prefs.sqlite";
    // Runs in the child. The store path points the harness at the seeded file, so what was written
    // survives the child's death.
    auto play = [&] {
        auto options = MenuFixture();
        options.storePath = store;
        GameHarness h(options);
        h.LoadScene("2_SceneCity");
        h.Step(3);
    };
    // The first run also writes what stays from run to run (the language);
    // the second shows the write points of every later one.
    long points = 0;
    for (int run = 0; run < 2; ++run) {
        SeedPendingWin(store);
        // A kill point of 0 lets the run finish, and the number of write points passed comes back
        // in points. The second run overwrites the first one's count.
        ASSERT_EQ(forked::Run(dir, 0, play, &points), forked::Ending::Finished);
        ASSERT_EQ(CreditState(store), "credited");
    }
    // With no write points the loop below would check nothing and still pass.
    ASSERT_GT(points, 2);

    int killed = 0;
    for (long n = 1; n <= points; ++n) {
        SCOPED_TRACE("killed at write point " + std::to_string(n));
        SeedPendingWin(store);
        if (forked::Run(dir, n, play) == forked::Ending::Killed) ++killed;
        std::string after = CreditState(store);
        // The credit must reach the file as one unit: a kill leaves either the old values or the
        // new ones, never a mixture.
        EXPECT_TRUE(after == "pending" || after == "credited") << after;
        // The next start pays what is still pending, and only that.
        ASSERT_EQ(forked::Run(dir, 0, play), forked::Ending::Finished);
        EXPECT_EQ(CreditState(store), "credited");
    }
    // Each number from 1 to points really ended a run early. A smaller count would mean that some
    // passes ran to the end and tested no kill.
    EXPECT_EQ(killed, points);
}
