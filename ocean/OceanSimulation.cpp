/*
 * Models a patch of sea as a sum of waves with random amplitudes and turns it into vertices and
 * normals for any time t. Start does the expensive work once: it draws the spectrum, quantises the
 * frequencies and folds both into per-point coefficients. After that a frame needs only the cosine
 * and sine of each distinct frequency, an inverse transform of three packed fields and a pass that
 * builds the surface. Start must run before any evaluation, since it creates the transform, picks
 * the kernels and sizes the buffers. Evaluations overwrite shared members (phase table, field
 * buffers, vertices, normals), so two of them must not overlap on one object.
 */
#include "ocean/OceanSimulation.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "engine/core/Log.h"
#include "ocean/WaveKernels.h"

namespace PhillipsOcean {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Vectors no longer than 1e-5 become zero instead of being divided by a tiny length. With no wind
// the direction is therefore (0, 0) and the spectrum comes out as zero.
glm::vec2 Normalised(glm::vec2 v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : glm::vec2(0, 0);
}

}  // namespace

// Indices run from 0 to N with the zero vector in the middle, in steps of 2 pi / m_length. With N
// = 64 and a length of 64, index 0 gives -pi, 32 gives 0 and 64 gives +pi.
glm::vec2 OceanSimulation::WaveVector(int n_prime, int m_prime) const {
    return {kPi * static_cast<float>(2 * n_prime - N) / m_length, kPi * static_cast<float>(2 * m_prime - N) / m_length};
}

// Polar method for two independent normal values: points are drawn in the square [-1, 1]^2 until
// one falls inside the unit circle, so the number of values taken from the generator varies. For
// x1 = x2 = 0.5, w is 0.5, the factor is sqrt(1.386 / 0.5) = 1.665 and both results are about
// 0.83.
glm::vec2 OceanSimulation::GaussianRandomVariable(UniformRandom& random) {
    float x1, x2, w;
    do {
        x1 = 2.0f * random.Value() - 1.0f;
        x2 = 2.0f * random.Value() - 1.0f;
        w = x1 * x1 + x2 * x2;
    } while (w >= 1.0f || w == 0.0f);  // w == 0 would give 0 * inf
    w = std::sqrt((-2.0f * std::log(w)) / w);
    return {x1 * w, x2 * w};
}

float OceanSimulation::PhillipsSpectrum(int n_prime, int m_prime) const {
    const glm::vec2 k = WaveVector(n_prime, m_prime);
    const float k_length = glm::length(k);
    // The centre of the grid has k = 0, which would divide by zero below, both in k / k_length and
    // in 1 / k^4.
    if (k_length < 0.000001f) return 0.0f;
    const float k_length2 = k_length * k_length;
    const float k_length4 = k_length2 * k_length2;
    const float kdotw = glm::dot(k / k_length, m_windDirection);
    // The sixth power is even, so waves running against the wind get as much energy as those
    // running with it, while waves across it get none. At 45 degrees the factor is 0.125.
    const float kdotw2 = kdotw * kdotw * kdotw * kdotw * kdotw * kdotw;
    const float w_length = glm::length(m_windSpeed);
    const float L = w_length * w_length / GRAVITY;
    const float L2 = L * L;
    const float damping = 0.001f;
    // Damps waves that are short against L. The default wind (32, 32) gives L = 2048 / 9.81 =
    // 208.8 and l2 = 0.0436, so a wave with k = pi keeps exp(-0.43), about 65 percent.
    const float l2 = L2 * damping * damping;
    return m_waveAmp * std::exp(-1.0f / (k_length2 * L2)) / k_length4 * kdotw2 * std::exp(-k_length2 * l2);
}

glm::vec2 OceanSimulation::GetSpectrum(int n_prime, int m_prime, UniformRandom& random) const {
    // Drawn before the spectrum is known, so a point with zero energy still consumes its random
    // values and the later points keep theirs.
    const glm::vec2 r = GaussianRandomVariable(random);
    return r * std::sqrt(PhillipsSpectrum(n_prime, m_prime) / 2.0f);
}

