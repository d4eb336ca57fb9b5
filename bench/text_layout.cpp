// Text measurement and layout, plain and shaped. The plain (Latin) path is
// timed against SDL2_ttf measuring the same string with the same face and
// size (TTF_SizeUTF8); the shaped (Arabic) path against one HarfBuzz shaping
// pass of the same string with the same face and size, which is the least any
// shaped measurement does. Prints latin_measure_ratio, latin_layout_ratio
// (our measurement and our full layout with quads, each over SDL2_ttf's
// measurement) and arabic_measure_ratio, arabic_layout_ratio (over the single
// HarfBuzz pass). Work per iteration: one sentence of about 60 characters.
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/resources/Resources.h"
#include "seconds_per_call.h"

namespace {

// All ASCII, 61 bytes, so bytes and characters agree here; every Latin function below works on
// this one string.
const std::string kLatin = "Pirates seized a ship carrying the vizier's cedar to Memphis.";
// Mixes right-to-left letters with the digits 25, and takes more bytes than characters in UTF-8,
// so lengths passed on must be byte counts.
const std::string kArabic = "استولى القراصنة على سفينة تحمل أرز الوزير إلى منف، 25 بحّاراً.";
constexpr int kSize = 24;

// Both handles are globals because SecondsPerCall takes a plain void (*)() and can pass no
// context. main fills them before anything is timed.
TTF_Font* ttf = nullptr;
hb_font_t* hbArabic = nullptr;

// Built anew on each call, so its small cost counts in our timings but not in the references'.
engine::TextLayoutSettings Settings() {
    engine::TextLayoutSettings st;
    st.fontSize = kSize;
    st.rectSize = {400, 0};
    return st;
}

void LatinMeasure() { benchmark::DoNotOptimize(engine::TextLayout::PreferredSize(kLatin, Settings())); }
void LatinLayout() { benchmark::DoNotOptimize(engine::TextLayout::Layout(kLatin, Settings())); }
// Measures only: no quads are built, so latin_layout_ratio sets a full layout against a bare
// measurement.
void LatinReference() {
    int w = 0, h = 0;
    TTF_SizeUTF8(ttf, kLatin.c_str(), &w, &h);
    benchmark::DoNotOptimize(w);
}
void ArabicMeasure() { benchmark::DoNotOptimize(engine::TextLayout::PreferredSize(kArabic, Settings())); }
void ArabicLayout() { benchmark::DoNotOptimize(engine::TextLayout::Layout(kArabic, Settings())); }
// Creating and destroying the buffer is part of the timed work. The whole string goes in as one
// segment, with no splitting by direction.
void ArabicReference() {
    hb_buffer_t* buf = hb_buffer_create();
    hb_buffer_add_utf8(buf, kArabic.data(), static_cast<int>(kArabic.size()), 0, -1);
    // Fills in direction, script and language from the text; hb_shape needs a direction set.
    hb_buffer_guess_segment_properties(buf);
    hb_shape(hbArabic, buf, nullptr, 0);
    unsigned n = 0;
    // The array belongs to the buffer, so the advances are summed before the buffer is destroyed.
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
    int w = 0;
    for (unsigned i = 0; i < n; ++i) w += pos[i].x_advance;
    benchmark::DoNotOptimize(w);
    hb_buffer_destroy(buf);
}

void BM_LatinMeasure(benchmark::State& s) { for (auto _ : s) LatinMeasure(); }
void BM_LatinLayout(benchmark::State& s) { for (auto _ : s) LatinLayout(); }
void BM_SdlTtfMeasureReference(benchmark::State& s) { for (auto _ : s) LatinReference(); }
void BM_ArabicMeasure(benchmark::State& s) { for (auto _ : s) ArabicMeasure(); }
void BM_ArabicLayout(benchmark::State& s) { for (auto _ : s) ArabicLayout(); }
void BM_HarfBuzzShapeReference(benchmark::State& s) { for (auto _ : s) ArabicReference(); }
BENCHMARK(BM_LatinMeasure);
BENCHMARK(BM_LatinLayout);
BENCHMARK(BM_SdlTtfMeasureReference);
BENCHMARK(BM_ArabicMeasure);
BENCHMARK(BM_ArabicLayout);
BENCHMARK(BM_HarfBuzzShapeReference);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetQuiet(true);
    std::printf("references: SDL2_ttf's TTF_SizeUTF8 of the same Latin sentence (same face, size %d); one HarfBuzz "
                "shaping pass of the same Arabic sentence (same face, size); work per iteration: one sentence\n",
                kSize);
    engine::Resources::SetContentRoot(std::string(GALLEYS_SOURCE_DIR) + "/content");
    auto font = engine::Font::Default();
    if (!font) return 1;
    const auto regular = engine::Resources::Find("Font/DejaVuSans", ".ttf");
    if (!regular || !TTF_WasInit()) TTF_Init();
    ttf = regular ? TTF_OpenFont(regular->string().c_str(), kSize) : nullptr;
    TTF_SetFontKerning(ttf, 1);
    TTF_SetFontHinting(ttf, TTF_HINTING_LIGHT);
    // Same kSize as the SDL2_ttf face. The handle comes from the font object and is not destroyed
    // here.
    hbArabic = font->Shaper(engine::Font::kFallbackFace, kSize, false);
    if (!ttf || !hbArabic) return 1;
    LatinLayout();  // glyphs rasterised once, as in play
    ArabicLayout();

    // Takes the library's own flags out of argv, so whatever is left over is reported as
    // unrecognized and ends the run.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The ratios come from these separate timings, not from the benchmark results above. 1e9
    // seconds is a starting value that any real timing undercuts.
    double lm = 1e9, ll = 1e9, lr = 1e9, am = 1e9, al = 1e9, ar = 1e9;
    // Each figure is the best of 3 x 7 = 21 rounds of at least 0.03 s, so the six functions take
    // about 3.8 s or more. Taking turns lets a slow spell of the machine touch references and
    // subjects alike.
    for (int round = 0; round < 3; ++round) {
        lr = std::min(lr, SecondsPerCall(&LatinReference, 20, 0.03));
        lm = std::min(lm, SecondsPerCall(&LatinMeasure, 20, 0.03));
        ll = std::min(ll, SecondsPerCall(&LatinLayout, 20, 0.03));
        ar = std::min(ar, SecondsPerCall(&ArabicReference, 20, 0.03));
        am = std::min(am, SecondsPerCall(&ArabicMeasure, 20, 0.03));
        al = std::min(al, SecondsPerCall(&ArabicLayout, 20, 0.03));
    }
    std::printf("us per sentence: latin measure=%.2f layout=%.2f sdl_ttf=%.2f; arabic measure=%.2f layout=%.2f "
                "harfbuzz=%.2f\n", lm * 1e6, ll * 1e6, lr * 1e6, am * 1e6, al * 1e6, ar * 1e6);
    // Below 1 means faster than the reference: 3 us against 2 us would print 1.50.
    std::printf("latin_measure_ratio=%.2f\n", lm / lr);
    std::printf("latin_layout_ratio=%.2f\n", ll / lr);
    std::printf("arabic_measure_ratio=%.2f\n", am / ar);
    std::printf("arabic_layout_ratio=%.2f\n", al / ar);
    TTF_CloseFont(ttf);
    return 0;
}
