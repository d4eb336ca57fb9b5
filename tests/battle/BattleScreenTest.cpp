/*
 * Lays out the arena battle at three window sizes, from 4:3 to ultra-wide, and checks that the
 * listed controls stay inside the window and that the radar square overlaps none of them.
 */
#include <gtest/gtest.h>

#include "battle/RadarMap.h"
#include "engine/ui/RectTransform.h"
#include "tests/battle/BattleTestKit.h"
#include "tests/support/HarnessFixture.h"

using engine::PersistentStore;
using namespace battletest;

TEST(BattleScreenTest, EveryControlAndTheRadarLieFullyOnScreenAtEverySize) {
    const std::pair<int, int> sizes[] = {{800, 600}, {1280, 720}, {2560, 1080}};
    const char* controls[] = {kBtnLeft, kBtnRight, kBtnCinema, kBtnShoot, kBtnStop, kTxtTime, kHealth};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // The size is an option of the harness, so each size builds its own and enters the battle
        // afresh.
        engine::testing::GameHarness harness(testsupport::Options::Root(ContentRoot()).Size(w, h));
        PlayedStore();
        PersistentStore::SetString("arena_scene", "test_arena");
        Enter(harness, "4_ArenaScene");
        std::vector<engine::Rect> rects;
        for (const char* path : controls) {
            engine::Rect r = engine::RectTransform::ScreenRectOf(harness.Find(path));
            EXPECT_GE(r.x, 0) << path;
            EXPECT_GE(r.y, 0) << path;
            EXPECT_LE(r.xMax(), w) << path;
            EXPECT_LE(r.yMax(), h) << path;
            rects.push_back(r);
        }
        // The radar square (origin top left) stays clear of the controls.
        engine::Rect radar = RadarMap::Place(w, h);
        EXPECT_GE(radar.x, 0);
        EXPECT_GE(radar.y, 0);
        // A fifth of the shorter side at every size.
        EXPECT_NEAR(radar.width, std::min(w, h) * 0.2f, 1.0f);
        EXPECT_EQ(radar.height, radar.width);
        // Control rectangles count y from the bottom, so the radar is turned over to match: at 720
        // high, a 144 square whose top is at 10 gets its lower edge at 720 - 10 - 144 = 566.
        engine::Rect flipped{radar.x, h - radar.y - radar.height, radar.width, radar.height};
        for (size_t i = 0; i < rects.size(); ++i) {
            const engine::Rect& r = rects[i];
            // A gap along one axis is enough, and touching edges count as apart.
            bool apart = r.x >= flipped.xMax() || r.xMax() <= flipped.x || r.y >= flipped.yMax() || r.yMax() <= flipped.y;
            EXPECT_TRUE(apart) << controls[i];
        }
    }
}
