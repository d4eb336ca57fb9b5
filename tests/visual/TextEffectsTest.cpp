/*
 * Checks the outline, gradient and shadow effects on text, together with a few small display
 * components. Canvas effects are mostly fed a bare triangle through ModifyMesh, and PassOffsets
 * turns the copies they add back into offsets that can be compared with expected ones; a laid-out
 * text from MakeText shows that the setters rebuild a real graphic. World-text outlines run in a
 * stepped scene with a camera, where the copies are measured in screen pixels. Each test creates a
 * GameHarness before it creates objects or loads scenes, and the static DevOptions flag is put
 * back by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/gui/GuiService.h"
#include "engine/platform/DevOptions.h"
#include "engine/testing/GameHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "visual/BoxOutline.h"
#include "visual/CircleOutline.h"
#include "visual/FPSDisplay.h"
#include "visual/FrameTimeOverlay.h"
#include "visual/GradientText.h"
#include "visual/MeshRendererSortOrder.h"
#include "visual/ModifiedShadow.h"
#include "visual/Outline8.h"
#include "visual/SizeObject.h"
#include "visual/TextOutline.h"
#include "visual/TextOutline1.h"
#include "visual/Transparent.h"
#include "tests/support/HarnessFixture.h"

using engine::Color;
using engine::UIVertex;
using engine::Vector2;
using engine::testing::GameHarness;

namespace {

// One triangle, standing in for a text's glyphs (the effects treat every vertex alike).
std::vector<UIVertex> Triangle(float alpha = 1.0f) {
    // The three vertices differ in position and uv, so a copy that mixes up its vertices shows.
    // The colour is white, so the only thing a glyph can pass on to its copies here is its alpha.
    return {{{0, 0}, {0, 0}, {1, 1, 1, alpha}}, {{10, 0}, {1, 0}, {1, 1, 1, alpha}}, {{0, 20}, {0, 1}, {1, 1, 1, alpha}}};
}

// Puts the effect on a GameObject of its own, so several effects in one test never stack on the
// same mesh. There is no text on that object: the tests call ModifyMesh themselves.
template <class Effect>
Effect* AddEffect(Vector2 distance = {1, -1}) {
    auto* e = engine::CreateGameObject("text")->AddComponent<Effect>();
    e->effectDistance = distance;
    return e;
}

// The offset of each shadow pass, read from the first vertex of every copy.
std::vector<Vector2> PassOffsets(const std::vector<UIVertex>& v, size_t n) {
    // Relies on the glyphs being the last n vertices, and measures each earlier block of n against
    // them. With 27 vertices and n = 3, c runs from 0 to 21 and gives eight offsets; the strict
    // comparison leaves the glyph block itself out. A mesh without copies gives an empty list.
    std::vector<Vector2> out;
    for (size_t c = 0; c + n < v.size(); c += n) out.push_back(v[c].position - v[v.size() - n].position);
    return out;
}

void ExpectNear(const std::vector<Vector2>& got, const std::vector<Vector2>& want) {
    // A differing size ends this helper before the loop can index past the shorter list. ASSERT
    // leaves only the helper, so the calling test carries on after the failure.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-4f) << "pass " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-4f) << "pass " << i;
    }
}

// A UI text on a canvas, for effects that must rebuild a real graphic.
engine::Text* MakeText(const std::string& s) {
    // The label is created as a child of the canvas and gets its rectangle before its text, so the
    // first GetLocalVertices call already finds a complete hierarchy to lay out in.
    engine::GameObject* canvas = engine::CreateGameObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* go = engine::CreateGameObject("Label", canvas->transform);
    go->AddComponent<engine::RectTransform>()->sizeDelta = {300, 60};
    auto* text = go->AddComponent<engine::Text>();
    text->text = s;
    text->fontSize = 24;
    return text;
}

}  // namespace

TEST(TextEffects, SampleCountSettersClampAndRebuildTheText) {
    GameHarness h;
    // Both effects live through the whole table, and the lambdas capture them by reference, so
    // each case starts from the values the previous one stored.
    auto* box = AddEffect<BoxOutline>();
    auto* circle = AddEffect<CircleOutline>();
    struct Case {
        const char* what;
        std::function<void(int)> set;
        std::function<int()> get;
        // value goes into the setter and stored is what the getter must return. The rows bracket
        // the limits: half sample counts stay within 1 to 20, so 50 and 21 both become 20 and -3
        // becomes 1; the first circle needs at least 2 samples; the circle count and the increment
        // need at least 1.
        int value, stored;
    } cases[] = {
        {"box x 0", [&](int v) { box->SetHalfSampleCountX(v); }, [&] { return box->halfSampleCountX(); }, 0, 1},
        {"box x 50", [&](int v) { box->SetHalfSampleCountX(v); }, [&] { return box->halfSampleCountX(); }, 50, 20},
        {"box x 7", [&](int v) { box->SetHalfSampleCountX(v); }, [&] { return box->halfSampleCountX(); }, 7, 7},
        {"box y -3", [&](int v) { box->SetHalfSampleCountY(v); }, [&] { return box->halfSampleCountY(); }, -3, 1},
        {"box y 21", [&](int v) { box->SetHalfSampleCountY(v); }, [&] { return box->halfSampleCountY(); }, 21, 20},
        {"circles 0", [&](int v) { circle->SetCircleCount(v); }, [&] { return circle->circleCount(); }, 0, 1},
        {"first sample 1", [&](int v) { circle->SetFirstSample(v); }, [&] { return circle->firstSample(); }, 1, 2},
        {"first sample 9", [&](int v) { circle->SetFirstSample(v); }, [&] { return circle->firstSample(); }, 9, 9},
        {"increment 0", [&](int v) { circle->SetSampleIncrement(v); }, [&] { return circle->sampleIncrement(); }, 0, 1},
    };
    for (const auto& c : cases) {
        c.set(c.value);
        EXPECT_EQ(c.get(), c.stored) << c.what;
    }

    // On a text, a setter rebuilds its vertices with the new number of copies.
    engine::Text* text = MakeText("Ur");
    // The plain vertex count has to be read before the outline is added, because GetLocalVertices
    // returns the mesh with the effects already applied.
    const size_t n = text->GetLocalVertices().size();
    // With no vertices at all, each of the multiples below would compare 0 with 0 and pass.
    ASSERT_GT(n, 0u);
    auto* outline = text->gameObject->AddComponent<BoxOutline>();
    // Half counts of 1 and 1 span a grid of (2 * 1 + 1) * (2 * 1 + 1) = 9 places. The glyphs
    // themselves take the centre place, so eight of the nine are copies.
    EXPECT_EQ(text->GetLocalVertices().size(), n * 9);
    outline->SetHalfSampleCountX(2);
    // Now 5 columns by 3 rows, 15 places. No call other than the setter tells the text that its
    // mesh is out of date.
    EXPECT_EQ(text->GetLocalVertices().size(), n * 15);
    outline->SetHalfSampleCountY(50);
    // 50 is stored as 20, which gives 2 * 20 + 1 = 41 rows, next to the 5 columns left from the
    // call before.
    EXPECT_EQ(text->GetLocalVertices().size(), n * 5 * 41);
}

TEST(TextEffects, OutlinesStackOffsetCopiesBeneathTheGlyphs) {
    GameHarness h;
    const size_t n = 3;
    // Different sizes and signs on the two axes, so that swapped axes or a lost sign change the
    // expected offsets.
    const Vector2 d{2, -3};

    auto* plain = AddEffect<ModifiedShadow>(d);
    auto v = Triangle();
    plain->ModifyMesh(v);
    EXPECT_EQ(v.size(), n) << "the base effect adds nothing";

    auto* eight = AddEffect<Outline8>(d);
    eight->effectColor = {0.2f, 0.4f, 0.6f, 0.8f};
    // Half-transparent glyphs make the folding of the alpha visible: 0.8 * 0.5 = 0.4 in the
    // copies.
    auto v8 = Triangle(0.5f);
    eight->ModifyMesh(v8);
    ASSERT_EQ(v8.size(), 9 * n);
    // The order of the passes is part of the check, since later copies are drawn over earlier
    // ones. x is the outer step and y the inner one, both running from -1 to 1 times the distance;
    // as the y distance is -3, each column starts at +3. The pass at (0, 0) is left out.
    ExpectNear(PassOffsets(v8, n), {{-2, 3}, {-2, 0}, {-2, -3}, {0, 3}, {0, -3}, {2, 3}, {2, 0}, {2, -3}});
    // Copies take the effect colour with the glyph's alpha folded in; the glyphs come last, untouched.
    EXPECT_EQ(v8[0].color, (Color{0.2f, 0.4f, 0.6f, 0.4f}));
    auto original = Triangle(0.5f);
    for (size_t i = 0; i < n; ++i) {
        // The eight copies fill indices 0 to 23, so the glyphs are found at 24 to 26.
        EXPECT_EQ(v8[8 * n + i].position, original[i].position);
        EXPECT_EQ(v8[8 * n + i].color, original[i].color);
        EXPECT_EQ(v8[i].uv, original[i].uv);
    }

    // A 1 x 1 box is Outline8 exactly.
    auto* box = AddEffect<BoxOutline>(d);
    // The colours are compared vertex by vertex below, so both effects need the same one.
    box->effectColor = eight->effectColor;
    auto vb = Triangle(0.5f);
    box->ModifyMesh(vb);
    ASSERT_EQ(vb.size(), v8.size());
    for (size_t i = 0; i < vb.size(); ++i) {
        EXPECT_EQ(vb[i].position, v8[i].position) << i;
        EXPECT_EQ(vb[i].color, v8[i].color) << i;
    }

    // A 2 x 1 box splits the x distance into halves: 14 copies.
    box->SetHalfSampleCountX(2);
    auto vb2 = Triangle();
    box->ModifyMesh(vb2);
    ASSERT_EQ(vb2.size(), 15 * n);
    // The passes run column by column with three rows each, so index 3 opens the second column, at
    // half the distance: -2 + 1 = -1. The middle column has only two passes, because its centre
    // belongs to the glyphs.
    auto offsets = PassOffsets(vb2, n);
    EXPECT_NEAR(offsets.front().x, -2, 1e-4f);
    EXPECT_NEAR(offsets[3].x, -1, 1e-4f);
    EXPECT_NEAR(offsets.back().x, 2, 1e-4f);

    // The default circle: 4 copies at half the distance turned by 45 degrees, 6 at the full distance.
    auto* circle = AddEffect<CircleOutline>({2, 2});
    auto vc = Triangle();
    circle->ModifyMesh(vc);
    // 4 + 6 copies and the glyphs themselves make 11 blocks.
    ASSERT_EQ(vc.size(), 11 * n);
    auto co = PassOffsets(vc, n);
    for (int i = 0; i < 4; ++i) {
        // The factor turns degrees into radians. The inner copies stand at 45, 135, 225 and 315
        // degrees, and half of the distance 2 is a radius of 1, which is why no factor stands
        // before cos and sin.
        float a = (45.0f + 90.0f * i) * 0.0174532925f;
        EXPECT_NEAR(co[i].x, std::cos(a), 1e-4f);
        EXPECT_NEAR(co[i].y, std::sin(a), 1e-4f);
    }
    for (int i = 0; i < 6; ++i) {
        // The outer circle starts at 0 degrees, without the turn of the inner one, and its copies
        // follow the inner four in the list.
        float a = 60.0f * i * 0.0174532925f;
        EXPECT_NEAR(co[4 + i].x, 2 * std::cos(a), 1e-4f);
        EXPECT_NEAR(co[4 + i].y, 2 * std::sin(a), 1e-4f);
    }

    // Switched off, an outline leaves the glyphs alone.
    eight->enabled = false;
    auto off = Triangle();
    // ModifyMesh is called directly here, with no text in between to skip a disabled effect, so
    // the effect has to look at enabled itself.
    eight->ModifyMesh(off);
    EXPECT_EQ(off.size(), n);
}

TEST(TextEffects, GradientRunsFromEndColourToStartColour) {
    GameHarness h;
    auto* g = engine::CreateGameObject("title")->AddComponent<GradientText>();
    g->StartColor = {255, 200, 0, 255};
    g->EndColor = {0, 100, 50, 128};
    // Vertex colours are floats from 0 to 1 while the gradient's ends are bytes, so the result is
    // rounded back to bytes before it is compared.
    auto colourOf = [](const UIVertex& v) {
        return GradientText::Color32{static_cast<uint8_t>(std::lround(v.color.r * 255)),
                                     static_cast<uint8_t>(std::lround(v.color.g * 255)),
                                     static_cast<uint8_t>(std::lround(v.color.b * 255)),
                                     static_cast<uint8_t>(std::lround(v.color.a * 255))};
    };
    // Vertices at y = 0 (bottom), 10 and 20 (top); x = 0, 10, 0.
    std::vector<UIVertex> v = {{{0, 0}, {}, {1, 0, 0, 1}}, {{10, 10}, {}, {1, 0, 0, 1}}, {{0, 20}, {}, {1, 0, 0, 1}}};

    // Each case works on a fresh copy of v, because ModifyMesh overwrites the colours in place.
    auto vertical = v;
    g->ModifyMesh(vertical);
    // The red input is replaced and not multiplied: red times EndColor would leave no green, yet
    // 100 is expected.
    EXPECT_EQ(colourOf(vertical[0]), g->EndColor);
    EXPECT_EQ(colourOf(vertical[2]), g->StartColor);
    // Half way between the ends, with fractions cut off: red (255 + 0) / 2 = 127.5 becomes 127,
    // and alpha (255 + 128) / 2 = 191.5 becomes 191.
    EXPECT_EQ(colourOf(vertical[1]), (GradientText::Color32{127, 150, 25, 191}));

    g->GradientType = GradientText::Horizontal;
    auto horizontal = v;
    g->ModifyMesh(horizontal);
    EXPECT_EQ(colourOf(horizontal[1]), g->StartColor);  // the right end
    EXPECT_EQ(colourOf(horizontal[0]), g->EndColor);

    // The offset slides the blend: the top is half way, everything below it is EndColor.
    g->GradientType = GradientText::Vertical;
    // The top vertex falls from 1 to 1 - 0.5 = 0.5, hence the midpoint colour from above. The
    // vertex at y = 10 falls from 0.5 to 0, which is the EndColor end.
    g->Offset = 0.5f;
    auto shifted = v;
    g->ModifyMesh(shifted);
    EXPECT_EQ(colourOf(shifted[2]), (GradientText::Color32{127, 150, 25, 191}));
    EXPECT_EQ(colourOf(shifted[1]), g->EndColor);

    // Another type value leaves the mesh as it was.
    g->GradientType = 7;
    auto untouched = v;
    g->ModifyMesh(untouched);
    EXPECT_EQ(untouched[1].color, (Color{1, 0, 0, 1}));
}

namespace {

struct OutlineScene {
    engine::Camera* camera;
    engine::TextMesh* text;
};

// Needs a running harness, as it creates the camera and the label in the current scene. The text's
// alpha is 0.5 so that its square, 0.25, can be told apart from the alpha itself.
OutlineScene MakeWorldText() {
    engine::GameObject* cam = engine::CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform->localPosition = {0, 0, -10};
    auto* camera = cam->AddComponent<engine::Camera>();
    engine::GameObject* label = engine::CreateGameObject("CityName");
    label->transform->localPosition = {1, 2, 0};
    auto* text = label->AddComponent<engine::TextMesh>();
    text->text = "Memphis";
    text->color = {1, 1, 1, 0.5f};
    text->fontSize = 30;
    return {camera, text};
}

}  // namespace

TEST(TextEffects, WorldTextOutlineFollowsItsTextOnePixelStepAround) {
    struct Case {
        int width, height;
        bool resolutionDependant;
        // The expected distance in pixels between a copy and its text. It starts from the
        // pixelSize of 1.5 set below and doubles only when resolutionDependant is on and one side
        // of the screen is above 1024.
        float step;
    } cases[] = {
        {1280, 720, true, 3.0f},   // wider than 1024: doubled
        {800, 600, true, 1.5f},
        {1280, 720, false, 1.5f},
        {1000, 1100, true, 3.0f},  // taller than 1024
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The screen size is an option of the harness, so every case needs a new one.
        GameHarness h(testsupport::Options().Size(c.width, c.height));
        OutlineScene s = MakeWorldText();
        auto* outline = s.text->gameObject->AddComponent<TextOutline>();
        outline->pixelSize = 1.5f;
        outline->outlineColor = {0.1f, 0.2f, 0.3f, 1};
        outline->resolutionDependant = c.resolutionDependant;
        // The copies are expected at 9, one below this, so that they are drawn beneath the text.
        s.text->gameObject->GetComponent<engine::MeshRenderer>()->sortingOrder = 10;
        h.Step(2);

        ASSERT_EQ(outline->copies().size(), 8u);
        // The distances are compared after projection, because the step is given in screen pixels
        // and its length in world units depends on the camera and the resolution.
        const engine::Vector3 p = s.camera->WorldToScreenPoint(s.text->transform()->position());
        for (int i = 0; i < 8; ++i) {
            engine::GameObject* copy = outline->copies()[i];
            EXPECT_EQ(copy->name, "outline");
            EXPECT_EQ(copy->transform->parent(), s.text->transform());
            auto* t = copy->GetComponent<engine::TextMesh>();
            EXPECT_EQ(t->text, "Memphis");
            EXPECT_EQ(t->fontSize, 30);
            // The outline fades with the square of the text's alpha.
            EXPECT_EQ(t->color, (Color{0.1f, 0.2f, 0.3f, 0.25f}));
            auto* r = copy->GetComponent<engine::MeshRenderer>();
            EXPECT_FALSE(r->castShadows);
            EXPECT_FALSE(r->receiveShadows);
            EXPECT_EQ(r->sortingOrder, 9);
            engine::Vector3 q = s.camera->WorldToScreenPoint(copy->transform->position());
            // Copy i has to lie in Direction(i), so the order of copies() is fixed as well as the
            // distance.
            Vector2 want = Vector2(p) + TextOutlineCopies::Direction(i) * c.step;
            EXPECT_NEAR(q.x, want.x, 1e-2f) << i;
            EXPECT_NEAR(q.y, want.y, 1e-2f) << i;
        }
    }

    // The copies keep up with the text, and dead() takes them away with the component.
    GameHarness h;
    OutlineScene s = MakeWorldText();
    auto* outline = s.text->gameObject->AddComponent<TextOutline>();
    h.Step(2);
    // Text and position change together, and a single frame has to carry both over to the copies.
    s.text->text = "Мемфис";
    s.text->transform()->localPosition = {-3, 0, 0};
    h.Step(1);
    engine::GameObject* first = outline->copies()[0];
    EXPECT_EQ(first->GetComponent<engine::TextMesh>()->text, "Мемфис");
    // The tolerance leaves room for the copy's own small offset from the text at x = -3.
    EXPECT_NEAR(first->transform->position().x, -3, 0.05f);
    outline->dead();
    // The result is looked at after a further frame, so the removal may be finished during that
    // frame.
    h.Step(1);
    EXPECT_EQ(s.text->transform()->childCount(), 0);
    EXPECT_EQ(s.text->gameObject->GetComponent<TextOutline>(), nullptr);

    // The older twin leaves its copies casting shadows.
    auto* twin = s.text->gameObject->AddComponent<TextOutline1>();
    h.Step(2);
    ASSERT_EQ(twin->copies().size(), 8u);
    EXPECT_TRUE(twin->copies()[3]->GetComponent<engine::MeshRenderer>()->castShadows);
}

TEST(TextEffects, SmallComponentsTintSortAndLog) {
    GameHarness h;
    engine::GameObject* ball = engine::CreateGameObject("Ball");
    ball->AddComponent<engine::MeshFilter>()->mesh = engine::Mesh::Primitive("Sphere");
    ball->AddComponent<engine::MeshRenderer>();
    auto* tint = ball->AddComponent<Transparent>();
    tint->color = {0, 1, 0, 1};  // as a scene would set it: ignored
    ball->AddComponent<MeshRendererSortOrder>();

    engine::GameObject* plane = engine::CreateGameObject("Plane1");
    plane->transform->localScale = {2, 1, 3};
    plane->AddComponent<engine::MeshFilter>()->mesh = engine::Mesh::Primitive("Plane");
    plane->AddComponent<engine::MeshRenderer>();
    // Capturing starts before the first step, or the line logged at the start would be missed.
    engine::LogCapture log;
    // The component sits on an object of its own and is handed no reference, so it has to find the
    // plane itself.
    auto* size = engine::CreateGameObject("Sizer")->AddComponent<SizeObject>();
    h.Step(2);

    EXPECT_EQ(tint->color, (Color{0.9f, 0.1f, 0.1f, 0.1f}));
    auto* r = ball->GetComponent<engine::MeshRenderer>();
    // The tint must reach the renderer's material and not just the component's field.
    EXPECT_EQ(r->material()->color(), (Color{0.9f, 0.1f, 0.1f, 0.1f}));
    EXPECT_EQ(r->sortingOrder, -1);

    // The scale of 2 by 3 gives 20 by 30, so the unscaled plane counts as 10 units along each
    // side.
    EXPECT_FLOAT_EQ(size->moveAreaX, 20);
    EXPECT_FLOAT_EQ(size->moveAreaZ, 30);
    EXPECT_GE(log.Count("X Area: 20, Y Area: 0, Z Area: 30"), 2);  // at the start and every frame
}

TEST(TextEffects, FrameTimeOverlayShowsTheSmoothedFrameTime) {
    GameHarness h;
    auto* fps = engine::CreateGameObject("probe")->AddComponent<FPSDisplay>();
    h.Step(60);
    // 60 frames of 1/60 s bring the smoothed time to within 0.2 % of it.
    EXPECT_NEAR(fps->deltaTime, 1.0f / 60.0f, 1.0f / 60.0f * 0.002f);
    // The exact value replaces the smoothed one, so that rounding in the caption cannot depend on
    // what the smoothing left over: 16.67 ms is shown as 16.7.
    fps->deltaTime = 1.0f / 60.0f;
    EXPECT_EQ(fps->Caption(), "16.7 ms (60 fps)");
    // Another frame of 1/60 s leaves the smoothed time where it was, so the drawn label must match
    // the caption checked above.
    h.Step();
    const auto& items = engine::Runtime::CurrentService<engine::GuiService>()->LastFrame();
    ASSERT_EQ(items.size(), 2u);  // a dark shade beneath, then the white text
    EXPECT_EQ(items[1].kind, engine::GuiService::Item::Kind::Label);
    EXPECT_EQ(items[1].text, "16.7 ms (60 fps)");
    // 720 * 0.02 = 14.4, cut to 14.
    EXPECT_EQ(items[1].rect, (engine::Rect{20, 50, 1280, 14}));  // 2 % of 720, in whole pixels
    // 0.0125 s is 12.5 ms, and 1 / 0.0125 = 80.
    fps->deltaTime = 0.0125f;
    EXPECT_EQ(fps->Caption(), "12.5 ms (80 fps)");
    // The probe goes first, so its display does not run alongside the overlay tested next.
    engine::Destroy(fps->gameObject);
    h.Step();

    // F3 switches the overlay on and off; --fps has it in every scene from the start.
    h.Key("F3");
    // No Step stands between the key and the lookup: the overlay must exist, or be gone, once Key
    // returns.
    ASSERT_NE(h.Find(FrameTimeOverlay::kObjectName), nullptr);
    h.Key("F3");
    EXPECT_EQ(h.Find(FrameTimeOverlay::kObjectName), nullptr);

    // The flag is static, so it is cleared straight after the harness is built and cannot leak
    // into other tests. The overlay still has to appear, which means the flag is read during
    // construction and not when a scene loads.
    engine::DevOptions::frameTimeOverlay = true;
    GameHarness withFlag;
    engine::DevOptions::frameTimeOverlay = false;
    withFlag.LoadScene("Gallery");
    ASSERT_NE(withFlag.Find(FrameTimeOverlay::kObjectName), nullptr);
    // A second scene shows that the overlay does not disappear with the scene it first appeared
    // in.
    withFlag.LoadScene("OceanView");
    EXPECT_NE(withFlag.Find(FrameTimeOverlay::kObjectName), nullptr);
}

TEST(TextEffects, MesopotamianCityNamesOnTheMapAreOutlinedText) {
    for (const auto& [language, name] : {std::pair{"English", "Babylon"}, std::pair{"Russian", "Вавилон"}}) {
        SCOPED_TRACE(language);
        GameHarness h(testsupport::Options().Language(language));
        h.LoadScene("1_StrategicMap");
        h.Step(10);  // a fresh store reloads the map once
        // The region is stored before the map is loaded again, as the map already on screen was
        // built without it.
        engine::PersistentStore::SetString("region", "Mesopotamia");
        h.LoadScene("1_StrategicMap");
        h.Step(3);
        EXPECT_EQ(h.Text("goBabylon/Label"), name);
        engine::GameObject* label = h.Find("goBabylon/Label");
        ASSERT_NE(label, nullptr);
        auto* outline = label->GetComponent<TextOutline>();
        ASSERT_NE(outline, nullptr);
        ASSERT_EQ(outline->copies().size(), 8u);
        // One copy stands for all eight here; the text above covers the positions and colours of
        // the full set.
        EXPECT_EQ(outline->copies()[5]->GetComponent<engine::TextMesh>()->text, name);
        EXPECT_EQ(outline->copies()[5]->GetComponent<engine::MeshRenderer>()->sortingOrder, 9);
    }
}
