// Headless CPU cost of one frame of each game scene, as a share of a 60 Hz
// frame. Reference: the frame budget, 16.7 ms. Work per iteration: one
// headless frame of the scene (input, Starts, fixed steps with physics,
// Update, timers, LateUpdate, UI layout and events, GUI, destruction),
// stepped on the fake clock at 1/60 s. Time is the process's CPU time, so a
// worker thread's share counts too: in the battles the sea is evaluated once
// a frame on the worker at the game's grid size, as a real frame queues it
// (each frame waits for the evaluation it queued, so none is skipped).
//
// Battles: the arena with 3 (the game's own mission 10 set-up), 10, 30 and
// 100 armed enemies around the player's start. Every ship gets a large health in
// a scratch copy of the content, so nobody sinks and the fight goes on for
// the whole run; the player is past the tutorial, the fight has gone on for
// 15 seconds when the timing starts (salvos in the air), the player sails and
// presses its fire button every half second, the enemies sail at it and fire
// their salvos. Besides the mean,
// each line gives its worst block of 30 frames (the mean frame within it): a
// frame rate that holds only on average still stutters.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/battle_content.h"
#include "engine/core/Log.h"
#include "engine/core/WorkerPool.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PersistentStore.h"
#include "engine/testing/GameHarness.h"
#include "ocean/Ocean.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr const char* kBtnShoot = "CanvasUISceneBattle/Panel/ScrollViewRight/Viewport/Content/ImagePrefab1/btnShoot";

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

struct Result {
    double msPerFrame = 0;
    double worstBlockMs = 0;  // the mean frame of the worst 30 consecutive frames (from frame 0, 30, 60, ...)
    int enemies = -1;       // ships tagged "Enemy" at the end, battles only
    int mostShots = 0;      // most projectiles in flight at once, battles only
    std::string oceanN;
};
std::map<std::string, Result> g_results;

bench::BattleContent& Content() {
    static bench::BattleContent c;
    return c;
}

void Count(const std::set<std::string>& projectiles, int& enemies, int& shots) {
    enemies = shots = 0;
    for (engine::GameObject* g : engine::SceneManager::GetActiveScene().AllObjectsInHierarchyOrder()) {
        if (g->transform->parent()) continue;
        if (g->tag == "Enemy") ++enemies;
        if (projectiles.count(g->name)) ++shots;
    }
}

// Runs the scene on a fresh store, lets it settle (start-up, the map's
// first-run reload, panels and music starting, ships sailing in), then times
// frames.
void SceneFrame(benchmark::State& state, const std::string& label, const std::string& scene,
                const std::map<std::string, std::string>& keys, bool battle) {
    engine::testing::HarnessOptions options;
    if (battle) options.contentRoot = Content().root.string();
    engine::testing::GameHarness h(options);
    for (const auto& [k, v] : keys) engine::PersistentStore::SetString(k, v);
    if (battle) {
        engine::PersistentStore::SetInt("prefab_id", 1);
        bench::SkipTutorial();
    }
    h.LoadScene(scene);
    // Battles settle longer: the enemies sail into range and their first
    // salvos are in the air before the timing starts.
    const int settle = battle ? 900 : 180;
    for (int i = 0; i < settle; ++i) {
        if (battle && i % 30 == 0) h.Click(kBtnShoot);
        h.Step(1);
        engine::WorkerPool::WaitIdle();
    }
    if (h.SceneName() != scene) {
        state.SkipWithError(("the scene did not stay: now " + h.SceneName()).c_str());
        return;
    }
    Result r;
    if (battle)
        for (engine::GameObject* g : engine::SceneManager::GetActiveScene().AllObjectsInHierarchyOrder())
            if (auto* ocean = g->GetComponent<PhillipsOcean::Ocean>()) r.oceanN = std::to_string(ocean->N);
    const double start = ProcessCpuSeconds();
    long frames = 0;
    double blockStart = start, counting = 0;
    for (auto _ : state) {
        if (battle && frames % 30 == 0) h.Click(kBtnShoot);  // one frame, with the press
        else h.Step(1);
        engine::WorkerPool::WaitIdle();
        ++frames;
        if (battle && frames % 10 == 0) {
            state.PauseTiming();
            const double c0 = ProcessCpuSeconds();
            int enemies = 0, shots = 0;
            Count(Content().projectiles, enemies, shots);
            r.mostShots = std::max(r.mostShots, shots);
            r.enemies = enemies;
            counting += ProcessCpuSeconds() - c0;
            state.ResumeTiming();
        }
        if (frames % 30 == 0) {
            const double now = ProcessCpuSeconds();
            r.worstBlockMs = std::max(r.worstBlockMs, (now - blockStart - counting) * 1e3 / 30.0);
            blockStart = now;
            counting = 0;
        }
    }
    r.msPerFrame = (ProcessCpuSeconds() - start) * 1e3 / static_cast<double>(std::max(1L, frames));
    if (h.SceneName() != scene) {
        state.SkipWithError(("the scene did not stay: now " + h.SceneName()).c_str());
        return;
    }
    g_results[label] = r;
}

void Register(const std::string& label, const std::string& scene, std::map<std::string, std::string> keys,
              bool battle) {
    benchmark::RegisterBenchmark(("scene_frame/" + label).c_str(), SceneFrame, label, scene, keys, battle)
        ->MeasureProcessCPUTime()
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(1.0);
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("reference: a 60 Hz frame (%.1f ms); work per iteration: one headless frame of the scene, process "
                "CPU time (the sea's evaluation on the worker included)\n",
                kFrameBudgetMs);
    Register("map", "1_StrategicMap", {}, false);
    Register("city", "2_SceneCity", {{"cityxml", "heliopolis"}, {"gomap", "goHeliopolis"}}, false);
    const std::map<std::string, std::string> played = {
        {"prefab1", "goEgyptHeavyBoat1"}, {"language", "English"}, {"langfile", "english"}, {"gomap", "goHeliopolis"}};
    for (const char* layout : {"arena_mission10", "bench_arena_10", "bench_arena_30", "bench_arena_100"}) {
        auto keys = played;
        keys["arena_scene"] = layout;
        const std::string n = std::string(layout) == "arena_mission10" ? "3" : std::string(layout).substr(12);
        Register("arena_" + n, "4_ArenaScene", keys, true);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const char* label : {"map", "city", "arena_3", "arena_10", "arena_30", "arena_100"}) {
        auto it = g_results.find(label);
        if (it == g_results.end()) {
            std::printf("scene=%s not measured\n", label);
            continue;
        }
        const Result& r = it->second;
        std::printf("scene=%s frame_cpu_us=%.1f frame_share=%.3f%% (of %.1f ms) worst_30_frame_block_us=%.1f", label,
                    r.msPerFrame * 1e3, 100.0 * r.msPerFrame / kFrameBudgetMs, kFrameBudgetMs, r.worstBlockMs * 1e3);
        if (r.enemies >= 0) std::printf(" enemies=%d most_projectiles_in_flight=%d ocean_N=%s", r.enemies, r.mostShots,
                        r.oceanN.empty() ? "none" : r.oceanN.c_str());
        std::printf("\n");
    }
    return 0;
}
