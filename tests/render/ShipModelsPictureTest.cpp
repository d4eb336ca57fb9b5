// Draws "ShipModels" in a real window (an X server without a screen when
// there is no display) and checks that every ship and weapon shows where the
// scene, run headless in this process, says it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ModelRenderer.h"
#include "engine/testing/GameHarness.h"
#include "tests/support/HarnessFixture.h"
#include "tests/support/PictureFile.h"
#include "tests/support/WindowedRun.h"

using engine::Vector3;

namespace {

// Pixels of a screen rectangle (origin bottom left, as the engine gives it) that are warm:
// wood, bronze, gold and red paint. Neither sea nor sky ever is.
int Warm(const picturetest::PictureFile& pic, const engine::Rect& r) {
    return pic.Count(r, [](picturetest::Rgb c) { return c.r > c.b + 25; });
}

// The screen rectangle round a model's hull (or the whole model when it has none), from the scene run
// headless: hulls of ships in different rows do not overlap on screen, their masts and sails do.
engine::Rect ScreenBox(engine::GameObject* go) {
    auto model = go->GetComponent<engine::ModelRenderer>()->model();
    if (!model) return {};
    const engine::Model::Part* hull = model->Find("Hull");
    engine::Bounds b = (hull ? hull->mesh->bounds() : model->bounds()).Transformed(go->transform->localToWorldMatrix());
    Vector3 lo = b.min(), hi = b.max();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < 8; ++i) {
        Vector3 c(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
        Vector3 s = engine::Camera::main()->WorldToScreenPoint(c);
        x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

TEST(ShipModelsPictureTest, EveryShipAndWeaponShowsWhereTheSceneHasIt) {
    picturetest::WindowedRun run("ship-models");
    const std::string why = run.Unavailable();
    if (!why.empty()) GTEST_SKIP() << why;

    const std::string shot = run.File("ships.png");
    ASSERT_EQ(run.Run({"--scene", "ShipModels", "--size", "1280x720", "--frames", "20", "--screenshot", shot}), 0);
    const std::string logText = run.Log();
    EXPECT_EQ(logText.find("[error]"), std::string::npos) << "every model read: " << logText;

    picturetest::PictureFile pic(shot);
    ASSERT_TRUE(pic.ok()) << logText;
    ASSERT_EQ(pic.width(), 1280);

    engine::testing::GameHarness h(testsupport::Options().Size(1280, 720));
    h.LoadScene("ShipModels");
    h.Step(2);

    std::vector<engine::GameObject*> things;
    for (const char* group : {"Fleet", "Armoury"})
        for (engine::Transform* t : h.Find(group)->transform->children())
            if (t->gameObject->GetComponent<engine::ModelRenderer>()) things.push_back(t->gameObject);
    ASSERT_EQ(things.size(), 17u + 3u);
    for (engine::GameObject* go : things) {
        engine::Rect r = ScreenBox(go);
        const int area = static_cast<int>(r.width * r.height);
        ASSERT_GT(area, 300) << go->name << " is big enough on screen to be seen";
        EXPECT_GT(Warm(pic, r), area / 10) << go->name << " in " << r.x << ", " << r.y << ", " << r.width << " x "
                                           << r.height;
    }
    // Open sea and sky round them stay cool.
    EXPECT_LT(Warm(pic, {1000, 0, 280, 100}), 30) << "the sea in front";
    EXPECT_LT(Warm(pic, {0, 700, 1280, 20}), 30) << "the far sea and the sky";
}
