/*
 * Computes a plain, scalar version of the inverse FFT and of the wave surface for tests to compare
 * with. The ReferenceFFT constructor builds a butterfly table, and Run applies it to rows and then
 * columns while swapping between two slots. ReferenceEvaluate writes the spectra at time t into
 * slot 1, transforms them from start index 0, and reads slot 1 back to build vertices and normals.
 * The simulation's spectrum, dispersion and position tables must already be filled.
 */
#include "tests/ocean/OceanReference.h"

#include <cmath>

namespace oceantest {

namespace {

// Mirrors the bits of i within log2(size) bits by walking one mask down and one weight up. For
// size 8, 3 (011) becomes 6 (110); for size 1 the loop does not run and the result is 0.
int Reverse(int i, int size) {
    int r = 0;
    for (int mask = size / 2, w = 1; mask >= 1; mask /= 2, w *= 2)
        if (i & mask) r += w;
    return r;
}

// Complex a + w * b. The matching subtraction needs no code of its own, because the table stores
// -w for the second half.
glm::vec2 Butterfly(glm::vec2 w, glm::vec2 a, glm::vec2 b) {
    return {a.x + w.x * b.x - w.y * b.y, a.y + w.y * b.x + w.x * b.y};
}

glm::vec4 Butterfly(glm::vec2 w, glm::vec4 a, glm::vec4 b) {
    const glm::vec2 lo = Butterfly(w, glm::vec2(a.x, a.y), glm::vec2(b.x, b.y));
    const glm::vec2 hi = Butterfly(w, glm::vec2(a.z, a.w), glm::vec2(b.z, b.w));
    return {lo.x, lo.y, hi.x, hi.y};
}

}  // namespace

// The size must be a power of two, since the blocks of a pass cover 2^passes positions. Size 1
// gives no passes and an empty table.
ReferenceFFT::ReferenceFFT(int size) : size_(size), passes_(0) {
    while ((1 << passes_) < size_) ++passes_;
    table_.assign(static_cast<size_t>(size_) * passes_ * 4, 0.0f);
    for (int p = 0; p < passes_; ++p) {
        // blocks * 2 * half equals the size in each pass: for size 8, pass 1 has 2 blocks with
        // halves of 2.
        const int blocks = 1 << (passes_ - 1 - p), half = 1 << p;
        for (int b = 0; b < blocks; ++b)
            for (int k = 0; k < half; ++k) {
                // With size 8, pass 1, b = 1 and k = 1 this pairs positions 5 and 7, at angle 2 *
                // pi * 1 * 2 / 8 = pi / 2.
                const int i1 = 2 * half * b + k, i2 = i1 + half;
                // Just the first pass reads bit-reversed positions; later passes find their input
                // already in butterfly order.
                const float s1 = static_cast<float>(p == 0 ? Reverse(i1, size_) : i1);
                const float s2 = static_cast<float>(p == 0 ? Reverse(i2, size_) : i2);
                const float angle = 2.0f * 3.14159265358979f * k * blocks / static_cast<float>(size_);
                float* e1 = &table_[4 * (i1 + p * size_)];
                float* e2 = &table_[4 * (i2 + p * size_)];
                e1[0] = e2[0] = s1;
                e1[1] = e2[1] = s2;
                e1[2] = std::cos(angle), e1[3] = std::sin(angle);
                // Half a turn further round the circle, the twiddle is the same number negated.
                e2[2] = -e1[2], e2[3] = -e1[3];
            }
    }
}

template <class T> int ReferenceFFT::Run(int startIdx, std::vector<T>& data) const {
    const size_t n2 = static_cast<size_t>(size_) * size_;
    // Keeps counting from the row passes into the column passes, so the columns read the slot the
    // rows wrote last.
    int j = startIdx;
    auto slot = [&](int s) { return data.data() + (s % 2) * n2; };
    int last = 0;
    for (int dir = 0; dir < 2; ++dir)
        for (int p = 0; p < passes_; ++p, ++j) {
            // Reading one slot and writing the other keeps a pass from using values it has already
            // replaced. The input must therefore lie in the slot opposite startIdx.
            T* out = slot(j);
            const T* in = slot(j + 1);
            for (int y = 0; y < size_; ++y)
                for (int x = 0; x < size_; ++x) {
                    const float* e = &table_[4 * ((dir == 0 ? x : y) + p * size_)];
                    const int X = static_cast<int>(e[0]), Y = static_cast<int>(e[1]);
                    const glm::vec2 w(e[2], e[3]);
                    out[x + y * size_] = dir == 0 ? Butterfly(w, in[X + y * size_], in[Y + y * size_])
                                                  : Butterfly(w, in[x + X * size_], in[x + Y * size_]);
                }
            last = j % 2;
        }
    return last;
}

// The three buffers go through the same passes, so the slot returned for the last one holds for
// all three.
int ReferenceFFT::Transform(int startIdx, std::vector<glm::vec2>& data0, std::vector<glm::vec4>& data1,
                            std::vector<glm::vec4>& data2) const {
    Run(startIdx, data0);
    Run(startIdx, data1);
    return Run(startIdx, data2);
}

int ReferenceFFT::Transform(int startIdx, std::vector<glm::vec2>& data) const { return Run(startIdx, data); }

Surface ReferenceEvaluate(const PhillipsOcean::OceanSimulation& sim, float t) {
    const int N = sim.N, Nplus1 = N + 1;
    const float L = sim.m_length;
    const size_t n2 = static_cast<size_t>(N) * N;
    std::vector<glm::vec2> height(2 * n2);
    std::vector<glm::vec4> slope(2 * n2), displacement(2 * n2);
    for (int m = 0; m < N; ++m)
        for (int n = 0; n < N; ++n) {
            // The FFT grids have N values per row but the simulation's tables have N + 1, so each
            // needs its own index.
            const size_t q = n + static_cast<size_t>(m) * N;
            const int index = n + m * Nplus1;
            // The wave number is centred: it starts at -pi * N / L and is 0 at n = N / 2.
            const float kx = 3.14159265358979f * (2 * n - N) / L;
            const float kz = 3.14159265358979f * (2 * m - N) / L;
            const float len = std::sqrt(kx * kx + kz * kz);
            const float omegat = sim.m_dispersionTable[index] * t;
            const float c = std::cos(omegat), s = std::sin(omegat);
            const glm::vec2 h0 = sim.m_spectrum[index], h1 = sim.m_spectrum_conj[index];
            // This is h0 * e^(i * omegat) + h1 * e^(-i * omegat), written out in real and
            // imaginary parts.
            const glm::vec2 h(h0.x * c - h0.y * s + h1.x * c + h1.y * s, h0.x * s + h0.y * c + h1.y * c - h1.x * s);
            height[n2 + q] = h;
            // A derivative in space multiplies the spectrum by i * k, which swaps the parts and
            // negates one.
            slope[n2 + q] = {-kx * h.y, kx * h.x, -kz * h.y, kz * h.x};
            // Multiplies by -i * k / |k|. The wave at the centre of the grid has length 0 and
            // would divide by zero, so it gets no displacement.
            displacement[n2 + q] = len < 0.000001f ? glm::vec4(0)
                                                    : glm::vec4(kx / len * h.y, -kx / len * h.x, kz / len * h.y,
                                                                -kz / len * h.x);
        }
    ReferenceFFT(N).Transform(0, height, slope, displacement);

    Surface out;
    out.vertices = sim.m_position;
    out.normals.assign(sim.m_position.size(), glm::vec3(0, 1, 0));
    for (int m = 0; m < N; ++m)
        for (int n = 0; n < N; ++n) {
            const size_t q = n2 + n + static_cast<size_t>(m) * N;
            const int p = n + m * Nplus1;
            // The transform counts frequencies from 0 while the spectrum starts at -N / 2. That
            // shift multiplies the result by (-1)^(n + m), which is undone here.
            const float sign = (n + m) % 2 == 0 ? 1.0f : -1.0f;
            const float y = height[q].x * sign;
            const float dx = displacement[q].x * sign, dz = displacement[q].z * sign;
            const glm::vec3 normal = glm::normalize(glm::vec3(-slope[q].x * sign, 1.0f, -slope[q].z * sign));
            auto put = [&](int at) {
                const glm::vec3 rest = sim.m_position[at];
                // Uses the rest position of the vertex being written, so an edge copy keeps its
                // own place and takes over just the height and offset.
                out.vertices[at] = {rest.x - dx, y, rest.z - dz};
                out.normals[at] = normal;
            };
            put(p);
            // The sea repeats after N cells, so the first column and row are copied to the last
            // ones and neighbouring tiles meet. For N = 16, vertex 0 is also written to 16, 272
            // and 288.
            if (n == 0) put(p + N);
            if (m == 0) put(p + Nplus1 * N);
            if (n == 0 && m == 0) put(p + N + Nplus1 * N);
        }
    return out;
}

}  // namespace oceantest
