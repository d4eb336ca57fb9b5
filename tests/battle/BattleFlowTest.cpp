#include <gtest/gtest.h>

#include <string>

#include "tests/battle/BattleTestKit.h"
#include "tests/support/HarnessFixture.h"

using engine::PersistentStore;
using namespace battletest;

TEST(BattleFlowTest, EachBattleLoadsFromItsTouchOnTheCitysWaters) {
    struct Case {
        const char* touched;
        const char* scene;
        const char* enemy;
    };
    const Case cases[] = {
        {"goHeliopolisEnemy1", "3_BattleScene", "goEnemy1"},
        {"goMission0Target1", "4_ArenaScene", "goEnemy1"},
        {"goHeliopolisCorsair1", "5_CorsairScene", "goEnemy1"},
    };
    // The badge above a ship (swords, star, skull) is tapped as often as the hull and starts the same battle.
    for (const Case& c : cases) {
        for (const char* part : {"", "/banner"}) {
            const std::string touched = std::string(c.touched) + part;
            SCOPED_TRACE(touched);
            auto h = Harness(true);
            PlayedStore();
            testsupport::TutorialDone();
            PersistentStore::SetString("cityxml", "heliopolis");
            h->LoadScene("2_SceneCity");
            h->Step(3);
            // The corsair lies under the menu's top strip until the waters are dragged down a little.
            h->Drag(640, 300, 640, 520, 30);
            h->Step(30);
            ASSERT_TRUE(h->TapObject(touched));
            h->Step(3);
            EXPECT_EQ(h->SceneName(), c.scene);
            EXPECT_TRUE(h->Find(c.enemy));
            ASSERT_TRUE(h->Find("goPlayer"));
            EXPECT_EQ(h->Find("goPlayer")->tag, "Player");
            EXPECT_TRUE(h->Find(kHealth));
        }
    }
}
