// Wave transform and whole wave evaluation against the same work done with
// FFTW (single precision, planned once). Prints ours/FFTW time ratios.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"
#include "ocean/FourierCPU.h"
#include "ocean/OceanSimulation.h"
#include "ocean/WaveKernels.h"

using PhillipsOcean::FourierCPU;
using PhillipsOcean::OceanSimulation;

namespace {

constexpr int kSizes[] = {64, 128, 256, 512};
constexpr float kPi = 3.14159265358979323846f;

class BenchRandom : public PhillipsOcean::UniformRandom {
public:
    void Seed(uint32_t seed) override { gen_.seed(seed); }
    float Value() override { return static_cast<float>(gen_() >> 8) / static_cast<float>(1u << 24); }

private:
    std::mt19937 gen_;
};

struct FftwDeleter {
    void operator()(fftwf_complex* p) const { fftwf_free(p); }
};

// Everything one grid size needs, for both sides.
struct Context {
    int n = 0;
    size_t n2 = 0;
    // Transform inputs in our layout: three buffers, two slots each.
    std::vector<glm::vec2> d0, d0Input;
    std::vector<glm::vec4> d1, d1Input, d2, d2Input;
    std::unique_ptr<FourierCPU> fft;
    OceanSimulation sim;
    // FFTW: five complex fields (height, slope x, slope z, displacement x,
    // displacement z), contiguous, one batched in-place plan.
    std::unique_ptr<fftwf_complex[], FftwDeleter> fields;
    std::vector<float> fieldsInput;  // 5 fields, interleaved (re, im)
    fftwf_plan plan = nullptr;
    std::vector<glm::vec3> refVertices, refNormals;
    bool equal = true;
};

std::map<int, std::unique_ptr<Context>> g_contexts;

void CopyFieldsFromBuffers(Context& c, int slot) {
    const size_t off = slot * c.n2;
    for (size_t i = 0; i < c.n2; ++i) {
        const glm::vec2 a = c.d0[off + i];
        const glm::vec4 b = c.d1[off + i], d = c.d2[off + i];
        const float v[5][2] = {{a.x, a.y}, {b.x, b.y}, {b.z, b.w}, {d.x, d.y}, {d.z, d.w}};
        for (int f = 0; f < 5; ++f) {
            c.fields[f * c.n2 + i][0] = v[f][0];
            c.fields[f * c.n2 + i][1] = v[f][1];
        }
    }
}

// The plain evaluation of the five fields, with FFTW for the transform.
void EvaluateWithFftw(Context& c, float t) {
    const OceanSimulation& s = c.sim;
    const int N = c.n, Nplus1 = N + 1;
    const float L = s.m_length;
    fftwf_complex* f = c.fields.get();
    const size_t n2 = c.n2;
    for (int m = 0; m < N; ++m) {
        const float kz = kPi * (2 * m - N) / L;
        for (int n = 0; n < N; ++n) {
            const size_t q = n + static_cast<size_t>(m) * N;
            const int index = n + m * Nplus1;
            const float kx = kPi * (2 * n - N) / L;
            const float len = std::sqrt(kx * kx + kz * kz);
            const float omegat = s.m_dispersionTable[index] * t;
            const float cs = std::cos(omegat), sn = std::sin(omegat);
            const glm::vec2 h0 = s.m_spectrum[index], h1 = s.m_spectrum_conj[index];
            const float hr = h0.x * cs - h0.y * sn + h1.x * cs + h1.y * sn;
            const float hi = h0.x * sn + h0.y * cs + h1.y * cs - h1.x * sn;
            f[q][0] = hr, f[q][1] = hi;
            f[n2 + q][0] = -kx * hi, f[n2 + q][1] = kx * hr;
            f[2 * n2 + q][0] = -kz * hi, f[2 * n2 + q][1] = kz * hr;
            if (len < 0.000001f) {
                f[3 * n2 + q][0] = f[3 * n2 + q][1] = f[4 * n2 + q][0] = f[4 * n2 + q][1] = 0.0f;
            } else {
                f[3 * n2 + q][0] = kx / len * hi, f[3 * n2 + q][1] = -kx / len * hr;
                f[4 * n2 + q][0] = kz / len * hi, f[4 * n2 + q][1] = -kz / len * hr;
            }
        }
    }
    fftwf_execute(c.plan);
    std::vector<glm::vec3>& V = c.refVertices;
    std::vector<glm::vec3>& Nn = c.refNormals;
    for (int m = 0; m < N; ++m)
        for (int n = 0; n < N; ++n) {
            const size_t q = n + static_cast<size_t>(m) * N;
            const int p = n + m * Nplus1;
            const float sign = ((n + m) & 1) ? -1.0f : 1.0f;
            const float y = f[q][0] * sign;
            const float dx = f[3 * n2 + q][0] * sign, dz = f[4 * n2 + q][0] * sign;
            const glm::vec3 normal = glm::normalize(glm::vec3(-f[n2 + q][0] * sign, 1.0f, -f[2 * n2 + q][0] * sign));
            auto put = [&](int at) {
                const glm::vec3 rest = s.m_position[at];
                V[at] = {rest.x - dx, y, rest.z - dz};
                Nn[at] = normal;
            };
            put(p);
            if (n == 0) put(p + N);
            if (m == 0) put(p + Nplus1 * N);
            if (n == 0 && m == 0) put(p + N + Nplus1 * N);
        }
}

bool CheckTransform(Context& c) {
    c.d0 = c.d0Input, c.d1 = c.d1Input, c.d2 = c.d2Input;
    CopyFieldsFromBuffers(c, 1);
    const int slot = c.fft->PeformFFT(0, c.d0, c.d1, c.d2);
    fftwf_execute(c.plan);
    std::vector<float> expected(10 * c.n2);
    std::memcpy(expected.data(), c.fields.get(), expected.size() * sizeof(float));
    CopyFieldsFromBuffers(c, slot);
    const float* got = c.fields[0];
    double maxRef = 0, maxDiff = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        maxRef = std::max(maxRef, std::abs(double(expected[i])));
        maxDiff = std::max(maxDiff, std::abs(double(expected[i]) - got[i]));
    }
    return slot == 1 && maxDiff <= 1e-5 * maxRef;
}

