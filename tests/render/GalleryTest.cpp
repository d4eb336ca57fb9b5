/*
 * Runs the Gallery scene without a window and checks its state through the object tree, never
 * through pixels. Each test loads the scene into a harness of its own, steps a few frames so it
 * settles, then clicks or taps and reads back texts, colours and counters. Object paths, label
 * texts and the number of list items are fixed here, so a change to the scene has to be matched in
 * these tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderService.h"
#include "engine/render/Shader.h"
#include "dev/GalleryGuiWindow.h"
#include "engine/testing/GameHarness.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

using engine::testing::GameHarness;

// The development scene runs headless like any scene: everything loads, the
// renderer stays idle, and its controls answer clicks.
TEST(Gallery, LoadsCleanlyAndTheRendererStaysIdleWithoutAWindow) {
    // Created before the harness so that messages logged while it starts and loads the scene are
    // counted too.
    engine::LogCapture log;
    GameHarness h;
    h.LoadScene("Gallery");
    h.Step(10);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0) << log.Joined();
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 0) << log.Joined();

    auto* renderer = h.runtime().GetService<engine::RenderService>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->stats().drawCalls, 0);
    EXPECT_EQ(renderer->stats().cameras, 0);

    auto* content = h.Find("CanvasGallery/Panel/ScrollView/Viewport/Content");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->transform->childCount(), 30);
    EXPECT_EQ(h.Text("CanvasGallery/Panel/ScrollView/Viewport/Content/Item2/Name"), "Строка 2");
    EXPECT_EQ(h.Text("Title"), "Galleys · Галеры");

    // The water registers its own shader and moves its mesh every frame.
    EXPECT_TRUE(engine::Shader::Exists("Gallery/Wave"));
    auto mesh = h.Find("Meshes/Water")->GetComponent<engine::MeshFilter>()->mesh;
    ASSERT_NE(mesh, nullptr);
    // auto makes a copy here; a reference would follow the mesh as it is rewritten, and the
    // comparison after the step could not see a difference.
    auto before = mesh->vertices();
    unsigned normals = mesh->revision(engine::Mesh::Normals);
    h.Step(1);
    EXPECT_NE(mesh->vertices(), before);
    EXPECT_GT(mesh->revision(engine::Mesh::Normals), normals);
}

TEST(Gallery, ButtonChangesTheLabelAndThePictureColour) {
    GameHarness h;
    h.LoadScene("Gallery");
    h.Step(2);
    auto* swatch = h.Find("CanvasGallery/Panel/Swatch")->GetComponent<engine::Image>();
    engine::Color before = swatch->color;
    EXPECT_EQ(h.Text("CanvasGallery/Panel/Label"), "Press the button");

    ASSERT_TRUE(h.Click("CanvasGallery/Panel/ButtonPress"));
    EXPECT_EQ(h.Text("CanvasGallery/Panel/Label"), "Clicked 1 ×");
    EXPECT_NE(swatch->color, before);
    engine::Color first = swatch->color;
    ASSERT_TRUE(h.Click("CanvasGallery/Panel/ButtonPress"));
    EXPECT_EQ(h.Text("CanvasGallery/Panel/Label"), "Clicked 2 ×");
    // Compared with the colour after the first click, not the starting one, so a swatch that
    // switches between two colours passes.
    EXPECT_NE(swatch->color, first);

    ASSERT_TRUE(h.Click("CanvasGallery/Panel/Toggle"));
    EXPECT_FALSE(h.Find("CanvasGallery/Panel/Toggle")->GetComponent<engine::Toggle>()->isOn);
    // The toggle starts switched on, so one click turns it off; the slider's 0.60 is its untouched
    // starting value.
    EXPECT_EQ(h.Text("CanvasGallery/Panel/ValueLabel"), "Toggle: off   Slider: 0.60");
}

// The tap is worked out from the window's current rect, so moving the window does not break the
// test. It aims at the button's centre: 10 + 120 / 2 = 70 across and 56 + 36 / 2 = 74 down.
TEST(Gallery, TheGuiWindowsButtonCountsTaps) {
    GameHarness h;
    h.LoadScene("Gallery");
    h.Step(2);
    auto* window = h.Find("GuiWindow")->GetComponent<engine::GalleryGuiWindow>();
    ASSERT_NE(window, nullptr);
    // The button sits 10, 56 into the window (GUI pixels from the top left), 120 x 36.
    h.Tap(window->rect.x + 70, window->rect.y + 74);
    h.Step(1);
    EXPECT_EQ(window->presses, 1);
}
