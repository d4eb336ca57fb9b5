#pragma once
// Radix-2 FFT over square grids of size x size complex values, with a
// precomputed butterfly table and two ping-pong slots per buffer. The sign of
// the exponent is +, without normalisation: an inverse DFT. Grids of 8 and
// more run the same transform as vectorised radix-4 stages (WaveKernels).
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace PhillipsOcean {

struct WaveKernels;
struct WaveFields;

class FourierCPU {
public:
    // A size that is not a power of two is raised to the next one (logged).
    explicit FourierCPU(int size);

    // Transforms the three buffers in place (each holds two slots of size^2
    // elements, element (x, y) at x + y * size; data1 and data2 hold two
    // complex values per element) and returns the slot that holds the result.
    // The input is read from slot (startIdx + 1) mod 2, which is also where
    // the result ends up; the other slot is scratch. Not reentrant.
    int PeformFFT(int startIdx, std::span<glm::vec2> data0, std::span<glm::vec4> data1, std::span<glm::vec4> data2);
    // The same for one buffer of complex values.
    int PeformFFT(int startIdx, std::span<glm::vec2> data);

    // True when Evaluate can run (sizes of 8 and more).
    bool CanEvaluate() const { return m_kernels != nullptr; }
    // Keeps a copy of the fields' coefficients (per point and field f:
    // value = a[f] * cos + b[f] * sin over (re, im), the pair looked up
    // through phaseIndex) in the order Evaluate reads them.
    void PrepareEvaluation(const uint32_t* phaseIndex, const float* const* a, const float* const* b);
    // The three packed fields made from the prepared coefficients, transformed
    // and turned into vertices in one go (WaveKernels::evaluate); fields
    // gives the phase table, the column buffers and the outputs.
    void Evaluate(WaveFields fields);

    int size() const { return m_size; }
    float fsize() const { return m_fsize; }
    int passes() const { return m_passes; }
    // Per pass and position: first source, second source, twiddle re, twiddle im.
    const std::vector<float>& butterflyLookupTable() const { return m_butterflyLookupTable; }

private:
    int BitReverse(int i) const;
    void ComputeButterflyLookupTable();
    static glm::vec2 FFT(glm::vec2 w, glm::vec2 a, glm::vec2 b);
    static glm::vec4 FFT(glm::vec2 w, glm::vec4 a, glm::vec4 b);

    void BuildFastTables();
    int ResultSlot(int startIdx) const;
    void Transform(float* slots, int elementComplex, int startIdx);
    template <class T> void TransformByTable(T* slots, int startIdx) const;

    int m_size = 1;
    float m_fsize = 1;
    int m_passes = 0;
    std::vector<float> m_butterflyLookupTable;

    // Fast path (size >= 8): same transform, restructured for SIMD.
    const WaveKernels* m_kernels = nullptr;
    std::vector<int> m_bitReverse;
    std::vector<float> m_columnTwiddles;   // per radix-4 stage and k (see WaveKernels)
    std::vector<float> m_rowTwiddles[2];   // the same for 1 or 2 complex per element
    std::vector<float> m_scratch;
    int m_stripe = 0;
    std::vector<float> m_evaluateScratch;
    int m_evaluateStripe = 0;
    std::vector<uint32_t> m_streamIndex;
    std::vector<float> m_streamCoefficients[3];
};

}  // namespace PhillipsOcean
