/*
 * Computes 2D inverse Fourier transforms of square grids, one axis after the other. The
 * constructor fixes the power-of-two size and builds a butterfly table, plus, from size 8 up, the
 * twiddles, bit-reversal table and scratch memory that the SIMD kernels need. PeformFFT then runs
 * either the plain table-driven passes or the kernels, and both paths leave the result in the same
 * slot. The fused evaluation is a separate route: PrepareEvaluation reorders the coefficients
 * once, and Evaluate streams through that copy. Scratch buffers are members, so calls on one
 * object must not overlap.
 */
#include "ocean/FourierCPU.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "ocean/WaveKernels.h"

namespace PhillipsOcean {

namespace {

// Below this size m_kernels stays null, which is what sends the transforms to the butterfly table
// and makes Evaluate throw.
constexpr int kFastMinSize = 8;
// Floats per column stripe: a stripe of a 512 grid (256 KB) stays in L2.
constexpr int kStripeFloats = 128;
// Floats per column stripe of the fused evaluation from a grid of 128 up.
constexpr int kEvaluateStripeFloats = 64;
// Three stripes of 128 floats of a 512 grid (768 KB) still stay in L2.
constexpr size_t kEvaluateScratchBytes = 800 * 1024;

// A power of two has a single set bit, which v & (v - 1) clears: 64 & 63 is 0, while 96 & 95 is
// 64. Zero would pass that test too, hence v > 0.
bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

}  // namespace

FourierCPU::FourierCPU(int size) {
    if (!IsPowerOfTwo(size)) {
        engine::Log::Warning("Fourier grid size must be pow2 number, changing to nearest pow2 number");
        // Rounds up, so 100 becomes 128; zero and negative sizes become 1. The bound on p keeps
        // the shift from overflowing an int.
        int p = 1;
        while (p < size && p < (1 << 30)) p <<= 1;
        size = p;
    }
    m_size = size;
    m_fsize = static_cast<float>(m_size);
    m_passes = 0;
    while ((1 << m_passes) < m_size) ++m_passes;
    // Both table builders read m_size, and this one also m_passes, so they must run after these
    // are final.
    ComputeButterflyLookupTable();
    BuildFastTables();
}

// Mirrors the log2(size) low bits of i by reading them from the top while the weights grow from
// the bottom. For size 8, 3 (011) gives 6 (110).
int FourierCPU::BitReverse(int i) const {
    int result = 0;
    for (int mask = m_size / 2, weight = 1; mask >= 1; mask /= 2, weight *= 2)
        if (i & mask) result += weight;
    return result;
}

void FourierCPU::ComputeButterflyLookupTable() {
    m_butterflyLookupTable.assign(static_cast<size_t>(m_size) * m_passes * 4, 0.0f);
    for (int p = 0; p < m_passes; ++p) {
        // Pass p joins pairs of sub-transforms of length half into blocks of length 2 * half. For
        // size 8, pass 1 has blocks = 2 and half = 2, so k = 1 gets the angle 2 pi * 2 / 8, a
        // quarter turn.
        const int blocks = 1 << (m_passes - 1 - p);
        const int half = 1 << p;
        for (int b = 0; b < blocks; ++b) {
            for (int k = 0; k < half; ++k) {
                const int i1 = 2 * half * b + k;
                const int i2 = i1 + half;
                // Only the first pass reads its sources in bit-reversed order; after it the data
                // lies in the order the later passes expect.
                const float s1 = static_cast<float>(p == 0 ? BitReverse(i1) : i1);
                const float s2 = static_cast<float>(p == 0 ? BitReverse(i2) : i2);
                const float angle = 2.0f * 3.14159265358979323846f * k * blocks / m_fsize;
                const float wr = std::cos(angle);
                const float wi = std::sin(angle);
                float* e1 = &m_butterflyLookupTable[4 * (i1 + p * m_size)];
                float* e2 = &m_butterflyLookupTable[4 * (i2 + p * m_size)];
                e1[0] = s1, e1[1] = s2, e1[2] = wr, e1[3] = wi;
                // The lower half of a butterfly is a - w * b. Storing the negated twiddle lets
                // both halves use the same a + w * b in FFT.
                e2[0] = s1, e2[1] = s2, e2[2] = -wr, e2[3] = -wi;
            }
        }
    }
}

glm::vec2 FourierCPU::FFT(glm::vec2 w, glm::vec2 a, glm::vec2 b) {
    return {a.x + w.x * b.x - w.y * b.y, a.y + w.y * b.x + w.x * b.y};
}

// Two independent complex values, in xy and zw, go through the same butterfly with a shared
// twiddle.
glm::vec4 FourierCPU::FFT(glm::vec2 w, glm::vec4 a, glm::vec4 b) {
    return {a.x + w.x * b.x - w.y * b.y, a.y + w.y * b.x + w.x * b.y, a.z + w.x * b.z - w.y * b.w,
            a.w + w.y * b.z + w.x * b.w};
}

void FourierCPU::BuildFastTables() {
    if (m_size < kFastMinSize) return;
    const int n = m_size;
    m_kernels = &ActiveWaveKernels();
    m_bitReverse.resize(n);
    for (int i = 0; i < n; ++i) m_bitReverse[i] = BitReverse(i);
    // Twiddles in double so every stage gets correctly rounded values. For a
    // stage of half-width H: W^k, W^2k, W^3k with W = e^{i*pi/(2H)}.
    m_columnTwiddles.assign(static_cast<size_t>(n) * 6, 0.0f);
    // Entries for half-width H occupy H to 2H - 1, so the stages never overlap and entry 0 stays
    // unused. For H = 4, k = 1 the entry is 5, and its j = 2 angle is pi / 4.
    for (int H = 1; H < n; H *= 2)
        for (int k = 0; k < H; ++k)
            for (int j = 1; j <= 3; ++j) {
                const double a = 3.14159265358979323846 * j * k / (2.0 * H);
                m_columnTwiddles[6 * static_cast<size_t>(H + k) + 2 * (j - 1)] = static_cast<float>(std::cos(a));
                m_columnTwiddles[6 * static_cast<size_t>(H + k) + 2 * (j - 1) + 1] = static_cast<float>(std::sin(a));
            }
    // Row twiddles are split into six planes, a cosine and a sine plane for each of the three
    // powers. Each value is repeated across the 2 * e floats of an element, so it lines up with
    // the interleaved data.
    for (int e = 1; e <= 2; ++e) {
        const size_t plane = static_cast<size_t>(n) * 2 * e;
        std::vector<float>& tw = m_rowTwiddles[e - 1];
        tw.assign(6 * plane, 0.0f);
        for (int j = 1; j < n; ++j)
            for (int w = 0; w < 3; ++w) {
                const float c = m_columnTwiddles[6 * static_cast<size_t>(j) + 2 * w];
                const float s = m_columnTwiddles[6 * static_cast<size_t>(j) + 2 * w + 1];
                for (int f = 0; f < 2 * e; ++f) {
                    tw[2 * w * plane + static_cast<size_t>(j) * 2 * e + f] = c;
                    // The alternating sign fits a complex product formed as x * cos plus x with re
                    // and im swapped, times this plane: re gets -s * im and im gets +s * re.
                    tw[(2 * w + 1) * plane + static_cast<size_t>(j) * 2 * e + f] = (f % 2 == 0) ? -s : s;
                }
            }
    }
    // Rows hold 2n or 4n floats; the stripe must divide both.
    m_stripe = std::min(kStripeFloats, 2 * n);
    m_scratch.assign(static_cast<size_t>(m_stripe) * n, 0.0f);
    // Three stripes of the fused evaluation stay in L2; from 128 up,
    // narrower stripes (three of 128 x 64 floats fit in L2 with room to spare
    // for the coefficients streaming past) measured faster.
    m_evaluateStripe = n >= 128 ? kEvaluateStripeFloats : std::min(kStripeFloats, 2 * n);
    // A grid of 1024 keeps 64 floats (768 KB for three stripes), and 2048 drops to 32. The floor
    // of 16 wins for very large grids, even over the budget.
    while (m_evaluateStripe > 16 && 3 * sizeof(float) * m_evaluateStripe * n > kEvaluateScratchBytes)
        m_evaluateStripe /= 2;
    // One buffer serves the column stripes of the three fields and the row blocks, so it takes the
    // larger need.
    const size_t perRow = std::max<size_t>(3 * static_cast<size_t>(m_evaluateStripe),
                                           3 * 2 * static_cast<size_t>(EvaluateRowBlock(n)));
    // Plus two staged surface rows (vertices, normals).
    m_evaluateScratch.assign(perRow * n + 2 * (3 * (static_cast<size_t>(n) + 1) + 16), 0.0f);
}

// Lays the coefficients out stripe by stripe, so that Evaluate can read them front to back. It
// copies, so it has to run again whenever the coefficients or phase indices change.
void FourierCPU::PrepareEvaluation(const uint32_t* phaseIndex, const float* const* a, const float* const* b) {
    if (!m_kernels) return;
    const size_t n = static_cast<size_t>(m_size), F = 2 * n, S = static_cast<size_t>(m_evaluateStripe);
    m_streamIndex.assign(n * n, 0);
    for (auto& c : m_streamCoefficients) c.assign(4 * n * n, 0.0f);
    // Columns go in bit-reversed order too, so the row sweep reads its rows
    // in the order its first stage takes them.
    size_t at = 0;
    for (size_t c0 = 0; c0 < F; c0 += S)
        for (size_t r = 0; r < n; ++r) {
            const size_t row = static_cast<size_t>(m_bitReverse[r]) * n;
            for (size_t i = 0; i < S / 2; ++i) {
                const size_t point = row + static_cast<size_t>(m_bitReverse[c0 / 2 + i]);
                // Each point takes four floats in a coefficient stream (a and b, re and im) but
                // one index here, hence at / 4.
                m_streamIndex[at / 4 + i] = phaseIndex[point];
                for (int f = 0; f < 3; ++f) {
                    float* out = m_streamCoefficients[f].data() + at;
                    out[2 * i] = a[f][2 * point];
                    out[2 * i + 1] = a[f][2 * point + 1];
                    // Each row of a stripe stores S floats of a followed by S floats of b.
                    out[S + 2 * i] = b[f][2 * point];
                    out[S + 2 * i + 1] = b[f][2 * point + 1];
                }
            }
            at += 2 * S;
        }
}

void FourierCPU::Evaluate(WaveFields fields) {
    if (!m_kernels || m_streamIndex.empty())
        throw std::logic_error("FourierCPU: the fused evaluation needs a size of 8 or more and prepared coefficients");
    // fields was passed by value, so replacing its index and coefficient pointers with the
    // reordered copies leaves the caller's struct alone.
    fields.phaseIndex = m_streamIndex.data();
    for (int f = 0; f < 3; ++f) fields.coefficients[f] = m_streamCoefficients[f].data();
    m_kernels->evaluate(m_size, fields, m_bitReverse.data(), m_columnTwiddles.data(), m_rowTwiddles[0].data(),
                        m_evaluateScratch.data(), m_evaluateStripe);
}

int FourierCPU::ResultSlot(int startIdx) const {
    // With no passes the input, read from slot (startIdx + 1) mod 2, is the result.
    return ((startIdx + 1) % 2 + 2) % 2;
}

// Columns go from the input slot to the other and rows come back, which is why the result replaces
// the input. It needs m_kernels, so sizes under 8 must not get here.
void FourierCPU::Transform(float* slots, int elementComplex, int startIdx) {
    const size_t slotFloats = static_cast<size_t>(m_size) * m_size * 2 * elementComplex;
    const int in = ResultSlot(startIdx);
    float* input = slots + in * slotFloats;
    float* other = slots + (1 - in) * slotFloats;
    const int rowFloats = 2 * elementComplex * m_size;
    m_kernels->columns(input, other, m_size, rowFloats, m_bitReverse.data(), m_columnTwiddles.data(),
                       m_scratch.data(), m_stripe);
    m_kernels->rows(other, input, m_size, elementComplex, m_bitReverse.data(), m_rowTwiddles[elementComplex - 1].data());
}

// Slots swap after every pass, with j running on from the x passes into the y passes. The total of
// 2 * m_passes is even, so the last write lands in the slot first read. For startIdx 0 that is
// slot 1, matching ResultSlot.
template <class T> void FourierCPU::TransformByTable(T* slots, int startIdx) const {
    const size_t n2 = static_cast<size_t>(m_size) * m_size;
    int j = startIdx;
    // The double modulo keeps the slot at 0 or 1 for a negative startIdx as well.
    auto slot = [&](int s) { return slots + ((s % 2 + 2) % 2) * n2; };
    for (int p = 0; p < m_passes; ++p, ++j) {
        T* out = slot(j);
        const T* in = slot(j + 1);
        for (int y = 0; y < m_size; ++y)
            for (int x = 0; x < m_size; ++x) {
                const float* e = &m_butterflyLookupTable[4 * (x + p * m_size)];
                const int X = static_cast<int>(e[0]), Y = static_cast<int>(e[1]);
                out[x + y * m_size] = FFT({e[2], e[3]}, in[X + y * m_size], in[Y + y * m_size]);
            }
    }
    for (int p = 0; p < m_passes; ++p, ++j) {
        T* out = slot(j);
        const T* in = slot(j + 1);
        for (int y = 0; y < m_size; ++y) {
            const float* e = &m_butterflyLookupTable[4 * (y + p * m_size)];
            const int X = static_cast<int>(e[0]), Y = static_cast<int>(e[1]);
            for (int x = 0; x < m_size; ++x)
                out[x + y * m_size] = FFT({e[2], e[3]}, in[x + X * m_size], in[x + Y * m_size]);
        }
    }
}

int FourierCPU::PeformFFT(int startIdx, std::span<glm::vec2> data0, std::span<glm::vec4> data1,
                          std::span<glm::vec4> data2) {
    const size_t need = 2 * static_cast<size_t>(m_size) * m_size;
    // All three sizes are checked before any transform starts, so a throw leaves every buffer
    // untouched. A grid of 4 needs 32 elements in each.
    if (data0.size() < need || data1.size() < need || data2.size() < need)
        throw std::invalid_argument("FourierCPU: buffer smaller than two slots of the grid");
    if (m_size < kFastMinSize) {
        TransformByTable(data0.data(), startIdx);
        TransformByTable(data1.data(), startIdx);
        TransformByTable(data2.data(), startIdx);
    } else {
        Transform(&data0.data()->x, 1, startIdx);
        Transform(&data1.data()->x, 2, startIdx);
        Transform(&data2.data()->x, 2, startIdx);
    }
    return ResultSlot(startIdx);
}

int FourierCPU::PeformFFT(int startIdx, std::span<glm::vec2> data) {
    const size_t need = 2 * static_cast<size_t>(m_size) * m_size;
    if (data.size() < need) throw std::invalid_argument("FourierCPU: buffer smaller than two slots of the grid");
    if (m_size < kFastMinSize)
        TransformByTable(data.data(), startIdx);
    else
        Transform(&data.data()->x, 1, startIdx);
    return ResultSlot(startIdx);
}

}  // namespace PhillipsOcean
