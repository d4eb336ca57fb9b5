#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/testing/GameHarness.h"
#include "engine/render/Font.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UIDrawList.h"
#include "tests/support/HarnessFixture.h"

using engine::testing::GameHarness;
using engine::testing::HarnessOptions;

namespace {

// Paints every vertex red and remembers how many it saw.
class PaintRed : public engine::MeshEffect {
public:
    size_t seen = 0;
    int runs = 0;
    void ModifyMesh(std::vector<engine::UIVertex>& v) override {
        seen = v.size();
        ++runs;
        for (auto& x : v) x.color = {1, 0, 0, 1};
    }
};
REGISTER_COMPONENT(PaintRed);

HarnessOptions Fixture() { return testsupport::Options::Fixture("ui"); }

engine::TextLayoutResult Lay(const std::string& s, engine::TextAnchor a = engine::TextAnchor::UpperLeft,
                             engine::Vector2 box = {0, 0}, bool wrap = true) {
    engine::TextLayoutSettings st;
    st.fontSize = 24;
    st.alignment = a;
    st.rectSize = box;
    st.wrap = wrap;
    return engine::TextLayout::Layout(s, st);
}

}  // namespace

TEST(UiText, LatinAndCyrillicLayOutVisibleGlyphs) {
    ASSERT_NE(engine::Font::Default(), nullptr);
    for (const std::string s : {"Hello", "Привет", "Ёжик, щука!"}) {
        auto r = Lay(s);
        auto cps = engine::TextLayout::DecodeUtf8(s);
        int visible = 0;
        for (char32_t c : cps) visible += c != U' ';
        EXPECT_EQ(r.glyphCount, visible) << s;
        EXPECT_EQ(r.vertices.size(), static_cast<size_t>(visible) * 4) << s;
        EXPECT_GT(r.size.x, 0) << s;
        for (size_t i = 0; i + 3 < r.vertices.size(); i += 4) {
            EXPECT_GT(r.vertices[i + 2].position.x, r.vertices[i].position.x) << s;
            EXPECT_GT(r.vertices[i + 2].uv.x, r.vertices[i].uv.x) << s;
        }
        ASSERT_NE(r.texture, nullptr);
        EXPECT_EQ(r.texture->format, engine::TextureFormat::R8);
    }
    // The advance of each Cyrillic letter is real: "Привет" is wider than "При".
    EXPECT_GT(Lay("Привет").size.x, Lay("При").size.x + 20);
    // Broken UTF-8 does not stop the rest of the line.
    EXPECT_EQ(Lay(std::string("A\xC3") + "B").glyphCount, 3);  // A, replacement, B
}

TEST(UiText, AlignmentWrapAndStyles) {
    engine::Vector2 box{300, 200};
    auto left = Lay("Gold", engine::TextAnchor::UpperLeft, box);
    auto center = Lay("Gold", engine::TextAnchor::MiddleCenter, box);
    auto right = Lay("Gold", engine::TextAnchor::LowerRight, box);
    auto minX = [](const engine::TextLayoutResult& r) {
        float m = 1e9f;
        for (auto& v : r.vertices) m = std::min(m, v.position.x);
        return m;
    };
    auto maxY = [](const engine::TextLayoutResult& r) {
        float m = -1e9f;
        for (auto& v : r.vertices) m = std::max(m, v.position.y);
        return m;
    };
    EXPECT_LT(minX(left), 5);
    EXPECT_NEAR(minX(center), (300 - center.size.x) / 2, 3);
    EXPECT_NEAR(minX(right), 300 - right.size.x, 3);
    EXPECT_GT(maxY(left), 180);
    EXPECT_LT(maxY(right), 40);

    std::string longText = "the fleet sails at dawn to the far harbour";
    EXPECT_EQ(Lay(longText, engine::TextAnchor::UpperLeft, {150, 400}).lineCount > 2, true);
    EXPECT_EQ(Lay(longText, engine::TextAnchor::UpperLeft, {150, 400}, false).lineCount, 1);
    EXPECT_EQ(Lay("one\ntwo\nthree").lineCount, 3);

    engine::TextLayoutSettings st;
    st.fontSize = 24;
    auto normal = engine::TextLayout::Layout("Iron", st);
    st.fontStyle = engine::FontStyle::Bold;
    auto bold = engine::TextLayout::Layout("Iron", st);
    st.fontStyle = engine::FontStyle::Italic;
    auto italic = engine::TextLayout::Layout("Iron", st);
    EXPECT_GT(bold.size.x, normal.size.x);
    // Italic shears: the top edge of the first glyph leans right of its bottom.
    EXPECT_GT(italic.vertices[1].position.x, italic.vertices[0].position.x);

    // World text: local units through a scale, aligned around the origin.
    st.fontStyle = engine::FontStyle::Normal;
    st.alignment = engine::TextAnchor::MiddleCenter;
    st.scale = 0.01f;
    auto world = engine::TextLayout::Layout("Iron", st);
    EXPECT_NEAR(minX(world), -normal.size.x * 0.01f / 2, 0.03f);
}