// Rounds the deep-water frequency sqrt(g k) down to a multiple of 2 pi / 200, which makes the
// whole sea repeat every 200 time units. For k = 2 pi / 64 the frequency 0.981 is 31.24 steps and
// becomes 31 steps, 0.974. The rounding also leaves few distinct values, which UpdatePhases
// depends on for its speed.
float OceanSimulation::Dispersion(int n_prime, int m_prime) const {
    const float w_0 = 2.0f * kPi / 200.0f;
    const float k = glm::length(WaveVector(n_prime, m_prime));
    const float w = std::sqrt(GRAVITY * k);
    return std::floor(w / w_0) * w_0;
}

// Computes h0 e^{iwt} + h1 e^{-iwt} for one point, written out in real and imaginary parts.
// BuildEvaluationTables folds the same expression into its coefficients, so a change here has to
// be made there too.
glm::vec2 OceanSimulation::InitSpectrum(float t, int n_prime, int m_prime) const {
    const int index = n_prime + m_prime * Nplus1;
    const float omegat = m_dispersionTable[index] * t;
    const float cos_ = std::cos(omegat);
    const float sin_ = std::sin(omegat);
    const glm::vec2 h0 = m_spectrum[index];
    const glm::vec2 h1 = m_spectrum_conj[index];
    return {h0.x * cos_ - h0.y * sin_ + h1.x * cos_ + h1.y * sin_,
            h0.x * sin_ + h0.y * cos_ + h1.y * cos_ - h1.x * sin_};
}

void OceanSimulation::Start(UniformRandom& random) {
    // The negated comparison also catches NaN, which would pass a plain m_length <= 0 test.
    if (!(m_length > 0.0f) || !std::isfinite(m_length)) {
        engine::Log::Warning("Ocean length must be a positive number, using 64");
        m_length = 64.0f;
    }
    m_fourier.emplace(N);
    // The buffers must match the transform, so N follows its size.
    N = m_fourier->size();
    Nplus1 = N + 1;
    m_windDirection = Normalised(m_windSpeed);
    // Fixed for this object until Start runs again; a later SetSimdLevel does not change it.
    m_kernels = &ActiveWaveKernels();

    // The spectrum and the mesh have one row and column more than the transform: for N = 64 that
    // is 65 * 65 = 4225 points against 4096.
    const size_t spectrumSize = static_cast<size_t>(Nplus1) * Nplus1;
    const size_t fftSize = static_cast<size_t>(N) * N;
    m_dispersionTable.assign(spectrumSize, 0.0f);
    for (int m_prime = 0; m_prime < Nplus1; ++m_prime)
        for (int n_prime = 0; n_prime < Nplus1; ++n_prime)
            m_dispersionTable[n_prime + m_prime * Nplus1] = Dispersion(n_prime, m_prime);

    m_heightBuffer.assign(2 * fftSize, glm::vec2(0));
    m_slopeBuffer.assign(2 * fftSize, glm::vec2(0));
    m_displacementBuffer.assign(2 * fftSize, glm::vec2(0));
    m_spectrum.assign(spectrumSize, glm::vec2(0));
    m_spectrum_conj.assign(spectrumSize, glm::vec2(0));
    m_position.assign(spectrumSize, glm::vec3(0));
    m_vertices.assign(spectrumSize, glm::vec3(0));
    m_normals.assign(spectrumSize, glm::vec3(0));

    // Same spectrum on every run; two draws per point, in this order.
    random.Seed(0);
    for (int m_prime = 0; m_prime < Nplus1; ++m_prime) {
        for (int n_prime = 0; n_prime < Nplus1; ++n_prime) {
            const int index = n_prime + m_prime * Nplus1;
            m_spectrum[index] = GetSpectrum(n_prime, m_prime, random);
            m_spectrum_conj[index] = GetSpectrum(-n_prime, -m_prime, random);
            // Negating the imaginary part stores the conjugate, the form in which the time
            // evolution uses h1.
            m_spectrum_conj[index].y *= -1.0f;
            // The last index lands exactly on m_length, so the edge vertices of neighbouring tiles
            // coincide.
            m_position[index] = {n_prime * m_length / N, 0.0f, m_prime * m_length / N};
        }
    }
    // Flat start state, so an upload before the first evaluation shows a calm sea.
    m_vertices = m_position;
    std::fill(m_normals.begin(), m_normals.end(), glm::vec3(0, 1, 0));

    CreateFresnelLookUp();
    // Reads the rest positions, the dispersion table and both spectra, so it has to come after the
    // loops above and before PrepareEvaluation, which takes the finished tables.
    BuildEvaluationTables();
    const float* a[3] = {m_coefA[0].data(), m_coefA[1].data(), m_coefA[2].data()};
    const float* b[3] = {m_coefB[0].data(), m_coefB[1].data(), m_coefB[2].data()};
    m_fourier->PrepareEvaluation(m_phaseIndex.data(), a, b);
}

