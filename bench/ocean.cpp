// The sea's wave evaluation and its transform against FFTW doing exactly the
// same transforms.
//
// Reference: FFTW (single precision, one thread, plans made once, in place on
// the game's own 64-byte aligned buffers), the strongest of every build found
// (Debian's libfftw3f, and FFTW built from Debian's source with its AVX2,
// AVX-512 and FMA codelets by tools/build-fftw-reference.sh) and of
// FFTW_MEASURE, FFTW_PATIENT and FFTW_EXHAUSTIVE at each size. Each build is
// loaded on its own (dlopen), so both run in the same process. For the evaluation the reference runs the game's
// own fill and surface code around FFTW's three packed 2-D transforms; ours
// runs the game's evaluation (fill and surface fused into the transform).
// Work per iteration: one evaluation of an N x N sea (three complex N x N
// inverse transforms, plus fill and surface), or the three transforms alone.
// Every subject runs in each of several interleaved rounds; the fastest round
// counts. ratio = ours / reference: below 1 is faster than FFTW.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fftw3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
constexpr int kFlagCount = 3;
constexpr unsigned kFlags[kFlagCount] = {FFTW_MEASURE, FFTW_PATIENT, FFTW_EXHAUSTIVE};
const char* FlagName(int i) { return i == 0 ? "measure" : i == 1 ? "patient" : "exhaustive"; }

// One FFTW build, loaded on its own.
struct Fftw {
    std::string name, path, version, cc;
    void* handle = nullptr;
    decltype(&fftwf_plan_dft_2d) planDft2d = nullptr;
    decltype(&fftwf_execute) execute = nullptr;
    decltype(&fftwf_destroy_plan) destroyPlan = nullptr;
    decltype(&fftwf_import_wisdom_from_filename) importWisdom = nullptr;
    decltype(&fftwf_export_wisdom_to_filename) exportWisdom = nullptr;
    std::string wisdomFile;
    bool wisdomReused = false;
};

std::vector<Fftw> g_fftw;

template <class F> bool Resolve(void* handle, const char* name, F* out) {
    *out = reinterpret_cast<F>(dlsym(handle, name));
    return *out != nullptr;
}

bool Load(const std::string& name, const std::string& path) {
    // Local and deep: each build's calls stay inside that build.
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
    if (!h) {
        std::printf("fftw %s: not loaded (%s)\n", name.c_str(), dlerror());
        return false;
    }
    for (const Fftw& f : g_fftw)
        if (f.handle == h) return false;
    Fftw f;
    f.name = name;
    f.handle = h;
    const char* version = static_cast<const char*>(dlsym(h, "fftwf_version"));
    const char* cc = static_cast<const char*>(dlsym(h, "fftwf_cc"));
    f.version = version ? version : "?";
    f.cc = cc ? cc : "?";
    char where[4096] = "";
    if (dlinfo(h, RTLD_DI_ORIGIN, where) == 0) f.path = std::string(where) + "/" + path.substr(path.rfind('/') + 1);
    else f.path = path;
    if (!Resolve(h, "fftwf_plan_dft_2d", &f.planDft2d) || !Resolve(h, "fftwf_execute", &f.execute) ||
        !Resolve(h, "fftwf_destroy_plan", &f.destroyPlan) ||
        !Resolve(h, "fftwf_import_wisdom_from_filename", &f.importWisdom) ||
        !Resolve(h, "fftwf_export_wisdom_to_filename", &f.exportWisdom)) {
        std::printf("fftw %s: %s lacks the functions used here\n", name.c_str(), path.c_str());
        return false;
    }
    // Exhaustive planning takes minutes: each build's plans are kept as its
    // wisdom beside the reference build and planned again only when absent.
    const std::string dir = GALLEYS_FFTW_WISDOM_DIR;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    f.wisdomFile = dir + "/wisdom-" + name + "-" + f.version + ".txt";
    f.wisdomReused = f.importWisdom(f.wisdomFile.c_str()) != 0;
    g_fftw.push_back(f);
    return true;
}

