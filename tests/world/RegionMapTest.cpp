/*
 * Drives the strategic map, the region picker and the region capture scene through GameHarness,
 * and checks what ends up in the scene, the persistent store, the log and the data folder. Most
 * tests follow one order: build a harness, fill the store, load the scene, step a frame so its
 * scripts run, then look objects up by name or tag. The store has to be filled before the load,
 * because the stored region, date and level decide what the scene shows. Tests built on Fixture()
 * use small hand-made content; those with a plain GameHarness run on the game's own scenes and
 * region list.
 */
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/xml/XmlDocument.h"
#include "tests/world/WorldMapFixture.h"
#include "world/MainCameraMoving.h"
#include "world/ReadXMLRegion.h"
#include "tests/support/HarnessFixture.h"

using engine::DateTime;
using engine::GameObject;
using engine::PersistentStore;
using engine::testing::GameHarness;
using worldmap_test::Fixture;

namespace {

// A missing object and an object without a SpriteRenderer both give nullptr, so a test that must
// tell them apart has to look the object up itself.
engine::SpriteRenderer* Picture(GameHarness& h, const std::string& name) {
    GameObject* go = h.Find(name);
    return go ? go->GetComponent<engine::SpriteRenderer>() : nullptr;
}

// The fake time is set through a static call and belongs to no harness, so it could reach later
// tests if it were left in place. The destructor clears it even when a failed assertion leaves the
// test early. Declare the guard before the loop that builds the harnesses, so that it goes last.
class ClockGuard {
public:
    ~ClockGuard() { DateTime::SetNowForTesting(std::nullopt); }
};

}  // namespace

TEST(RegionMapTest, LaysOutEgyptWhenNoRegionIsStored) {
    GameHarness h(Fixture());
    h.LoadScene("1_StrategicMap");
    h.Step(1);

    GameObject* map = h.Find("mapEgypt");
    // ASSERT rather than EXPECT, because the next lines dereference the pointer and a missing map
    // must end the test here.
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->tag, "Map");
    // A map keeps its template's scale even when the record says 2.
    EXPECT_FLOAT_EQ(map->transform->localScale.x, 3.0f);

    GameObject* city = h.Find("goHarbour");
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->tag, "City");
    EXPECT_FLOAT_EQ(city->transform->localScale.x, 2.0f);
    EXPECT_NEAR(city->transform->position().x, 6.0f, 1e-4);
    EXPECT_NEAR(city->transform->position().z, 1.0f, 1e-4);
    // A sprite is drawn in its own XY plane; a quarter turn about x lays it flat on the XZ ground
    // that the map camera moves over.
    EXPECT_NEAR(city->transform->eulerAngles().x, 90.0f, 1e-3);
    auto* icon = Picture(h, "goHarbour");
    ASSERT_TRUE(icon->sprite);
    EXPECT_EQ(icon->sprite->name, "StrategicMap/Sprites/ico_city/ico_port");
    // "yes" is not a boolean: read as false.
    EXPECT_FALSE(icon->flipX);
    EXPECT_EQ(icon->sortingOrder, 7);

    auto* rock = Picture(h, "rock1");
    EXPECT_TRUE(rock->flipY);
    EXPECT_EQ(rock->sortingOrder, 3);
    EXPECT_FLOAT_EQ(h.Find("rock1")->transform->localScale.z, 0.5f);
    EXPECT_NEAR(h.Find("rock1")->transform->eulerAngles().x, 45.0f, 1e-3);
    // The other region's map must be absent: one region is laid out at a time.
    EXPECT_EQ(h.Find("mapMesopotamia"), nullptr);
}