void OceanSimulation::BuildEvaluationTables() {
    const int n = N;
    const size_t fftSize = static_cast<size_t>(n) * n;
    // Masking with n - 1 replaces a modulo, which is right only because N is a power of two.
    const int mask = n - 1;

    m_restX.resize(Nplus1);
    m_restZ.resize(Nplus1);
    for (int i = 0; i < Nplus1; ++i) {
        // Rest x depends on the column alone and rest z on the row alone, so one row and one
        // column describe the whole grid.
        m_restX[i] = m_position[i].x;
        m_restZ[i] = m_position[static_cast<size_t>(i) * Nplus1].z;
    }

    m_frequencies.clear();
    for (int m_prime = 0; m_prime < n; ++m_prime)
        for (int n_prime = 0; n_prime < n; ++n_prime)
            m_frequencies.push_back(m_dispersionTable[n_prime + m_prime * Nplus1]);
    std::sort(m_frequencies.begin(), m_frequencies.end());
    // Exact comparison of floats is enough here: Dispersion returns a whole number times the same
    // constant, so equal multiples are equal bit for bit.
    m_frequencies.erase(std::unique(m_frequencies.begin(), m_frequencies.end()), m_frequencies.end());
    m_phaseTable.assign(2 * m_frequencies.size(), 0.0f);

    m_phaseIndex.assign(fftSize, 0);
    for (auto& c : m_coefA) c.assign(2 * fftSize, 0.0f);
    for (auto& c : m_coefB) c.assign(2 * fftSize, 0.0f);

    using C = std::complex<double>;
    const C I(0, 1);
    auto spectrum = [&](const std::vector<glm::vec2>& s, int n_prime, int m_prime) {
        const glm::vec2 v = s[n_prime + m_prime * Nplus1];
        return C(v.x, v.y);
    };
    // Multipliers of h per field: height, slope x/z (i k), displacement x/z (-i k/|k|).
    struct Alphas {
        C f[5];
    };
    auto alphas = [&](int n_prime, int m_prime) {
        const glm::vec2 k = WaveVector(n_prime, m_prime);
        const float len = glm::length(k);
        // The zero wave has no direction; giving it a zero unit vector keeps NaN out of the
        // displacement coefficients.
        const bool zero = len < 0.000001f;
        const float ux = zero ? 0.0f : k.x / len;
        const float uz = zero ? 0.0f : k.y / len;
        return Alphas{{C(1, 0), I * static_cast<double>(k.x), I * static_cast<double>(k.y),
                       -I * static_cast<double>(ux), -I * static_cast<double>(uz)}};
    };

    for (int m_prime = 0; m_prime < n; ++m_prime) {
        for (int n_prime = 0; n_prime < n; ++n_prime) {
            // Re(IDFT(F)) = IDFT of F's Hermitian part (F(q) + conj(F(-q))) / 2,
            // and -q has the same |k|, so the same frequency. With
            // h(q) = h0 e^{iwt} + h1 e^{-iwt} that part is P e^{iwt} + Q e^{-iwt}.
            const int rn = (n - n_prime) & mask, rm = (n - m_prime) & mask;
            const C h0 = spectrum(m_spectrum, n_prime, m_prime), h1 = spectrum(m_spectrum_conj, n_prime, m_prime);
            const C h0r = spectrum(m_spectrum, rn, rm), h1r = spectrum(m_spectrum_conj, rn, rm);
            const Alphas a = alphas(n_prime, m_prime), ar = alphas(rn, rm);
            C P[5], Q[5];
            for (int f = 0; f < 5; ++f) {
                // Conjugation flips the sign of the exponent, so the mirrored h1 joins the e^{iwt}
                // part and the mirrored h0 the e^{-iwt} part.
                P[f] = 0.5 * (a.f[f] * h0 + std::conj(ar.f[f]) * std::conj(h1r));
                Q[f] = 0.5 * (a.f[f] * h1 + std::conj(ar.f[f]) * std::conj(h0r));
            }
            // After the symmetrising above each field transforms to purely real values, so the
            // second one can travel in the imaginary part without mixing with the first.
            const C packedP[3] = {P[0], P[1] + I * P[2], P[3] + I * P[4]};
            const C packedQ[3] = {Q[0], Q[1] + I * Q[2], Q[3] + I * Q[4]};
            // Moves the zero wave from index n / 2 to bin 0, where the transform expects it: for n
            // = 64, 32 goes to 0, 33 to 1 and 0 to 32.
            const size_t b = static_cast<size_t>((n_prime + n / 2) & mask) +
                             static_cast<size_t>((m_prime + n / 2) & mask) * n;
            for (int f = 0; f < 3; ++f) {
                const C p = packedP[f], q = packedQ[f];
                // P e^{iwt} + Q e^{-iwt} equals (P + Q) cos + i (P - Q) sin; a holds the first
                // factor and b the second. P = 1 and Q = 0 give a = (1, 0) and b = (0, 1), which
                // is cos + i sin.
                m_coefA[f][2 * b] = static_cast<float>(p.real() + q.real());
                m_coefA[f][2 * b + 1] = static_cast<float>(p.imag() + q.imag());
                m_coefB[f][2 * b] = static_cast<float>(q.imag() - p.imag());
                m_coefB[f][2 * b + 1] = static_cast<float>(p.real() - q.real());
            }
            const float w = m_dispersionTable[n_prime + m_prime * Nplus1];
            // The search always finds an exact match, because the list was built from these same
            // table entries.
            m_phaseIndex[b] = static_cast<uint32_t>(
                std::lower_bound(m_frequencies.begin(), m_frequencies.end(), w) - m_frequencies.begin());
        }
    }
}

