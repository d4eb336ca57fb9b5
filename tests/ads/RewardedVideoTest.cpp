/*
 * Plays the money panel's rewarded video in a full game harness and compares what the player sees
 * with what the store keeps. A press raises "adtimes" at once, gold comes only when the video runs
 * to its end, and after the second video "adTime" holds the end of a four-hour wait. Tests that
 * start from given keys write them before opening the panel, which then corrects or resets what it
 * finds. The last two tests leave the panel out and check the countdown arithmetic and the ad
 * service's reports.
 */
#include <gtest/gtest.h>

#include "ads/VideoAllowance.h"
#include "engine/Engine.h"
#include "engine/ads/Advertisement.h"
#include "engine/platform/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/battle/OutcomeFixture.h"

using engine::Advertisement;
using engine::DateTime;
using engine::PersistentStore;
using engine::testing::GameHarness;
using namespace outcometest;

namespace {

constexpr const char* kMoney = "CanvasMoney";
constexpr const char* kOpen = "CanvasUI/ScrollViewLeft/Viewport/Content/ImagePrefab4/btnMoney";
constexpr const char* kWatch = "CanvasMoney/Panel/Panel/btnAds";
constexpr const char* kQuantity = "CanvasMoney/Panel/Panel/i_quantity/Text";
constexpr const char* kTimer = "CanvasMoney/Panel/Panel/i_timer/Text";
constexpr const char* kSkip = "HouseVideo/Card/btnSkip";
constexpr const char* kGoldText = "CanvasUI/ScrollViewUp/ContentCenter/p_money/t_gold";

// Holds DateTime::Now() still for a scope and lifts the pin at its end, also when an ASSERT leaves
// the test early. Frames stepped by the harness do not move it; the wait runs only through
// Advance.
struct FixedClock {
    explicit FixedClock(DateTime at) { DateTime::SetNowForTesting(at); }
    ~FixedClock() { DateTime::SetNowForTesting(std::nullopt); }
    void Advance(int seconds) { DateTime::SetNowForTesting(DateTime::Now().Add({seconds})); }
};

const DateTime kNoon = DateTime::FromFields(2026, 5, 1, 12, 0, 0);

// Prepares the store before the scene loads, then opens the panel by its button. Keys a test wrote
// beforehand must survive PlayedStore(). A failed ASSERT here ends only this helper, so the caller
// still runs on.
void OpenMoney(GameHarness& h, const char* scene = "1_StrategicMap") {
    PlayedStore();
    h.LoadScene(scene);
    h.Step(2);
    ASSERT_TRUE(h.Click(kOpen));
    ASSERT_TRUE(CanvasOn(h, kMoney));
}

engine::Button* Watch(GameHarness& h) { return h.Find(kWatch)->GetComponent<engine::Button>(); }
float WatchAlpha(GameHarness& h) { return h.Find(kWatch)->GetComponent<engine::Image>()->color.a; }

}  // namespace