void LoadBuilds() {
    Load("debian", "libfftw3f.so.3");
    // The build made by tools/build-fftw-reference.sh, or one named in GALLEYS_FFTW_REFERENCE.
    const char* env = std::getenv("GALLEYS_FFTW_REFERENCE");
    const std::string built = env && *env ? env : GALLEYS_FFTW_REFERENCE_LIB;
    if (!Load("avx512", built))
        std::printf("fftw avx512: absent; build it with `cmake --build build --target fftw_reference` "
                    "(tools/build-fftw-reference.sh)\n");
}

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
    // per build, per flag, per buffer (height, slope, displacement)
    std::vector<std::array<std::array<fftwf_plan, 3>, kFlagCount>> plans;
    // Transform input: the packed fields of one moment, as the game fills them.
    std::vector<glm::vec2> input[3];
    bool equal = true;
};

std::map<int, std::unique_ptr<Context>> g_contexts;

PhillipsOcean::AlignedVector<glm::vec2>* Buffers(OceanSimulation& s, int i) {
    return i == 0 ? &s.m_heightBuffer : i == 1 ? &s.m_slopeBuffer : &s.m_displacementBuffer;
}

void EvaluateWithFftw(Context& c, int lib, int flag, float t) {
    c.sim.FillSpectrum(t);
    for (int b = 0; b < 3; ++b) g_fftw[lib].execute(c.plans[lib][flag][b]);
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
        for (size_t lib = 0; lib < g_fftw.size(); ++lib)
        for (int flag = 0; flag < kFlagCount; ++flag) {
            EvaluateWithFftw(c, static_cast<int>(lib), flag, t);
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
    if (g_fftw.empty()) return true;
    std::vector<glm::vec2> expected[3];
    RestoreInput(c);
    for (int b = 0; b < 3; ++b) g_fftw[0].execute(c.plans[0][0][b]);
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
    // Planning overwrites the arrays, so plan before filling them. The
    // second and third buffers of a flag reuse the first one's plan (wisdom).
    c->plans.resize(g_fftw.size());
    for (size_t lib = 0; lib < g_fftw.size(); ++lib)
        for (int flag = 0; flag < kFlagCount; ++flag)
            for (int b = 0; b < 3; ++b) {
                fftwf_complex* p = Slot1(*Buffers(c->sim, b), c->n2);
                c->plans[lib][flag][b] = g_fftw[lib].planDft2d(n, n, p, p, FFTW_BACKWARD, kFlags[flag]);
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

void TransformFftw(benchmark::State& state, Context* c, int lib, int flag) {
    for (auto _ : state) {
        RestoreInput(*c);
        const auto t0 = Clock::now();
        for (int b = 0; b < 3; ++b) g_fftw[lib].execute(c->plans[lib][flag][b]);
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

void EvaluateFftw(benchmark::State& state, Context* c, int lib, int flag) {
    float t = 1.0f;
    for (auto _ : state) {
        EvaluateWithFftw(*c, lib, flag, t);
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
    LoadBuilds();
    for (const Fftw& f : g_fftw)
        std::printf("fftw %s: loaded %s (%s; %s; plans %s)\n", f.name.c_str(), f.path.c_str(), f.version.c_str(),
                    f.cc.c_str(), f.wisdomReused ? "from its saved wisdom" : "made now");
    if (g_fftw.empty()) {
        std::printf("no FFTW build could be loaded: nothing to compare against\n");
        return 1;
    }
    std::printf("reference: the strongest of the FFTW builds above and of FFTW_MEASURE, FFTW_PATIENT and "
                "FFTW_EXHAUSTIVE, single precision, one thread, in place on the game's buffers; evaluation = the "
                "game's fill + FFTW's 3 packed transforms + the game's surface\n");
    std::printf("work per iteration: evaluate = the sea of one moment on an N x N grid; transform = 3 complex N x N "
                "inverse transforms; %d interleaved rounds, fastest counts\n",
                kRounds);
    std::fflush(stdout);
    std::vector<Context*> contexts;
    for (int n : kSizes) contexts.push_back(&Setup(n));
    for (const Fftw& f : g_fftw) f.exportWisdom(f.wisdomFile.c_str());
    auto side = [](size_t lib, int flag) { return "fftw_" + g_fftw[lib].name + "_" + FlagName(flag); };
    for (int round = 0; round < kRounds; ++round)
        for (Context* c : contexts) {
            const int n = c->n;
            const double minTime = 0.05;
            const std::string r = "/" + std::to_string(round);
            benchmark::RegisterBenchmark((Name("transform", "ours", n) + r).c_str(), TransformOurs, c)
                ->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(minTime);
            benchmark::RegisterBenchmark((Name("evaluate", "ours", n) + r).c_str(), EvaluateOurs, c)
                ->Unit(benchmark::kMicrosecond)->MinTime(minTime);
            for (size_t lib = 0; lib < g_fftw.size(); ++lib)
                for (int flag = 0; flag < kFlagCount; ++flag) {
                    const int l = static_cast<int>(lib);
                    benchmark::RegisterBenchmark((Name("transform", side(lib, flag), n) + r).c_str(), TransformFftw,
                                                 c, l, flag)
                        ->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(minTime);
                    benchmark::RegisterBenchmark((Name("evaluate", side(lib, flag), n) + r).c_str(), EvaluateFftw, c,
                                                 l, flag)
                        ->Unit(benchmark::kMicrosecond)->MinTime(minTime);
                }
        }
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);

    const Peak peak = MeasurePeak();
    std::printf("fma_peak_gflops=%.1f (avx2 %.1f, avx512 %.1f, measured on this core)\n", peak.best(), peak.avx2,
                peak.avx512);
    auto best = [&](const char* what, const std::string& s, int n) {
        auto it = reporter.best.find(Name(what, s, n));
        return it == reporter.best.end() ? NAN : it->second;
    };
    for (int n : kSizes) {
        // The strongest build and flag for each kind of work, and the best of
        // each build alone.
        auto reference = [&](const char* what, size_t onlyLib, std::string* which) {
            double t = INFINITY;
            for (size_t lib = 0; lib < g_fftw.size(); ++lib) {
                if (onlyLib != SIZE_MAX && lib != onlyLib) continue;
                for (int flag = 0; flag < kFlagCount; ++flag) {
                    const double v = best(what, side(lib, flag), n);
                    if (v < t) {
                        t = v;
                        if (which) *which = g_fftw[lib].name + " " + FlagName(flag);
                    }
                }
            }
            return t;
        };
        std::string tf, ef;
        const double tOurs = best("transform", "ours", n), tRef = reference("transform", SIZE_MAX, &tf);
        const double eOurs = best("evaluate", "ours", n), eRef = reference("evaluate", SIZE_MAX, &ef);
        // Standard FFT count: 5 N^2 log2(N^2) flops per complex N x N transform, three transforms.
        const double flops = 3.0 * 5.0 * n * n * std::log2(double(n) * n);
        const double gOurs = flops / (eOurs * 1e3), gRef = flops / (eRef * 1e3);
        std::printf("N=%d evaluate_ratio=%.2f transform_ratio=%.2f reference=%s/%s equal=%s | evaluate us ours=%.1f "
                    "fftw=%.1f (%s) transform us ours=%.1f fftw=%.1f (%s) | gflops ours=%.1f (%.0f%% of peak) "
                    "fftw=%.1f (%.0f%%)",
                    n, eOurs / eRef, tOurs / tRef, ef.c_str(), tf.c_str(), g_contexts[n]->equal ? "yes" : "no",
                    eOurs, eRef, ef.c_str(), tOurs, tRef, tf.c_str(), gOurs, 100 * gOurs / peak.best(), gRef,
                    100 * gRef / peak.best());
        if (g_fftw.size() > 1)
            for (size_t lib = 0; lib < g_fftw.size(); ++lib)
                std::printf(" | %s alone: evaluate_ratio=%.2f transform_ratio=%.2f", g_fftw[lib].name.c_str(),
                            eOurs / reference("evaluate", lib, nullptr), tOurs / reference("transform", lib, nullptr));
        std::printf("\n");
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
        for (size_t lib = 0; lib < c->plans.size(); ++lib)
            for (auto& f : c->plans[lib])
                for (auto& p : f) g_fftw[lib].destroyPlan(p);
    benchmark::Shutdown();
    return 0;
}
