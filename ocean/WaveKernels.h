#pragma once
// Vectorised inner loops of the wave transform and evaluation. Compiled once
// for the baseline target and, on x86-64, once more for AVX2+FMA and for
// AVX-512; the best set the CPU runs is picked at first use.
#include <cstdint>

namespace PhillipsOcean {

enum class SimdLevel { Baseline, Avx2, Avx512 };

// Inputs and outputs of the fused evaluation (see WaveKernels::evaluate).
struct WaveFields {
    const float* phaseTable;     // (cos, sin) per frequency
    // The coefficients in the order the column sweep reads them: per stripe of
    // `stripe` floats, per row r in the order bitReverse[r], the stripe of
    // phase indices (stripe / 2) and, per field, of a and then of b, where
    // value = a * cos + b * sin lane by lane. Within a row the points are in
    // bit-reversed order as well (see FourierCPU::PrepareEvaluation).
    const uint32_t* phaseIndex;
    const float* coefficients[3];
    float* columns[3];           // the fields after the column pass (rows of 2n + 16 floats from n = 512), columns bit-reversed
    const float* restX;
    const float* restZ;
    float* vertices;             // (n + 1)^2 (x, y, z)
    float* normals;
};

// Rows per block of the fused evaluation's row sweep: the three fields'
// blocks (16 KB each) stay in L1 from their transform to the surface.
inline int EvaluateRowBlock(int n) {
    const int perBlock = 4096 / (2 * n);
    return perBlock < 1 ? 1 : (perBlock > n ? n : perBlock);
}

// All grids are n x n with n a power of two, n >= 8; complex values are
// interleaved (re, im) floats.
struct WaveKernels {
    SimdLevel level;

    // Transform along the row index (y) for every column: rows of src are
    // taken in bit-reversed order, transformed in stripes of `stripe` floats
    // inside `scratch` (stripe * n floats) and written to dst. twiddles holds,
    // for the radix-4 stage of half-width H, six floats at 6 * (H + k):
    // W^k, W^2k, W^3k as (cos, sin) with W = e^{i*pi/(2H)}.
    void (*columns)(const float* src, float* dst, int n, int rowFloats, const int* bitReverse, const float* twiddles,
                    float* scratch, int stripe);
    // Transform along x inside every row: the row of src is gathered in
    // bit-reversed element order into dst and transformed there.
    // elementComplex is 1 or 2 complex values per grid point; twiddles holds
    // the same values as six planes of n * 2 * elementComplex floats (re, signed
    // im of W^k, W^2k, W^3k), each repeated over the floats of one element.
    void (*rows)(const float* src, float* dst, int n, int elementComplex, const int* bitReverse,
                 const float* twiddles);
    // Three fields: out[f] = a[f] * cos + b[f] * sin, lane by lane over the
    // interleaved complex values, with the (cos, sin) pair of each point looked
    // up in phaseTable through phaseIndex. count is any number of points.
    void (*fillSpectrum)(int count, const uint32_t* phaseIndex, const float* phaseTable, const float* const* a,
                         const float* const* b, float* const* out);
    // Vertices and normals of the (n + 1)^2 tile grid from the transformed
    // height, slope (x + i z) and displacement (x + i z) fields; the far row
    // and column repeat the near ones.
    void (*surface)(int n, const float* height, const float* slope, const float* displacement, const float* restX,
                    const float* restZ, float* vertices, float* normals);
    // fillSpectrum, the transform of the three fields and surface in one:
    // the same values, without storing the filled or the transformed fields.
    // scratch holds max(3 * stripe, 3 * 2 * EvaluateRowBlock(n)) * n floats
    // and two surface rows, 2 * (3 * (n + 1) + 16) floats, more. The column
    // pass writes rows of 2 * n + 16 floats from n = 512 up (fields.columns
    // then needs n * (2 * n + 16) floats each).
    void (*evaluate)(int n, const WaveFields& fields, const int* bitReverse, const float* columnTwiddles,
                     const float* rowTwiddles, float* scratch, int stripe);
};

// The kernel set used by objects created from now on.
const WaveKernels& ActiveWaveKernels();
// Chooses the set for objects created from now on; a level the CPU lacks falls
// back to the best lower one it runs. Returns the level in use.
SimdLevel SetSimdLevel(SimdLevel level);
// Best level this CPU runs.
SimdLevel BestSimdLevel();

}  // namespace PhillipsOcean
