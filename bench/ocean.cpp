// The sea's wave evaluation and its transform against FFTW doing exactly the
// same transforms.
//
// Reference: FFTW (single precision, one thread, plans made once, in place on
// the game's own 64-byte aligned buffers), the better of FFTW_MEASURE and
// FFTW_PATIENT at each size. For the evaluation the reference runs the game's
// own fill and surface code around FFTW's three packed 2-D transforms; ours
// runs the game's evaluation (fill and surface fused into the transform).
// Work per iteration: one evaluation of an N x N sea (three complex N x N
// inverse transforms, plus fill and surface), or the three transforms alone.
// Every subject runs in each of several interleaved rounds; the fastest round
// counts. ratio = ours / reference: below 1 is faster than FFTW.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/core/Log.h"
#include "ocean/FourierCPU.h"
#include "ocean/OceanSimulation.h"
#include "ocean/WaveKernels.h"

using PhillipsOcean::OceanSimulation;

namespace {

constexpr int kSizes[] = {64, 128, 256, 512};
constexpr int kRounds = 5;
constexpr int kFlags[] = {FFTW_MEASURE, FFTW_PATIENT};
const char* FlagName(int i) { return i == 0 ? "measure" : "patient"; }

class BenchRandom : public PhillipsOcean::UniformRandom {
public:
    void Seed(uint32_t seed) override { gen_.seed(seed); }
    float Value() override { return static_cast<float>(gen_() >> 8) / static_cast<float>(1u << 24); }

private:
    std::mt19937 gen_;
};

fftwf_complex* Slot1(PhillipsOcean::AlignedVector<glm::vec2>& b, size_t n2) {
    return reinterpret_cast<fftwf_complex*>(b.data() + n2);
}

struct Context {
    int n = 0;
    size_t n2 = 0;
    OceanSimulation sim;
    fftwf_plan plans[2][3] = {};  // per flag, per buffer (height, slope, displacement)
    // Transform input: the packed fields of one moment, as the game fills them.
    std::vector<glm::vec2> input[3];
    bool equal = true;
};

std::map<int, std::unique_ptr<Context>> g_contexts;

PhillipsOcean::AlignedVector<glm::vec2>* Buffers(OceanSimulation& s, int i) {
    return i == 0 ? &s.m_heightBuffer : i == 1 ? &s.m_slopeBuffer : &s.m_displacementBuffer;
}

void EvaluateWithFftw(Context& c, int flag, float t) {
    c.sim.FillSpectrum(t);
    for (int b = 0; b < 3; ++b) fftwf_execute(c.plans[flag][b]);
    c.sim.BuildSurface(1);
}

void RestoreInput(Context& c) {
    for (int b = 0; b < 3; ++b) std::copy(c.input[b].begin(), c.input[b].end(), Buffers(c.sim, b)->begin() + c.n2);
}

// Ours against FFTW with both flags on the same moments, to float precision.
bool CheckEqual(Context& c) {
    for (float t : {0.5f, 77.25f}) {
        c.sim.EvaluateWavesFFT(t);
        const std::vector<glm::vec3> v = c.sim.m_vertices, nrm = c.sim.m_normals;
        for (int flag = 0; flag < 2; ++flag) {
            EvaluateWithFftw(c, flag, t);
            float scale = 1e-3f, surface = 0, normal = 0;
            for (size_t i = 0; i < v.size(); ++i) {
                const glm::vec3 a = v[i] - c.sim.m_position[i], b = c.sim.m_vertices[i] - c.sim.m_position[i];
                scale = std::max(scale, std::abs(b.y));
                const glm::vec3 d = glm::abs(a - b), e = glm::abs(nrm[i] - c.sim.m_normals[i]);
                surface = std::max({surface, d.x, d.y, d.z});
                normal = std::max({normal, e.x, e.y, e.z});
            }
            if (!(surface <= 2e-5f * scale + 1e-5f && normal <= 2e-5f)) return false;
        }
    }
    // The transform alone, ours against FFTW on the same input.
    std::vector<glm::vec2> expected[3];
    RestoreInput(c);
    for (int b = 0; b < 3; ++b) fftwf_execute(c.plans[0][b]);
    for (int b = 0; b < 3; ++b) expected[b].assign(Buffers(c.sim, b)->begin() + c.n2, Buffers(c.sim, b)->end());
    RestoreInput(c);
    for (int b = 0; b < 3; ++b) {
        auto& buf = *Buffers(c.sim, b);
        if (c.sim.m_fourier->PeformFFT(0, {buf.data(), buf.size()}) != 1) return false;
        double maxRef = 0, maxDiff = 0;
        for (size_t i = 0; i < c.n2; ++i) {
            const glm::vec2 e = expected[b][i], g = buf[c.n2 + i];
            maxRef = std::max({maxRef, std::abs(double(e.x)), std::abs(double(e.y))});
            maxDiff = std::max({maxDiff, std::abs(double(e.x) - g.x), std::abs(double(e.y) - g.y)});
        }
        if (maxDiff > 1e-5 * maxRef) return false;
    }
    return true;
}

Context& Setup(int n) {
    auto c = std::make_unique<Context>();
    c->n = n;
    c->n2 = static_cast<size_t>(n) * n;
    BenchRandom random;
    c->sim.N = n;
    c->sim.Start(random);
    // Planning overwrites the arrays, so plan before filling them.
    for (int flag = 0; flag < 2; ++flag)
        for (int b = 0; b < 3; ++b) {
            fftwf_complex* p = Slot1(*Buffers(c->sim, b), c->n2);
            c->plans[flag][b] = fftwf_plan_dft_2d(n, n, p, p, FFTW_BACKWARD, kFlags[flag]);
        }
    c->sim.FillSpectrum(3.0f);
    for (int b = 0; b < 3; ++b) c->input[b].assign(Buffers(c->sim, b)->begin() + c->n2, Buffers(c->sim, b)->end());
    c->equal = CheckEqual(*c);
    Context& ref = *c;
    g_contexts[n] = std::move(c);
    return ref;
}

using Clock = std::chrono::steady_clock;

// The transform of the game's three buffers; input restored outside the timing.
void TransformOurs(benchmark::State& state, Context* c) {
    for (auto _ : state) {
        RestoreInput(*c);
        const auto t0 = Clock::now();
        for (int b = 0; b < 3; ++b) {
            auto& buf = *Buffers(c->sim, b);
            benchmark::DoNotOptimize(c->sim.m_fourier->PeformFFT(0, {buf.data(), buf.size()}));
        }
        benchmark::ClobberMemory();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
}

void TransformFftw(benchmark::State& state, Context* c, int flag) {
    for (auto _ : state) {
        RestoreInput(*c);
        const auto t0 = Clock::now();
        for (int b = 0; b < 3; ++b) fftwf_execute(c->plans[flag][b]);
        benchmark::ClobberMemory();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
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

void EvaluateFftw(benchmark::State& state, Context* c, int flag) {
    float t = 1.0f;
    for (auto _ : state) {
        EvaluateWithFftw(*c, flag, t);
        t += 1.0f / 60.0f;
        benchmark::DoNotOptimize(c->sim.m_vertices.data());
        benchmark::ClobberMemory();
    }
}

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    // No colour codes when piped, so the summary lines stay plain.
    RecordingReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            // Names are what/side/N/round: keep the fastest round.
            std::string key = r.run_name.function_name;
            key = key.substr(0, key.rfind('/'));
            const double us = r.GetAdjustedRealTime();
            auto it = best.find(key);
            if (it == best.end() || us < it->second) best[key] = us;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> best;  // microseconds
};

std::string Name(const char* what, const std::string& side, int n) {
    return std::string(what) + "/" + side + "/" + std::to_string(n);
}

// Peak single-precision FMA rate of this core, in GFLOP/s: twelve independent
// chains of fused multiply-adds, two flops per lane.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx2,fma"))) double FmaPeakAvx2() {
    __m256 acc[12];
    for (int i = 0; i < 12; ++i) acc[i] = _mm256_set1_ps(1.0f + i * 1e-3f);
    const __m256 m = _mm256_set1_ps(0.999999f), a = _mm256_set1_ps(1e-7f);
    const long iters = 4000000;
    const auto t0 = Clock::now();
    for (long k = 0; k < iters; ++k)
        for (int i = 0; i < 12; ++i) acc[i] = _mm256_fmadd_ps(acc[i], m, a);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    float sink = 0;
    for (int i = 0; i < 12; ++i) sink += _mm256_cvtss_f32(acc[i]);
    benchmark::DoNotOptimize(sink);
    return iters * 12.0 * 8 * 2 / s * 1e-9;
}
__attribute__((target("avx512f"))) double FmaPeakAvx512() {
    __m512 acc[12];
    for (int i = 0; i < 12; ++i) acc[i] = _mm512_set1_ps(1.0f + i * 1e-3f);
    const __m512 m = _mm512_set1_ps(0.999999f), a = _mm512_set1_ps(1e-7f);
    const long iters = 4000000;
    const auto t0 = Clock::now();
    for (long k = 0; k < iters; ++k)
        for (int i = 0; i < 12; ++i) acc[i] = _mm512_fmadd_ps(acc[i], m, a);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    float sink = 0;
    alignas(64) float lanes[16];
    for (int i = 0; i < 12; ++i) {
        _mm512_store_ps(lanes, acc[i]);
        sink += lanes[0];
    }
    benchmark::DoNotOptimize(sink);
    return iters * 12.0 * 16 * 2 / s * 1e-9;
}
#endif

struct Peak {
    double avx2 = 0, avx512 = 0;
    double best() const { return std::max(avx2, avx512); }
};

Peak MeasurePeak() {
    Peak p;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    for (int i = 0; i < 3; ++i) {
        if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) p.avx2 = std::max(p.avx2, FmaPeakAvx2());
        if (__builtin_cpu_supports("avx512f")) p.avx512 = std::max(p.avx512, FmaPeakAvx512());
    }
#endif
    return p;
}

// Copy bandwidth (bytes read + written per second) over a working set of the
// given size, best of several passes.
double CopyBandwidth(size_t bytes) {
    const size_t half = bytes / 2 / sizeof(float);
    std::vector<float> a(half, 1.0f), b(half, 0.0f);
    double best = 0;
    for (int i = 0; i < 20; ++i) {
        const auto t0 = Clock::now();
        std::memcpy(b.data(), a.data(), half * sizeof(float));
        benchmark::ClobberMemory();
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        best = std::max(best, 2.0 * half * sizeof(float) / s);
        std::swap(a, b);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    const PhillipsOcean::SimdLevel level = PhillipsOcean::ActiveWaveKernels().level;
    std::printf("kernels: %s\n", level == PhillipsOcean::SimdLevel::Avx512 ? "avx512"
                                 : level == PhillipsOcean::SimdLevel::Avx2 ? "avx2"
                                                                            : "baseline");
    std::printf("reference: FFTW %s, single precision, one thread, in place on the game's buffers, better of "
                "FFTW_MEASURE and FFTW_PATIENT; evaluation = the game's fill + FFTW's 3 packed transforms + the "
                "game's surface\n",
                fftwf_version);
    std::printf("work per iteration: evaluate = the sea of one moment on an N x N grid; transform = 3 complex N x N "
                "inverse transforms; %d interleaved rounds, fastest counts\n",
                kRounds);
    std::fflush(stdout);
    std::vector<Context*> contexts;
    for (int n : kSizes) contexts.push_back(&Setup(n));
    for (int round = 0; round < kRounds; ++round)
        for (Context* c : contexts) {
            const int n = c->n;
            const double minTime = 0.05;
            const std::string r = "/" + std::to_string(round);
            benchmark::RegisterBenchmark((Name("transform", "ours", n) + r).c_str(), TransformOurs, c)
                ->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(minTime);
            benchmark::RegisterBenchmark((Name("evaluate", "ours", n) + r).c_str(), EvaluateOurs, c)
                ->Unit(benchmark::kMicrosecond)->MinTime(minTime);
            for (int flag = 0; flag < 2; ++flag) {
                benchmark::RegisterBenchmark((Name("transform", std::string("fftw_") + FlagName(flag), n) + r).c_str(),
                                             TransformFftw, c, flag)
                    ->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(minTime);
                benchmark::RegisterBenchmark((Name("evaluate", std::string("fftw_") + FlagName(flag), n) + r).c_str(),
                                             EvaluateFftw, c, flag)
                    ->Unit(benchmark::kMicrosecond)->MinTime(minTime);
            }
        }
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);

    const Peak peak = MeasurePeak();
    std::printf("fma_peak_gflops=%.1f (avx2 %.1f, avx512 %.1f, measured on this core)\n", peak.best(), peak.avx2,
                peak.avx512);
    auto best = [&](const char* what, const std::string& side, int n) {
        auto it = reporter.best.find(Name(what, side, n));
        return it == reporter.best.end() ? NAN : it->second;
    };
    for (int n : kSizes) {
        // The better flag for each kind of work.
        auto reference = [&](const char* what, const char** flag) {
            const double m = best(what, "fftw_measure", n), p = best(what, "fftw_patient", n);
            *flag = (p < m) ? "patient" : "measure";
            return std::min(m, p);
        };
        const char *tf = "", *ef = "";
        const double tOurs = best("transform", "ours", n), tRef = reference("transform", &tf);
        const double eOurs = best("evaluate", "ours", n), eRef = reference("evaluate", &ef);
        // Standard FFT count: 5 N^2 log2(N^2) flops per complex N x N transform, three transforms.
        const double flops = 3.0 * 5.0 * n * n * std::log2(double(n) * n);
        const double gOurs = flops / (eOurs * 1e3), gRef = flops / (eRef * 1e3);
        std::printf("N=%d transform_ratio=%.2f evaluate_ratio=%.2f equal=%s | evaluate us ours=%.1f fftw=%.1f (%s) "
                    "transform us ours=%.1f fftw=%.1f (%s) | gflops ours=%.1f (%.0f%% of peak) fftw=%.1f (%.0f%%)\n",
                    n, tOurs / tRef, eOurs / eRef, g_contexts[n]->equal ? "yes" : "no", eOurs, eRef, ef, tOurs, tRef,
                    tf, gOurs, 100 * gOurs / peak.best(), gRef, 100 * gRef / peak.best());
    }
    {
        // Floor at N=512: the coefficients and phase indices must be read, the
        // column-pass result written and read back once (the grid is larger
        // than L2), the vertices and normals written.
        const double n = 512, n2 = n * n;
        const double bytes = n2 * (3 * 4 * 4 + 4) + 2 * n2 * 3 * 8 + (n + 1) * (n + 1) * 6 * 4;
        const double bw = CopyBandwidth(static_cast<size_t>(bytes));
        const double floorUs = bytes / bw * 1e6;
        std::printf("N=512 memory_floor_us=%.1f (%.1f MB moved at %.1f GB/s copy bandwidth over the same working set) "
                    "evaluate_over_floor=%.2f\n",
                    floorUs, bytes / 1e6, bw / 1e9, best("evaluate", "ours", 512) / floorUs);
    }
    for (auto& [n, c] : g_contexts)
        for (auto& f : c->plans)
            for (auto& p : f) fftwf_destroy_plan(p);
    benchmark::Shutdown();
    return 0;
}
