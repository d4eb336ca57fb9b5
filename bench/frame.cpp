// CPU time of one frame of the Gallery scene: headless (the reference) and
// drawn in a window under X (Xvfb is started when there is no display; the
// software GL of such a server draws on the CPU too, so this is the whole
// cost of a frame). Prints frame_window_ratio = windowed / headless.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "app/Run.h"
#include "engine/platform/Window.h"
#include "engine/scene/Runtime.h"
#include "engine/testing/GameHarness.h"
#include "engine/testing/VirtualDisplay.h"

namespace {

engine::testing::VirtualDisplay g_display;

// $DISPLAY, or an Xvfb of our own on a free display number; false when neither.
bool EnsureDisplay() {
    if (!g_display.Start()) return false;
    setenv("DISPLAY", g_display.name().c_str(), 1);
    return true;
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// Process CPU seconds per frame of the last timed run of each kind.
double g_headless = 0, g_window = 0;

engine::RunOptions Options(const std::string& dir) {
    engine::RunOptions o;
    o.scene = "Gallery";
    o.contentRoot = engine::testing::GameHarness::GameContentRoot();
    o.dataPath = dir;
    o.storePath = dir + "/store.sqlite";
    return o;
}

void BM_GalleryFrameHeadless(benchmark::State& state) {
    char tmpl[] = "/tmp/galleys_frame_XXXXXX";
    std::string dir = mkdtemp(tmpl);
    app::PrepareRun(Options(dir));
    {
        engine::Runtime rt(true);
        rt.CreateRegisteredServices();
        rt.LoadSceneNow("Gallery");
        for (int i = 0; i < 30; ++i) rt.StepFrame(1.0f / 60.0f);
        double start = ProcessCpuSeconds();
        long frames = 0;
        for (auto _ : state) {
            rt.StepFrame(1.0f / 60.0f);
            ++frames;
        }
        g_headless = (ProcessCpuSeconds() - start) / static_cast<double>(std::max(1L, frames));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GalleryFrameHeadless)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_GalleryFrameWindowed(benchmark::State& state) {
    char tmpl[] = "/tmp/galleys_frame_XXXXXX";
    std::string dir = mkdtemp(tmpl);
    engine::RunOptions o = Options(dir);
    app::PrepareRun(o);
    if (!engine::Window::Open(o.width, o.height)) {
        state.SkipWithError("no window could be opened");
        return;
    }
    {
        engine::Runtime rt(false);
        rt.CreateRegisteredServices();
        rt.LoadSceneNow("Gallery");
        for (int i = 0; i < 30; ++i) {
            engine::Window::PumpEvents();
            rt.StepFrame(1.0f / 60.0f);
            engine::Window::Present();
        }
        double start = ProcessCpuSeconds();
        long frames = 0;
        for (auto _ : state) {
            engine::Window::PumpEvents();
            rt.StepFrame(1.0f / 60.0f);
            glFinish();  // the drawing itself, not only queuing it
            engine::Window::Present();
            ++frames;
        }
        g_window = (ProcessCpuSeconds() - start) / static_cast<double>(std::max(1L, frames));
    }
    engine::Window::Close();
    std::filesystem::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("reference: the headless frame of the Gallery scene; work per iteration: one frame of the Gallery "
                "scene (windowed: drawn under X, the software GL included), process CPU time\n");
    bool window = EnsureDisplay();
    if (window) BENCHMARK(BM_GalleryFrameWindowed)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
    else std::fprintf(stderr, "no X display and no Xvfb: the windowed frame is not measured\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("frame_headless_cpu_us=%.1f\n", g_headless * 1e6);
    if (window && g_window > 0 && g_headless > 0) {
        std::printf("frame_window_cpu_us=%.1f\n", g_window * 1e6);
        std::printf("frame_window_ratio=%.2f\n", g_window / g_headless);
    }
    return 0;
}
