/*
 * Checks FourierCPU against two slower transforms: a direct double-precision DFT up to size 64 and
 * the table-driven ReferenceFFT at 128 and 256. Random buffers hold two slots of n * n values.
 * Fields unpacks one slot into five complex grids, and PeformFFT then overwrites the buffers, so
 * the input has to be unpacked or copied before the call. The SIMD level is shared by the whole
 * process, so the parameterised fixtures set it before a test and put the best level back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "ocean/FourierCPU.h"
#include "ocean/WaveKernels.h"
#include "tests/ocean/OceanReference.h"

using PhillipsOcean::FourierCPU;
using PhillipsOcean::SimdLevel;

namespace {

using Grid = std::vector<std::complex<double>>;

// Separable unnormalised inverse DFT in double precision.
Grid DirectInverseDft(const Grid& in, int n) {
    const double tau = 6.283185307179586;
    Grid rows(in.size()), out(in.size());
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            std::complex<double> s = 0;
            // The exponent is positive and nothing is divided by n, so a row {1, 1} becomes {2,
            // 0}.
            for (int u = 0; u < n; ++u) s += in[u + y * n] * std::polar(1.0, tau * u * x / n);
            rows[x + y * n] = s;
        }
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            std::complex<double> s = 0;
            // The column sums read the finished row sums, which brings the cost to 2 * n^3 terms
            // instead of n^4.
            for (int v = 0; v < n; ++v) s += rows[x + v * n] * std::polar(1.0, tau * v * y / n);
            out[x + y * n] = s;
        }
    return out;
}

// Both slots lie back to back in each vector. An element of d0 holds one complex number, an
// element of d1 or d2 two.
struct Buffers {
    std::vector<glm::vec2> d0;
    std::vector<glm::vec4> d1, d2;
};

// Fills both slots, so the slot that does not hold the input starts with noise and a transform
// reading the wrong one gives a wrong result. Equal seeds give equal buffers within a build.
Buffers RandomBuffers(int n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    const size_t count = 2 * static_cast<size_t>(n) * n;
    Buffers b{std::vector<glm::vec2>(count), std::vector<glm::vec4>(count), std::vector<glm::vec4>(count)};
    for (auto& v : b.d0) v = {u(gen), u(gen)};
    for (auto& v : b.d1) v = {u(gen), u(gen), u(gen), u(gen)};
    for (auto& v : b.d2) v = {u(gen), u(gen), u(gen), u(gen)};
    return b;
}

// The five complex fields of one slot.
std::vector<Grid> Fields(const Buffers& b, int n, int slot) {
    // Slot 1 starts right after the n * n values of slot 0, at 4096 for n = 64.
    const size_t n2 = static_cast<size_t>(n) * n, off = slot * n2;
    std::vector<Grid> f(5, Grid(n2));
    for (size_t i = 0; i < n2; ++i) {
        f[0][i] = {b.d0[off + i].x, b.d0[off + i].y};
        f[1][i] = {b.d1[off + i].x, b.d1[off + i].y};
        f[2][i] = {b.d1[off + i].z, b.d1[off + i].w};
        f[3][i] = {b.d2[off + i].x, b.d2[off + i].y};
        f[4][i] = {b.d2[off + i].z, b.d2[off + i].w};
    }
    return f;
}

// Largest magnitude in the grid, 0 for an empty one. The tests scale their tolerance by it,
// because an unnormalised transform grows with n.
double MaxAbs(const Grid& g) {
    double m = 0;
    for (auto& v : g) m = std::max(m, std::abs(v));
    return m;
}

class FourierCPUSimd : public ::testing::TestWithParam<std::tuple<SimdLevel, int>> {
protected:
    void SetUp() override { PhillipsOcean::SetSimdLevel(std::get<0>(GetParam())); }
    // Runs even when an ASSERT has ended the test body early, so a forced level does not leak into
    // later tests.
    void TearDown() override { PhillipsOcean::SetSimdLevel(PhillipsOcean::BestSimdLevel()); }
};

}  // namespace

TEST(FourierCPUTest, SizeIsRaisedToPowerOfTwoWithOneLogLine) {
    struct Case {
        int requested, size, passes;
        bool logged;
    };
    // The pass count is log2 of the final size: 48 becomes 64 with 6 passes. Zero and negative
    // requests end at size 1 with no passes, and they are logged too.
    for (const Case c : {Case{48, 64, 6, true}, Case{64, 64, 6, false}, Case{5, 8, 3, true}, Case{2, 2, 1, false},
                         Case{0, 1, 0, true}, Case{-7, 1, 0, true}}) {
        // A fresh capture for each case keeps the count to this one constructor.
        engine::LogCapture log;
        FourierCPU fft(c.requested);
        EXPECT_EQ(fft.size(), c.size) << c.requested;
        EXPECT_EQ(fft.fsize(), static_cast<float>(c.size));
        EXPECT_EQ(fft.passes(), c.passes);
        EXPECT_EQ(log.Count("Fourier grid size must be pow2 number, changing to nearest pow2 number"),
                  c.logged ? 1 : 0)
            << c.requested;
    }
}

TEST(FourierCPUTest, ButterflyTableAt64) {
    FourierCPU fft(64);
    const std::vector<float>& t = fft.butterflyLookupTable();
    ASSERT_EQ(t.size(), 64u * 6 * 4);
    // Each position of a pass has four floats: two source indices, then the cosine and sine of the
    // twiddle.
    auto entry = [&](int pass, int x) { return &t[4 * (x + pass * 64)]; };
    // Pass 0 reads bit-reversed positions: BitReverse(1) = 32, (3) = 48, (6) = 24.
    EXPECT_EQ(entry(0, 0)[0], 0.0f);
    EXPECT_EQ(entry(0, 0)[1], 32.0f);
    // Positions 2 and 3 form one butterfly and store the same two sources, so entry 3 begins with
    // BitReverse(2) = 16.
    EXPECT_EQ(entry(0, 3)[0], 16.0f);
    EXPECT_EQ(entry(0, 3)[1], 48.0f);
    EXPECT_EQ(entry(0, 6)[0], 24.0f);
    EXPECT_EQ(entry(0, 6)[1], 56.0f);
    // Last pass: position 40 is the second half of k = 8 with twiddle angle 2*pi*8/64.
    const float* e = entry(5, 40);
    EXPECT_EQ(e[0], 8.0f);
    EXPECT_EQ(e[1], 40.0f);
    // The second half of a block carries the negated twiddle, so one formula, a + w * b, serves
    // both halves. Here the angle is pi / 4.
    EXPECT_NEAR(e[2], -std::cos(3.14159265f / 4), 1e-6);
    EXPECT_NEAR(e[3], -std::sin(3.14159265f / 4), 1e-6);
}

TEST_P(FourierCPUSimd, MatchesDirectInverseDft) {
    const int n = std::get<1>(GetParam());
    for (int startIdx : {0, 1}) {
        FourierCPU fft(n);
        Buffers b = RandomBuffers(n, 7 + n + startIdx);
        // The first pass writes slot startIdx and reads the other one, so the input belongs in the
        // opposite slot.
        const int inSlot = (startIdx + 1) % 2;
        std::vector<Grid> input = Fields(b, n, inSlot);
        const int slot = fft.PeformFFT(startIdx, b.d0, b.d1, b.d2);
        // Rows and columns take log2(n) passes each, an even total, so the result lands where the
        // input was. For n = 8 and start 0 the six passes write slots 0, 1, 0, 1, 0, 1. For n = 1
        // nothing runs and the input is already the answer.
        EXPECT_EQ(slot, inSlot);
        std::vector<Grid> output = Fields(b, n, slot);
        for (int f = 0; f < 5; ++f) {
            const Grid expected = DirectInverseDft(input[f], n);
            // Float error grows with the size of the output, hence the relative part; the small
            // constant keeps the bound above zero when the expected values are tiny.
            const double tol = 2e-6 * MaxAbs(expected) + 1e-6;
            for (size_t i = 0; i < expected.size(); ++i)
                ASSERT_NEAR(std::abs(output[f][i] - expected[i]), 0.0, tol)
                    << "n=" << n << " field " << f << " at " << i << " start " << startIdx;
        }
    }
}

// Sizes 1 and 2 give rows shorter than an AVX register, so the short cases are covered at each
// level as well.
INSTANTIATE_TEST_SUITE_P(Sizes, FourierCPUSimd,
                         ::testing::Combine(::testing::Values(SimdLevel::Baseline, SimdLevel::Avx2, SimdLevel::Avx512),
                                            ::testing::Values(1, 2, 4, 8, 16, 32, 64)),
                         oceantest::SimdAndSizeName());

// Buffers must be sized from the raised size, 64, and not from the requested 48.
TEST(FourierCPUTest, RaisedSizeTransformsTheLargerGrid) {
    FourierCPU fft(48);
    Buffers b = RandomBuffers(64, 3);
    // Start 0 reads slot 1, and grid 2 is the z and w half of d1. It is evaluated before the
    // transform replaces the input.
    const Grid expected = DirectInverseDft(Fields(b, 64, 1)[2], 64);
    ASSERT_EQ(fft.PeformFFT(0, b.d0, b.d1, b.d2), 1);
    const Grid got = Fields(b, 64, 1)[2];
    for (size_t i = 0; i < got.size(); ++i) ASSERT_NEAR(std::abs(got[i] - expected[i]), 0.0, 1e-4);
}

TEST(FourierCPUTest, RefusesBuffersShorterThanTwoSlots) {
    FourierCPU fft(16);
    // One slot of 256 values, where size 16 needs 512.
    std::vector<glm::vec2> small(16 * 16);
    std::vector<glm::vec4> full(2 * 16 * 16);
    // A single short buffer is enough for a refusal, even though the other two are long enough.
    EXPECT_THROW(fft.PeformFFT(0, small, full, full), std::invalid_argument);
    EXPECT_THROW(fft.PeformFFT(0, small), std::invalid_argument);
}

class FourierFastVsTable : public ::testing::TestWithParam<std::tuple<SimdLevel, int>> {
protected:
    void SetUp() override { PhillipsOcean::SetSimdLevel(std::get<0>(GetParam())); }
    void TearDown() override { PhillipsOcean::SetSimdLevel(PhillipsOcean::BestSimdLevel()); }
};

TEST_P(FourierFastVsTable, SameResultSlotToFloatPrecision) {
    const int n = std::get<1>(GetParam());
    Buffers fast = RandomBuffers(n, 99), plain = fast;
    // Copied before any transform, so the one-buffer overload starts from the same input as the
    // three-buffer one.
    std::vector<glm::vec2> single = fast.d0;
    FourierCPU fft(n);
    const int slot = fft.PeformFFT(0, fast.d0, fast.d1, fast.d2);
    EXPECT_EQ(fft.PeformFFT(0, single), slot);
    oceantest::ReferenceFFT ref(n);
    ASSERT_EQ(ref.Transform(0, plain.d0, plain.d1, plain.d2), slot);
    const std::vector<Grid> a = Fields(fast, n, slot), r = Fields(plain, n, slot);
    for (int f = 0; f < 5; ++f) {
        // Both sides are float results here, so the bound is purely relative to the largest
        // reference value of the field.
        const double tol = 3e-6 * MaxAbs(r[f]);
        for (size_t i = 0; i < a[f].size(); ++i)
            ASSERT_NEAR(std::abs(a[f][i] - r[f][i]), 0.0, tol) << "field " << f << " at " << i;
    }
    const size_t off = slot * static_cast<size_t>(n) * n;
    // The two overloads must agree exactly, without a tolerance. Just the result slot is compared,
    // since the other one is working space.
    for (size_t i = 0; i < static_cast<size_t>(n) * n; ++i) ASSERT_EQ(single[off + i], fast.d0[off + i]);
}

// At 256 the direct sum would need about 33 million terms per field, against 16 table passes here.
INSTANTIATE_TEST_SUITE_P(Sizes, FourierFastVsTable,
                         ::testing::Combine(::testing::Values(SimdLevel::Baseline, SimdLevel::Avx2, SimdLevel::Avx512),
                                            ::testing::Values(128, 256)),
                         oceantest::SimdAndSizeName());
