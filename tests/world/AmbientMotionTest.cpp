/*
 * Runs the map's ambient movers for minutes of simulated time and checks the limits of their
 * motion: drifting clouds, wandering whirlwinds, tilting hulls and objects that turn to face a
 * point. Most tests load the small "Ambient" scene from the "world" fixture, step it at 60 frames
 * a second and read the transforms back. The last test loads the real strategic map instead and
 * uses Chart to look up in the region's picture whether the sprites lie on water.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/testing/GameHarness.h"
#include "engine/render/Mesh.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/PictureFile.h"
#include "world/CloudMoving.h"
#include "world/MainCameraBorders.h"
#include "world/RotateShip.h"
#include "world/TornadoMoving.h"
#include "tests/support/HarnessFixture.h"

using engine::Vector3;
using engine::testing::GameHarness;
using engine::testing::HarnessOptions;

namespace {

HarnessOptions Fixture() { return testsupport::Options::Fixture("world"); }

// The path is looked up anew on each call and must exist in the loaded scene, since the result is
// used without a check.
engine::Transform* T(GameHarness& h, const char* path) { return h.Find(path)->transform; }

}  // namespace

TEST(AmbientMotionTest, CloudDriftsBackAndForthWithinThreeUnits) {
    for (uint32_t seed : {1u, 7u, 42u}) {
        HarnessOptions o = Fixture();
        // The seed varies the random choices, so the speed range and the limits are checked for
        // more than one run.
        o.seed = seed;
        GameHarness h(o);
        h.LoadScene("Ambient");
        h.Step(1);
        auto* cloud = h.Find("cloud")->GetComponent<CloudMoving>();
        EXPECT_GE(cloud->speed, 0.04f);
        EXPECT_LE(cloud->speed, 0.1f);
        // Both start at 10, the middle of the allowed range from 7 to 13, and only move outwards.
        float lo = 10, hi = 10;
        int turns = 0;
        bool wasMoving = cloud->bmove;
        // 24000 frames are 400 seconds. Even at the lowest speed, 0.04 units a second, the cloud
        // covers 16 units, while reaching one end and then the other takes 3 + 6 = 9.
        for (int i = 0; i < 60 * 400; ++i) {
            h.Step(1);
            float x = T(h, "cloud")->position().x;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
            if (cloud->bmove != wasMoving) ++turns;
            wasMoving = cloud->bmove;
        }
        // The longest move in one frame, at the top speed of 0.1. The cloud may overshoot an end
        // by up to two such moves before the check fails.
        float frameStep = 0.1f / 60.0f;
        EXPECT_GE(lo, 7 - 2 * frameStep);
        EXPECT_LE(hi, 13 + 2 * frameStep);
        // The bounds above would also hold for a cloud that stands still; these two demand that it
        // really reaches both ends.
        EXPECT_LT(lo, 7.01f);
        EXPECT_GT(hi, 12.99f);
        EXPECT_GE(turns, 2);
        EXPECT_EQ(T(h, "cloud")->position().y, 5.0f);
    }
}

TEST(AmbientMotionTest, WhirlwindWandersOnADiagonalInsideItsBox) {
    GameHarness h(Fixture());
    h.LoadScene("Ambient");
    h.Step(1);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 60 * 300; ++i) {
        h.Step(1);
        Vector3 p = T(h, "tornado")->position();
        // The start is x = 4, z = -6, and both coordinates change by the same amount: at x = 5 the
        // whirlwind must be at z = -5.
        EXPECT_NEAR(p.x - 4, p.z + 6, 1e-3f);  // on the diagonal through the start
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
    }
    EXPECT_GE(lo, 2 - 0.01f);
    EXPECT_LE(hi, 6 + 0.01f);
    EXPECT_LT(lo, 2.01f);
    EXPECT_GT(hi, 5.99f);
}

TEST(AmbientMotionTest, HullTiltFollowsTheHeadingOneFrameLate) {
    GameHarness h(Fixture());
    h.LoadScene("Ambient");
    h.Step(1);
    engine::Transform* ship = T(h, "ship");
    engine::Transform* hull = T(h, "ship/goEgyptShip1");
    struct Case {
        // Both angles change by half a degree for each degree of heading, and their sizes add up
        // to 45. At 60, x is 45 - 30 = 15 and z is 30; at 200, x has climbed back from -45 to -35
        // and z is -10.
        float heading, x, z;
    } cases[] = {{0, 45, 0}, {60, 15, 30}, {90, 0, 45}, {150, -30, 15}, {180, -45, 0},
                 {200, -35, -10}, {270, 0, -45}, {300, 15, -30}, {359, 44.5f, -0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        ship->SetEulerAngles({0, c.heading, 0});
        h.Step(1);  // computes the tilt for this heading
        h.Step(1);  // ...and shows it
        Vector3 e = hull->localEulerAngles();
        // Euler angles can be read back as 0 to 360, so a tilt of -30 may arrive as 330 and is
        // brought back before comparing.
        auto wrap = [](float a) { return a > 180 ? a - 360 : a; };
        EXPECT_NEAR(wrap(e.x), c.x, 0.05f);
        EXPECT_NEAR(wrap(e.z), c.z, 0.05f);
    }
    // The boundaries meet: the tilt is continuous all the way round.
    for (float h0 : {90.0f, 180.0f, 270.0f}) {
        auto below = RotateShip::TiltFor(h0 - 0.001f), at = RotateShip::TiltFor(h0);
        EXPECT_NEAR(below->x, at->x, 0.01f);
        EXPECT_NEAR(below->z, at->z, 0.01f);
    }
    EXPECT_NEAR(RotateShip::TiltFor(359.999f)->x, RotateShip::TiltFor(0)->x, 0.01f);
    // TiltFor accepts headings from 0 up to but not including 360; outside that it returns an
    // empty result, which must not be dereferenced.
    EXPECT_FALSE(RotateShip::TiltFor(360.0f));
    EXPECT_FALSE(RotateShip::TiltFor(-1.0f));
}

TEST(AmbientMotionTest, ShipWithoutAHullIsReportedOnceAndLeftAlone) {
    GameHarness h(Fixture());
    // Capturing starts before the scene loads, so a report made during loading is counted too.
    engine::LogCapture log;
    h.LoadScene("Ambient");
    h.Step(10);
    // Ten frames and one message: the report must not repeat with each frame. The next line adds
    // that it is logged below error level.
    EXPECT_EQ(log.Count("no child \"goEgyptShip1\""), 1);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0) << log.Joined();
    // The debug overlay reads the view's corner every frame, with or without a window.
    auto* borders = h.Find("Main Camera")->GetComponent<MainCameraBorders>();
    EXPECT_EQ(borders->s, "Ширина: " + borders->sWidth + "; Длина: " + borders->sHeght);
    // At depth 0 a perspective view's corner is the camera itself.
    EXPECT_EQ(borders->sWidth, "0");
    EXPECT_EQ(borders->sHeght, "30");
}

TEST(AmbientMotionTest, HullTurnsTowardsTheCameraAndPlaneFacesTheOrigin) {
    GameHarness h(Fixture());
    h.LoadScene("Ambient");
    // The hull turns gradually, so it gets 20 seconds to settle.
    h.Step(60 * 20);
    engine::Transform* hull = T(h, "ship2/goEgyptShip1");
    Vector3 toCamera = engine::Vec3::Normalized(T(h, "Main Camera")->position() - hull->position());
    // The dot product of two unit vectors is the cosine of the angle between them; 0.999 allows
    // about 2.6 degrees, and the 0.9999 below about 0.8.
    EXPECT_GT(glm::dot(hull->forward(), toCamera), 0.999f);

    Vector3 toOrigin = engine::Vec3::Normalized(-T(h, "plane")->position());
    EXPECT_GT(glm::dot(T(h, "plane")->forward(), toOrigin), 0.9999f);

    Vector3 kept = T(h, "kept")->position();
    EXPECT_EQ(kept, (Vector3{5, 1, -8}));
}

namespace {

// A region's map picture, asked whether a world point is drawn as water.
class Chart {
public:
    Chart(const std::string& path, float pixelsPerUnit) : pic_(path), ppu_(pixelsPerUnit) {}
    bool ok() const { return pic_.ok(); }
    // The map is centred on the origin; picture rows run down the screen (towards -z).
    bool Water(float x, float z) const {
        // At 12 pixels per unit, the point x = 1, z = 1 lies 12 pixels right of the picture's
        // centre and 12 above it, so z is subtracted.
        int px = static_cast<int>((x * ppu_) + pic_.width() / 2.0f), py = static_cast<int>(pic_.height() / 2.0f - z * ppu_);
        // A point off the picture counts as land, so a sprite reaching over the edge fails the
        // test.
        if (!pic_.Inside(px, py)) return false;
        const picturetest::Rgb c = pic_.At(px, py);
        return c.b > c.r + 20;  // the sea's blue-green; land is parchment, sand and fields
    }

private:
    picturetest::PictureFile pic_;
    float ppu_;
};

}  // namespace

TEST(AmbientMotionTest, MapGalleysAndWhirlwindsKeepToTheWaterOfEveryRegion) {
    const std::pair<const char*, const char*> regions[] = {{"Egypt", "map_egypt"}, {"Mesopotamia", "map_mesopotamia"}};
    for (const auto& [region, picture] : regions) {
        SCOPED_TRACE(region);
        GameHarness h;
        // The region has to be stored before the scene loads, because the map is built for it.
        engine::PersistentStore::SetString("region", region);
        testsupport::PlayedStore();
        h.LoadScene("1_StrategicMap");
        h.Step(2);
        const Chart chart(GameHarness::GameContentRoot() + "/StrategicMap/Sprites/map/" + picture + ".png", 12);
        // Without this, an unreadable picture would show up as a long list of sprites on land.
        ASSERT_TRUE(chart.ok());
        int galleys = 0, whirlwinds = 0;
        for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag("Terrain")) {
            // The kind is told by component and not by name: the whirlwind carries its mover on
            // the tagged object, while a galley's may sit on a child.
            const bool whirlwind = go->GetComponent<TornadoMoving>() != nullptr;
            const bool galley = !go->GetComponentsInChildren<RotateShip>().empty();
            if (!whirlwind && !galley) continue;
            (whirlwind ? whirlwinds : galleys)++;
            // What is drawn, and for a whirlwind anywhere on its ±2 diagonal run.
            const float reach = whirlwind ? 2.0f : 0.0f;
            for (auto* sprite : go->GetComponentsInChildren<engine::SpriteRenderer>()) {
                const engine::Bounds b = sprite->bounds();
                // The nine combinations are the centre, the edge middles and the corners of the
                // sprite's bounds. run is added to x and z alike, because the whirlwind moves
                // along a diagonal; for a galley it is 0.
                for (float dx : {-1.0f, 0.0f, 1.0f})
                    for (float dz : {-1.0f, 0.0f, 1.0f})
                        for (float run : {-reach, reach})
                            EXPECT_TRUE(chart.Water(b.center.x + dx * b.extents.x + run, b.center.z + dz * b.extents.z + run))
                                << go->name << " at " << b.center.x << ", " << b.center.z;
            }
        }
        // The counts keep the loop from passing merely because it found nothing to check.
        EXPECT_GE(galleys, 2);
        EXPECT_EQ(whirlwinds, 1);
    }
}
