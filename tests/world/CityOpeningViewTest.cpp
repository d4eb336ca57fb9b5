// The game's own city layouts as a player first sees them: the harbour at the
// foot of the screen, and every ship that can be fought in view, clear of the
// menu strips, with the badge that says what it is.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/GameHarness.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/HarnessFixture.h"

using engine::GameObject;
using engine::PersistentStore;
using engine::Rect;
using engine::testing::GameHarness;

namespace {

// Searches the list as plain text, not as XML, and returns each non-empty xmlfile="..." value in
// file order, with duplicates kept. A file that cannot be opened gives an empty list, which the
// caller's count catches.
std::vector<std::string> CityLayouts() {
    std::ifstream in(GameHarness::GameContentRoot() + "/XML_Store/XML_city/citylist.xml");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::string> out;
    const std::regex xmlfile("xmlfile=\"([^\"]+)\"");
    for (std::sregex_iterator it(text.begin(), text.end(), xmlfile), end; it != end; ++it) out.push_back((*it)[1]);
    return out;
}

struct Screen {
    int width, height;
};
// The shapes run from 4:3 through 16:9 to about 2.37:1, since what the camera shows at the sides
// depends on the screen's proportions.
constexpr Screen kScreens[] = {{800, 600}, {1280, 720}, {2560, 1080}};

// May be called again on the same harness, which reloads the city. The level, the city and the
// tutorial state are stored after PlayedStore, so they win over what it wrote, and before the
// load, so the scene starts with them.
void EnterCity(GameHarness& h, const std::string& city) {
    testsupport::PlayedStore();
    PersistentStore::SetInt("level", 99);  // every mission target on the water
    PersistentStore::SetString("cityxml", city);
    testsupport::TutorialDone();  // a player past the tutorial
    h.LoadScene("2_SceneCity");
    h.Step(2);
}

// The screen box of everything drawn by the object and its children.
Rect ScreenBox(const GameObject* go) {
    engine::Camera* cam = engine::Camera::main();
    // The limits start inverted, so the first corner replaces all four. An object without sprites
    // keeps them and returns a box at 1e9 with a negative size.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto* r : go->GetComponentsInChildren<engine::SpriteRenderer>()) {
        const engine::Bounds b = r->bounds();
        // The three low bits of i choose the corner: i = 5 is binary 101, so maximum x, minimum y
        // and maximum z. All eight are projected because any of them may end up outermost on the
        // screen.
        for (int i = 0; i < 8; ++i) {
            engine::Vector3 c{i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y,
                              i & 4 ? b.max().z : b.min().z};
            engine::Vector3 s = cam->WorldToScreenPoint(c);
            x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The comparisons are strict, so boxes that merely share an edge do not overlap: 0 to 10 and 10 to
// 20 are apart.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

std::vector<GameObject*> Ships() {
    std::vector<GameObject*> out;
    for (const char* tag : {"Enemy", "Target", "Corsair"})
        for (GameObject* go : GameObject::FindGameObjectsWithTag(tag)) out.push_back(go);
    return out;
}

// Every tag other than the first two counts as a corsair, which holds for the three tags that
// Ships collects.
const char* BattleOf(const std::string& tag) {
    return tag == "Enemy" ? "3_BattleScene" : tag == "Target" ? "4_ArenaScene" : "5_CorsairScene";
}

}  // namespace

TEST(CityOpeningViewTest, EveryShipIsInViewClearOfTheMenuAndWearsItsBadge) {
    const std::vector<std::string> cities = CityLayouts();
    // Fixes the number of cities. With an empty list the loops below would check nothing and still
    // pass.
    ASSERT_EQ(cities.size(), 11u);
    for (const Screen& screen : kScreens) {
        const auto o = testsupport::Options().Size(screen.width, screen.height);
        for (const std::string& city : cities) {
            SCOPED_TRACE(city + " at " + std::to_string(screen.width) + "x" + std::to_string(screen.height));
            GameHarness h(o);
            EnterCity(h, city);
            const Rect whole{0, 0, float(screen.width), float(screen.height)};
            std::vector<Rect> menu;
            for (const char* strip : {"CanvasUI/ScrollViewUp", "CanvasUI/ScrollViewLeft", "CanvasUI/ScrollViewRight"})
                menu.push_back(engine::RectTransform::ScreenRectOf(h.Find(strip)));

            // The harbour opens the view: the quay's middle is on screen, in its lower half.
            const Rect quay = ScreenBox(h.Find("quay"));
            EXPECT_TRUE(whole.Contains(quay.center()));
            // Screen y grows upwards here, so the lower half means a small y: below 360 on a
            // screen 720 high.
            EXPECT_LT(quay.center().y, screen.height * 0.5f);

            const std::vector<GameObject*> ships = Ships();
            EXPECT_GE(ships.size(), 6u);
            std::vector<Rect> boxes;
            for (GameObject* ship : ships) {
                SCOPED_TRACE(ship->name);
                const Rect box = ScreenBox(ship);
                EXPECT_GE(box.x, whole.x);
                EXPECT_GE(box.y, whole.y);
                EXPECT_LE(box.xMax(), whole.xMax());
                EXPECT_LE(box.yMax(), whole.yMax());
                for (const Rect& strip : menu) EXPECT_FALSE(Overlap(box, strip));
                // Each ship is compared with the ones before it, so every pair is tested once: 15
                // pairs for six ships.
                for (const Rect& other : boxes) EXPECT_FALSE(Overlap(box, other));
                boxes.push_back(box);
                // Looked up by the ship's full path, because the banners of all ships share one
                // name.
                GameObject* badge = h.Find(ship->Path() + "/banner");
                ASSERT_NE(badge, nullptr);
                auto* picture = badge->GetComponent<engine::SpriteRenderer>();
                ASSERT_TRUE(picture && picture->sprite);
            }
        }
    }
}

TEST(CityOpeningViewTest, TappingEachShipOfHeliopolisStartsItsBattle) {
    for (const Screen& screen : kScreens) {
        const auto o = testsupport::Options().Size(screen.width, screen.height);
        GameHarness h(o);
        EnterCity(h, "heliopolis");
        std::vector<std::pair<std::string, std::string>> ships;
        // Names and tags are copied as strings because the reload in the loop below destroys the
        // objects that Ships points to.
        for (GameObject* ship : Ships()) ships.emplace_back(ship->name, ship->tag);
        ASSERT_EQ(ships.size(), 6u);
        for (const auto& [name, tag] : ships) {
            SCOPED_TRACE(name + " at " + std::to_string(screen.width) + "x" + std::to_string(screen.height));
            // The previous tap left the city for a battle, so the city is entered afresh for each
            // ship.
            EnterCity(h, "heliopolis");
            // The capture begins after EnterCity, so the loading of the city itself is not in the
            // log that is searched.
            engine::LogCapture log;
            ASSERT_TRUE(h.TapObject(name));
            EXPECT_TRUE(log.Contains(std::string("scene loaded: ") + BattleOf(tag))) << log.Joined();
        }
    }
}
