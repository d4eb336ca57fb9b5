// Renders the Gallery in a real window (an X server without a screen when
// there is no display) and checks the picture where known things must be.
// Where things are comes from the same scene run headless in this process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/testing/GameHarness.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/HarnessFixture.h"
#include "tests/support/PictureFile.h"
#include "tests/support/WindowedRun.h"

using engine::Vector2;
using engine::Vector3;
using engine::testing::GameHarness;

namespace {

using picturetest::Near;
using picturetest::Rgb;
using Picture = picturetest::PictureFile;

// Where the Gallery's things are on a screen of the given size.
class Layout {
public:
    Layout(int w, int h) {
        h_ = std::make_unique<GameHarness>(testsupport::Options().Size(w, h));
        h_->LoadScene("Gallery");
        h_->Step(3);
    }
    // A point given in an object's own space, on the screen.
    Vector2 World(const std::string& path, Vector3 local) const {
        engine::GameObject* go = h_->Find(path);
        EXPECT_NE(go, nullptr) << path;
        if (!go) return {0, 0};
        Vector3 s = engine::Camera::main()->WorldToScreenPoint(go->transform->TransformPoint(local));
        return {s.x, s.y};
    }
    engine::Rect Ui(const std::string& path) const {
        engine::GameObject* go = h_->Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? engine::RectTransform::ScreenRectOf(go) : engine::Rect{};
    }
    engine::Rect Bounds(const std::string& path) const {
        auto* r = h_->Find(path)->GetComponent<engine::Renderer>();
        auto b = r->bounds();
        Vector3 lo = engine::Camera::main()->WorldToScreenPoint(b.min());
        Vector3 hi = engine::Camera::main()->WorldToScreenPoint(b.max());
        return {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
    }
    engine::Rect Viewport(const std::string& path) const {
        auto* cam = h_->Find(path)->GetComponent<engine::Camera>();
        return {cam->rect.x * engine::Screen::width, cam->rect.y * engine::Screen::height,
                static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight())};
    }

private:
    std::unique_ptr<GameHarness> h_;
};

engine::Rect Inset(engine::Rect r, float by) { return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by}; }

class GalleryPicture : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string why = run_.Unavailable();
        if (!why.empty()) GTEST_SKIP() << why;
    }
    void TearDown() override {
        if (HasFailure()) run_.KeepFiles();
    }
    static std::vector<std::string> Common(const std::string& size) { return {"--scene", "Gallery", "--size", size}; }
    int Run(const std::vector<std::string>& args) const { return run_.Run(args); }
    std::string Shot(const std::string& name) const { return run_.File(name); }
    std::string Log() const { return run_.Log(); }
    picturetest::WindowedRun run_{"picture"};
};

}  // namespace

