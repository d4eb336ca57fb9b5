/*
 * Turns a component's text settings into cached glyph quads and a box around them. Scene settings
 * fill the fields, and Glyphs() compares those that shape the layout, plus the font's atlas
 * generation, with the values of the last build. On a match it hands back the stored result;
 * otherwise TextLayout makes new quads and the local box is measured from them. bounds() goes
 * through the same cache first, so the two can be called in either order.
 */
#include "engine/render/TextMesh.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Settings.h"
#include "engine/render/Font.h"

namespace engine {

REGISTER_COMPONENT(TextMesh);

namespace {
constexpr int kDefaultFontSize = 13;

// The plain fields a scene entry sets; a dump shows the text alone.
const Field<TextMesh> kFields[] = {{"text", &TextMesh::text},
                                   {"fontSize", &TextMesh::fontSize, kNotDumped},
                                   {"characterSize", &TextMesh::characterSize, kNotDumped},
                                   {"lineSpacing", &TextMesh::lineSpacing, kNotDumped},
                                   {"tabSize", &TextMesh::tabSize, kNotDumped},
                                   {"offsetZ", &TextMesh::offsetZ, kNotDumped},
                                   {"richText", &TextMesh::richText, kNotDumped}};

int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower
}  // namespace

void TextMesh::Awake() {
    if (!GetComponent<MeshRenderer>()) gameObject->AddComponent<MeshRenderer>();
}

void TextMesh::Deserialize(const Settings& s) {
    ReadFields(s, *this, kFields);
    s.Read("color", color);
    // A missing entry leaves the field as it is; the current value is also passed as the parser's
    // fallback.
    if (s.Has("anchor")) anchor = ParseTextAnchor(s.String("anchor"), anchor);
    if (s.Has("fontStyle")) fontStyle = ParseFontStyle(s.String("fontStyle"), fontStyle);
    std::string a = s.String("alignment", "");
    if (a == "Left") alignment = TextAlignment::Left;
    else if (a == "Center") alignment = TextAlignment::Center;
    else if (a == "Right") alignment = TextAlignment::Right;
    else if (!a.empty()) Log::Warning("TextMesh on \"" + gameObject->name + "\": unknown alignment \"" + a + "\"");
    // No font entry keeps the present face. If loading yields null, Glyphs() uses the default
    // face.
    std::string f = s.String("font", "");
    if (!f.empty()) font = Font::Load(f);
}

void TextMesh::DumpExtra(nlohmann::json& j) const { DumpFields(j, *this, kFields); }

// A field that Glyphs() starts to use must be added here and to Built, or changing it will leave
// old quads in place.
TextMesh::Built TextMesh::Key() const {
    Built k;
    k.text = text;
    k.fontSize = fontSize;
    k.characterSize = characterSize;
    k.lineSpacing = lineSpacing;
    k.offsetZ = offsetZ;
    k.anchor = anchor;
    k.alignment = alignment;
    k.color = color;
    k.fontStyle = fontStyle;
    k.font = font.get();
    // A fresh built_ has valid false, so the first comparison always fails and forces a build.
    k.valid = true;
    return k;
}

const TextLayoutResult& TextMesh::Glyphs() {
    std::shared_ptr<Font> face = font ? font : Font::Default();
    Built key = Key();
    key.generation = face ? face->generation() : 0;
    if (key == built_) return glyphs_;
    // Stored before the layout runs, so the check below can tell whether the generation moved
    // meanwhile.
    built_ = key;

    TextLayoutSettings ls;
    ls.font = face;
    ls.fontSize = fontSize > 0 ? fontSize : kDefaultFontSize;
    ls.fontStyle = fontStyle;
    ls.color = color;
    ls.lineSpacing = lineSpacing;
    // The anchor places the block on the object; the alignment lines up its rows
    // inside the block (a box as wide as the widest line).
    static const TextAnchor byRowColumn[3][3] = {
        {TextAnchor::UpperLeft, TextAnchor::UpperCenter, TextAnchor::UpperRight},
        {TextAnchor::MiddleLeft, TextAnchor::MiddleCenter, TextAnchor::MiddleRight},
        {TextAnchor::LowerLeft, TextAnchor::LowerCenter, TextAnchor::LowerRight}};
    // Row from the anchor, column from the alignment: UpperRight with Left gives UpperLeft here,
    // while the pivot below becomes 1 and puts the box's right edge on the object.
    ls.alignment = byRowColumn[Row(anchor)][static_cast<int>(alignment)];
    ls.wrap = false;
    // Measured with the same settings, so font, size, style and spacing must be set first.
    ls.rectSize = {face ? TextLayout::PreferredSize(text, ls).x : 0.0f, 0.0f};
    ls.pivot = {Column(anchor) * 0.5f, 0.0f};
    ls.origin = {0, 0};
    // For example, fontSize 20 and characterSize 0.5 give a scale of 0.05, so an em is 1 unit.
    ls.scale = characterSize * 0.1f;
    ls.z = offsetZ;
    glyphs_ = face ? TextLayout::Layout(text, ls) : TextLayoutResult{};
    // The atlas may have grown while laying out: that moves UVs, so lay out again.
    if (face && face->generation() != built_.generation) {
        built_.generation = face->generation();
        glyphs_ = TextLayout::Layout(text, ls);
    }

    // Inverted limits let the first vertex set both corners. Without vertices they stay inverted,
    // so the box keeps its default instead.
    Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const auto& v : glyphs_.vertices) {
        lo = glm::min(lo, Vector3(v.position, offsetZ));
        hi = glm::max(hi, Vector3(v.position, offsetZ));
    }
    localBounds_ = Bounds{};
    if (!glyphs_.vertices.empty()) localBounds_.SetMinMax(lo, hi);
    return glyphs_;
}

// Despite the const, this may rewrite the cached quads and box.
Bounds TextMesh::bounds() const {
    const_cast<TextMesh*>(this)->Glyphs();  // a cache: lays out only after a change
    return localBounds_.Transformed(transform()->localToWorldMatrix());
}

}  // namespace engine