TEST(RewardedVideoTest, TwoVideosOnTheMapPayTwoGoldEachThenTheWaitCountsDown) {
    FixedClock clock(kNoon);
    GameHarness h(Fixture());
    OpenMoney(h);
    EXPECT_EQ(h.Text("CanvasMoney/Panel/Panel/i_title/Text"), "Watch a video and receive gold");
    EXPECT_EQ(h.Text(kQuantity), "0/2");
    EXPECT_EQ(h.Text(kTimer), "00:00:00");
    EXPECT_TRUE(Watch(h)->enabled);
    EXPECT_EQ(WatchAlpha(h), 1.0f);

    for (int video = 1; video <= 2; ++video) {
        SCOPED_TRACE("video " + std::to_string(video));
        ASSERT_TRUE(h.Click(kWatch));
        // The count goes up with the press, before anything is paid: the gold is still 0 during
        // the first video and 2 during the second.
        EXPECT_EQ(PersistentStore::GetInt("adtimes"), video);
        EXPECT_EQ(h.Text(kQuantity), std::to_string(video) + "/2");
        EXPECT_TRUE(Advertisement::isShowing());
        EXPECT_EQ(PersistentStore::GetInt("gold"), (video - 1) * 2);
        h.StepSeconds(Advertisement::kVideoSeconds + 0.2f);
        EXPECT_FALSE(Advertisement::isShowing());
        EXPECT_EQ(PersistentStore::GetInt("gold"), video * 2);
        EXPECT_EQ(h.Text(kGoldText), std::to_string(video * 2));  // the status strip shows it at once
    }
    EXPECT_EQ(PersistentStore::GetString("adTime"), kNoon.AddHours(4).ToString());
    // The wait ends at 16:00:00, so one second after noon 03:59:59 is left. The frame that follows
    // lets the panel show it.
    clock.Advance(1);
    h.Step();
    EXPECT_FALSE(Watch(h)->enabled);
    EXPECT_EQ(WatchAlpha(h), 0.0f);
    EXPECT_EQ(h.Text(kTimer), "03:59:59");
    // The button takes no press now; the wait does not start again.
    EXPECT_FALSE(h.Click(kWatch));
    EXPECT_FALSE(Advertisement::isShowing());
    EXPECT_EQ(PersistentStore::GetInt("adtimes"), 2);
    // When the wait is over the allowance opens again.
    clock.Advance(4 * 3600);
    // The clock now stands at 16:00:01, one second past the end, and a single frame has to clear
    // both keys.
    h.Step();
    EXPECT_EQ(h.Text(kTimer), "00:00:00");
    EXPECT_EQ(h.Text(kQuantity), "0/2");
    EXPECT_EQ(PersistentStore::GetInt("adtimes"), 0);
    EXPECT_EQ(PersistentStore::GetString("adTime"), "");
    // The button is checked a frame after the keys, so its return need not fall in the same frame
    // as the reset.
    h.Step();
    EXPECT_TRUE(Watch(h)->enabled);
}

// Both ways out of a video have to end alike: the press has used up one of the two videos, though
// no gold came of it.
TEST(RewardedVideoTest, ASkippedVideoPaysNothing) {
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "skip button");
        GameHarness h(Fixture());
        OpenMoney(h, "2_SceneCity");
        engine::LogCapture log;
        ASSERT_TRUE(h.Click(kWatch));
        h.Step(10);
        if (backKey) h.Key("Escape");
        else ASSERT_TRUE(h.Click(kSkip));
        h.Step(2);
        EXPECT_FALSE(Advertisement::isShowing());
        EXPECT_FALSE(h.Find("HouseVideo"));
        EXPECT_TRUE(log.Contains("The player skipped the video - DO NOT REWARD!"));
        EXPECT_EQ(PersistentStore::GetInt("gold"), 0);
        EXPECT_EQ(PersistentStore::GetInt("adtimes"), 1);
        EXPECT_TRUE(CanvasOn(h, kMoney));  // the panel under the video stays
    }
}

// Offline the press closes the panel as its close button would, says "No
// connection" for a few seconds without taking touches, and the map drags again.
TEST(RewardedVideoTest, OfflineThePressSaysSoGivesTheMapBackAndChangesNoKey) {
    GameHarness h(Fixture(false));
    OpenMoney(h);
    // Written with the panel open and followed by a frame, so that whatever the panel itself
    // changes is already in the snapshot and only the press can make a difference.
    PersistentStore::SetInt("adtimes", 1);
    h.Step();
    auto before = PersistentStore::Entries();
    ASSERT_TRUE(h.Click(kWatch));
    h.Step(3);
    EXPECT_FALSE(CanvasOn(h, kMoney));
    EXPECT_FALSE(Advertisement::isShowing());
    EXPECT_TRUE(CanvasOn(h, "VideoNotice"));
    EXPECT_EQ(h.Text("VideoNotice/Plate/Text"), "No connection");
    engine::GameObject* camera = h.Find("Main Camera");
    const float x = camera->transform->position().x;
    // Drags 340 pixels to the left while the notice is still up: the camera moves only if the
    // notice lets touches through and the closed panel has released the map.
    h.Drag(800, 400, 460, 400, 20);
    h.Step(2);
    EXPECT_GT(std::abs(camera->transform->position().x - x), 1.0f);
    h.StepSeconds(3.5f);
    EXPECT_FALSE(CanvasOn(h, "VideoNotice"));
    auto after = PersistentStore::Entries();
    // An ASSERT, since the loop below indexes both lists by the length of the first.
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i].key, after[i].key);
        EXPECT_EQ(before[i].value, after[i].value) << before[i].key;
    }
    EXPECT_FALSE(Advertisement::isInitialized());  // offline, the map does not start the service
}