TEST_F(GalleryPicture, ShowsWorldAndUiWhereTheSceneHasThem) {
    auto args = Common("1280x720");
    std::string shot = Shot("gallery.png");
    args.insert(args.end(), {"--frames", "30", "--screenshot", shot});
    ASSERT_EQ(Run(args), 0) << Log();
    Picture pic(shot);
    ASSERT_TRUE(pic.ok()) << Log();
    ASSERT_EQ(pic.width(), 1280);
    ASSERT_EQ(pic.height(), 720);
    Layout at(1280, 720);

    // The gradient sky: deep blue above, paler towards the horizon.
    Rgb top = pic.At(560, 4), horizon = pic.AtScreen(at.World("Main Camera", {0, 0, 200}));
    EXPECT_GT(top.b, top.r + 40) << top;
    EXPECT_GT(horizon.luma(), top.luma() + 30) << horizon << " vs " << top;

    // Sorting order, not distance, decides which sprite is on top.
    const Rgb red{216, 52, 44}, green{47, 168, 79}, blue{47, 98, 216};
    EXPECT_PRED3(Near, pic.AtScreen(at.World("Sprites/Disc", {-0.35f, 0.1f, 0})), red, 20);
    EXPECT_PRED3(Near, pic.AtScreen(at.World("Sprites/Square", {-0.45f, 0.35f, 0})), green, 20) << "square over disc";
    EXPECT_PRED3(Near, pic.AtScreen(at.World("Sprites/Square", {0.42f, -0.16f, 0})), blue, 20) << "triangle over square";

    // Flips mirror the picture; the colour tints it.
    const Rgb flagRed{200, 30, 30}, flagGold{242, 194, 48};
    EXPECT_PRED3(Near, pic.AtScreen(at.World("Sprites/Banner", {-0.32f, 0, 0})), flagRed, 12);
    EXPECT_PRED3(Near, pic.AtScreen(at.World("Sprites/Banner", {0.2f, 0, 0})), flagGold, 12);
    EXPECT_PRED3(Near, pic.AtScreen(at.World("Sprites/BannerFlipX", {-0.2f, 0, 0})), flagGold, 12);
    EXPECT_PRED3(Near, pic.AtScreen(at.World("Sprites/BannerFlipX", {0.32f, 0, 0})), flagRed, 12);
    EXPECT_PRED3(Near, pic.AtScreen(at.World("Sprites/BannerTint", {-0.32f, 0, 0})), (Rgb{100, 24, 30}), 12);

    // The lit ball is bright where it faces the sun (upper left, towards the camera) and dark away from it.
    auto surface = [&](float x, float y) { return Vector3(x, y, -std::sqrt(0.25f - x * x - y * y)); };
    Rgb lit = pic.AtScreen(at.World("Meshes/Ball", surface(-0.2f, 0.2f)));
    Rgb shade = pic.AtScreen(at.World("Meshes/Ball", surface(0.3f, -0.3f)));
    EXPECT_GT(lit.luma(), shade.luma() + 80) << lit << " vs " << shade;

    // The water, drawn by the scene's own shader from a mesh rewritten every frame.
    Rgb water = pic.AtScreen(at.World("Meshes/Water", {0.3f, 0, -0.8f}));
    EXPECT_GT(water.b, water.r + 40) << water;

    // World text: crisp white glyphs with sky between them, dark caption glyphs.
    engine::Rect title = at.Bounds("Title");
    int white = pic.Count(title, [](Rgb c) { return c.r > 235 && c.g > 235 && c.b > 235; });
    EXPECT_GT(white, 2000);
    EXPECT_LT(white, static_cast<int>(title.width * title.height * 0.6f));
    EXPECT_GT(pic.Count(at.Bounds("Sprites/Caption"), [](Rgb c) { return c.luma() < 70; }), 150);

    // The second camera draws the six-sided sky into its corner: front, right and top faces.
    engine::Rect corner = Inset(at.Viewport("SkyCamera"), 2);
    int area = static_cast<int>(corner.width * corner.height);
    for (Rgb face : {Rgb{216, 90, 58}, Rgb{192, 168, 58}, Rgb{154, 106, 216}})
        EXPECT_GT(pic.Count(corner, [&](Rgb c) { return Near(c, face, 16); }), area / 50) << face;

    // UI widgets.
    auto centre = [](engine::Rect r) { return r.center(); };
    EXPECT_PRED3(Near, pic.AtScreen(centre(at.Ui("CanvasGallery/Panel/Swatch"))), (Rgb{51, 128, 230}), 6);
    engine::Rect button = at.Ui("CanvasGallery/Panel/ButtonPress");
    int area2 = static_cast<int>(button.width * button.height);
    EXPECT_GT(pic.Count(button, [](Rgb c) { return Near(c, {219, 184, 71}, 8); }), area2 / 2);
    EXPECT_GT(pic.Count(button, [](Rgb c) { return c.luma() < 60; }), 200) << "the button's label";
    EXPECT_PRED3(Near, pic.AtScreen(centre(at.Ui("CanvasGallery/Panel/Toggle/Background/Checkmark"))),
                 (Rgb{38, 153, 77}), 8);
    engine::Rect slider = at.Ui("CanvasGallery/Panel/Slider");
    float mid = slider.y + slider.height / 2;
    EXPECT_PRED3(Near, pic.AtScreen({slider.x + slider.width * 0.3f, mid}), (Rgb{77, 166, 242}), 8) << "fill";
    EXPECT_PRED3(Near, pic.AtScreen({slider.x + slider.width * 0.9f, mid}), (Rgb{64, 71, 87}), 8) << "track";
    for (const char* text : {"CanvasGallery/Panel/Heading", "CanvasGallery/Panel/Pangram", "CanvasGallery/Panel/ValueLabel"})
        EXPECT_GT(pic.Count(at.Ui(text), [](Rgb c) { return c.luma() > 180; }), 300) << text;

    // The GUI pass draws its window over the world, top left (GUI rectangles are from the top left).
    engine::Rect gui{12, 720 - 12 - 104, 270, 104};
    int guiArea = static_cast<int>(gui.width * gui.height);
    EXPECT_GT(pic.Count(gui, [](Rgb c) { return c.luma() < 50; }), guiArea / 3);
    EXPECT_GT(pic.Count(gui, [](Rgb c) { return c.luma() > 200; }), 100) << "its label";

    // The list shows its first items inside the viewport and nothing of the rest below it.
    const Rgb item{56, 66, 87};
    engine::Rect view = at.Ui("CanvasGallery/Panel/ScrollView");
    EXPECT_GT(pic.Count(view, [&](Rgb c) { return Near(c, item, 4); }), static_cast<int>(view.width * view.height / 4));
    engine::Rect below{view.x, view.y - 10, view.width, 8};
    EXPECT_EQ(pic.Count(below, [&](Rgb c) { return Near(c, item, 4); }), 0);
}

