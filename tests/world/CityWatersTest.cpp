/*
 * Checks what is on the water once a city scene has started, given the layout file, the player's
 * level and the ships marked "dead" in the store. The marks have to be stored before Enter loads
 * the scene, and the result is read after one more frame, because that is when beaten ships and
 * targets above the level are gone. Two further tests load tool scenes: one clears the marks, the
 * other writes a scene's objects out as a city file.
 */
#include <gtest/gtest.h>

#include <libxml/tree.h>

#include "engine/xml/XmlDocument.h"
#include "tests/world/WorldMapFixture.h"

using engine::GameObject;
using engine::PersistentStore;
using engine::testing::GameHarness;
using worldmap_test::Fixture;

namespace {

// Enters the fixture city "cityxml" at `level` and lets it start.
void Enter(GameHarness& h, const std::string& cityxml, int level) {
    // The scene is loaded but no frame is run. Callers step themselves, which lets a test look at
    // the city before its first frame.
    PersistentStore::SetString("cityxml", cityxml);
    PersistentStore::SetInt("level", level);
    h.LoadScene("2_SceneCity");
}

// The result follows the order of `names`, not that of the scene, so expected lists are written in
// the order of the question.
std::vector<std::string> Present(GameHarness& h, std::initializer_list<const char*> names) {
    std::vector<std::string> out;
    for (const char* n : names)
        if (h.Find(n)) out.emplace_back(n);
    return out;
}

using Names = std::vector<std::string>;

}  // namespace

TEST(CityWatersTest, LaysOutTheCityAndLeavesOutWhatWasBeatenOrIsAboveTheLevel) {
    GameHarness h(Fixture());
    // A mark is stored under the ship's own name. Of the ships left out below, three are marked
    // "dead", while goTargetHigh is missing because it needs level 5 and the player has 4.
    PersistentStore::SetString("goEnemyLost", "dead");
    PersistentStore::SetString("goEnemyB", "");  // anything but "dead" keeps it
    PersistentStore::SetString("goTargetDone", "dead");
    PersistentStore::SetString("goCorsairB", "dead");
    Enter(h, "harbour", 4);
    h.Step(1);
    EXPECT_EQ(Present(h, {"water", "rock", "goEnemyA", "goEnemyB", "goEnemyLost", "goTargetLow", "goTargetHigh",
                          "goTargetDone", "goCorsairA", "goCorsairB"}),
              (Names{"water", "rock", "goEnemyA", "goEnemyB", "goTargetLow", "goCorsairA"}));

    // Targets and corsairs get their tags whatever the template says; enemies keep the template's.
    EXPECT_EQ(h.Find("goTargetLow")->tag, "Target");
    EXPECT_EQ(h.Find("goCorsairA")->tag, "Corsair");
    EXPECT_EQ(h.Find("goEnemyA")->tag, "Enemy");
    // A terrain rotation that is not a number lies flat; a map ignores its scale.
    EXPECT_NEAR(h.Find("rock")->transform->eulerAngles().x, 0.0f, 1e-3);
    EXPECT_FLOAT_EQ(h.Find("rock")->transform->localScale.x, 2.0f);
    EXPECT_FLOAT_EQ(h.Find("water")->transform->localScale.x, 1.0f);
}

