/*
 * Turns a string into textured triangles for a UI graphic. PopulateMesh lays the text out at its
 * pixel size, scales the result back to canvas units and keeps a snapshot of its inputs in built_.
 * NeedsRebuild compares that snapshot with the current fields, so direct writes to the public
 * fields are noticed as well as SetText.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Settings.h"
#include "engine/render/Font.h"

namespace engine {

REGISTER_COMPONENT(Text);

namespace {
// The plain fields a scene entry sets; a dump shows the text alone.
const Field<Text> kFields[] = {{"text", &Text::text},
                               {"fontSize", &Text::fontSize, kNotDumped},
                               {"wrap", &Text::wrap, kNotDumped},
                               {"lineSpacing", &Text::lineSpacing, kNotDumped},
                               {"bestFit", &Text::bestFit, kNotDumped},
                               {"minSize", &Text::minSize, kNotDumped}};
}  // namespace

void Text::Deserialize(const Settings& s) {
    Graphic::Deserialize(s);
    ReadFields(s, *this, kFields);
    if (s.Has("fontStyle")) fontStyle = ParseFontStyle(s.String("fontStyle"), fontStyle);
    if (s.Has("alignment")) alignment = ParseTextAnchor(s.String("alignment"), alignment);
    if (s.Has("font")) {
        std::string path = s.String("font");
        font = path.empty() ? nullptr : Font::Load(path);  // missing: logged once, drawn with the default
    }
}

void Text::DumpExtra(nlohmann::json& j) const { DumpFields(j, *this, kFields); }

void Text::SetText(const std::string& value) {
    if (value == text) return;
    text = value;
    SetVerticesDirty();
}

std::shared_ptr<Texture> Text::mainTexture() const {
    // NeedsRebuild and PopulateMesh pick the font the same way; the choices must agree, or the
    // mesh would be drawn with another font's atlas.
    std::shared_ptr<Font> f = font ? font : Font::Default();
    return f ? f->atlas() : nullptr;
}

Vector2 Text::preferredSize() const {
    TextLayoutSettings st;
    st.font = font;
    st.fontSize = fontSize;
    st.fontStyle = fontStyle;
    st.lineSpacing = lineSpacing;
    return TextLayout::PreferredSize(text, st);
}

int Text::drawnFontSize() const {
    if (!bestFit || text.empty()) return fontSize;
    const Rect r = RectTransform::LocalRectOf(gameObject);
    TextLayoutSettings st;
    st.font = font;
    st.fontStyle = fontStyle;
    st.lineSpacing = lineSpacing;
    st.wrap = wrap;
    st.rectSize = {r.width, 0};
    // The inner max keeps the clamp's bounds in order. A minSize above fontSize never enlarges the
    // text: fontSize 14 with minSize 20 gives 14, and the loop is skipped.
    const int smallest = std::clamp(minSize, 1, std::max(fontSize, 1));
    // Going downwards makes the first fit the largest. With fontSize 14 and minSize 10 it measures
    // 14, 13, 12 and 11, then returns 10 unmeasured, even if that overflows.
    for (int size = fontSize; size > smallest; --size) {
        st.fontSize = size;
        // Wrapped text must fit in height with no word wider than the box; unwrapped text in both.
        const Vector2 need = wrap ? TextLayout::Layout(text, st).size : TextLayout::PreferredSize(text, st);
        if (need.x <= r.width + 0.01f && need.y <= r.height + 0.01f) return size;
    }
    return smallest;
}

bool Text::NeedsRebuild() const {
    Font* f = font ? font.get() : Font::Default().get();
    const Vector2 rectSize = bestFit ? RectTransform::LocalRectOf(gameObject).size() : Vector2{0, 0};
    return built_.text != text || built_.fontSize != fontSize || built_.fontStyle != fontStyle ||
           built_.alignment != alignment || built_.wrap != wrap || built_.lineSpacing != lineSpacing ||
           built_.bestFit != bestFit || built_.rectSize != rectSize || built_.font != f ||
           (f && built_.generation != f->generation());
}

void Text::PopulateMesh(std::vector<UIVertex>& out, float pixelsPerUnit) {
    std::shared_ptr<Font> f = font ? font : Font::Default();
    Rect r = RectTransform::LocalRectOf(gameObject);
    // Stored before the early return, so empty text or a null font still counts as built. The
    // values follow the declaration order of Built's fields.
    built_ = {text,     fontSize, fontStyle,  alignment, wrap, lineSpacing, bestFit, bestFit ? r.size() : Vector2{0, 0},
              f.get(), f ? f->generation() : 0};
    if (!f || text.empty() || fontSize <= 0) return;
    const int size = drawnFontSize();
    // Rasterise at the on-screen size so glyphs stay crisp at any canvas scale.
    int raster = std::clamp(static_cast<int>(std::lround(size * pixelsPerUnit)), 1, 512);
    // Derived from the clamped raster size, so the drawn size holds even at the limits. Size 14 at
    // 2 pixels per unit gives raster 28 and 0.5 units per pixel; a rectangle 100 units wide is
    // laid out as 200.
    float unitsPerRaster = static_cast<float>(size) / raster;
    TextLayoutSettings st;
    st.font = f;
    st.fontSize = raster;
    st.fontStyle = fontStyle;
    st.color = EffectiveColor();
    st.alignment = alignment;
    st.rectSize = r.size() / unitsPerRaster;
    st.pivot = {0, 0};
    st.wrap = wrap;
    st.lineSpacing = lineSpacing;
    st.origin = {r.x, r.y};
    st.scale = unitsPerRaster;
    TextLayoutResult res = TextLayout::Layout(text, st);
    // Replaces the number read before layout. If layout itself advanced the atlas, the older
    // number would make NeedsRebuild ask for another rebuild.
    built_.generation = res.atlasGeneration;
    out.reserve(res.vertices.size() / 4 * 6);
    // Each group of four vertices becomes two triangles sharing corners 0 and 2, so 8 vertices
    // give 12.
    for (size_t i = 0; i + 3 < res.vertices.size(); i += 4)
        for (int k : {0, 1, 2, 0, 2, 3}) out.push_back(res.vertices[i + k]);
}

}  // namespace engine