// Each case names a fixture region with one faulty element, usually placed between a good "before"
// and a good "after". Whether "after" exists tells a layout that stopped from one that merely
// skipped the bad element.
TEST(RegionMapTest, LayoutStopsAtABrokenElementAndKeepsWhatCameBefore) {
    struct Case {
        const char* region;
        std::vector<const char*> present, absent;
    };
    const Case cases[] = {
        // A map's rotation is strict: the layout stops there.
        {"BadMapRot", {"before"}, {"badMap", "after"}},
        // Elsewhere a bad rotation reads as 0 and the layout goes on.
        {"BadCityRot", {"goTilted", "after"}, {}},
        {"MissingTemplate", {"before"}, {"ghost", "after"}},
        // A captured file nobody edited names no template.
        {"Unedited", {}, {"mapA", "after"}},
        {"BadPos", {"before"}, {"nowhere", "after"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        GameHarness h(Fixture());
        PersistentStore::SetString("langfile", "english");
        PersistentStore::SetString("region", c.region);
        // Capturing has to start before the load, since the layout reports its errors while the
        // scene starts.
        engine::LogCapture log;
        h.LoadScene("1_StrategicMap");
        h.Step(1);
        for (const char* name : c.present) EXPECT_NE(h.Find(name), nullptr) << name;
        for (const char* name : c.absent) EXPECT_EQ(h.Find(name), nullptr) << name;
        // The absent list also decides the expected error count. BadCityRot lists nothing absent
        // and must log no error; MissingTemplate loses both "ghost" and "after" yet must log
        // exactly one, because the layout ends at the first failure and does not report each lost
        // object.
        if (c.absent.empty()) EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0) << log.Joined();
        else EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1) << log.Joined();
    }
    // The loop proves only that goTilted exists. This second run of the same region checks the
    // angle that its unreadable rotation became.
    GameHarness h(Fixture());
    PersistentStore::SetString("region", "BadCityRot");
    h.LoadScene("1_StrategicMap");
    h.Step(1);
    EXPECT_NEAR(h.Find("goTilted")->transform->eulerAngles().x, 0.0f, 1e-3);
}

// Only the hours field of the elapsed time counts, not the total number of hours, and beaten ships
// return when it is 2 or more. 25 h is 1 day and 1 hour, so the field is 1 and nothing returns; 27
// h is 1 day and 3 hours, so the field is 3 and they do. 1 h 59 min still has the field at 1.
TEST(RegionMapTest, BeatenEnemiesAndCorsairsReturnByTheHoursPartOfTheTimeSinceTheFirstStart) {
    ClockGuard clock;
    const DateTime first = DateTime::FromFields(2024, 3, 1, 10, 0, 0);
    struct Case {
        int hours, minutes;
        bool returns;
    };
    const Case cases[] = {{1, 59, false}, {2, 0, true}, {25, 0, false}, {27, 0, true}, {0, 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hours) + "h" + std::to_string(c.minutes));
        GameHarness h(Fixture());
        PersistentStore::SetString("dateTime", first.ToString());
        PersistentStore::SetString("goEnemyA", "dead");
        // The text differs from "dead" on purpose: the key's existence marks a ship as beaten,
        // whatever its value, and a return removes the key.
        PersistentStore::SetString("goEnemyB", "beaten long ago");
        PersistentStore::SetString("goCorsairA", "dead");
        PersistentStore::SetString("goTargetLow", "dead");
        // The offset is in seconds, so 1 h 59 min is 3600 + 3540 = 7140. It must be set before the
        // load, as the scene compares the clock with the stored date when it starts.
        DateTime::SetNowForTesting(first.Add({c.hours * 3600LL + c.minutes * 60LL}));
        h.LoadScene("1_StrategicMap");
        h.Step(1);
        EXPECT_EQ(PersistentStore::HasKey("goEnemyA"), !c.returns);
        EXPECT_EQ(PersistentStore::HasKey("goEnemyB"), !c.returns);
        // Corsairs return by the same rule; mission targets stay beaten. The
        // span keeps counting from the first start.
        EXPECT_EQ(PersistentStore::HasKey("goCorsairA"), !c.returns);
        EXPECT_EQ(PersistentStore::GetString("goTargetLow"), "dead");
        EXPECT_EQ(PersistentStore::GetString("dateTime"), first.ToString());
        // The region is laid out in every case, whether or not the ships returned.
        EXPECT_NE(h.Find("goHarbour"), nullptr);
    }
}

