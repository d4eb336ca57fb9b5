#include "engine/render/TextLayout.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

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
    float Advance(char32_t c) {
        if (c == U'\t') {
            const GlyphInfo* g = font.GetGlyph(U' ', size, bold);
            return g ? g->advance * 4 : size;
        }
        const GlyphInfo* g = font.GetGlyph(c, size, bold);
        if (!g) g = font.GetGlyph(U'?', size, bold);
        return g ? g->advance : 0.0f;
    }
    float Advance(const std::u32string& t, size_t i) { return Advance(t[i]); }
    float Width(const std::u32string& t, size_t b, size_t e) {
        float w = 0;
        for (size_t i = b; i < e; ++i) {
            w += Advance(t[i]);
            if (i + 1 < e) w += font.Kerning(t[i], t[i + 1], size, bold);
        }
        return w;
    }
};

template <class M>
std::vector<Line> BreakLines(const std::u32string& t, M& m, float maxWidth) {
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
                    float a = m.Advance(t, i);
                    if (t[i] == U' ') lastSpace = i;
                    if (w + a > maxWidth + 0.01f && i > b && t[i] != U' ') break;
                    w += a;
                }
                if (i >= e) {
                    lines.push_back({b, e, m.Width(t, b, e)});
                    break;
                }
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

// ---- Shaped text: Arabic and other right-to-left scripts, and code points
// only the fallback face has. Lines break in reading order over the shaped
// advances; each line is then shaped again piece by piece (with its
// paragraph around it, so letters join across a piece's ends) and its pieces
// put in display order by their embedding levels.

bool IsRtlType(FriBidiCharType t) { return FRIBIDI_IS_RTL(t) && FRIBIDI_IS_STRONG(t); }

// Plain text stays on the code-point path: everything below the Hebrew block
// (Latin, Greek, Cyrillic) never needs shaping; above it, only right-to-left
// letters, Arabic and what the own face cannot draw do.
bool NeedsShaping(const std::u32string& t, Font& font, int size, bool bold) {
    for (char32_t c : t) {
        if (c < 0x0590) continue;
        if (c > 0x10FFFF) continue;
        const FriBidiCharType type = fribidi_get_bidi_type(static_cast<FriBidiChar>(c));
        if (IsRtlType(type) || type == FRIBIDI_TYPE_AN || (c >= 0x0600 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFEFF))
            return true;
        if (!font.GetGlyph(c, size, bold) && font.Provides(Font::kFallbackFace, c, bold)) return true;
    }
    return false;
}

struct ShapedGlyph {
    unsigned index;
    float advance, dx, dy;
};

struct Shaped {
    Font& font;
    int size;
    bool bold;
    bool rtl;                         // the text's reading direction (its first strong letter)
    std::u32string text;              // tabs as spaces, code points no face has as '?'
    std::vector<int> face;            // per code point
    std::vector<FriBidiLevel> level;  // per code point
    std::vector<size_t> paraBegin;    // first code point of each paragraph
    std::vector<float> advance;       // per code point: the advances of the glyphs of its cluster

