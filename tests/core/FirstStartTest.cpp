/*
 * Checks what a first start writes to the store and when it tells the status panel, along with the
 * goods counters and the fade animation. Loading a scene on a store without a fleet writes the
 * starting values before components start; a store that holds a ship is left alone. A fake panel
 * counts the refreshes that reach it after its own start. The tests work on the small scenes of
 * the core fixture.
 */
#include <gtest/gtest.h>

#include "core/FirstTimeStartApp.h"
#include "core/LevelChanger.h"
#include "core/PanelRefresh.h"
#include "core/goods.h"
#include "engine/testing/GameHarness.h"
#include "tests/support/HarnessFixture.h"

using engine::PersistentStore;
using engine::testing::GameHarness;
using engine::testing::HarnessOptions;

namespace {

// Stands in for the status panel: counts refresh requests it honours.
class FakeStatusPanel : public engine::Component, public StatusPanel {
public:
    int refreshed = 0;
    // A call that arrives before Start is dropped, so the counter separates a first start during
    // scene creation from one on a running scene.
    void GetPlayerUIData() override {
        if (started()) ++refreshed;  // not started yet: ignore, show the store at Start
    }
    void SetScoreBar() override {}
};
REGISTER_COMPONENT(FakeStatusPanel);

HarnessOptions Fixture() { return testsupport::Options::Fixture("core"); }

// One line per entry as key|type|value, which lets a test compare the whole store and notice extra
// keys as well as wrong values.
std::string Entries() { return testsupport::StoreEntries(); }

}  // namespace

TEST(FirstStartTest, FreshStoreGetsTheStartingShipAndPurseOnce) {
    GameHarness h(Fixture());
    h.LoadScene("Fresh");
    // Written at creation, before any component starts.
    EXPECT_EQ(Entries(),
              "gold|int|0\nlevel|int|0\nprefab1|string|goEgyptBoat1\nprefab2|string|\nprefab3|string|\n"
              "prefab_id|int|1\nscore|int|0\nsilver|int|0\n");
    // The first start ran while the panel had not yet started, so its request was not counted.
    EXPECT_EQ(h.Find("CanvasUI")->GetComponent<FakeStatusPanel>()->refreshed, 0);
    h.Step(2);

    // Later starts find a fleet and write nothing.
    PersistentStore::SetInt("gold", 70);
    // The only ship now sits in slot 3. An empty slot 1 must not count as an empty fleet, or the
    // starting boat and a zero purse would be written again.
    PersistentStore::SetString("prefab1", "");
    PersistentStore::SetString("prefab3", "goEgyptTriera1");
    h.LoadScene("Fresh");
    EXPECT_EQ(PersistentStore::GetInt("gold"), 70);
    EXPECT_EQ(PersistentStore::GetString("prefab1"), "");
    EXPECT_EQ(PersistentStore::GetInt("prefab_id"), 1);
}

TEST(FirstStartTest, AfterDeletingAllKeysTheNextSceneStartsFresh) {
    GameHarness h(Fixture());
    PersistentStore::SetString("prefab1", "goEgyptPentera1");
    PersistentStore::SetInt("gold", 900);
    PersistentStore::SetString("goEnemy1", "dead");
    h.LoadScene("Wipe");
    h.Step(1);
    // The store must be completely empty here; a ship left in any slot would keep the next scene
    // from starting fresh.
    EXPECT_TRUE(PersistentStore::Entries().empty());
    h.LoadScene("Fresh");
    EXPECT_EQ(PersistentStore::GetString("prefab1"), "goEgyptBoat1");
    EXPECT_EQ(PersistentStore::GetInt("gold"), 0);
    EXPECT_FALSE(PersistentStore::HasKey("goEnemy1"));
}

TEST(FirstStartTest, PanelsThatHaveStartedShowTheNewValues) {
    GameHarness h(Fixture());
    h.LoadScene("Fresh");
    h.Step(1);
    // Called by hand after a frame, when the panel has started, so the count goes from 0 to 1.
    h.Find("SystemManager")->GetComponent<FirstTimeStartApp>()->FirstStart();
    EXPECT_EQ(h.Find("CanvasUI")->GetComponent<FakeStatusPanel>()->refreshed, 1);
}

TEST(GoodsTest, KeysInListOrderAndUnwrittenCountsAreZero) {
    GameHarness h(Fixture());
    ASSERT_EQ(goods::Keys().size(), 21u);
    EXPECT_STREQ(goods::Keys().front(), "iron");
    EXPECT_STREQ(goods::Keys().back(), "glass");
    PersistentStore::SetInt("salt", 4);
    goods g = goods::FromStore();
    EXPECT_EQ(g.salt, 4);
    EXPECT_EQ(g.Get("salt"), 4);
    EXPECT_EQ(g.iron, 0);
    // No scene has been loaded, so nothing has written silver and the lookup gives 0.
    EXPECT_EQ(g.Get("silver"), 0);
}

TEST(LevelChangerTest, TouchFiresTheFadeAndLoadsNothing) {
    GameHarness h(Fixture());
    h.LoadScene("Fade");
    h.Step(1);
    auto* lc = h.Find("LevelChanger")->GetComponent<LevelChanger>();
    ASSERT_NE(lc->animator, nullptr);
    h.Tap(100, 100);
    EXPECT_EQ(lc->animator->triggerCount(), 1);
    EXPECT_EQ(lc->animator->lastTrigger(), "FadeOut");
    // Asking for a level fires the trigger a second time, but the level number leads to no scene
    // change.
    lc->FadeToLevel(3);
    EXPECT_EQ(lc->animator->triggerCount(), 2);
    // 70 frames are enough for the fade to reach full alpha, so a load tied to its end would show
    // up in the checks below.
    h.Step(70);
    EXPECT_FLOAT_EQ(lc->animator->Get("alpha"), 1.0f);
    EXPECT_EQ(h.SceneName(), "Fade");
    EXPECT_EQ(h.runtime().pendingLoad(), "");
}