TEST(RegionMapTest, FirstStartAndUnreadableDatesAreWrittenNow) {
    ClockGuard clock;
    const DateTime now = DateTime::FromFields(2024, 5, 2, 8, 30, 0);
    DateTime::SetNowForTesting(now);
    for (const char* stored : {"", "yesterday at noon"}) {
        SCOPED_TRACE(stored);
        GameHarness h(Fixture());
        // An entry without characters leaves the key unwritten, which makes the case of a store
        // that has no date yet, as opposed to one whose date cannot be parsed.
        if (*stored) PersistentStore::SetString("dateTime", stored);
        PersistentStore::SetString("goEnemyA", "dead");
        engine::LogCapture log;
        h.LoadScene("1_StrategicMap");
        h.Step(1);
        EXPECT_EQ(PersistentStore::GetString("dateTime"), now.ToString());
        // With the date only just written no hours have passed, so a beaten enemy must stay
        // beaten.
        EXPECT_EQ(PersistentStore::GetString("goEnemyA"), "dead");
        EXPECT_NE(h.Find("goHarbour"), nullptr);
        // A store without a date is an ordinary first start and logs nothing about it; text that
        // does not parse is reported once.
        EXPECT_EQ(log.Count("dateTime"), *stored ? 1 : 0);
    }
}

TEST(RegionMapTest, StoredRegionIsShownAndClearSceneTakesEveryRegionObject) {
    GameHarness h(Fixture());
    PersistentStore::SetString("region", "Mesopotamia");
    h.LoadScene("1_StrategicMap");
    h.Step(1);
    EXPECT_NE(h.Find("goRiverTown"), nullptr);
    EXPECT_EQ(h.Find("goHarbour"), nullptr);

    h.Find("SystemManager")->GetComponent<ReadXMLRegion>()->ClearScene();
    // The tags are searched a frame after ClearScene, so the objects need not be gone before the
    // call returns.
    h.Step(1);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Map").empty());
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("City").empty());
}

namespace {

// Enters the fixture's picker scene with a chosen player level. Language and level are stored
// before Enter, so the scene's scripts already find them when they start.
struct Picker : testsupport::HarnessFixture {
    explicit Picker(int level) : HarnessFixture(Fixture()) {
        PersistentStore::SetString("langfile", "english");
        PersistentStore::SetInt("level", level);
        Enter("Picker");
    }
    // Calls the button's handler directly, without a pointer, then steps one frame so the result
    // can be checked. The name is that of a region button under the picker's Image object, and it
    // must exist.
    void Press(const std::string& button) {
        h.Find("CanvasGlobalMap/Panel/Image/" + button)->GetComponent<engine::Button>()->Press();
        h.Step(1);
    }
    bool Shown(const char* canvas) { return CanvasOn(canvas); }
    bool Dragging() { return engine::Camera::main()->GetComponent<MainCameraMoving>()->enabled; }
};

}  // namespace

// The fixture's region list opens Mesopotamia at level 3, so levels 2 and 3 test both sides of the
// limit. Each block builds its own Picker and so starts from the region shown by default.
TEST(RegionMapTest, PickerOpensRegionsByLevelAndTellsWhatIsNotOpen) {
    {
        Picker p(2);
        engine::Camera::main()->GetComponent<MainCameraMoving>()->enabled = false;  // the panel was opened
        p.Press("Mesopotamia");
        EXPECT_TRUE(p.Shown("CanvasMessage"));
        EXPECT_EQ(p.h.Text("CanvasMessage/Panel/Panel/Image/Text"), "Not yet");
        EXPECT_EQ(PersistentStore::GetString("region"), "");
        // A refusal must leave everything as it was: no region stored, the old map still laid out
        // and the picker still open.
        EXPECT_NE(p.h.Find("goHarbour"), nullptr);
        EXPECT_TRUE(p.Shown("CanvasGlobalMap"));
    }
    {
        // Exactly the region's level opens it, without reloading the scene.
        Picker p(3);
        // The picker scene starts with the panel showing but no button press that opened it, so
        // dragging is switched off by hand. The later Dragging() check can then pass only if the
        // pick switched it on again.
        engine::Camera::main()->GetComponent<MainCameraMoving>()->enabled = false;
        p.Press("Mesopotamia");
        EXPECT_EQ(PersistentStore::GetString("region"), "Mesopotamia");
        EXPECT_NE(p.h.Find("goRiverTown"), nullptr);
        EXPECT_EQ(p.h.Find("goHarbour"), nullptr);
        EXPECT_FALSE(p.Shown("CanvasGlobalMap"));
        EXPECT_TRUE(p.Dragging());
        EXPECT_FALSE(p.Shown("CanvasMessage"));

        p.h.Find("CanvasGlobalMap")->GetComponent<engine::Canvas>()->enabled = true;  // opened again
        // A second pick in the same scene shows that the swap works both ways: Mesopotamia's
        // objects are removed and Egypt's are laid out again.
        p.Press("Egypt");
        EXPECT_EQ(PersistentStore::GetString("region"), "Egypt");
        EXPECT_NE(p.h.Find("goHarbour"), nullptr);
        EXPECT_EQ(p.h.Find("goRiverTown"), nullptr);
    }
    {
        // Phoenicia never opens, whatever the level.
        Picker p(99);
        p.Press("Phoenicia");
        EXPECT_TRUE(p.Shown("CanvasMessage"));
        EXPECT_EQ(PersistentStore::GetString("region"), "");
        EXPECT_TRUE(p.Shown("CanvasGlobalMap"));
    }
}