    float Advance(const std::u32string&, size_t i) const { return advance[i]; }
    float Width(const std::u32string&, size_t b, size_t e) const {
        float w = 0;
        for (size_t i = b; i < e; ++i) w += advance[i];
        return w;
    }
    size_t ParagraphEnd(size_t b) const {
        size_t nl = text.find(U'\n', b);
        return nl == std::u32string::npos ? text.size() : nl;
    }
    size_t ParagraphOf(size_t i) const {
        return *(std::upper_bound(paraBegin.begin(), paraBegin.end(), i) - 1);
    }
    // Glyphs of [b, e) (one face, one level) in display order; pb..pe is the paragraph around it.
    std::vector<ShapedGlyph> Shape(size_t pb, size_t pe, size_t b, size_t e, std::vector<float>* perCodePoint) {
        std::vector<ShapedGlyph> out;
        hb_font_t* hb = font.Shaper(face[b], size, bold);
        if (!hb || e <= b) return out;
        hb_buffer_t* buf = hb_buffer_create();
        hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(text.data() + pb), static_cast<int>(pe - pb),
                            static_cast<unsigned>(b - pb), static_cast<int>(e - b));
        hb_buffer_set_direction(buf, (level[b] & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_guess_segment_properties(buf);
        hb_shape(hb, buf, nullptr, 0);
        unsigned n = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
        out.reserve(n);
        for (unsigned k = 0; k < n; ++k) {
            ShapedGlyph g{info[k].codepoint, pos[k].x_advance / 64.0f, pos[k].x_offset / 64.0f, pos[k].y_offset / 64.0f};
            out.push_back(g);
            size_t at = pb + info[k].cluster;
            if (perCodePoint && at < perCodePoint->size()) (*perCodePoint)[at] += g.advance;
        }
        hb_buffer_destroy(buf);
        return out;
    }
    // Pieces of [b, e) of one face and one level, in reading order.
    std::vector<std::pair<size_t, size_t>> Pieces(size_t b, size_t e) const {
        std::vector<std::pair<size_t, size_t>> out;
        for (size_t i = b; i < e;) {
            size_t j = i + 1;
            while (j < e && face[j] == face[i] && level[j] == level[i]) ++j;
            out.emplace_back(i, j);
            i = j;
        }
        return out;
    }
};

Shaped Shape(const std::u32string& input, Font& font, int size, bool bold) {
    Shaped sh{font, size, bold, TextLayout::ReadsRightToLeft(input), input, {}, {}, {}, {}};
    std::u32string& t = sh.text;
    const size_t n = t.size();
    sh.face.assign(n, Font::kOwnFace);
    hb_unicode_funcs_t* ucd = hb_unicode_funcs_get_default();
    for (size_t i = 0; i < n; ++i) {
        char32_t& c = t[i];
        if (c == U'\t') c = U' ';
        if (c == U'\n' || c == U'\r') continue;
        const hb_script_t script = hb_unicode_script(ucd, c);
        const bool common = script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
        // Spaces, digits, punctuation and marks stay in the face of the letters before them.
        if (common && i > 0 && t[i - 1] != U'\n' && font.Provides(sh.face[i - 1], c, bold)) {
            sh.face[i] = sh.face[i - 1];
            continue;
        }
        int f = font.ShapingFaceOf(c, bold);
        if (f < 0) {
            c = U'?';
            f = Font::kOwnFace;
        }
        sh.face[i] = f;
    }
    // Levels, paragraph by paragraph, each read in the text's direction unless its own first letter says otherwise.
    sh.level.assign(n, sh.rtl ? 1 : 0);
    for (size_t pb = 0;;) {
        sh.paraBegin.push_back(pb);
        const size_t pe = sh.ParagraphEnd(pb);
        if (pe > pb) {
            const auto* str = reinterpret_cast<const FriBidiChar*>(t.data() + pb);
            const auto len = static_cast<FriBidiStrIndex>(pe - pb);
            std::vector<FriBidiCharType> types(pe - pb);
            std::vector<FriBidiBracketType> brackets(pe - pb);
            fribidi_get_bidi_types(str, len, types.data());
            fribidi_get_bracket_types(str, len, types.data(), brackets.data());
            FriBidiParType dir = sh.rtl ? FRIBIDI_PAR_WRTL : FRIBIDI_PAR_WLTR;
            if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &dir, sh.level.data() + pb) == 0)
                std::fill(sh.level.begin() + pb, sh.level.begin() + pe, sh.rtl ? 1 : 0);
        }
        if (pe >= n) break;
        pb = pe + 1;
    }
    sh.advance.assign(n, 0.0f);
    for (size_t pb : sh.paraBegin) {
        const size_t pe = sh.ParagraphEnd(pb);
        for (auto [b, e] : sh.Pieces(pb, pe)) sh.Shape(pb, pe, b, e, &sh.advance);
    }
    return sh;
}

// Places one line's glyphs from x on baseline by, its pieces in display order.
template <class Out>
void PlaceShapedLine(Shaped& sh, const Line& l, float x, float by, Out&& out) {
    const size_t pb = sh.ParagraphOf(l.begin), pe = sh.ParagraphEnd(pb);
    auto pieces = sh.Pieces(l.begin, l.end);
    if (pieces.empty()) return;
    // From the highest level down to the lowest odd one, every stretch of
    // pieces at or above the level is reversed.
    int hi = 0, lo = FRIBIDI_BIDI_MAX_EXPLICIT_LEVEL + 2;
    for (auto& p : pieces) {
        hi = std::max(hi, static_cast<int>(sh.level[p.first]));
        lo = std::min(lo, static_cast<int>(sh.level[p.first]));
    }
    const int lowestOdd = (lo & 1) ? lo : lo + 1;
    for (int lv = hi; lv >= lowestOdd; --lv)
        for (size_t i = 0; i < pieces.size();) {
            if (sh.level[pieces[i].first] < lv) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < pieces.size() && sh.level[pieces[j].first] >= lv) ++j;
            std::reverse(pieces.begin() + static_cast<ptrdiff_t>(i), pieces.begin() + static_cast<ptrdiff_t>(j));
            i = j;
        }
    for (auto [b, e] : pieces) {
        const int face = sh.face[b];
        for (const ShapedGlyph& g : sh.Shape(pb, pe, b, e, nullptr)) {
            const GlyphInfo* info = sh.font.GetShapedGlyph(face, g.index, sh.size, sh.bold);
            if (info && info->width > 0)
                out(info, std::round(x + g.dx) + info->minX, by + std::round(g.dy) + info->maxY - info->height);
            x += g.advance;
        }
    }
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