TEST_F(GalleryPicture, ScriptedClickChangesTheNextScreenshot) {
    std::string before = Shot("before.png"), after = Shot("after.png"), script = Shot("click.txt");
    // A UI button by path, and a tap on the GUI window's button (pixels from the top left).
    std::ofstream(script) << "wait 3\nscreenshot " << before << "\nclick CanvasGallery/Panel/ButtonPress\n"
                          << "tap 82 86\nwait 3\nscreenshot " << after << "\n";
    auto args = Common("1280x720");
    args.insert(args.end(), {"--script", script});
    ASSERT_EQ(Run(args), 0) << Log();
    Picture a(before), b(after);
    ASSERT_TRUE(a.ok() && b.ok()) << Log();
    Layout at(1280, 720);

    Vector2 swatch = at.Ui("CanvasGallery/Panel/Swatch").center();
    EXPECT_PRED3(Near, a.AtScreen(swatch), (Rgb{51, 128, 230}), 6);
    EXPECT_PRED3(Near, b.AtScreen(swatch), (Rgb{242, 140, 26}), 6);
    EXPECT_GT(a.CountChanged(b, at.Ui("CanvasGallery/Panel/Label"), 30), 200) << "the label's text changed";

    // The GUI window's counter went up.
    EXPECT_GT(a.CountChanged(b, {22, 720 - 12 - 46, 240, 20}, 30), 10) << "the GUI label changed";
}

TEST_F(GalleryPicture, FollowsTheWindowSize) {
    std::string shot = Shot("small.png");
    auto args = Common("640x400");
    args.insert(args.end(), {"--frames", "3", "--screenshot", shot});
    ASSERT_EQ(Run(args), 0) << Log();
    Picture pic(shot);
    ASSERT_TRUE(pic.ok()) << Log();
    EXPECT_EQ(pic.width(), 640);
    EXPECT_EQ(pic.height(), 400);
    Layout at(640, 400);
    EXPECT_PRED3(Near, pic.AtScreen(at.Ui("CanvasGallery/Panel/Swatch").center()), (Rgb{51, 128, 230}), 6);
    EXPECT_PRED3(Near, pic.AtScreen(at.World("Sprites/Banner", {-0.32f, 0, 0})), (Rgb{200, 30, 30}), 12);
}