TEST(RegionMapTest, PickerCloseButtonHidesItAndGivesTheMapBack) {
    Picker p(0);
    engine::Camera::main()->GetComponent<MainCameraMoving>()->enabled = false;
    // This button sits directly under the canvas and not under Panel/Image, so Press() cannot
    // reach it.
    p.h.Find("CanvasGlobalMap/btnClose")->GetComponent<engine::Button>()->Press();
    p.h.Step(1);
    EXPECT_FALSE(p.Shown("CanvasGlobalMap"));
    EXPECT_TRUE(p.Dragging());
}

TEST(RegionMapTest, MesopotamiaWithoutAReadableLevelDoesNothing) {
    // Declared before the harness that reads from it, so the copied files outlive that harness.
    worldmap_test::ContentCopy content;
    content.Write("XML_Store/XML_region/regionlist.xml",
                  "<r><region id=\"2\" name=\"mesopotamia\" scene=\"M\" xmlfile=\"Mesopotamia\" level=\"high\"/></r>");
    GameHarness h(Fixture(content.root()));
    PersistentStore::SetString("langfile", "english");
    // A level of 50 rules out a refusal for being too low; what remains is the list's level,
    // "high", which is not a number.
    PersistentStore::SetInt("level", 50);
    h.LoadScene("Picker");
    h.Step(1);
    engine::LogCapture log;
    h.Find("CanvasGlobalMap/Panel/Image/Mesopotamia")->GetComponent<engine::Button>()->Press();
    h.Step(1);
    EXPECT_EQ(PersistentStore::GetString("region"), "");
    // The player is not told "Not yet" either: an unreadable level is an error in the log, not a
    // locked region.
    EXPECT_FALSE(testsupport::CanvasOn(h, "CanvasMessage"));
    EXPECT_NE(h.Find("goHarbour"), nullptr);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
}

TEST(RegionMapTest, CaptureToolWritesTheShownRegionIntoTheDataFolder) {
    GameHarness h(Fixture());
    h.LoadScene("CaptureRegion");
    h.Step(1);
    const std::string file = engine::Platform::DataPath() + "/Resources/XML_Store/XML_region/Egypt.xml";
    ASSERT_TRUE(std::filesystem::exists(file));
    engine::XmlDocument doc = engine::XmlDocument::LoadFile(file);
    EXPECT_EQ(doc.Root().Name(), "system");
    // Folding kind, id and name of every element into one string lets a single comparison check
    // order, numbering and count. A missing attribute shows up as "?".
    std::string written;
    for (auto& e : doc.Root().Children()) {
        written += e.Name() + ":" + e.Attr("id").value_or("?") + ":" + e.Attr("name").value_or("?") + " ";
        // The attribute has to be present with this value; an element without it yields an empty
        // optional, which compares unequal.
        EXPECT_EQ(e.Attr("prefab"), "");
    }
    // Maps, then cities, then terrain, counted on across the kinds.
    EXPECT_EQ(written, "map:1:mapA city:2:goCityA terrain:3:terrainA ");
    engine::XmlNode city = doc.Root().Children()[1];
    EXPECT_EQ(city.Attr("ico"), "ico_port");
    // Positions and scales are compared as text, which pins the written number format: 2 is "2",
    // not "2.0". The rotation below is compared as a number with a tolerance instead.
    EXPECT_EQ(city.Attr("PosX"), "-12.5");
    EXPECT_EQ(city.Attr("PosY"), "0.05");
    EXPECT_EQ(city.Attr("ScaleY"), "2");
    EXPECT_NEAR(std::stof(*city.Attr("RotX")), 90.0f, 1e-3);
    EXPECT_EQ(city.Attr("flipX"), "True");
    EXPECT_EQ(city.Attr("flipY"), "False");
    EXPECT_EQ(city.Attr("orderInLayer"), "5");
    // Maps carry no icon, so the attribute must be left out altogether.
    EXPECT_FALSE(doc.Root().Children()[0].Attr("ico"));

    // A second capture replaces the old content instead of adding to it; the
    // packaged layout is never touched.
    h.LoadScene("CaptureRegion");
    h.Step(1);
    EXPECT_EQ(engine::XmlDocument::LoadFile(file).Root().Children().size(), 3u);
    // goHarbour is in the packaged Egypt layout but not in the captured scene, so finding it here
    // shows that the packaged text was not replaced.
    EXPECT_NE(engine::Resources::LoadText("XML_Store/XML_region/Egypt").find("goHarbour"), std::string::npos);
}