TEST(CityWatersTest, MissionTargetsFollowTheLevel) {
    struct Case {
        int level;
        Names targets;
    };
    // goTargetLow appears from level 2 and goTargetHigh from level 5. Levels 1 and 4 test the last
    // step before each limit. goTargetDone is beaten in every row and so never expected.
    const Case cases[] = {{1, {}}, {2, {"goTargetLow"}}, {4, {"goTargetLow"}}, {5, {"goTargetLow", "goTargetHigh"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        GameHarness h(Fixture());
        PersistentStore::SetString("goTargetDone", "dead");
        Enter(h, "harbour", c.level);
        // Created and removed in the same frame: nobody sees a beaten target.
        EXPECT_EQ(Present(h, {"goTargetLow", "goTargetHigh", "goTargetDone"}), Names{});
        h.Step(1);
        EXPECT_EQ(Present(h, {"goTargetLow", "goTargetHigh", "goTargetDone"}), c.targets);
    }
}

TEST(CityWatersTest, ABrokenLayoutStopsAndBeatenShipsBeforeItStay) {
    for (const char* file : {"badmap", "missing"}) {
        SCOPED_TRACE(file);
        GameHarness h(Fixture());
        // Marked as beaten and yet expected below: the error ends the start before the removals
        // run.
        PersistentStore::SetString("goEnemyA", "dead");
        engine::LogCapture log;
        Enter(h, file, 9);
        h.Step(1);
        EXPECT_EQ(Present(h, {"goEnemyA", "water", "ghost", "goEnemyB"}), Names{"goEnemyA"});
        // Exactly one error, so the work stops at the first problem and does not report the later
        // entries too.
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1) << log.Joined();
    }
    // No city chosen: nothing to lay out, one error.
    GameHarness h(Fixture());
    engine::LogCapture log;
    Enter(h, "", 0);
    h.Step(1);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Enemy").empty());
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
}

TEST(CityWatersTest, AMissionLevelThatIsNotANumberStopsTheRemovals) {
    // A private copy of the content, so the mission list can be replaced without changing the
    // shared fixture. It is declared before the harness and therefore outlives it.
    worldmap_test::ContentCopy content;
    // At level 0 the first mission, level 9, removes goTargetHigh. The "x" stops the pass, so
    // goTargetLow stays, and so does goTargetDone, although its level is 9 as well. goCorsairB
    // also stays despite its mark, because corsairs come after the missions.
    content.Write("XML_Store/XML_mission/missionlist.xml",
                  "<m><mission id=\"0\" level=\"9\" target=\"goTargetHigh\"/>"
                  "<mission id=\"1\" level=\"x\" target=\"goTargetLow\"/>"
                  "<mission id=\"2\" level=\"9\" target=\"goTargetDone\"/></m>");
    GameHarness h(Fixture(content.root()));
    PersistentStore::SetString("goEnemyLost", "dead");
    PersistentStore::SetString("goCorsairB", "dead");
    Enter(h, "harbour", 0);
    h.Step(1);
    // Enemies were removed before; the first mission counted; the rest did not run.
    EXPECT_EQ(Present(h, {"goEnemyLost", "goTargetHigh", "goTargetLow", "goTargetDone", "goCorsairB"}),
              (Names{"goTargetLow", "goTargetDone", "goCorsairB"}));
}

TEST(CityWatersTest, RemoveDeadEnemyBringsBackShipsAndCorsairsButNotMissionTargets) {
    GameHarness h(Fixture());
    PersistentStore::SetString("goEnemyA", "dead");
    // A value other than "dead" must survive, which shows that the cleaning goes by the value and
    // not just by the key.
    PersistentStore::SetString("goEnemyB", "sunk");
    PersistentStore::SetString("goCorsairA", "dead");
    PersistentStore::SetString("goTargetLow", "dead");
    engine::LogCapture log;
    h.LoadScene("RemoveDead");
    h.Step(1);
    EXPECT_FALSE(PersistentStore::HasKey("goEnemyA"));
    EXPECT_FALSE(PersistentStore::HasKey("goCorsairA"));
    EXPECT_EQ(PersistentStore::GetString("goEnemyB"), "sunk");
    EXPECT_EQ(PersistentStore::GetString("goTargetLow"), "dead");
    EXPECT_EQ(log.Count("goEnemyA"), 1);

    // Enters the city afterwards to show that the cleared ships really are laid out again.
    Enter(h, "harbour", 0);
    h.Step(1);
    EXPECT_NE(h.Find("goEnemyA"), nullptr);
    EXPECT_NE(h.Find("goCorsairA"), nullptr);
}

TEST(CityWatersTest, CaptureToolWritesTheCityWatersInKindOrder) {
    GameHarness h(Fixture());
    h.LoadScene("CaptureCity");
    h.Step(1);
    // Reads back the file that the tool has just written, so the checks cover the saved result and
    // not the scene.
    engine::XmlDocument doc =
        engine::XmlDocument::LoadFile(engine::Platform::DataPath() + "/Resources/XML_Store/XML_city/temple.xml");
    std::string written;
    for (auto& e : doc.Root().Children()) written += e.Name() + ":" + *e.Attr("id") + ":" + *e.Attr("name") + " ";
    // The ids run on from 1 to 5 across the kinds and do not restart with each one.
    EXPECT_EQ(written, "map:1:mapA terrain:2:rock enemy:3:goEnemy target:4:goTarget corsair:5:goCorsair ");
    // Index 3 is the target, after the map, the terrain and the enemy.
    engine::XmlNode target = doc.Root().Children()[3];
    EXPECT_FALSE(target.Attr("ico"));
    EXPECT_EQ(target.Attr("PosZ"), "-3.25");
    EXPECT_EQ(target.Attr("flipY"), "True");
    EXPECT_EQ(doc.Root().Children()[1].Attr("RotX"), "0");
    EXPECT_EQ(doc.Root().Children()[1].Attr("ScaleX"), "0.5");
    std::vector<std::string> order;
    // Walks libxml2's own attribute list, which keeps document order. Looking attributes up by
    // name would not reveal it.
    for (auto* a = target.Raw()->properties; a; a = a->next) order.emplace_back(reinterpret_cast<const char*>(a->name));
    EXPECT_EQ(order, (Names{"id", "name", "prefab", "PosX", "PosY", "PosZ", "RotX", "ScaleX", "ScaleY", "ScaleZ",
                            "flipX", "flipY", "orderInLayer"}));
}