bool TextLayout::ReadsRightToLeft(const std::u32string& text) {
    for (char32_t c : text) {
        if (c < 0x0590 && ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'))) return false;
        if (c > 0x10FFFF) continue;
        const FriBidiCharType t = fribidi_get_bidi_type(static_cast<FriBidiChar>(c));
        if (FRIBIDI_IS_STRONG(t)) return FRIBIDI_IS_RTL(t);
    }
    return false;
}

// The one mirror rule: a text that reads from the right starts at the right
// where it was told to start at the left. Centred and right-anchored texts
// stay: the frames do not move, so a right-anchored text beside a left one
// (a level beside the enemy's name) keeps clear of it.
TextAnchor TextLayout::ReadingAnchor(TextAnchor anchor, bool rightToLeft) {
    const int a = static_cast<int>(anchor);
    if (!rightToLeft || a % 3 != 0) return anchor;
    return static_cast<TextAnchor>(a + 2);
}

Vector2 TextLayout::PreferredSize(const std::string& utf8, const TextLayoutSettings& st) {
    std::shared_ptr<Font> font = st.font ? st.font : Font::Default();
    if (!font || utf8.empty()) return {0, 0};
    bool bold = st.fontStyle == FontStyle::Bold || st.fontStyle == FontStyle::BoldAndItalic;
    int size = std::clamp(st.fontSize, 1, 512);
    Measurer m{*font, size, bold};
    auto text = DecodeUtf8(utf8);
    std::vector<Line> lines;
    if (NeedsShaping(text, *font, size, bold)) {
        Shaped sh = Shape(text, *font, size, bold);
        lines = BreakLines(sh.text, sh, 0);
    } else {
        lines = BreakLines(text, m, 0);
    }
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
    std::optional<Shaped> sh;
    if (NeedsShaping(text, *font, size, bold)) sh.emplace(Shape(text, *font, size, bold));
    auto lines = sh ? BreakLines(sh->text, *sh, maxWidth) : BreakLines(text, m, maxWidth);

    float ascent = font->Ascent(size, bold), descent = font->Descent(size, bold);
    float lineH = font->LineHeight(size, bold) * st.lineSpacing;
    float blockH = (ascent - descent) + lineH * static_cast<float>(lines.size() - 1);
    float widest = 0;
    for (auto& l : lines) widest = std::max(widest, l.width);
    res.size = {widest, blockH};
    res.lineCount = static_cast<int>(lines.size());

    // Box in layout units, its bottom-left relative to the origin point.
    Vector2 box = st.rectSize;
    Vector2 boxMin = -st.pivot * box;
    int a = static_cast<int>(ReadingAnchor(st.alignment, sh && sh->rtl));
    int col = a % 3, row = a / 3;  // row 0 upper, 1 middle, 2 lower
    float top;
    if (row == 0) top = boxMin.y + box.y;
    else if (row == 1) top = boxMin.y + (box.y + blockH) * 0.5f;
    else top = boxMin.y + blockH;

    // Every glyph is placed first; the atlas may grow meanwhile, so UVs come after.
    struct Placed {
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
        x = std::round(x);
        float by = std::round(baseline);
        if (sh) {
            PlaceShapedLine(*sh, l, x, by, [&](const GlyphInfo* g, float gx, float gy) {
                placed.push_back({g, gx, gy, by});
            });
            baseline -= lineH;
            continue;
        }
        for (size_t i = l.begin; i < l.end; ++i) {
            char32_t c = text[i];
            const GlyphInfo* g = c == U'\t' ? nullptr : font->GetGlyph(c, size, bold);
            if (!g && c != U'\t') g = font->GetGlyph(U'?', size, bold);
            if (g && g->width > 0)
                placed.push_back({g, x + g->minX, by + g->maxY - g->height, by});
            x += m.Advance(c);
            if (i + 1 < l.end) x += font->Kerning(c, text[i + 1], size, bold);
        }
        baseline -= lineH;
    }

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
        float s0 = italic ? (y0 - p.baseline) * kItalicShear : 0.0f;
        float s1 = italic ? (y1 - p.baseline) * kItalicShear : 0.0f;
        out(x0 + s0, y0, u0, v0);  // bottom-left
        out(x0 + s1, y1, u0, v1);  // top-left
        out(x1 + s1, y1, u1, v1);  // top-right
        out(x1 + s0, y0, u1, v0);  // bottom-right
    }
    res.glyphCount = static_cast<int>(placed.size());
    res.atlasGeneration = font->generation();
    return res;
}

}  // namespace engine
