// Headless CPU cost of one frame of each game scene, as a share of a 60 Hz
// frame. Reference: the frame budget, 16.7 ms. Work per iteration: one
// headless frame of the scene (input, Starts, fixed steps with physics,
// Update, timers, LateUpdate, UI layout and events, GUI, destruction),
// stepped on the fake clock at 1/60 s. Time is the process's CPU time, so a
// worker thread's share (the sea's evaluation in the battle scenes, queued
// once a frame as a real frame queues it) counts too.
#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdio>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/PersistentStore.h"
#include "engine/testing/GameHarness.h"

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

std::map<std::string, double> g_msPerFrame;

// Runs the scene on a fresh store, lets it settle (start-up, the map's
// first-run reload, panels and music starting), then times frames.
void SceneFrame(benchmark::State& state, const std::string& label, const std::string& scene,
                const std::map<std::string, std::string>& keys) {
    engine::testing::GameHarness h;
    for (const auto& [k, v] : keys) engine::PersistentStore::SetString(k, v);
    h.LoadScene(scene);
    h.Step(180);
    if (h.SceneName() != scene) {
        state.SkipWithError(("the scene did not stay: now " + h.SceneName()).c_str());
        return;
    }
    const double start = ProcessCpuSeconds();
    long frames = 0;
    for (auto _ : state) {
        h.Step(1);
        ++frames;
    }
    g_msPerFrame[label] = (ProcessCpuSeconds() - start) * 1e3 / static_cast<double>(std::max(1L, frames));
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("reference: a 60 Hz frame (%.1f ms); work per iteration: one headless frame of the scene, process "
                "CPU time\n",
                kFrameBudgetMs);
    benchmark::RegisterBenchmark("scene_frame/map", SceneFrame, std::string("map"), std::string("1_StrategicMap"),
                                 std::map<std::string, std::string>{})
        ->MeasureProcessCPUTime()
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(1.0);
    benchmark::RegisterBenchmark("scene_frame/city", SceneFrame, std::string("city"), std::string("2_SceneCity"),
                                 std::map<std::string, std::string>{{"cityxml", "heliopolis"}, {"gomap", "goHeliopolis"}})
        ->MeasureProcessCPUTime()
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(1.0);
    // Arena battles with 3, 10 and 30 armed enemies belong here once enemies
    // that sail and fire exist: the same measurement on "4_ArenaScene" with an
    // arena layout of that many enemies, the player's ship steering and
    // firing by script, and the sea evaluated once a frame on the worker.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const char* label : {"map", "city"}) {
        auto it = g_msPerFrame.find(label);
        if (it == g_msPerFrame.end()) {
            std::printf("scene=%s not measured\n", label);
            continue;
        }
        std::printf("scene=%s frame_cpu_us=%.1f frame_share=%.3f%% (of %.1f ms)\n", label, it->second * 1e3,
                    100.0 * it->second / kFrameBudgetMs, kFrameBudgetMs);
    }
    std::printf("scene=arena_3 / arena_10 / arena_30: not measured (battle with armed, firing enemies not built yet)\n");
    return 0;
}