// The wait never runs longer than four hours: an end further ahead (the clock
// was moved back) is brought to now + 4 h with one log line; days count.
TEST(RewardedVideoTest, AWaitEndingMoreThanFourHoursAheadIsCappedAndDaysCount) {
    // The end is corrected while the panel opens, at noon, so a capped wait ends at 16:00:00 and
    // reads 03:59:59 a second later. The one-hour wait keeps its end at 13:00:00 and reads
    // 00:59:59.
    struct Case {
        double hoursAhead;
        const char* timer;
        bool capped;
    } cases[] = {
        {1.0, "00:59:59", false},        // a wait running as it should
        {5.0, "03:59:59", true},         // the clock moved back an hour
        {20.0 + 5.0 / 60, "03:59:59", true},  // moved back 20 h 05 min: not 5 minutes
        {48.0, "03:59:59", true},        // whole days ahead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hoursAhead);
        // Pinned anew for each case, because the one before moved the clock on.
        FixedClock clock(kNoon);
        GameHarness h(Fixture());
        PersistentStore::SetInt("adtimes", 2);
        PersistentStore::SetString("adTime", kNoon.AddHours(c.hoursAhead).ToString());
        engine::LogCapture log;
        OpenMoney(h);
        clock.Advance(1);
        h.Step();
        EXPECT_EQ(h.Text(kTimer), c.timer);
        EXPECT_EQ(PersistentStore::GetInt("adtimes"), 2);
        // The cap counts from noon; an end worked out after Advance(1) would be 16:00:01.
        EXPECT_EQ(PersistentStore::GetString("adTime"),
                  c.capped ? kNoon.AddHours(4).ToString() : kNoon.AddHours(c.hoursAhead).ToString());
        EXPECT_EQ(log.Count("moved back"), c.capped ? 1 : 0);
        EXPECT_FALSE(Watch(h)->enabled);
    }
}