// The cost follows the number of distinct frequencies, not of points. With N = 64 and a length of
// 64 the largest is 210 steps, so at most 211 pairs serve 4096 points.
void OceanSimulation::UpdatePhases(float t) {
    for (size_t j = 0; j < m_frequencies.size(); ++j) {
        const float omegat = m_frequencies[j] * t;
        m_phaseTable[2 * j] = std::cos(omegat);
        m_phaseTable[2 * j + 1] = std::sin(omegat);
    }
}

void OceanSimulation::FillSpectrum(float t) {
    UpdatePhases(t);
    const size_t fftSize = static_cast<size_t>(N) * N;
    // Inputs go to slot 1, as the transform expects with start index 0.
    float* out[3] = {&m_heightBuffer[fftSize].x, &m_slopeBuffer[fftSize].x, &m_displacementBuffer[fftSize].x};
    const float* a[3] = {m_coefA[0].data(), m_coefA[1].data(), m_coefA[2].data()};
    const float* b[3] = {m_coefB[0].data(), m_coefB[1].data(), m_coefB[2].data()};
    m_kernels->fillSpectrum(static_cast<int>(fftSize), m_phaseIndex.data(), m_phaseTable.data(), a, b, out);
}

// The slot must be the one the transform reported for its result; the other may hold input or
// intermediate values.
void OceanSimulation::BuildSurface(int slot) {
    const size_t offset = static_cast<size_t>(slot) * N * N;
    m_kernels->surface(N, &m_heightBuffer[offset].x, &m_slopeBuffer[offset].x, &m_displacementBuffer[offset].x,
                       m_restX.data(), m_restZ.data(), &m_vertices[0].x, &m_normals[0].x);
}

void OceanSimulation::EvaluateWavesFFT(float t) {
    if (!m_fourier->CanEvaluate()) {
        FillSpectrum(t);
        // The slot returned for the height is used for all three fields, so it must depend only on
        // the size and the start index, which are the same in each call.
        const int slot = m_fourier->PeformFFT(0, {m_heightBuffer.data(), m_heightBuffer.size()});
        m_fourier->PeformFFT(0, {m_slopeBuffer.data(), m_slopeBuffer.size()});
        m_fourier->PeformFFT(0, {m_displacementBuffer.data(), m_displacementBuffer.size()});
        BuildSurface(slot);
        return;
    }
    UpdatePhases(t);
    // The phase indices and coefficients stay null here; Start has already passed those tables to
    // PrepareEvaluation.
    WaveFields f{};
    f.phaseTable = m_phaseTable.data();
    // The column pass writes slot 0; slot 1 is not needed.
    f.columns[0] = &m_heightBuffer[0].x;
    // From N = 512 the column pass writes padded rows of 2N + 16 floats, 532480 in all for N =
    // 512, while slot 0 holds 524288. The tail runs into slot 1, so the buffers need their second
    // slot on this path too.
    f.columns[1] = &m_slopeBuffer[0].x;
    f.columns[2] = &m_displacementBuffer[0].x;
    f.restX = m_restX.data();
    f.restZ = m_restZ.data();
    f.vertices = &m_vertices[0].x;
    f.normals = &m_normals[0].x;
    m_fourier->Evaluate(f);
}

