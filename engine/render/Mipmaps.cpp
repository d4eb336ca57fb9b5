/*
 * Builds the smaller levels of a picture on the CPU and uploads each as soon as it is made.
 * UploadMipLevels halves the size until it reaches 1x1 and calls HalveLevel for every step, with
 * two buffers taking turns as source and target. Pixels are either four bytes or one.
 */
#include "engine/render/Mipmaps.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"

namespace engine::rendergl {

namespace {

// One level from the one before: the 2x2 box average (rounded; a last odd
// row or column averages what there is). B bytes per pixel.
template <int B>
void HalveLevel(const uint8_t* src, int w, int h, uint8_t* dst, int nw, int nh) {
    for (int y = 0; y < nh; ++y) {
        // The clamp matters for a picture one row high: r0 and r1 are then the same row, which is
        // counted twice instead of reading past the end.
        const uint8_t* r0 = src + static_cast<size_t>(std::min(2 * y, h - 1)) * w * B;
        const uint8_t* r1 = src + static_cast<size_t>(std::min(2 * y + 1, h - 1)) * w * B;
        uint8_t* o = dst + static_cast<size_t>(y) * nw * B;
        const int pairs = std::min(nw, w / 2);  // x with both 2x and 2x + 1 inside
        int x = 0;
#if defined(__SSE2__)
        if constexpr (B == 4) {
            // Two output pixels a step, the same sums in 16-bit lanes.
            const __m128i zero = _mm_setzero_si128(), two = _mm_set1_epi16(2);
            // Each step reads 16 bytes, source pixels 2x to 2x + 3, from both rows; x + 2 <= pairs
            // keeps the last of them inside the row.
            for (; x + 2 <= pairs; x += 2) {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + 2 * x * B));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + 2 * x * B));
                // Bytes are widened first because a sum of four reaches 1020, too much for 8 bits.
                const __m128i lo = _mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
                const __m128i hi = _mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
                // The shift brings the right pixel of the pair over the left one, so the low half
                // holds the full 2x2 sum for each channel.
                const __m128i sumLo = _mm_add_epi16(lo, _mm_srli_si128(lo, 8));
                const __m128i sumHi = _mm_add_epi16(hi, _mm_srli_si128(hi, 8));
                // Adding 2 before dividing by 4 rounds to nearest: 1 + 2 + 2 + 2 = 7 gives 9 / 4 =
                // 2, where 7 / 4 would give 1.
                const __m128i avg = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(sumLo, sumHi), two), 2);
                _mm_storel_epi64(reinterpret_cast<__m128i*>(o + x * B), _mm_packus_epi16(avg, zero));
            }
        }
#endif
        // Finishes the pair the SSE loop left over, or does all pairs for one-byte pixels and
        // builds without SSE2.
        for (; x < pairs; ++x)
            for (int c = 0; c < B; ++c)
                o[x * B + c] = static_cast<uint8_t>(
                    (r0[2 * x * B + c] + r0[(2 * x + 1) * B + c] + r1[2 * x * B + c] + r1[(2 * x + 1) * B + c] + 2) / 4);
        // With the sizes UploadMipLevels passes, this runs only when w is 1: pairs is 0, nw is 1,
        // and the single column is counted twice.
        for (int x = pairs; x < nw; ++x) {
            const int x0 = std::min(2 * x, w - 1) * B, x1 = std::min(2 * x + 1, w - 1) * B;
            for (int c = 0; c < B; ++c)
                o[x * B + c] = static_cast<uint8_t>((r0[x0 + c] + r0[x1 + c] + r1[x0 + c] + r1[x1 + c] + 2) / 4);
        }
    }
}

}  // namespace

// Levels 1.. of an 8-bit picture, each halved from the one before.
void UploadMipLevels(const Texture& t, GLenum internal, GLenum format, GLenum type, bool storage) {
    const int bpp = t.BytesPerPixel();
    std::vector<uint8_t> level, next;
    const uint8_t* src = t.pixels.data();
    int w = t.width, h = t.height;
    // A 5x2 picture gets level 1 at 2x1 and level 2 at 1x1; a 1x1 picture gets none.
    for (int l = 1; w > 1 || h > 1; ++l) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        next.resize(static_cast<size_t>(nw) * nh * bpp);
        if (bpp == 4) HalveLevel<4>(src, w, h, next.data(), nw, nh);
        else HalveLevel<1>(src, w, h, next.data(), nw, nh);
        if (storage) glTexSubImage2D(GL_TEXTURE_2D, l, 0, 0, nw, nh, format, type, next.data());
        else glTexImage2D(GL_TEXTURE_2D, l, internal, nw, nh, 0, format, type, next.data());
        // The level just made becomes the source, and the older buffer is free to be overwritten;
        // src must be taken after the swap.
        level.swap(next);
        src = level.data();
        w = nw;
        h = nh;
    }
}

}  // namespace engine::rendergl
