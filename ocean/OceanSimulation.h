#pragma once
// The numeric heart of the Ocean component: Phillips spectrum, dispersion,
// the per-frame wave evaluation by inverse FFT, the tile mesh and the Fresnel
// table. Nothing here touches the engine, so it runs on a worker thread.
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "ocean/FourierCPU.h"

namespace PhillipsOcean {

inline constexpr float GRAVITY = 9.81f;

// A uniform generator (values in [0, 1]); the sea seeds its own with 0.
class UniformRandom {
public:
    virtual ~UniformRandom() = default;
    virtual void Seed(uint32_t seed) = 0;
    virtual float Value() = 0;
};

// Cache-line aligned storage, so vector loads never split a line.
template <class T> struct AlignedAllocator {
    using value_type = T;
    static constexpr std::align_val_t kAlign{64};
    AlignedAllocator() = default;
    template <class U> AlignedAllocator(const AlignedAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kAlign)); }
    void deallocate(T* p, size_t) { ::operator delete(p, kAlign); }
    template <class U> bool operator==(const AlignedAllocator<U>&) const { return true; }
};
template <class T> using AlignedVector = std::vector<T, AlignedAllocator<T>>;

// Mesh data as the renderer takes it.
struct MeshData {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<int> triangles;
};

struct OceanTile {
    std::string name;
    glm::vec3 position;  // world position (the ocean object at the origin)
};

class OceanSimulation {
public:
    // Settings (scene content) with the defaults used when the scene sets nothing.
    int m_numGridsX = 2;
    int m_numGridsZ = 2;
    int N = 64;
    float m_length = 64;
    float m_waveAmp = 0.0002f;
    glm::vec2 m_windSpeed{32, 32};

    // Start-up: transform, tables, buffers, spectrum (random seeded with 0
    // first), rest positions, flat start state, Fresnel table. N follows the
    // transform when it had to be raised to a power of two.
    void Start(UniformRandom& random);

    // Worker side: the sea at time t into m_vertices and m_normals.
    void EvaluateWavesFFT(float t);
    // The same work in three separate steps (EvaluateWavesFFT fuses them
    // from N = 8 up): the packed fields at time t into slot 1 of the three
    // buffers; the transform; the surface from the slot holding its result.
    void FillSpectrum(float t);
    void BuildSurface(int slot);

    glm::vec2 GetSpectrum(int n_prime, int m_prime, UniformRandom& random) const;
    static glm::vec2 GaussianRandomVariable(UniformRandom& random);
    float PhillipsSpectrum(int n_prime, int m_prime) const;
    float Dispersion(int n_prime, int m_prime) const;
    glm::vec2 InitSpectrum(float t, int n_prime, int m_prime) const;
    // Wave vector of a grid point.
    glm::vec2 WaveVector(int n_prime, int m_prime) const;

    // size^2 vertices at (x, 0, y), uv (x, y) / (size - 1), normals up, two
    // triangles per cell.
    static MeshData MakeMesh(int size);
    // The tile objects in creation order: name "Ocean grid <i + m_numGridsX * j>"
    // and position; i outer, j inner.
    std::vector<OceanTile> Tiles() const;

    void CreateFresnelLookUp();
    // m_fresnelLookUp as the 8-bit alpha pixels of the texture.
    std::vector<uint8_t> FresnelLookUpAlpha() const;

    static constexpr int kFresnelSize = 512;

    // Run-time state, built by Start and never resized afterwards.
    int Nplus1 = 0;
    glm::vec2 m_windDirection{0, 0};
    std::optional<FourierCPU> m_fourier;
    // Two slots of N^2 each. Only real parts of the transforms are used, so
    // each buffer carries two real fields in one complex transform: the height
    // (alone), x-slope + i z-slope, x-displacement + i z-displacement.
    AlignedVector<glm::vec2> m_heightBuffer;
    AlignedVector<glm::vec2> m_slopeBuffer;
    AlignedVector<glm::vec2> m_displacementBuffer;
    std::vector<glm::vec2> m_spectrum;
    std::vector<glm::vec2> m_spectrum_conj;
    std::vector<float> m_dispersionTable;
    std::vector<glm::vec3> m_position;
    std::vector<glm::vec3> m_vertices;
    std::vector<glm::vec3> m_normals;
    std::vector<float> m_fresnelLookUp;  // reflectance per pixel

private:
    void BuildEvaluationTables();
    void UpdatePhases(float t);

    const WaveKernels* m_kernels = nullptr;
    // Per frame only cos/sin of the distinct (quantised) frequencies are
    // computed; every grid point looks its pair up.
    std::vector<float> m_frequencies;
    std::vector<float> m_phaseTable;      // (cos, sin) per frequency
    std::vector<uint32_t> m_phaseIndex;   // per FFT point
    // Per FFT point and packed field f: field = a_f * cos + b_f * sin, lane by
    // lane over (re, im); the grid is pre-shifted by N/2 so the transform
    // already carries the (-1)^(n'+m') sign.
    AlignedVector<float> m_coefA[3];
    AlignedVector<float> m_coefB[3];
    std::vector<float> m_restX, m_restZ;  // rest position per n' and per m'
};

}  // namespace PhillipsOcean
