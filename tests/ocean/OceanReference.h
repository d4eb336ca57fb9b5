#pragma once
// Plain, unoptimised versions of the wave transform and evaluation, written
// straight from the algorithm, to check the fast ones against.
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "ocean/OceanSimulation.h"
#include "ocean/WaveKernels.h"

namespace oceantest {

// Deterministic uniform values in [0, 1] for tests.
class TestRandom : public PhillipsOcean::UniformRandom {
public:
    void Seed(uint32_t seed) override {
        gen_.seed(seed);
        ++seeds;
    }
    float Value() override {
        ++draws;
        return static_cast<float>(gen_() >> 8) / static_cast<float>(1u << 24);
    }
    int seeds = 0;
    long draws = 0;

private:
    std::mt19937 gen_{12345};
};

// Table-driven radix-2 transform with ping-pong slots, pass by pass.
class ReferenceFFT {
public:
    explicit ReferenceFFT(int size);
    int Transform(int startIdx, std::vector<glm::vec2>& data0, std::vector<glm::vec4>& data1,
                  std::vector<glm::vec4>& data2) const;
    int Transform(int startIdx, std::vector<glm::vec2>& data) const;

private:
    template <class T> int Run(int startIdx, std::vector<T>& data) const;
    int size_, passes_;
    std::vector<float> table_;
};

struct Surface {
    std::vector<glm::vec3> vertices, normals;
};

// The sea at time t from the simulation's spectrum, dispersion table and rest
// positions, evaluated with five complex fields and the plain transform.
Surface ReferenceEvaluate(const PhillipsOcean::OceanSimulation& sim, float t);

inline std::string SimdName(PhillipsOcean::SimdLevel level) {
    switch (level) {
        case PhillipsOcean::SimdLevel::Baseline: return "Baseline";
        case PhillipsOcean::SimdLevel::Avx2: return "Avx2";
        case PhillipsOcean::SimdLevel::Avx512: return "Avx512";
    }
    return "Level" + std::to_string(static_cast<int>(level));
}

// Test names for (instruction set, grid size) parameters: "Avx2_64".
struct SimdAndSizeName {
    template <class Info> std::string operator()(const Info& info) const {
        return SimdName(std::get<0>(info.param)) + "_" + std::to_string(std::get<1>(info.param));
    }
};

}  // namespace oceantest

namespace PhillipsOcean {
// Found by the test framework when it prints a parameter.
inline void PrintTo(SimdLevel level, std::ostream* os) { *os << oceantest::SimdName(level); }
}  // namespace PhillipsOcean
