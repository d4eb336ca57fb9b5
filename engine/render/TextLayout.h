#pragma once
// Turns a string into glyph quads: shared by UI texts (screen pixels) and
// world-space text meshes (local units). Output corners per glyph, in order:
// bottom-left, top-left, top-right, bottom-right (4 vertices a glyph), ready
// for UIDrawList::AddQuad or a mesh. UVs point into the font's glyph atlas.
// Text with Arabic or other right-to-left letters, or with code points only the
// fallback face has, is shaped (HarfBuzz), put in display order (FriBidi) and
// anchored mirrored; any other text is laid out code point by code point.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/TextAnchor.h"
#include "engine/render/UIDrawList.h"

namespace engine {

class Font;
class Texture;

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

FontStyle ParseFontStyle(const std::string& name, FontStyle def = FontStyle::Normal);

struct TextLayoutSettings {
    std::shared_ptr<Font> font;   // nullptr = Font::Default()
    int fontSize = 14;            // glyph raster size in pixels (one layout unit = one pixel)
    FontStyle fontStyle = FontStyle::Normal;
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Box the text is aligned in, in layout units. A zero width never wraps;
    // a zero box aligns the text around the origin point itself (text meshes).
    Vector2 rectSize{0, 0};
    // Which point of the box sits at `origin`: (0, 0) bottom-left, (0.5, 0.5) centre.
    Vector2 pivot{0, 0};
    bool wrap = true;             // break lines at spaces to fit rectSize.x
    float lineSpacing = 1.0f;     // multiplies the font's line height
    // Output = origin + layoutUnits * scale (y up). UI: origin = rect corner in
    // screen pixels, scale 1. Text meshes: origin 0, scale = world units per pixel.
    Vector2 origin{0, 0};
    float scale = 1.0f;
    float z = 0.0f;               // not used by UI; kept for mesh builders
};

struct TextLayoutResult {
    std::vector<UIVertex> vertices;     // 4 per visible glyph (spaces emit none)
    std::shared_ptr<Texture> texture;   // the glyph atlas (R8) the UVs refer to
    Vector2 size{0, 0};                 // width of the widest line, height of all lines (layout units)
    int lineCount = 0;
    int glyphCount = 0;                 // visible glyphs
    unsigned atlasGeneration = 0;       // UVs are stale once the font's atlas generation moves on
};

class TextLayout {
public:
    // Lays out UTF-8 text ("\n" breaks lines; malformed bytes become U+FFFD).
    static TextLayoutResult Layout(const std::string& utf8, const TextLayoutSettings& settings);
    // Unwrapped size of the text in layout units (preferred size for layouts).
    static Vector2 PreferredSize(const std::string& utf8, const TextLayoutSettings& settings);
    // True when the text's first strong letter reads from the right (Arabic, Hebrew).
    static bool ReadsRightToLeft(const std::u32string& text);
    // The anchor a text is drawn at: a text that reads from the right anchors right where told left.
    static TextAnchor ReadingAnchor(TextAnchor anchor, bool rightToLeft);
    // Decodes UTF-8 into code points.
    static std::u32string DecodeUtf8(const std::string& utf8);
};

}  // namespace engine
