#include <gtest/gtest.h>

#include "engine/testing/GameHarness.h"
#include "world/MainCameraMoving.h"
#include "tests/support/HarnessFixture.h"

using engine::PersistentStore;
using engine::Vector3;
using engine::testing::GameHarness;
using engine::testing::HarnessOptions;

namespace {

HarnessOptions Fixture() { return testsupport::Options::Fixture("world"); }

Vector3 CameraAt(GameHarness& h) { return h.Find("Main Camera")->transform->position(); }

void ExpectXZ(const Vector3& p, float x, float z) {
    EXPECT_NEAR(p.x, x, 1e-4f);
    EXPECT_NEAR(p.z, z, 1e-4f);
}

}  // namespace

struct RestoreCase {
    const char* scene;
    float savedX, savedZ;
    float x, z;  // where the camera starts
};

TEST(MapCameraTest, StartRestoresTheSavedPosition) {
    const RestoreCase cases[] = {
        {"1_StrategicMap", 0, 0, -12, 40},      // fresh store: the first view of the map
        {"1_StrategicMap", 7.5f, -20, 7.5f, -20},
        {"1_StrategicMap", 0, 17, 2, 3},        // one coordinate 0: the scene's own position
        {"1_StrategicMap", -9, 0, 2, 3},
        {"1_StrategicMap", 90, -100, 60, -75},  // a saved spot outside the bounds is clamped
        {"2_SceneCity", 5, 6, 5, 6},
        {"2_SceneCity", 0, 6, 1, -2},
        {"2_SceneCity", 0, 0, 1, -2},
        {"2_SceneCity", -70, 70, -45, 63},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.savedX) + "," + std::to_string(c.savedZ));
        GameHarness h(Fixture());
        const char* prefix = std::string(c.scene) == "1_StrategicMap" ? "1" : "2";
        PersistentStore::SetFloat(std::string(prefix) + "MainCameraPosX", c.savedX);
        PersistentStore::SetFloat(std::string(prefix) + "MainCameraPosZ", c.savedZ);
        h.LoadScene(c.scene);
        float height = CameraAt(h).y;
        h.Step(1);
        ExpectXZ(CameraAt(h), c.x, c.z);
        EXPECT_EQ(CameraAt(h).y, height);
    }
}

TEST(MapCameraTest, TheMapForgetsTheCityPositionSoACityOpensAtItsOwnView) {
    GameHarness h(Fixture());
    PersistentStore::SetFloat("2MainCameraPosX", 8);
    PersistentStore::SetFloat("2MainCameraPosZ", 9);
    h.LoadScene("1_StrategicMap");
    h.Step(1);
    EXPECT_FALSE(PersistentStore::HasKey("2MainCameraPosX"));
    EXPECT_FALSE(PersistentStore::HasKey("2MainCameraPosZ"));
    h.LoadScene("2_SceneCity");
    h.Step(1);
    ExpectXZ(CameraAt(h), 1, -2);
}

TEST(MapCameraTest, DragMovesTheMapWithTheFingerAndStopsAtTheBounds) {
    GameHarness h(Fixture());  // 1280 x 720
    PersistentStore::SetFloat("1MainCameraPosX", 10);
    PersistentStore::SetFloat("1MainCameraPosZ", 20);
    h.LoadScene("1_StrategicMap");
    h.Step(1);

    // Finger 320 px left and 180 px down (screen y grows downwards in the harness):
    // the camera goes right by 320/1280 * 40 and up the map by 180/720 * 40.
    h.Drag(800, 300, 480, 480, 8);
    ExpectXZ(CameraAt(h), 20, 30);

    // A press that does not move leaves the camera alone.
    h.PointerDown(100, 100);
    h.Step(5);
    h.PointerUp(100, 100);
    h.Step(1);
    ExpectXZ(CameraAt(h), 20, 30);

    // Far past the right bound: the camera stops there...
    h.Drag(1270, 360, 10, 360, 4);  // 20 + 39.375
    h.PointerDown(1270, 360);
    h.Step(1);
    h.PointerMove(10, 360);
    h.Step(1);
    ExpectXZ(CameraAt(h), 60, 30);
    // ...and comes back at once when the finger turns round.
    h.PointerMove(10 + 64, 360);
    h.Step(1);
    ExpectXZ(CameraAt(h), 58, 30);
    h.PointerUp(74, 360);
    h.Step(1);
}

// A mouse held a few frames: the city opens on the press that chose it, and
// the held button must not drag the new scene's camera from nowhere.
TEST(MapCameraTest, APressHeldIntoANewSceneDoesNotDragIt) {
    GameHarness h(Fixture());
    h.LoadScene("1_StrategicMap");
    h.Step(1);
    h.PointerDown(900, 500);
    h.Step(1);
    h.LoadScene("2_SceneCity");
    h.Step(1);
    const Vector3 opened = CameraAt(h);
    h.PointerMove(905, 505);
    h.Step(3);
    h.PointerUp(905, 505);
    h.Step(1);
    ExpectXZ(CameraAt(h), opened.x, opened.z);
    // The next press drags as usual.
    h.Drag(800, 300, 480, 300, 4);
    EXPECT_GT(CameraAt(h).x, opened.x + 1);
}

TEST(MapCameraTest, SwitchedOffByAPanelTheCameraIgnoresDrags) {
    GameHarness h(Fixture());
    h.LoadScene("2_SceneCity");
    h.Step(1);
    auto* moving = h.Find("Main Camera")->GetComponent<MainCameraMoving>();
    EXPECT_EQ(moving->dragSpeed, 20.0f);  // scene setting
    moving->enabled = false;
    h.Drag(640, 360, 0, 360, 4);
    ExpectXZ(CameraAt(h), 1, -2);
    moving->enabled = true;
    h.Drag(640, 360, 0, 360, 4);
    ExpectXZ(CameraAt(h), 11, -2);  // 640/1280 * 20
}
