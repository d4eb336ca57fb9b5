#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Settings.h"
#include "engine/render/Font.h"

namespace engine {

REGISTER_COMPONENT(Text);

void Text::Deserialize(const Settings& s) {
    Graphic::Deserialize(s);
    s.Read("text", text);
    s.Read("fontSize", fontSize);
    s.Read("wrap", wrap);
    s.Read("lineSpacing", lineSpacing);
    if (s.Has("fontStyle")) fontStyle = ParseFontStyle(s.String("fontStyle"), fontStyle);
    if (s.Has("alignment")) alignment = ParseTextAnchor(s.String("alignment"), alignment);
    if (s.Has("font")) {
        std::string path = s.String("font");
        font = path.empty() ? nullptr : Font::Load(path);  // missing: logged once, drawn with the default
    }
}

void Text::DumpExtra(nlohmann::json& j) const { j["text"] = text; }

void Text::SetText(const std::string& value) {
    if (value == text) return;
    text = value;
    SetVerticesDirty();
}

std::shared_ptr<Texture> Text::mainTexture() const {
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

bool Text::NeedsRebuild() const {
    Font* f = font ? font.get() : Font::Default().get();
    return built_.text != text || built_.fontSize != fontSize || built_.fontStyle != fontStyle ||
           built_.alignment != alignment || built_.wrap != wrap || built_.lineSpacing != lineSpacing ||
           built_.font != f || (f && built_.generation != f->generation());
}

void Text::PopulateMesh(std::vector<UIVertex>& out, float pixelsPerUnit) {
    std::shared_ptr<Font> f = font ? font : Font::Default();
    built_ = {text, fontSize, fontStyle, alignment, wrap, lineSpacing, f.get(), f ? f->generation() : 0};
    if (!f || text.empty() || fontSize <= 0) return;
    Rect r = RectTransform::LocalRectOf(gameObject);
    // Rasterise at the on-screen size so glyphs stay crisp at any canvas scale.
    int raster = std::clamp(static_cast<int>(std::lround(fontSize * pixelsPerUnit)), 1, 512);
    float unitsPerRaster = static_cast<float>(fontSize) / raster;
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
    built_.generation = res.atlasGeneration;
    out.reserve(res.vertices.size() / 4 * 6);
    for (size_t i = 0; i + 3 < res.vertices.size(); i += 4)
        for (int k : {0, 1, 2, 0, 2, 3}) out.push_back(res.vertices[i + k]);
}

}  // namespace engine
