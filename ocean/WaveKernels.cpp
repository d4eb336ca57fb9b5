/*
 * Compiles the same kernel source into separate namespaces, one per instruction set, and picks one
 * of the resulting function tables at run time. The choice is held in one atomic pointer, which
 * starts at the best level the CPU supports and can be replaced through SetSimdLevel. Callers
 * fetch the table once and keep it, so a replacement reaches only those that ask afterwards.
 */
#include "ocean/WaveKernels.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#if defined(__GNUC__) && !defined(__clang__)
// GCC's own _mm512_sqrt_ps starts from an undefined vector on purpose.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#elif defined(__aarch64__)
#include <arm_neon.h>
#endif

// The kernels pass 32-byte vectors between inlined helpers only.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace PhillipsOcean {

namespace baseline {
// Tells the included source which variant to build: 0 baseline, 1 AVX2, 2 AVX-512.
#define OCEAN_KERNEL_AVX 0
#include "ocean/WaveKernels.inc"
#undef OCEAN_KERNEL_AVX
}  // namespace baseline

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define OCEAN_HAVE_AVX2 1
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif
namespace avx2 {
#define OCEAN_KERNEL_AVX 1
#include "ocean/WaveKernels.inc"
#undef OCEAN_KERNEL_AVX
}  // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#pragma clang attribute push(__attribute__((target("avx512f,avx512dq,avx512vl,avx2,fma"))), apply_to = function)
#else
#pragma GCC pop_options
#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq,avx512vl,avx2,fma")
#endif
namespace avx512 {
#define OCEAN_KERNEL_AVX 2
#include "ocean/WaveKernels.inc"
#undef OCEAN_KERNEL_AVX
}  // namespace avx512
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#else
#define OCEAN_HAVE_AVX2 0
#endif

namespace {

const WaveKernels kBaseline{SimdLevel::Baseline, baseline::Columns, baseline::Rows, baseline::FillSpectrum,
                            baseline::Surface, baseline::Evaluate};
#if OCEAN_HAVE_AVX2
const WaveKernels kAvx2{SimdLevel::Avx2, avx2::Columns, avx2::Rows, avx2::FillSpectrum, avx2::Surface, avx2::Evaluate};
const WaveKernels kAvx512{SimdLevel::Avx512, avx512::Columns,      avx512::Rows, avx512::FillSpectrum,
                          avx512::Surface,    avx512::Evaluate};
#endif

// Never returns a set the CPU cannot run. A request for Avx512 on a CPU with only AVX2 fails the
// first test and gets kAvx2 from the second.
const WaveKernels& KernelsFor(SimdLevel level) {
#if OCEAN_HAVE_AVX2
    if (level == SimdLevel::Avx512 && BestSimdLevel() == SimdLevel::Avx512) return kAvx512;
    if (level != SimdLevel::Baseline && BestSimdLevel() != SimdLevel::Baseline) return kAvx2;
#endif
    (void)level;
    return kBaseline;
}

std::atomic<const WaveKernels*>& Active() {
    // Being local, it is initialised on first use, so callers do not depend on the order in which
    // files set up their globals.
    static std::atomic<const WaveKernels*> active{&KernelsFor(BestSimdLevel())};
    return active;
}

}  // namespace

SimdLevel BestSimdLevel() {
#if OCEAN_HAVE_AVX2
    // FMA is tested as well because the avx2 namespace is compiled with both enabled.
    static const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    static const bool avx512 = avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                               __builtin_cpu_supports("avx512vl");
    return avx512 ? SimdLevel::Avx512 : avx2 ? SimdLevel::Avx2 : SimdLevel::Baseline;
#else
    return SimdLevel::Baseline;
#endif
}

const WaveKernels& ActiveWaveKernels() { return *Active().load(); }

SimdLevel SetSimdLevel(SimdLevel level) {
    const WaveKernels& k = KernelsFor(level);
    Active().store(&k);
    // Reports the level really chosen, which may be lower than the one asked for.
    return k.level;
}

}  // namespace PhillipsOcean
