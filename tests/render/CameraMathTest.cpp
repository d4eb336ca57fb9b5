/*
 * Checks that a camera's conversions between screen pixels, world points and rays agree with each
 * other and with projections worked out by hand. A table of camera poses feeds the tests, and each
 * row used becomes a live camera that is queried directly, without stepping a frame. The z of a
 * screen point is its depth along the view in world units, which is what lets the point be taken
 * back to the world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/testing/GameHarness.h"
#include "tests/support/HarnessFixture.h"

using engine::Camera;
using engine::Vector2;
using engine::Vector3;

namespace {

struct CameraCase {
    const char* name;
    bool orthographic;
    Vector3 position;
    Vector3 euler;
    engine::Vector4 rect;
};

// KnownProjections picks rows 0 and 3 by index, so new cases belong at the end. The corner
// viewport covers x 320 to 960 and y 72 to 360 of a 1280 x 720 screen; points such as (0, 0) lie
// outside it and must still convert both ways.
const CameraCase kCameras[] = {
    {"perspective ahead", false, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}},
    {"perspective tilted", false, {3, 5, -10}, {20, -35, 10}, {0, 0, 1, 1}},
    {"perspective in a corner viewport", false, {-2, 1, 4}, {5, 120, 0}, {0.25f, 0.1f, 0.5f, 0.4f}},
    {"orthographic from above", true, {-12, 40, 40}, {90, 0, 0}, {0, 0, 1, 1}},
    {"orthographic tilted", true, {1, 2, 3}, {30, 60, 0}, {0.5f, 0.5f, 0.5f, 0.5f}},
};

void ExpectNear(const Vector3& a, const Vector3& b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

class CameraMath : public testsupport::HarnessTest {
protected:
    Camera* Make(const CameraCase& c) {
        auto* go = engine::CreateGameObject(c.name);
        go->transform->localPosition = c.position;
        go->transform->localRotation = engine::Quat::Euler(c.euler);
        auto* cam = go->AddComponent<Camera>();
        cam->orthographic = c.orthographic;
        cam->orthographicSize = 5;
        cam->rect = c.rect;
        return cam;
    }
};

}  // namespace

TEST_F(CameraMath, ScreenToWorldAndBackRoundTrips) {
    const Vector3 screens[] = {{640, 360, 1}, {0, 0, 0.5f}, {1280, 720, 30}, {17, 700, 250}, {1100, 40, 3}};
    for (const auto& c : kCameras) {
        Camera* cam = Make(c);
        for (const Vector3& s : screens) {
            Vector3 world = cam->ScreenToWorldPoint(s);
            // The allowed error grows with depth: 0.002 up to depth 1, 0.5 at depth 250.
            ExpectNear(cam->WorldToScreenPoint(world), s, 2e-3f * std::max(1.0f, s.z), c.name);
        }
    }
}

TEST_F(CameraMath, WorldToScreenAndBackRoundTrips) {
    for (const auto& c : kCameras) {
        Camera* cam = Make(c);
        const auto* t = cam->transform();
        // Points in front of the camera, off its axis.
        for (Vector3 local : {Vector3(0, 0, 5), Vector3(1.5f, -2, 12), Vector3(-4, 3, 40), Vector3(0.2f, 0.1f, 0.5f)}) {
            Vector3 world = t->TransformPoint(local);
            Vector3 s = cam->WorldToScreenPoint(world);
            EXPECT_NEAR(s.z, local.z, 1e-3f * local.z) << c.name << ": depth is the distance along the view";
            ExpectNear(cam->ScreenToWorldPoint(s), world, 2e-3f * local.z, c.name);
        }
    }
}

TEST_F(CameraMath, RaysRunThroughTheScreenPoint) {
    for (const auto& c : kCameras) {
        Camera* cam = Make(c);
        for (Vector2 p : {Vector2(640, 360), Vector2(10, 10), Vector2(1270, 700), Vector2(400, 650)}) {
            engine::Ray ray = cam->ScreenPointToRay(p);
            EXPECT_NEAR(engine::Vec3::Magnitude(ray.direction), 1.0f, 1e-4f) << c.name;
            // Rays start on the near clip plane, not at the camera's position.
            ExpectNear(cam->WorldToScreenPoint(ray.origin), {p.x, p.y, cam->nearClipPlane}, 2e-3f, c.name);
            for (float d : {1.0f, 25.0f, 300.0f}) {
                // Off the axis of a perspective camera, d is longer than the depth it adds, so
                // only x and y are compared.
                Vector3 s = cam->WorldToScreenPoint(ray.GetPoint(d));
                EXPECT_NEAR(s.x, p.x, 0.05f) << c.name << " at " << d;
                EXPECT_NEAR(s.y, p.y, 0.05f) << c.name << " at " << d;
            }
            if (c.orthographic) ExpectNear(ray.direction, cam->transform()->forward(), 1e-5f, c.name);
        }
    }
}

TEST_F(CameraMath, KnownProjections) {
    // A map camera looking straight down: the screen's top-right corner lies
    // orthographicSize * aspect to the right and orthographicSize ahead (+z).
    Camera* map = Make(kCameras[3]);
    // Depth 0 stays in the camera's own plane, so y remains 40. Half the view's width is 5 * 1280
    // / 720 = 8.89, which puts the corner near (-3.11, 40, 45).
    Vector3 corner = map->ScreenToWorldPoint({1280, 720, 0});
    ExpectNear(corner, {-12 + 5 * 1280.0f / 720.0f, 40, 40 + 5}, 1e-3f, "orthographic corner");
    // A perspective camera: a point on the upper frustum edge at distance 10 is at the top of the screen.
    Camera* ahead = Make(kCameras[0]);
    // The 30 degrees are half the vertical field of view, which Make leaves at its default. The
    // camera stands at z = -10, so a point at z = 0 has depth 10, and top is about 5.77.
    float top = std::tan(engine::Mathf::Deg2Rad * 30.0f) * 10.0f;
    ExpectNear(ahead->WorldToScreenPoint({0, top, 0}), {640, 720, 10}, 1e-2f, "frustum top");
    // Right of the camera is +x on the screen.
    EXPECT_GT(ahead->WorldToScreenPoint({1, 0, 0}).x, 640);
}
