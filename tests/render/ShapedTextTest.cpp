#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/testing/GameHarness.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/HarnessFixture.h"

using engine::TextAnchor;
using engine::testing::GameHarness;

namespace {

engine::TextLayoutResult Lay(const std::string& s, TextAnchor a = TextAnchor::UpperLeft, engine::Vector2 box = {0, 0},
                             engine::FontStyle style = engine::FontStyle::Normal) {
    engine::TextLayoutSettings st;
    st.fontSize = 24;
    st.alignment = a;
    st.rectSize = box;
    st.fontStyle = style;
    return engine::TextLayout::Layout(s, st);
}

// A glyph as drawn: where it sits and which atlas cell it shows.
struct Quad {
    float x0, x1, y1;
    float u0, v0;
};

std::vector<Quad> LeftToRight(const engine::TextLayoutResult& r) {
    std::vector<Quad> q;
    for (size_t i = 0; i + 3 < r.vertices.size(); i += 4)
        q.push_back({r.vertices[i].position.x, r.vertices[i + 2].position.x, r.vertices[i + 1].position.y,
                     r.vertices[i].uv.x, r.vertices[i].uv.y});
    std::sort(q.begin(), q.end(), [](const Quad& a, const Quad& b) { return a.x0 < b.x0; });
    return q;
}

bool SameGlyph(const Quad& a, const Quad& b) { return a.u0 == b.u0 && a.v0 == b.v0; }

float MinX(const engine::TextLayoutResult& r) {
    float m = 1e9f;
    for (auto& v : r.vertices) m = std::min(m, v.position.x);
    return m;
}
float MaxX(const engine::TextLayoutResult& r) {
    float m = -1e9f;
    for (auto& v : r.vertices) m = std::max(m, v.position.x);
    return m;
}

// "Marhaba" (hello), "ships" and a short sentence, in Arabic.
const std::string kHello = "مرحبا";
const std::string kSentence = "أبحرت السفن من الإسكندرية إلى صور عند الفجر";

}  // namespace

// Arabic goes through the shaper: letters take their joined forms and lam with alef becomes one ligature,
// drawn from the Arabic face; a code point no face has is drawn as "?" like in plain text.
TEST(ShapedText, ArabicIsShapedFromTheFallbackFace) {
    ASSERT_NE(engine::Font::Default(), nullptr);
    EXPECT_EQ(engine::Font::Default()->ShapingFaceOf(U'م', false), engine::Font::kFallbackFace);
    EXPECT_EQ(engine::Font::Default()->ShapingFaceOf(U'A', false), engine::Font::kOwnFace);
    EXPECT_EQ(Lay("لا").glyphCount, 1);
    const auto hello = Lay(kHello);
    EXPECT_EQ(hello.glyphCount, 5);
    // The joined initial meem differs from the meem standing alone.
    EXPECT_FALSE(SameGlyph(LeftToRight(Lay("مر")).back(), LeftToRight(Lay("م")).back()));
    for (auto style : {engine::FontStyle::Bold, engine::FontStyle::Italic})
        EXPECT_EQ(Lay(kHello, TextAnchor::UpperLeft, {0, 0}, style).glyphCount, 5);
    EXPECT_EQ(Lay(kHello + " \xF0\x9F\x9B\xB6").glyphCount, 6);  // a canoe emoji: the "?" glyph
}

// Display order: the Arabic reads from the right, and numbers and Latin words inside it keep their own order;
// a text that starts in Latin reads from the left with the Arabic run turned inside it.
TEST(ShapedText, RunsAreInDisplayOrder) {
    struct Case {
        std::string text, probe;  // the probe's glyph at probeAt is the text's glyph at textAt (from the left)
        int textAt, probeAt;
    };
    const Case cases[] = {
        {kHello + " 12", kHello + " 1", 0, 0},         // "12" left of the word, 1 before 2
        {kHello + " 12", kHello + " 2", 1, 0},
        {kHello + " ABC", kHello + " A", 0, 0},        // the Latin word keeps its order
        {kHello + " ABC", "مر", -1, -1},               // the word's first letter is rightmost
        {"Tyre " + kHello, "T " + kHello, 0, 0},       // Latin first: reads from the left
        {"Tyre " + kHello, "T مر", -1, -1},            // the Arabic run's first letter ends the line
        {"Tyre " + kHello + " 12", "T مر", -1, -1},    // a number after the Arabic run sits left of it
        {"(" + kHello + ")", "(" + std::string("م"), -1, -1},  // brackets mirror: "(" drawn as ")" on the right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " | " + c.probe);
        const auto text = LeftToRight(Lay(c.text));
        const auto probe = LeftToRight(Lay(c.probe));
        ASSERT_FALSE(text.empty());
        ASSERT_FALSE(probe.empty());
        const Quad& a = c.textAt < 0 ? text.back() : text[static_cast<size_t>(c.textAt)];
        const Quad& b = c.probeAt < 0 ? probe.back() : probe[static_cast<size_t>(c.probeAt)];
        EXPECT_TRUE(SameGlyph(a, b));
    }
}

