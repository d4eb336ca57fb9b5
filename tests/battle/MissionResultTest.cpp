#include <gtest/gtest.h>

#include "battle/MissionResultOffer.h"

#include "battle/SendMissionResult.h"
#include "engine/Engine.h"
#include "engine/ads/Advertisement.h"
#include "engine/platform/DateTime.h"
#include "tests/battle/OutcomeFixture.h"

using engine::DateTime;
using engine::PersistentStore;
using engine::testing::GameHarness;
using namespace outcometest;

namespace {

// An arena (or corsair) battle just won, with its result panel open.
void Won(GameHarness& h, const char* scene = "4_ArenaScene", const std::string& target = "goTestTarget") {
    PlayedStore();
    PersistentStore::SetString("arena_scene", "arena_test");
    PersistentStore::SetString("nameTargetGO", target);
    h.LoadScene(scene);
    h.Step(2);
    Sink(h, "goEnemy1");
    Sink(h, "goEnemy2");
    PlayOutTheEnding(h);
    h.Step();
}

struct FixedClock {
    explicit FixedClock(DateTime at) { DateTime::SetNowForTesting(at); }
    ~FixedClock() { DateTime::SetNowForTesting(std::nullopt); }
};

const DateTime kNoon = DateTime::FromFields(2026, 5, 1, 12, 0, 0);

}  // namespace

// The victory pays the gold (the mission's, 1 for corsairs); OK and the close
// button only leave, and pay nothing more.
TEST(MissionResultTest, TheVictoryPaysTheGoldAndBothButtonsOnlyReturnToTheCity) {
    struct Case {
        const char* scene;
        const char* button;
        int gold;
    } cases[] = {
        {"4_ArenaScene", kOK, 3},  // the last mission entry of the target
        {"4_ArenaScene", kClose, 3},
        {"5_CorsairScene", kOK, 1},
        {"5_CorsairScene", kClose, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.button);
        GameHarness h(Fixture(false));
        PersistentStore::SetInt("gold", 20);
        Won(h, c.scene);
        ASSERT_TRUE(CanvasOn(h, kResult));
        EXPECT_EQ(PersistentStore::GetInt("gold"), 20 + c.gold);
        ASSERT_TRUE(h.Click(c.button));
        EXPECT_FALSE(CanvasOn(h, kResult));
        h.Step();
        EXPECT_EQ(h.SceneName(), "2_SceneCity");
        EXPECT_EQ(PersistentStore::GetInt("gold"), 20 + c.gold);
    }
}

// OK pressed twice before the city loads (a double tap) leaves once: one
// load of the city, the gold and the foe's mark as the victory wrote them.
TEST(MissionResultTest, OKPressedTwiceLeavesOnceAndPaysNothingMore) {
    GameHarness h(Fixture(false));
    PersistentStore::SetInt("gold", 20);
    Won(h, "4_ArenaScene");
    ASSERT_TRUE(CanvasOn(h, kResult));
    auto* ok = h.Find(kOK)->GetComponent<engine::Button>();
    ASSERT_NE(ok, nullptr);
    const int gold = PersistentStore::GetInt("gold");
    EXPECT_EQ(gold, 23);
    engine::LogCapture log;
    // Both presses reach the button within one frame, before the panel hides.
    ok->onClick.Invoke();
    ok->onClick.Invoke();
    h.Step(3);
    EXPECT_EQ(h.SceneName(), "2_SceneCity");
    EXPECT_EQ(log.Count("scene loaded: 2_SceneCity"), 1) << log.Joined();
    EXPECT_EQ(PersistentStore::GetInt("gold"), gold);
    EXPECT_EQ(PersistentStore::GetString("goTestTarget"), "dead");
}

TEST(MissionResultTest, ATargetWithoutGoldPaysNoGoldWithALogLineAndOKStillLeaves) {
    GameHarness h(Fixture(false));
    PersistentStore::SetInt("gold", 20);
    engine::LogCapture log;
    Won(h, "4_ArenaScene", "goNoGold");
    EXPECT_TRUE(log.Contains("goNoGold"));
    EXPECT_EQ(PersistentStore::GetString("goNoGold"), "dead");
    ASSERT_TRUE(h.Click(kOK));
    h.Step();
    EXPECT_EQ(h.SceneName(), "2_SceneCity");
    EXPECT_EQ(PersistentStore::GetInt("gold"), 20);
}

