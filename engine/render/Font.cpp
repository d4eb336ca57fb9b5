/*
 * Turns font files into glyph bitmaps packed in one texture, by two separate routes. Plain text
 * goes through SDL_ttf by code point, shaped text through FreeType and HarfBuzz by glyph index;
 * both end in the same glyph map, shelf packer and atlas. Load only settles the file paths, and
 * faces are opened on first use. Failures are stored like successes, so a missing file or glyph is
 * not searched for again. A caller that keeps texture coordinates has to compare generation(),
 * because placing a new glyph may make the atlas taller.
 */
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {
// Both sides at creation. The width stays at this value; the height doubles as needed: 512, 1024,
// 2048, 4096.
constexpr int kAtlasStart = 512;
constexpr int kAtlasMax = 4096;
// Requested sizes are clamped to this, which also keeps size << 1 (at most 1024) inside the low 16
// bits of the glyph keys.
constexpr int kMaxPixelSize = 512;
// Debian's fonts-dejavu-core, used when the content carries no font.
constexpr const char* kSystemRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kSystemBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// The face that draws Arabic, beside whatever face a text asks for.
constexpr const char* kFallbackPath = "Font/NotoSansArabic";
constexpr const char* kSystemFallback = "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf";
constexpr const char* kSystemFallbackBold = "/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf";

struct CacheSlot {
    std::map<std::string, std::shared_ptr<Font>> entries;
};
std::map<std::string, std::shared_ptr<Font>>& Cache() { return Context::Get().State<CacheSlot>().entries; }

bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("font library failed to start: ") + TTF_GetError());
        return false;
    }
    return true;
}

// Bit 0 is bold, the size starts at bit 1, the code point at bit 16. 'A' (65) at size 20, regular,
// gives 65 * 65536 + 40 = 4259880. A 32-bit code point ends at bit 47, so bit 63 stays clear for
// ShapedKey.
uint64_t Key(char32_t cp, int size, bool bold) {
    return (static_cast<uint64_t>(cp) << 16) | (static_cast<uint64_t>(size) << 1) | (bold ? 1u : 0u);
}
// Glyph indices are keyed apart from code points by the top bit, with the face above them.
uint64_t ShapedKey(int face, unsigned glyph, int size, bool bold) {
    // GetShapedGlyph refuses indices above 0xFFFFFF, so the glyph takes bits 16 to 39 and cannot
    // run into the face at bit 56.
    return (uint64_t{1} << 63) | (static_cast<uint64_t>(face) << 56) | (static_cast<uint64_t>(glyph) << 16) |
           (static_cast<uint64_t>(size) << 1) | (bold ? 1u : 0u);
}

