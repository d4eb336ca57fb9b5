#pragma once
// A TrueType face rasterised on demand (SDL2_ttf, no window needed) into one
// single-channel glyph atlas shared by every size. The atlas grows when full;
// its `version` is bumped on every new glyph, and `generation()` when it grows
// (which moves existing glyphs' UVs, so cached layouts must be rebuilt).
// Italic is drawn by shearing quads; bold uses the bold face when one exists.
//
// Shaped text (Arabic, right-to-left, code points the face lacks) is drawn by
// glyph index from two faces opened with FreeType and HarfBuzz: the font's own
// and the fallback "Font/NotoSansArabic", which draws Arabic letters. Its
// glyphs share the atlas; plain text never opens either.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Texture.h"

struct hb_font_t;

namespace engine {

struct GlyphInfo {
    bool valid = false;       // false: the face has no such glyph (drawn as nothing)
    float advance = 0;        // pen advance in pixels
    int minX = 0, maxY = 0;   // bitmap's left bearing and top above the baseline
    int width = 0, height = 0;
    int atlasX = 0, atlasY = 0;  // bottom-left of the bitmap in the atlas (pixels, rows bottom-up)
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // "Font/DejaVuSans" (regular) with "Font/DejaVuSans-Bold" as its bold face;
    // falls back to the system's DejaVu when the content has no font.
    static std::shared_ptr<Font> Default();
    // A face at content path `path` (+ ".ttf"); bold face `path` + "-Bold" when present.
    // nullptr and a log line when it cannot be opened.
    static std::shared_ptr<Font> Load(const std::string& path);
    static void ClearCache();

    const std::string& name() const { return name_; }
    // Nullptr for a code point the face lacks; glyphs are rasterised once per (size, bold).
    const GlyphInfo* GetGlyph(char32_t codePoint, int pixelSize, bool bold);
    float Ascent(int pixelSize, bool bold);
    float Descent(int pixelSize, bool bold);     // negative: below the baseline
    float LineHeight(int pixelSize, bool bold);  // baseline to baseline
    float Kerning(char32_t a, char32_t b, int pixelSize, bool bold);

    // Shaping faces: kOwnFace is this font's file, kFallbackFace the Arabic-covering face.
    static constexpr int kOwnFace = 0, kFallbackFace = 1;
    // The face a code point is shaped with: Arabic letters from the fallback
    // when it has them, anything else from the own face unless only the
    // fallback has it; -1 when neither does.
    int ShapingFaceOf(char32_t codePoint, bool bold);
    bool Provides(int face, char32_t codePoint, bool bold);
    // HarfBuzz font of a face at a pixel size (hinted like the glyphs it draws); nullptr when it cannot open.
    hb_font_t* Shaper(int face, int pixelSize, bool bold);
    // A glyph by its index in a face; nullptr when the face cannot open.
    const GlyphInfo* GetShapedGlyph(int face, unsigned glyphIndex, int pixelSize, bool bold);

    const std::shared_ptr<Texture>& atlas() const { return atlas_; }
    unsigned generation() const { return generation_; }

private:
    Font() = default;
    struct Face;
    struct Outline;
    Face* FaceFor(int pixelSize, bool bold);
    Outline* OutlineOf(int face, bool bold);
    bool Place(int w, int h, int& x, int& y);
    void Grow();

    std::string name_;
    std::string regularFile_, boldFile_;
    std::string fallbackFile_, fallbackBoldFile_;
    std::array<std::unique_ptr<Outline>, 4> outlines_;  // [face * 2 + bold], opened on first use
    std::map<std::pair<int, bool>, std::unique_ptr<Face>> faces_;
    std::unordered_map<uint64_t, GlyphInfo> glyphs_;
    std::shared_ptr<Texture> atlas_;
    unsigned generation_ = 1;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
};

}  // namespace engine