TEST(UiText, MeshEffectsEditTheTextVerticesInComponentOrder) {
    GameHarness h(Fixture());
    h.LoadScene("Lists");
    h.Step(1);
    engine::GameObject* title = h.Find("CanvasUI/Title");
    auto* text = title->GetComponent<engine::Text>();
    auto* shadow = title->GetComponent<engine::Shadow>();
    const size_t glyphVerts = 4 * 6;  // "Флот": four glyphs, two triangles each

    const auto& v = text->GetLocalVertices();
    ASSERT_EQ(v.size(), glyphVerts * 2);
    for (size_t i = 0; i < glyphVerts; ++i) {
        // The shadow copy stays in place in the list, offset and recoloured; the glyph goes last.
        EXPECT_FLOAT_EQ(v[i].position.x, v[i + glyphVerts].position.x + 2);
        EXPECT_FLOAT_EQ(v[i].position.y, v[i + glyphVerts].position.y - 2);
        EXPECT_FLOAT_EQ(v[i].color.a, 0.5f);
        EXPECT_FLOAT_EQ(v[i].color.r, 0.0f);
        EXPECT_EQ(v[i + glyphVerts].color, engine::Color::White());
    }

    auto* red = title->AddComponent<PaintRed>();
    const auto& v2 = text->GetLocalVertices();
    EXPECT_EQ(red->seen, glyphVerts * 2);  // runs after the shadow
    EXPECT_EQ(v2.back().color, (engine::Color{1, 0, 0, 1}));

    // Nothing changed: no rebuild. Switching an effect off rebuilds without it.
    int runs = red->runs;
    text->GetLocalVertices();
    EXPECT_EQ(red->runs, runs);
    shadow->enabled = false;
    EXPECT_EQ(text->GetLocalVertices().size(), glyphVerts);
    EXPECT_EQ(red->seen, glyphVerts);
    text->SetText("Флоты");
    EXPECT_EQ(text->GetLocalVertices().size(), glyphVerts + 6);

    // The frame's draw list carries the text on the glyph atlas as coverage.
    engine::UIDrawList list;
    ASSERT_TRUE(static_cast<bool>(engine::UIDrawList::producer));
    engine::UIDrawList::producer(list);
    bool sawText = false;
    for (auto& b : list.batches)
        if (b.alphaTexture && b.texture == engine::Font::Default()->atlas()) sawText = sawText || !b.vertices.empty();
    EXPECT_TRUE(sawText);
}

// A best-fit text is drawn at the largest size, from its own down to its floor, at which it fits its rectangle,
// wrapped or not, and follows its rectangle when that changes.
TEST(UiText, BestFitShrinksToTheRectangleDownToItsFloor) {
    GameHarness h(Fixture());
    h.LoadScene("Lists");
    h.Step(1);
    engine::GameObject* title = h.Find("CanvasUI/Title");
    auto* text = title->GetComponent<engine::Text>();
    title->GetComponent<engine::Shadow>()->enabled = false;
    auto* rect = engine::RectTransform::Of(title);
    rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};  // a box of its own size, not the canvas' width
    struct Case {
        const char* text;
        engine::Vector2 box;
        bool wrap;
        int drawn;  // 0: smaller than 24 but above the floor
    } cases[] = {
        {"Флот", {200, 40}, false, 24},                // fits as it is
        {"Тяжёлый шаллоп", {150, 40}, false, 0},       // one line, smaller
        {"Тяжёлый шаллоп", {150, 40}, true, 0},        // two lines, each smaller
        {"Тяжёлый шаллоп", {20, 40}, false, 12},       // never fits: the floor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.wrap ? " wrapped" : "") + " in " + std::to_string(int(c.box.x)));
        text->fontSize = 24;
        text->minSize = 12;
        text->bestFit = true;
        text->wrap = c.wrap;
        text->SetText(c.text);
        rect->sizeDelta = c.box;
        const int size = text->drawnFontSize();
        if (c.drawn) {
            EXPECT_EQ(size, c.drawn);
        } else {
            EXPECT_GT(size, 12);
            EXPECT_LT(size, 24);
        }
        if (c.drawn == 12) continue;
        // The drawn glyphs lie inside the rectangle, and one size up would not have fitted.
        float left = 1e9f, right = -1e9f;
        for (const auto& v : text->GetLocalVertices()) {
            left = std::min(left, v.position.x);
            right = std::max(right, v.position.x);
        }
        EXPECT_LE(right - left, c.box.x + 0.5f);
        if (!c.drawn) {
            engine::TextLayoutSettings st;
            st.fontSize = size + 1;
            st.wrap = c.wrap;
            st.rectSize = {c.box.x, 0};
            const engine::Vector2 bigger = c.wrap ? engine::TextLayout::Layout(c.text, st).size
                                                  : engine::TextLayout::PreferredSize(c.text, st);
            EXPECT_TRUE(bigger.x > c.box.x || bigger.y > c.box.y);
        }
    }
    // Without a best fit the size is the text's own.
    text->bestFit = false;
    EXPECT_EQ(text->drawnFontSize(), 24);
}