TEST(RegionMapTest, CaptureToolWithoutARegionForTheSceneWritesNothing) {
    GameHarness h(Fixture());
    engine::LogCapture log;
    h.LoadScene("NoCapture");
    h.Step(1);
    // Even the folder must not be created when there is nothing to capture.
    EXPECT_FALSE(std::filesystem::exists(engine::Platform::DataPath() + "/Resources"));
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
}

// The game's own city scene, whose picker has no map to lay out in place.
TEST(RegionMapTest, PickingARegionInACityLoadsTheMapShowingIt) {
    struct Case {
        int level;
        const char* button;
        const char* region;  // stored afterwards; "" = nothing written
        const char* city;    // a city icon of the region shown, or nullptr when the city stays
    };
    // The game's own list opens Mesopotamia at level 5, where the fixture's opens it at 3, so 4
    // and 5 are the two sides of the limit here.
    const Case cases[] = {
        {5, "Mesopotamia", "Mesopotamia", "goBabylon"},
        {0, "Egypt", "Egypt", "goHeliopolis"},
        {4, "Mesopotamia", "", nullptr},  // below the region's level: the message only
        {9, "Phoenicia", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button + std::string(" at level ") + std::to_string(c.level));
        GameHarness h;
        testsupport::PlayedStore();
        // Written after PlayedStore, so that this level stands whatever the helper has stored.
        PersistentStore::SetInt("level", c.level);
        PersistentStore::SetString("cityxml", "heliopolis");
        h.LoadScene("2_SceneCity");
        h.Step(2);
        // Capturing starts once the city is up, so only errors from the picking and the scene
        // change count.
        engine::LogCapture log;
        ASSERT_TRUE(h.Click("CanvasUI/ScrollViewLeft/Viewport/Content/ImagePrefab1/btnGlobalMap"));
        ASSERT_TRUE(h.Click(std::string("CanvasGlobalMap/Panel/Image/") + c.button));
        h.Step(2);
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0) << log.Joined();
        EXPECT_EQ(PersistentStore::GetString("region"), c.region);
        if (c.city) {
            EXPECT_EQ(h.SceneName(), "1_StrategicMap");
            EXPECT_NE(h.Find(c.city), nullptr);
        } else {
            EXPECT_EQ(h.SceneName(), "2_SceneCity");
            EXPECT_TRUE(testsupport::CanvasOn(h, "CanvasMessage"));
        }
    }
}

// On the game's map: closing the "not open yet" notice leaves the picker open,
// and the map under it still.
TEST(RegionMapTest, ClosingANoticeOverThePickerKeepsTheMapStill) {
    GameHarness h;
    testsupport::PlayedStore();
    h.LoadScene("1_StrategicMap");
    h.Step(3);
    ASSERT_TRUE(h.Click("CanvasUI/ScrollViewLeft/Viewport/Content/ImagePrefab1/btnGlobalMap"));
    ASSERT_TRUE(h.Click("CanvasGlobalMap/Panel/Image/Phoenicia"));
    ASSERT_TRUE(testsupport::CanvasOn(h, "CanvasMessage"));
    ASSERT_TRUE(h.Click("CanvasMessage/Panel/Panel/btnClose"));
    h.Step(1);
    EXPECT_FALSE(testsupport::CanvasOn(h, "CanvasMessage"));
    EXPECT_TRUE(testsupport::CanvasOn(h, "CanvasGlobalMap"));
    // Closing the picker gives dragging back; closing the notice must not, because the picker
    // still covers the map.
    EXPECT_FALSE(engine::Camera::main()->GetComponent<MainCameraMoving>()->enabled);
}

