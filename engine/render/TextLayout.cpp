/*
 * Turns UTF-8 text into textured glyph quads, four vertices each, and measures text without
 * drawing it. Both entry points decode to code points, break them into lines through a Measurer
 * and build the block height from the font's metrics. Layout then works in two passes: it places
 * every glyph on its baseline first and computes the UVs afterwards, because requesting glyphs can
 * change the atlas. Positions stay in layout units until the final step applies scale and origin.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/render/Font.h"

namespace engine {
namespace {
constexpr float kItalicShear = 0.2f;  // x shift per unit of height above the baseline

// Drops separators and case, so "Bold-And Italic" and "bold_and_italic" both become
// "boldanditalic".
std::string Simplify(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '-' && c != '_' && c != ' ') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct Line {
    size_t begin, end;  // code point range, end exclusive (break characters excluded)
    float width;
};

struct Measurer {
    Font& font;
    int size;
    bool bold;
    // A tab counts as four spaces, and a missing glyph takes the width of '?', or zero if that is
    // missing too. The placing loop in Layout makes the same substitutions, so measured and drawn
    // widths agree.
    float Advance(char32_t c) {
        if (c == U'\t') {
            const GlyphInfo* g = font.GetGlyph(U' ', size, bold);
            return g ? g->advance * 4 : size;
        }
        const GlyphInfo* g = font.GetGlyph(c, size, bold);
        if (!g) g = font.GetGlyph(U'?', size, bold);
        return g ? g->advance : 0.0f;
    }
    float Width(const std::u32string& t, size_t b, size_t e) {
        float w = 0;
        for (size_t i = b; i < e; ++i) {
            w += Advance(t[i]);
            // Kerning applies only between neighbours inside the range, never across a line break.
            if (i + 1 < e) w += font.Kerning(t[i], t[i + 1], size, bold);
        }
        return w;
    }
};

// Returns at least one line, even for empty text, so callers can use lines.size() - 1. Text ending
// in a newline yields a final empty line. A maxWidth of zero or less turns wrapping off.
std::vector<Line> BreakLines(const std::u32string& t, Measurer& m, float maxWidth) {
    std::vector<Line> lines;
    size_t start = 0;
    while (true) {
        size_t nl = t.find(U'\n', start);
        size_t end = nl == std::u32string::npos ? t.size() : nl;
        size_t e = end;
        if (e > start && t[e - 1] == U'\r') --e;
        // Greedy wrap at spaces; a word wider than the line is broken between characters.
        size_t b = start;
        if (maxWidth <= 0) {
            lines.push_back({b, e, m.Width(t, b, e)});
        } else {
            while (true) {
                float w = 0;
                size_t i = b, lastSpace = std::u32string::npos;
                for (; i < e; ++i) {
                    float a = m.Advance(t[i]);
                    if (t[i] == U' ') lastSpace = i;
                    // Requiring i > b puts at least one character on each line, without which a
                    // very narrow box would loop forever. Spaces may overhang the edge, and the
                    // 0.01 absorbs float rounding.
                    if (w + a > maxWidth + 0.01f && i > b && t[i] != U' ') break;
                    w += a;
                }
                if (i >= e) {
                    lines.push_back({b, e, m.Width(t, b, e)});
                    break;
                }
                // With characters 10 wide and maxWidth 40, "aa bbb" overflows at index 4; the last
                // space is at 2, so the lines are "aa" and "bbb". Without a usable space the cut
                // falls at the overflowing character itself.
                size_t cut = (lastSpace != std::u32string::npos && lastSpace > b) ? lastSpace : i;
                size_t lineEnd = cut;
                while (lineEnd > b && t[lineEnd - 1] == U' ') --lineEnd;
                lines.push_back({b, lineEnd, m.Width(t, b, lineEnd)});
                b = cut;
                while (b < e && t[b] == U' ') ++b;
                if (b >= e) break;
            }
        }
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }
    return lines;
}
}  // namespace

FontStyle ParseFontStyle(const std::string& name, FontStyle def) {
    std::string s = Simplify(name);
    if (s == "normal") return FontStyle::Normal;
    if (s == "bold") return FontStyle::Bold;
    if (s == "italic") return FontStyle::Italic;
    if (s == "boldanditalic" || s == "bolditalic") return FontStyle::BoldAndItalic;
    return def;
}

std::u32string TextLayout::DecodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length; 0 marks a stray continuation byte or an invalid
        // lead.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // Bad or truncated input costs one replacement character and one byte, so decoding resumes
        // at the very next byte.
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) { ok = false; break; }
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok || cp > 0x10FFFF) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Measures without wrapping, whatever st.wrap and rectSize say; only explicit newlines start new
// lines.
Vector2 TextLayout::PreferredSize(const std::string& utf8, const TextLayoutSettings& st) {
    std::shared_ptr<Font> font = st.font ? st.font : Font::Default();
    if (!font || utf8.empty()) return {0, 0};
    bool bold = st.fontStyle == FontStyle::Bold || st.fontStyle == FontStyle::BoldAndItalic;
    int size = std::clamp(st.fontSize, 1, 512);
    Measurer m{*font, size, bold};
    auto text = DecodeUtf8(utf8);
    auto lines = BreakLines(text, m, 0);
    float w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    float lineH = font->LineHeight(size, bold) * st.lineSpacing;
    float h = (font->Ascent(size, bold) - font->Descent(size, bold)) + lineH * (lines.size() - 1);
    return {w, h};
}

TextLayoutResult TextLayout::Layout(const std::string& utf8, const TextLayoutSettings& st) {
    TextLayoutResult res;
    std::shared_ptr<Font> font = st.font ? st.font : Font::Default();
    if (!font) return res;
    res.texture = font->atlas();
    // Empty text still reports the atlas and its generation, with no vertices.
    if (utf8.empty()) {
        res.atlasGeneration = font->generation();
        return res;
    }
    bool bold = st.fontStyle == FontStyle::Bold || st.fontStyle == FontStyle::BoldAndItalic;
    bool italic = st.fontStyle == FontStyle::Italic || st.fontStyle == FontStyle::BoldAndItalic;
    int size = std::clamp(st.fontSize, 1, 512);
    Measurer m{*font, size, bold};
    auto text = DecodeUtf8(utf8);
    float maxWidth = st.wrap ? st.rectSize.x : 0.0f;
    auto lines = BreakLines(text, m, maxWidth);

    float ascent = font->Ascent(size, bold), descent = font->Descent(size, bold);
    float lineH = font->LineHeight(size, bold) * st.lineSpacing;
    // Line spacing counts only between lines: ascent 12, descent -4, line height 20 and three
    // lines give 16 + 40 = 56.
    float blockH = (ascent - descent) + lineH * static_cast<float>(lines.size() - 1);
    float widest = 0;
    for (auto& l : lines) widest = std::max(widest, l.width);
    res.size = {widest, blockH};
    res.lineCount = static_cast<int>(lines.size());

    // Box in layout units, its bottom-left relative to the origin point.
    Vector2 box = st.rectSize;
    Vector2 boxMin = -st.pivot * box;
    int a = static_cast<int>(st.alignment);
    // The alignment value is read as a 3 by 3 grid, row by row: 5 gives col 2, row 1, which is
    // middle right.
    int col = a % 3, row = a / 3;  // row 0 upper, 1 middle, 2 lower
    float top;
    // For the middle row, a box of height 100 starting at -50 with a block of 40 gives top = 20,
    // so the text spans 20 to -20.
    if (row == 0) top = boxMin.y + box.y;
    else if (row == 1) top = boxMin.y + (box.y + blockH) * 0.5f;
    else top = boxMin.y + blockH;

    // Every glyph is placed first; the atlas may grow meanwhile, so UVs come after.
    struct Placed {
        // Held across later GetGlyph calls and read again in the second pass, so the font must
        // keep glyph records in place.
        const GlyphInfo* g;
        float x, y;  // bitmap bottom-left, layout units
        float baseline;
    };
    std::vector<Placed> placed;
    placed.reserve(text.size());
    float baseline = top - ascent;
    for (auto& l : lines) {
        float x = boxMin.x;
        if (col == 1) x = boxMin.x + (box.x - l.width) * 0.5f;
        else if (col == 2) x = boxMin.x + box.x - l.width;
        // Line starts and baselines snap to whole layout units. The running baseline itself stays
        // unrounded, so rounding errors don't add up over many lines.
        x = std::round(x);
        float by = std::round(baseline);
        for (size_t i = l.begin; i < l.end; ++i) {
            char32_t c = text[i];
            const GlyphInfo* g = c == U'\t' ? nullptr : font->GetGlyph(c, size, bold);
            if (!g && c != U'\t') g = font->GetGlyph(U'?', size, bold);
            // Glyphs without a bitmap get no quad but still advance x below. The bitmap's bottom
            // is its top, maxY, minus its height.
            if (g && g->width > 0)
                placed.push_back({g, x + g->minX, by + g->maxY - g->height, by});
            x += m.Advance(c);
            if (i + 1 < l.end) x += font->Kerning(c, text[i + 1], size, bold);
        }
        baseline -= lineH;
    }

    // Read only after all glyphs were requested; an earlier size could give wrong UVs if the atlas
    // grew.
    const Texture& atlas = *font->atlas();
    float invW = 1.0f / atlas.width, invH = 1.0f / atlas.height;
    res.vertices.reserve(placed.size() * 4);
    auto out = [&](float x, float y, float u, float v) {
        UIVertex vert;
        vert.position = st.origin + Vector2(x, y) * st.scale;
        vert.uv = {u, v};
        vert.color = st.color;
        res.vertices.push_back(vert);
    };
    for (auto& p : placed) {
        float x0 = p.x, y0 = p.y, x1 = p.x + p.g->width, y1 = p.y + p.g->height;
        float u0 = p.g->atlasX * invW, v0 = p.g->atlasY * invH;
        float u1 = (p.g->atlasX + p.g->width) * invW, v1 = (p.g->atlasY + p.g->height) * invH;
        // The slant grows with distance from the baseline: an edge 10 above shifts right by 2, one
        // 5 below shifts left by 1. Line widths ignore it.
        float s0 = italic ? (y0 - p.baseline) * kItalicShear : 0.0f;
        float s1 = italic ? (y1 - p.baseline) * kItalicShear : 0.0f;
        out(x0 + s0, y0, u0, v0);  // bottom-left
        out(x0 + s1, y1, u0, v1);  // top-left
        out(x1 + s1, y1, u1, v1);  // top-right
        out(x1 + s0, y0, u1, v0);  // bottom-right
    }
    // Counts quads, not characters: spaces without a bitmap and tabs are left out.
    res.glyphCount = static_cast<int>(placed.size());
    // Taken after the last glyph request, so it belongs to the atlas state the UVs were computed
    // from.
    res.atlasGeneration = font->generation();
    return res;
}

}  // namespace engine