// A text that reads from the right anchors mirrored: told left it sits at the right of its box; told right it
// stays there and centred stays centred; Latin keeps its anchors. Wrapped, its first words open the top line.
TEST(ShapedText, RightToLeftTextsAnchorMirroredAndWrap) {
    const engine::Vector2 box{400, 300};
    const auto arabic = Lay(kHello);
    const float w = arabic.size.x;
    for (auto [text, anchor, atRight] : {std::tuple{kHello, TextAnchor::UpperLeft, true},
                                         std::tuple{kHello, TextAnchor::LowerRight, true},
                                         std::tuple{kHello, TextAnchor::MiddleLeft, true},
                                         std::tuple{std::string("Gold"), TextAnchor::UpperLeft, false},
                                         std::tuple{std::string("Gold"), TextAnchor::UpperRight, true}}) {
        SCOPED_TRACE(text);
        const auto r = Lay(text, anchor, box);
        if (atRight) EXPECT_NEAR(MaxX(r), box.x, 3);
        else EXPECT_LT(MinX(r), 3);
    }
    const auto centred = Lay(kHello, TextAnchor::MiddleCenter, box);
    EXPECT_NEAR(MinX(centred), (box.x - w) / 2, 3);

    const engine::Vector2 narrow{160, 400};
    const auto wrapped = Lay(kSentence, TextAnchor::UpperLeft, narrow);
    EXPECT_GE(wrapped.lineCount, 3);
    EXPECT_LE(wrapped.size.x, narrow.x);
    EXPECT_LE(MaxX(wrapped), narrow.x + 1);
    // The first words come first: the sentence's first letter (alef with hamza) is on the top line's right end.
    const auto firstWord = LeftToRight(Lay("أب"));
    const auto quads = LeftToRight(wrapped);
    const Quad* topRight = nullptr;
    for (const Quad& q : quads)
        if (!topRight || q.y1 > topRight->y1 + 4 || (std::abs(q.y1 - topRight->y1) <= 4 && q.x1 > topRight->x1))
            topRight = &q;
    ASSERT_NE(topRight, nullptr);
    EXPECT_TRUE(SameGlyph(*topRight, firstWord.back()));
    // Preferred size measures the shaped text, as the layout draws it.
    engine::TextLayoutSettings st;
    st.fontSize = 24;
    EXPECT_NEAR(engine::TextLayout::PreferredSize(kHello, st).x, w, 0.5f);
}

// In a scene, a left-anchored Arabic label is drawn against its rectangle's right edge while the Latin one
// beside it stays at the left, and a best-fit Arabic text shrinks by its shaped width until it fits.
TEST(ShapedText, SceneTextsReadFromTheirSide) {
    GameHarness h(testsupport::Options::Fixture("ui"));
    h.LoadScene("RightToLeft");
    h.Step(1);
    auto extent = [&](const char* path) {
        engine::GameObject* go = h.Find(std::string("CanvasUI/") + path);
        EXPECT_NE(go, nullptr) << path;
        auto* text = go->GetComponent<engine::Text>();
        const auto& v = text->GetLocalVertices();
        EXPECT_FALSE(v.empty()) << path;
        float lo = 1e9f, hi = -1e9f;
        for (auto& x : v) lo = std::min(lo, x.position.x), hi = std::max(hi, x.position.x);
        const engine::Rect r = engine::RectTransform::LocalRectOf(go);
        return std::pair{lo - r.x, r.x + r.width - hi};  // gaps to the left and right edges
    };
    const auto [arabicLeft, arabicRight] = extent("Label");
    const auto [latinLeft, latinRight] = extent("Latin");
    EXPECT_LT(arabicRight, 3);
    EXPECT_GT(arabicLeft, 150);
    EXPECT_LT(latinLeft, 3);
    EXPECT_GT(latinRight, 150);
    auto* fitted = h.Find("CanvasUI/Fitted")->GetComponent<engine::Text>();
    EXPECT_LT(fitted->drawnFontSize(), 30);
    EXPECT_GE(fitted->drawnFontSize(), 8);
    const auto [fitLeft, fitRight] = extent("Fitted");
    EXPECT_GE(fitLeft, -0.5f);
    EXPECT_GE(fitRight, -0.5f);
}