bool CheckEvaluation(Context& c) {
    bool ok = true;
    for (float t : {0.5f, 77.25f}) {
        c.sim.EvaluateWavesFFT(t);
        EvaluateWithFftw(c, t);
        float scale = 1e-3f, surface = 0, normal = 0;
        for (size_t i = 0; i < c.refVertices.size(); ++i) {
            scale = std::max(scale, std::abs(c.refVertices[i].y));
            const glm::vec3 a = c.sim.m_vertices[i] - c.sim.m_position[i];
            const glm::vec3 b = c.refVertices[i] - c.sim.m_position[i];
            const glm::vec3 d = glm::abs(a - b), e = glm::abs(c.sim.m_normals[i] - c.refNormals[i]);
            surface = std::max({surface, d.x, d.y, d.z});
            normal = std::max({normal, e.x, e.y, e.z});
        }
        ok = ok && surface <= 2e-5f * scale + 1e-5f && normal <= 2e-5f;
    }
    return ok;
}

Context& Setup(int n) {
    auto c = std::make_unique<Context>();
    c->n = n;
    c->n2 = static_cast<size_t>(n) * n;
    c->fft = std::make_unique<FourierCPU>(n);
    std::mt19937 gen(n);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    c->d0Input.resize(2 * c->n2);
    c->d1Input.resize(2 * c->n2);
    c->d2Input.resize(2 * c->n2);
    for (auto& v : c->d0Input) v = {u(gen), u(gen)};
    for (auto& v : c->d1Input) v = {u(gen), u(gen), u(gen), u(gen)};
    for (auto& v : c->d2Input) v = {u(gen), u(gen), u(gen), u(gen)};

    BenchRandom random;
    c->sim.N = n;
    c->sim.Start(random);
    c->refVertices = c->sim.m_position;
    c->refNormals.assign(c->sim.m_position.size(), glm::vec3(0, 1, 0));

    c->fields.reset(fftwf_alloc_complex(5 * c->n2));
    const int dims[2] = {n, n};
    c->plan = fftwf_plan_many_dft(2, dims, 5, c->fields.get(), nullptr, 1, static_cast<int>(c->n2), c->fields.get(),
                                  nullptr, 1, static_cast<int>(c->n2), FFTW_BACKWARD, FFTW_MEASURE);
    c->equal = CheckTransform(*c) && CheckEvaluation(*c);
    CopyFieldsFromBuffers(*c, 1);
    c->fieldsInput.resize(10 * c->n2);
    std::memcpy(c->fieldsInput.data(), c->fields.get(), c->fieldsInput.size() * sizeof(float));
    Context& ref = *c;
    g_contexts[n] = std::move(c);
    return ref;
}