// One FreeType library for the process; faces outlive no font, the library every font.
FT_Library FreeType() {
    // The initialiser runs once, so a failed start is logged once and the library stays null for
    // the rest of the process.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            Log::Error("font library (FreeType) failed to start; shaped text is not drawn");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}

bool IsArabicLetter(char32_t c) {
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
           (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

std::string FindFont(const std::string& path, const char* system) {
    if (auto file = Resources::Find(path, ".ttf")) return file->string();
    return system && std::filesystem::exists(system) ? system : "";
}
}  // namespace

// A font file opened with FreeType, one face per pixel size (each with its
// HarfBuzz font), and a size-less face to ask which code points it has.
struct Font::Outline {
    bool ok = false;
    bool synthBold = false;
    // The whole file. FreeType reads from this memory for as long as a face is open, so it must
    // not be resized or freed before the faces are done.
    std::vector<FT_Byte> data;
    FT_Face probe = nullptr;
    struct Sized {
        FT_Face face = nullptr;
        hb_font_t* hb = nullptr;
    };
    // A map, so the pointers At() hands out stay valid when further sizes are added.
    std::map<int, Sized> sizes;
    // The faces must go before `data`, which is destroyed after this body has run. The HarfBuzz
    // font goes first and drops its own reference to the face.
    ~Outline() {
        for (auto& [size, s] : sizes) {
            if (s.hb) hb_font_destroy(s.hb);
            if (s.face) FT_Done_Face(s.face);
        }
        if (probe) FT_Done_Face(probe);
    }
    FT_Face Open() const {
        FT_Face f = nullptr;
        if (!FreeType() || FT_New_Memory_Face(FreeType(), data.data(), static_cast<FT_Long>(data.size()), 0, &f) != 0)
            return nullptr;
        return f;
    }
    Sized* At(int size) {
        if (!ok) return nullptr;
        if (auto it = sizes.find(size); it != sizes.end()) return it->second.face ? &it->second : nullptr;
        Sized& s = sizes[size];
        s.face = Open();
        if (!s.face) return nullptr;
        // The size has to be set before the HarfBuzz font is made, since that takes its scale from
        // the face.
        FT_Set_Pixel_Sizes(s.face, 0, static_cast<FT_UInt>(size));
        s.hb = hb_ft_font_create_referenced(s.face);
        // The same load target as in GetShapedGlyph, so text is measured with the hinting it is
        // drawn with.
        hb_ft_font_set_load_flags(s.hb, FT_LOAD_TARGET_LIGHT);
        return &s;
    }
};

struct Font::Face {
    TTF_Font* font = nullptr;
    bool synthBold = false;
    ~Face() {
        // Once SDL_ttf has shut down, the handle can no longer be closed, so it is left alone.
        if (font && TTF_WasInit()) TTF_CloseFont(font);
    }
};

Font::~Font() {
    faces_.clear();
    for (auto& o : outlines_) o.reset();
}

void Font::ClearCache() { Cache().clear(); }

// Looks in the cache, then the content, then, for the default path alone, among the system's
// DejaVu files. No face is opened here: a damaged file still yields a Font, and the error appears
// in FaceFor or OutlineOf.
std::shared_ptr<Font> Font::Load(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<Font> font;
    if (auto file = Resources::Find(path, ".ttf")) {
        font.reset(new Font());
        font->name_ = path;
        font->regularFile_ = file->string();
        if (auto bold = Resources::Find(path + "-Bold", ".ttf")) font->boldFile_ = bold->string();
    } else if (path == "Font/DejaVuSans" && std::filesystem::exists(kSystemRegular)) {
        font.reset(new Font());
        font->name_ = path;
        font->regularFile_ = kSystemRegular;
        if (std::filesystem::exists(kSystemBold)) font->boldFile_ = kSystemBold;
    } else {
        Log::Error("missing font \"" + path + "\"");
    }
    if (font) {
        font->fallbackFile_ = FindFont(kFallbackPath, kSystemFallback);
        font->fallbackBoldFile_ = FindFont(std::string(kFallbackPath) + "-Bold", kSystemFallbackBold);
        font->atlas_ = std::make_shared<Texture>(kAtlasStart, kAtlasStart, TextureFormat::R8);
        font->atlas_->name = "glyphs:" + path;
    }
    cache[path] = font;  // a missing font is reported once
    return font;
}

std::shared_ptr<Font> Font::Default() { return Load("Font/DejaVuSans"); }

// Returns a Face even when the file could not be opened, with a null `font` that callers must
// test. That Face is stored too, so the error is logged once per size and boldness.
Font::Face* Font::FaceFor(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();
    auto face = std::make_unique<Face>();
    if (EnsureTtf()) {
        const std::string& file = bold && !boldFile_.empty() ? boldFile_ : regularFile_;
        face->font = TTF_OpenFont(file.c_str(), pixelSize);
        if (!face->font) {
            Log::Error("cannot open font \"" + name_ + "\": " + TTF_GetError());
        } else {
            TTF_SetFontKerning(face->font, 1);
            TTF_SetFontHinting(face->font, TTF_HINTING_LIGHT);
            if (bold && boldFile_.empty()) {
                TTF_SetFontStyle(face->font, TTF_STYLE_BOLD);
                face->synthBold = true;
            }
        }
    }
    Face* raw = face.get();
    faces_[key] = std::move(face);
    return raw;
}

float Font::Ascent(int pixelSize, bool bold) {
    Face* f = FaceFor(pixelSize, bold);
    return f && f->font ? static_cast<float>(TTF_FontAscent(f->font)) : pixelSize * 0.8f;
}

float Font::Descent(int pixelSize, bool bold) {
    Face* f = FaceFor(pixelSize, bold);
    return f && f->font ? static_cast<float>(TTF_FontDescent(f->font)) : -pixelSize * 0.2f;
}

float Font::LineHeight(int pixelSize, bool bold) {
    Face* f = FaceFor(pixelSize, bold);
    return f && f->font ? static_cast<float>(TTF_FontLineSkip(f->font)) : pixelSize * 1.15f;
}

float Font::Kerning(char32_t a, char32_t b, int pixelSize, bool bold) {
    Face* f = FaceFor(pixelSize, bold);
    if (!f || !f->font) return 0;
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(f->font, a, b));
}

// Glyphs keep their pixel positions, but coordinates divided by the height change: row 256 lies at
// 0.5 of 512 and at 0.25 of 1024. The new generation tells holders of such coordinates to rebuild
// them.
void Font::Grow() {
    Texture& t = *atlas_;
    int newW = t.width, newH = t.height * 2;
    if (newH > kAtlasMax) return;
    // Rows are bottom-up, so new rows go on top and existing pixels keep their coordinates.
    t.pixels.resize(static_cast<size_t>(newW) * newH, 0);
    t.height = newH;
    t.Apply();
    ++generation_;
}

// Packs in shelves: glyphs go left to right until the row is full, then a new shelf starts above
// the tallest glyph of the last. One empty pixel separates neighbours. Returns false, with x and y
// untouched, when the bitmap is too wide or the atlas cannot grow enough.
bool Font::Place(int w, int h, int& x, int& y) {
    Texture& t = *atlas_;
    if (w + 2 > t.width) return false;
    // At width 512, shelfX_ 505 and w 10 give 516, so a new shelf begins; with shelfY_ 1 and
    // shelfHeight_ 20 it starts at row 22.
    if (shelfX_ + w + 1 > t.width) {  // next shelf
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 1;
        shelfHeight_ = 0;
    }
    // A tall glyph may need more than one doubling. The limit is tested first because Grow does
    // nothing at the maximum, and the loop would then never end.
    while (shelfY_ + h + 1 > t.height) {
        if (t.height * 2 > kAtlasMax) return false;
        Grow();
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

// Null means the face lacks the code point or could not be opened; width 0 means move the pen and
// draw nothing. The entry is inserted before it is known to be valid, so a miss is remembered.
// Entries are not erased and do not move, so the pointer lasts as long as the font.
const GlyphInfo* Font::GetGlyph(char32_t cp, int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    uint64_t key = Key(cp, pixelSize, bold);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.valid ? &it->second : nullptr;
    GlyphInfo& g = glyphs_[key];
    Face* face = FaceFor(pixelSize, bold);
    if (!face || !face->font || cp > 0x10FFFF || !TTF_GlyphIsProvided32(face->font, static_cast<Uint32>(cp)))
        return nullptr;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (TTF_GlyphMetrics32(face->font, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &adv) != 0) return nullptr;
    // From here on the glyph counts as present: if drawing fails later, its advance can still be
    // used.
    g.valid = true;
    g.advance = static_cast<float>(adv);
    if (cp == U' ' || cp == U'\t' || maxx <= minx) return &g;  // nothing to draw

    SDL_Surface* raw = TTF_RenderGlyph32_Blended(face->font, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
    if (!raw) return &g;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R,G,B,A
    SDL_FreeSurface(raw);
    if (!s) return &g;
    // Crop to the covered pixels; the surface has the pen at x = -min(0, minx)
    // and the baseline at row `ascent`.
    const auto* px = static_cast<const uint8_t*>(s->pixels);
    int l = s->w, r = -1, top = s->h, bottom = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (px[y * s->pitch + x * 4 + 3]) {
                l = std::min(l, x);
                r = std::max(r, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (r < l) {
        SDL_FreeSurface(s);
        return &g;
    }
    int w = r - l + 1, h = bottom - top + 1;
    // With minx -2 the pen is at column 2, so ink starting at column 0 gives minX -2. With ascent
    // 20 and the first inked row 5, maxY is 15.
    int penX = -std::min(0, minx);
    g.minX = l - penX;
    g.maxY = TTF_FontAscent(face->font) - top;
    int ax = 0, ay = 0;
    // Has to come before a pointer into the atlas pixels is taken, because Grow resizes that
    // vector.
    if (!Place(w, h, ax, ay)) {
        Log::Warning("glyph atlas of \"" + name_ + "\" is full; glyph skipped");
        SDL_FreeSurface(s);
        return &g;
    }
    g.width = w;
    g.height = h;
    g.atlasX = ax;
    g.atlasY = ay;
    Texture& t = *atlas_;
    for (int y = 0; y < h; ++y) {
        int row = ay + (h - 1 - y);  // surface rows are top-down
        uint8_t* dst = &t.pixels[static_cast<size_t>(row) * t.width + ax];
        for (int x = 0; x < w; ++x) dst[x] = px[(top + y) * s->pitch + (l + x) * 4 + 3];
    }
    t.Apply();
    SDL_FreeSurface(s);
    return &g;
}

}  // namespace engine

namespace engine {

// Opens the file for one face and boldness, at most once. The slot is filled before the open can
// fail, so later calls get null without reading the disk again. Slots 0 and 1 are the own face,
// regular and bold; 2 and 3 are the fallback's.
Font::Outline* Font::OutlineOf(int face, bool bold) {
    if (face != kOwnFace && face != kFallbackFace) return nullptr;
    std::unique_ptr<Outline>& slot = outlines_[static_cast<size_t>(face * 2 + (bold ? 1 : 0))];
    if (slot) return slot->ok ? slot.get() : nullptr;
    slot = std::make_unique<Outline>();
    const std::string& regular = face == kOwnFace ? regularFile_ : fallbackFile_;
    const std::string& boldFile = face == kOwnFace ? boldFile_ : fallbackBoldFile_;
    const std::string& file = bold && !boldFile.empty() ? boldFile : regular;
    if (file.empty()) return nullptr;  // no fallback face: its code points go to the own face
    if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
        Sint64 n = SDL_RWsize(rw);
        if (n > 0) {
            slot->data.resize(static_cast<size_t>(n));
            if (SDL_RWread(rw, slot->data.data(), 1, slot->data.size()) != slot->data.size()) slot->data.clear();
        }
        SDL_RWclose(rw);
    }
    slot->probe = slot->data.empty() ? nullptr : slot->Open();
    if (!slot->probe) {
        Log::Error("cannot open font file \"" + file + "\" for shaped text; its glyphs are drawn from the other face");
        return nullptr;
    }
    // Without a bold file the regular one was loaded, and GetShapedGlyph thickens its outlines.
    slot->synthBold = bold && boldFile.empty();
    slot->ok = true;
    return slot.get();
}

bool Font::Provides(int face, char32_t cp, bool bold) {
    Outline* o = OutlineOf(face, bold);
    return o && FT_Get_Char_Index(o->probe, static_cast<FT_ULong>(cp)) != 0;
}

int Font::ShapingFaceOf(char32_t cp, bool bold) {
    if (IsArabicLetter(cp) && Provides(kFallbackFace, cp, bold)) return kFallbackFace;
    if (Provides(kOwnFace, cp, bold)) return kOwnFace;
    if (Provides(kFallbackFace, cp, bold)) return kFallbackFace;
    return -1;
}

hb_font_t* Font::Shaper(int face, int pixelSize, bool bold) {
    Outline* o = OutlineOf(face, bold);
    Outline::Sized* s = o ? o->At(std::clamp(pixelSize, 1, kMaxPixelSize)) : nullptr;
    return s ? s->hb : nullptr;
}

// Counterpart of GetGlyph for glyph indices, with the same caching and the same meaning of null
// and width 0. The face must be the one the text was shaped with, as an index means nothing in
// another file.
const GlyphInfo* Font::GetShapedGlyph(int face, unsigned glyph, int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (glyph > 0xFFFFFFu) return nullptr;
    const uint64_t key = ShapedKey(face, glyph, pixelSize, bold);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.valid ? &it->second : nullptr;
    GlyphInfo& g = glyphs_[key];
    Outline* o = OutlineOf(face, bold);
    Outline::Sized* s = o ? o->At(pixelSize) : nullptr;
    if (!s || FT_Load_Glyph(s->face, glyph, FT_LOAD_TARGET_LIGHT) != 0) return nullptr;
    FT_GlyphSlot slot = s->face->glyph;
    // Done before the advance is read, since emboldening widens it.
    if (o->synthBold) FT_GlyphSlot_Embolden(slot);
    g.valid = true;
    // FreeType gives advances in 1/64 pixel: 640 is 10 pixels.
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return &g;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.width == 0 || bm.rows == 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) return &g;  // nothing to draw
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    int ax = 0, ay = 0;
    if (!Place(w, h, ax, ay)) {
        Log::Warning("glyph atlas of \"" + name_ + "\" is full; glyph skipped");
        return &g;
    }
    g.minX = slot->bitmap_left;
    g.maxY = slot->bitmap_top;
    g.width = w;
    g.height = h;
    g.atlasX = ax;
    g.atlasY = ay;
    Texture& t = *atlas_;
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        // With a negative pitch the bottom row comes first in the buffer, so image row 0 of 10 is
        // read at 9 * -pitch.
        if (bm.pitch < 0) src = bm.buffer + static_cast<ptrdiff_t>(h - 1 - y) * -bm.pitch;
        std::memcpy(&t.pixels[static_cast<size_t>(ay + (h - 1 - y)) * t.width + ax], src, static_cast<size_t>(w));
    }
    t.Apply();
    return &g;
}

}  // namespace engine