TEST(MissionResultTest, TheVideoOfferCountsInTheSharedAllowance) {
    FixedClock clock(kNoon);
    struct Case {
        bool online;
        int adtimes;
        bool offered;
        const char* counter;
    } cases[] = {
        {true, 0, true, "0/2"},
        {true, 1, true, "1/2"},
        {true, 2, false, ""},  // used up (a wait is running)
        {false, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.adtimes) + (c.online ? " online" : " offline"));
        GameHarness h(Fixture(c.online));
        PersistentStore::SetInt("adtimes", c.adtimes);
        if (c.adtimes == 2) PersistentStore::SetString("adTime", kNoon.AddHours(3).ToString());
        Won(h);
        // The result comes first, alone; the offer follows once it has been read.
        EXPECT_TRUE(CanvasOn(h, "CanvasMissionResult"));
        EXPECT_FALSE(CanvasOn(h, kAds));
        h.Step(static_cast<int>(MissionResultOffer::kReadSeconds * 60) + 2);
        EXPECT_EQ(CanvasOn(h, kAds), c.offered);
        EXPECT_TRUE(CanvasOn(h, "CanvasMissionResult"));
        if (c.offered) { EXPECT_EQ(h.Text(kAdsCounter), c.counter); }
    }
}

TEST(MissionResultTest, WatchingTheLastVideoStartsTheFourHourWait) {
    FixedClock clock(kNoon);
    GameHarness h(Fixture());
    PersistentStore::SetInt("adtimes", 1);
    PersistentStore::SetInt("gold", 7);
    Won(h);
    h.Step(static_cast<int>(MissionResultOffer::kReadSeconds * 60) + 2);
    ASSERT_TRUE(CanvasOn(h, kAds));
    int before = PersistentStore::GetInt("gold");  // a random video may have played already
    ASSERT_TRUE(h.Click(kAdsWatch));
    EXPECT_FALSE(CanvasOn(h, kAds));
    EXPECT_EQ(PersistentStore::GetInt("adtimes"), 2);
    EXPECT_EQ(PersistentStore::GetString("adTime"), kNoon.AddHours(4).ToString());
    // The house video plays over everything; its reward comes when it has run.
    ASSERT_TRUE(engine::Advertisement::isShowing());
    EXPECT_TRUE(h.Find("HouseVideo"));
    EXPECT_EQ(PersistentStore::GetInt("gold"), before);
    h.StepSeconds(engine::Advertisement::kVideoSeconds + 0.2f);
    EXPECT_FALSE(engine::Advertisement::isShowing());
    EXPECT_FALSE(h.Find("HouseVideo"));
    EXPECT_EQ(PersistentStore::GetInt("gold"), before + 2);
    // The allowance is used up: pressing again only closes the window.
    h.Find(kResult)->GetComponent<SendMissionResult>()->OpenAdsWindow("Watch", "2/2");
    ASSERT_TRUE(h.Click(kAdsWatch));
    EXPECT_FALSE(CanvasOn(h, kAds));
    EXPECT_EQ(PersistentStore::GetInt("adtimes"), 2);
    EXPECT_FALSE(engine::Advertisement::isShowing());
}

TEST(MissionResultTest, AWaitThatIsOverOrUnreadableResetsTheAllowanceOnTheFirstFrame) {
    FixedClock clock(kNoon);
    for (std::string adTime : {std::string(""), kNoon.AddHours(-1).ToString(), std::string("soon")}) {
        SCOPED_TRACE("adTime \"" + adTime + "\"");
        GameHarness h(Fixture(false));
        PlayedStore();
        PersistentStore::SetInt("adtimes", 2);
        PersistentStore::SetString("adTime", adTime);
        h.LoadScene("4_ArenaScene");
        h.Step(2);
        EXPECT_EQ(PersistentStore::GetInt("adtimes"), 0);
        EXPECT_EQ(PersistentStore::GetString("adTime"), "");
    }
    GameHarness h(Fixture(false));
    PlayedStore();
    PersistentStore::SetInt("adtimes", 2);
    PersistentStore::SetString("adTime", kNoon.AddHours(1).ToString());
    h.LoadScene("4_ArenaScene");
    h.Step(2);
    EXPECT_EQ(PersistentStore::GetInt("adtimes"), 2);
}