// A count outside what the game gives it is put right in the store, with one log line.
TEST(RewardedVideoTest, AnAllowanceCountOutOfRangeIsClampedWithOneLogLine) {
    FixedClock clock(kNoon);
    struct Case {
        int stored, shown;
    } cases[] = {{-5, 0}, {7, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        GameHarness h(Fixture());
        PersistentStore::SetInt("adtimes", c.stored);
        // A running wait keeps the count from being reset. Without it the 7 would end at 0 and the
        // clamp to 2 could not be seen.
        PersistentStore::SetString("adTime", kNoon.AddHours(2).ToString());
        engine::LogCapture log;
        OpenMoney(h);
        EXPECT_EQ(h.Text(kQuantity), std::to_string(c.shown) + "/2");
        EXPECT_EQ(PersistentStore::GetInt("adtimes"), c.shown);
        EXPECT_EQ(log.Count("\"adtimes\" held"), 1);
    }
    // Clamped to 0, it allows two videos, no more.
    GameHarness h(Fixture());
    PersistentStore::SetInt("adtimes", -5);
    OpenMoney(h);
    // Three presses for two videos. The third finds the button off, so the result of Click is not
    // checked and a video is played out only if one started. Left at -5, the count would need five
    // presses just to reach 0.
    for (int video = 1; video <= 3; ++video) {
        h.Click(kWatch);
        if (Advertisement::isShowing()) h.StepSeconds(Advertisement::kVideoSeconds + 1);
        h.Step(2);
    }
    EXPECT_EQ(PersistentStore::GetInt("adtimes"), 2);
    EXPECT_EQ(PersistentStore::GetInt("gold"), 4);
}

TEST(RewardedVideoTest, TheMoneyPanelResetsAnAllowanceWhoseWaitIsOverOrUnreadable) {
    FixedClock clock(kNoon);
    // No end at all, an end at 10:00 and a text with month 13 and hour 25 all count as no wait
    // left, so the full count of 2 is cleared.
    for (std::string adTime : {std::string(""), kNoon.AddHours(-2).ToString(), std::string("13/13/13 25:00")}) {
        SCOPED_TRACE("adTime \"" + adTime + "\"");
        GameHarness h(Fixture());
        PersistentStore::SetInt("adtimes", 2);
        PersistentStore::SetString("adTime", adTime);
        OpenMoney(h);
        EXPECT_EQ(h.Text(kQuantity), "0/2");
        EXPECT_EQ(PersistentStore::GetInt("adtimes"), 0);
        EXPECT_EQ(PersistentStore::GetString("adTime"), "");
    }
}

// Whole days count: a wait is over only when none of it is left.
TEST(RewardedVideoTest, TheCountdownShowsTheClockPartsOfTheWait) {
    struct Case {
        int64_t seconds;
        const char* text;
        bool goesOn;
    } cases[] = {
        {9, "00:00:09", true},        {3600 + 300, "01:05:00", true}, {4 * 3600 - 1, "03:59:59", true},
        {0, "00:00:00", false},       {-5, "00:00:-5", false},        {24 * 3600, "00:00:00", true},
        {25 * 3600, "01:00:00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        engine::TimeSpan span{c.seconds};
        // Countdown is asked only for spans from zero up; an end already passed is put to
        // WaitGoesOn alone.
        if (c.seconds >= 0) { EXPECT_EQ(VideoAllowance::Countdown(span), c.text); }
        EXPECT_EQ(VideoAllowance::WaitGoesOn(span), c.goesOn);
    }
    EXPECT_EQ(VideoAllowance::Counter(1), "1/2");
}

TEST(RewardedVideoTest, TheServiceReportsLikeARealOne) {
    struct Recorder : engine::AdsListener {
        std::vector<std::string> reports;
        void OnAdsReady(const std::string& p) override { reports.push_back("ready " + p); }
        void OnAdsDidStart(const std::string& p) override { reports.push_back("started " + p); }
        void OnAdsDidFinish(const std::string& p, engine::ShowResult r) override {
            reports.push_back("finished " + p + (r == engine::ShowResult::Finished ? " completed" : " skipped"));
        }
        void OnAdsDidError(const std::string& m) override { reports.push_back("error"); }
    };
    GameHarness h(Fixture());
    PlayedStore();
    // The city is loaded because the map starts the service by itself, and the first calls below
    // need it not yet started.
    h.LoadScene("2_SceneCity");
    h.Step();
    auto rec = std::make_shared<Recorder>();
    Advertisement::AddListener(rec);
    EXPECT_FALSE(Advertisement::Show(Advertisement::kRewardedVideo));  // not initialised
    Advertisement::Initialize("12x", false);                             // not a game id
    EXPECT_FALSE(Advertisement::isInitialized());
    Advertisement::Initialize("4102937", false);
    EXPECT_TRUE(Advertisement::isInitialized());
    EXPECT_FALSE(Advertisement::Show("banner"));
    h.Step();
    // One report for each call above, in call order: the early Show, the refused id, the accepted
    // id and the unknown "banner".
    EXPECT_EQ(rec->reports, (std::vector<std::string>{"error", "error", "ready rewardedVideo", "error"}));
    rec->reports.clear();
    ASSERT_TRUE(Advertisement::Show(Advertisement::kRewardedVideo));
    EXPECT_FALSE(Advertisement::Show(Advertisement::kRewardedVideo));  // one at a time
    // A video survives a scene load: its card comes back in the new scene.
    h.LoadScene("1_StrategicMap");
    EXPECT_TRUE(h.Find("HouseVideo"));
    h.StepSeconds(Advertisement::kVideoSeconds + 0.2f);
    // (the map's own start of the service is reported ready as well)
    EXPECT_EQ(rec->reports, (std::vector<std::string>{"started rewardedVideo", "error", "ready rewardedVideo",
                                                      "finished rewardedVideo completed"}));
    Advertisement::RemoveListener(rec.get());
}