void TransformOurs(benchmark::State& state, Context* c) {
    const size_t slot1 = c->n2;
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(c->d0Input.begin() + slot1, c->d0Input.end(), c->d0.begin() + slot1);
        std::copy(c->d1Input.begin() + slot1, c->d1Input.end(), c->d1.begin() + slot1);
        std::copy(c->d2Input.begin() + slot1, c->d2Input.end(), c->d2.begin() + slot1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(c->fft->PeformFFT(0, c->d0, c->d1, c->d2));
        benchmark::ClobberMemory();
    }
}

void TransformFftw(benchmark::State& state, Context* c) {
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(c->fields.get(), c->fieldsInput.data(), c->fieldsInput.size() * sizeof(float));
        state.ResumeTiming();
        fftwf_execute(c->plan);
        benchmark::ClobberMemory();
    }
}

void EvaluateOurs(benchmark::State& state, Context* c) {
    float t = 1.0f;
    for (auto _ : state) {
        c->sim.EvaluateWavesFFT(t);
        t += 1.0f / 60.0f;
        benchmark::DoNotOptimize(c->sim.m_vertices.data());
        benchmark::ClobberMemory();
    }
}

void EvaluateFftw(benchmark::State& state, Context* c) {
    float t = 1.0f;
    for (auto _ : state) {
        EvaluateWithFftw(*c, t);
        t += 1.0f / 60.0f;
        benchmark::DoNotOptimize(c->refVertices.data());
        benchmark::ClobberMemory();
    }
}

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    // No colour codes when piped, so the summary lines stay plain.
    RecordingReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) times[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

std::string Name(const char* what, const char* side, int n) {
    return std::string(what) + "/" + side + "/" + std::to_string(n);
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    std::printf("kernels: %s\n",
                PhillipsOcean::ActiveWaveKernels().level == PhillipsOcean::SimdLevel::Avx2 ? "avx2" : "baseline");
    for (int n : kSizes) {
        Context& c = Setup(n);
        const double minTime = n >= 256 ? 0.3 : 0.15;
        benchmark::RegisterBenchmark(Name("transform", "ours", n).c_str(), TransformOurs, &c)
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(minTime);
        benchmark::RegisterBenchmark(Name("transform", "fftw", n).c_str(), TransformFftw, &c)
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(minTime);
        benchmark::RegisterBenchmark(Name("evaluate", "ours", n).c_str(), EvaluateOurs, &c)
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(minTime);
        benchmark::RegisterBenchmark(Name("evaluate", "fftw", n).c_str(), EvaluateFftw, &c)
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(minTime);
    }
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    for (int n : kSizes) {
        auto ratio = [&](const char* what) {
            auto a = reporter.times.find(Name(what, "ours", n)), b = reporter.times.find(Name(what, "fftw", n));
            if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0) return NAN;
            return static_cast<float>(a->second / b->second);
        };
        std::printf("N=%d transform_ratio=%.2f evaluate_ratio=%.2f equal=%s\n", n, ratio("transform"),
                    ratio("evaluate"), g_contexts[n]->equal ? "yes" : "no");
    }
    for (auto& [n, c] : g_contexts) fftwf_destroy_plan(c->plan);
    benchmark::Shutdown();
    return 0;
}