MeshData OceanSimulation::MakeMesh(int size) {
    MeshData mesh;
    // A single vertex has no cells, and the uv division by size - 1 would be 0 / 0.
    if (size < 2) return mesh;
    const size_t count = static_cast<size_t>(size) * size;
    mesh.vertices.resize(count);
    mesh.normals.assign(count, glm::vec3(0, 1, 0));
    mesh.uv.resize(count);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Same row order as m_vertices, so a mesh of size Nplus1 matches the simulated
            // vertices index by index.
            const size_t v = x + static_cast<size_t>(y) * size;
            mesh.vertices[v] = {static_cast<float>(x), 0.0f, static_cast<float>(y)};
            mesh.uv[v] = {x / static_cast<float>(size - 1), y / static_cast<float>(size - 1)};
        }
    mesh.triangles.reserve(static_cast<size_t>(size - 1) * (size - 1) * 6);
    for (int x = 0; x < size - 1; ++x)
        for (int y = 0; y < size - 1; ++y) {
            const int a = x + y * size;
            // For size 3 the first cell gives (0, 3, 1) and (3, 4, 1). Both wind so that the cross
            // product of their edges points up; swapping two indices would turn the face over.
            mesh.triangles.insert(mesh.triangles.end(), {a, a + size, a + 1, a + size, a + size + 1, a + 1});
        }
    return mesh;
}

// Positions are tile corners, shifted so that the whole grid is centred on the origin. Two tiles
// of length 64 along x start at -64 and 0 and cover -64 to 64.
std::vector<OceanTile> OceanSimulation::Tiles() const {
    std::vector<OceanTile> tiles;
    for (int i = 0; i < m_numGridsX; ++i)
        for (int j = 0; j < m_numGridsZ; ++j)
            tiles.push_back({"Ocean grid " + std::to_string(i + m_numGridsX * j),
                             {m_length * i - m_length * m_numGridsX * 0.5f, 0.0f,
                              m_length * j - m_length * m_numGridsZ * 0.5f}});
    return tiles;
}

void OceanSimulation::CreateFresnelLookUp() {
    const double nSnell = 1.34;
    m_fresnelLookUp.assign(kFresnelSize, 0.0f);
    for (int i = 0; i < kFresnelSize; ++i) {
        // The table is indexed by the cosine of the angle of incidence: entry 0 is grazing light
        // with reflectance 1, the last entry is light along the normal.
        const double thetaI = std::acos(i / static_cast<double>(kFresnelSize - 1));
        const double thetaT = std::asin(std::sin(thetaI) / nSnell);
        // At normal incidence the formulas below become 0 / 0, so their limit is used: ((1.34 - 1)
        // / (1.34 + 1))^2 = 0.0211.
        double reflectance = 0.021111844;
        if (thetaI != 0.0) {
            const double s = std::sin(thetaT - thetaI) / std::sin(thetaT + thetaI);
            const double tn = std::tan(thetaT - thetaI) / std::tan(thetaT + thetaI);
            reflectance = 0.5 * (s * s + tn * tn);
        }
        m_fresnelLookUp[i] = static_cast<float>(reflectance);
    }
}

std::vector<uint8_t> OceanSimulation::FresnelLookUpAlpha() const {
    std::vector<uint8_t> alpha(m_fresnelLookUp.size());
    // Rounds to the nearest step rather than cutting off: 0.0211 * 255 = 5.38 is stored as 5. The
    // clamp keeps the result within a byte.
    for (size_t i = 0; i < alpha.size(); ++i)
        alpha[i] = static_cast<uint8_t>(std::lround(std::clamp(m_fresnelLookUp[i], 0.0f, 1.0f) * 255.0f));
    return alpha;
}

}  // namespace PhillipsOcean