// A region not yet open says on its picture what it waits for: the level, or that it comes later.
TEST(RegionMapTest, LockedRegionsShowTheLevelTheyOpenAt) {
    // A nullopt means that the lock text must not be found at all, which is how an open region
    // looks. Mesopotamia changes between levels 4 and 5, while Phoenicia stays locked at every
    // level listed.
    struct Case {
        int level;
        const char* langfile;
        std::optional<std::string> mesopotamia, phoenicia;
    } cases[] = {
        {0, "english", "Level 5", "Coming soon"},
        {4, "russian", "Уровень 5", "Скоро"},
        {5, "english", std::nullopt, "Coming soon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        GameHarness h;  // the game's own picker and region list
        // The comparison goes through std::string so that the characters are compared and not the
        // two pointers.
        testsupport::PlayedStore({.language = c.langfile == std::string("english") ? "English" : "Russian",
                                  .langfile = c.langfile, .tutorialDone = true});
        PersistentStore::SetInt("level", c.level);
        PersistentStore::SetInt("score", c.level * 500);
        h.LoadScene("1_StrategicMap");
        h.Step(2);
        EXPECT_EQ(h.Text("CanvasGlobalMap/Panel/Image/Mesopotamia/p_lock/Text"), c.mesopotamia);
        EXPECT_EQ(h.Text("CanvasGlobalMap/Panel/Image/Phoenicia/p_lock/Text"), c.phoenicia);
        // Egypt has no lock object at any of these levels, level 0 included.
        EXPECT_EQ(h.Find("CanvasGlobalMap/Panel/Image/Egypt/p_lock"), nullptr);
    }
}

// The city names on the map read at a glance: at 1280x720 their letters are at least 14 pixels high, in both
// regions (Egypt's name ribbons are pictures, Mesopotamia's names are text).
TEST(RegionMapTest, CityNamesAreAtLeastFourteenPixelsHighAt1280x720) {
    for (const char* region : {"Egypt", "Mesopotamia"}) {
        SCOPED_TRACE(region);
        GameHarness h(testsupport::Options().Size(1280, 720));
        testsupport::PlayedStore({.tutorialDone = true});
        PersistentStore::SetString("region", region);
        PersistentStore::SetInt("level", 9);
        h.LoadScene("1_StrategicMap");
        h.Step(2);
        const engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        int measured = 0;
        for (GameObject* city : GameObject::FindGameObjectsWithTag("City")) {
            engine::Transform* label = city->transform->Find("Label");
            ASSERT_NE(label, nullptr) << city->name;
            // The letters' height in the label's own units: a name ribbon's capitals are 22 of its 72 pixels;
            // a text's capitals are about 0.73 of its line.
            float letters = 0;
            // A SpriteRenderer without a sprite fails this condition and falls through to the
            // TextMesh branch. For a ribbon 72 pixels high at 100 pixels per unit, the height is
            // 0.72 and its capitals are 0.22.
            if (auto* sprite = label->gameObject->GetComponent<engine::SpriteRenderer>(); sprite && sprite->sprite) {
                letters = sprite->sprite->h / sprite->sprite->pixelsPerUnit * (22.0f / 72.0f);
            } else if (auto* mesh = label->gameObject->GetComponent<engine::TextMesh>()) {
                // With characterSize 1 and fontSize 20 a line is 2 units high and its capitals
                // 1.46.
                letters = mesh->characterSize * mesh->fontSize / 10.0f * 0.73f;
            }
            // Still 0 means that the label has neither a picture nor a text, which must fail here
            // rather than be measured as nothing.
            ASSERT_GT(letters, 0) << city->name;
            const engine::Vector3 bottom = camera->WorldToScreenPoint(label->position());
            const engine::Vector3 top = camera->WorldToScreenPoint(label->TransformPoint({0, letters / label->lossyScale().y, 0}));
            // Both axes are added because a label turned a quarter on the screen has its letter
            // height along x; for upright letters the x part is 0.
            const float pixels = std::abs(top.y - bottom.y) + std::abs(top.x - bottom.x);
            EXPECT_GE(pixels, 14.0f) << city->name;
            ++measured;
        }
        // Without this count a region with no cities would pass, as the loop would have checked
        // nothing.
        EXPECT_GE(measured, 4);
    }
}
