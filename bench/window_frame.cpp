// Windowed frames as a player's machine draws them: the strategic map, a
// city, and the arena with 3 (the game's mission 10) and 30 enemies, in a
// 1280x720 window under X with Mesa's software GL (llvmpipe, LP_NUM_THREADS
// threads, 4 unless set), which shades every fragment on the CPU the way a
// weak integrated GPU pays for it. Xvfb is started when there is no display.
//
// Reference: the frame budget of 60 Hz (16.7 ms). Work per iteration: one
// frame (events, the whole frame with its drawing, glFinish so the drawing
// itself is timed, and the buffer swap). Printed per scene: wall and process
// CPU per frame (the median of several blocks of frames), and fragments
// per pixel of the window over frames of their own (so the queries do not
// weigh on the timing): fragments_per_pixel counts those that passed the depth
// and stencil tests (an occlusion query, GL_SAMPLES_PASSED), which with the
// test ahead of the shader are the ones shaded; rasterized_per_pixel is the
// driver's count of fragment shader invocations (pipeline statistics) where it
// has one: llvmpipe counts every covered fragment there, before its early
// depth test, so that figure shows what the depth test had to turn away. WINDOW_FRAME_SHOTS=DIR
// also saves each scene's last frame there as a picture; WINDOW_FRAME_SCENES=map,city
// measures only the scenes named.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/Run.h"
#include "bench/battle_content.h"
#include "engine/core/Log.h"
#include "engine/core/WorkerPool.h"
#include "engine/platform/Window.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PersistentStore.h"
#include "engine/testing/GameHarness.h"
#include "engine/testing/VirtualDisplay.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kSettleFrames = 150;  // start-up, first-run panels, ships sailing in, pictures decoded
constexpr int kBlocks = 5, kBlockFrames = 24;
constexpr int kQueryFrames = 8;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

struct Scene {
    std::string label, scene;
    std::map<std::string, std::string> keys;
    bool battle = false;
};

struct Result {
    double wallMs = -1, cpuMs = -1, wallMinMs = -1;
    double invocationsPerPixel = -1, samplesPerPixel = -1;
    std::string error;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

void Frame(engine::Runtime& rt) {
    engine::Window::PumpEvents();
    rt.StepFrame(1.0f / 60.0f);
    glFinish();
    engine::Window::Present();
}

Result Measure(const Scene& s, const std::string& contentRoot, bool pipelineStatistics) {
    Result r;
    char tmpl[] = "/tmp/galleys_window_frame_XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    engine::RunOptions o;
    o.scene = s.scene;
    o.contentRoot = contentRoot;
    o.dataPath = dir;
    o.storePath = dir + "/store.sqlite";
    o.deviceLanguage = "English";
    o.width = kWidth;
    o.height = kHeight;
    app::PrepareRun(o);
    for (const auto& [k, v] : s.keys) engine::PersistentStore::SetString(k, v);
    if (s.battle) {
        engine::PersistentStore::SetInt("prefab_id", 1);
        bench::SkipTutorial();
    }
    {
        engine::Runtime rt(false);
        rt.CreateRegisteredServices();
        rt.LoadSceneNow(s.scene);
        for (int i = 0; i < kSettleFrames; ++i) {
            Frame(rt);
            if (i % 30 == 29) engine::WorkerPool::WaitIdle();
        }
        if (engine::SceneManager::ActiveSceneName() != s.scene) {
            r.error = "the scene did not stay: now " + engine::SceneManager::ActiveSceneName();
        } else {
            std::vector<double> wall, cpu;
            for (int b = 0; b < kBlocks; ++b) {
                const auto w0 = std::chrono::steady_clock::now();
                const double c0 = CpuSeconds();
                for (int i = 0; i < kBlockFrames; ++i) Frame(rt);
                wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0).count() /
                               kBlockFrames);
                cpu.push_back((CpuSeconds() - c0) * 1e3 / kBlockFrames);
            }
            r.wallMs = Median(wall);
            r.cpuMs = Median(cpu);
            r.wallMinMs = *std::min_element(wall.begin(), wall.end());

            GLuint q[2] = {};
            glGenQueries(2, q);
            GLuint64 samples = 0, invocations = 0;
            for (int i = 0; i < kQueryFrames; ++i) {
                glBeginQuery(GL_SAMPLES_PASSED, q[0]);
                if (pipelineStatistics) glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, q[1]);
                engine::Window::PumpEvents();
                rt.StepFrame(1.0f / 60.0f);
                glEndQuery(GL_SAMPLES_PASSED);
                if (pipelineStatistics) glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
                GLuint64 v = 0;
                glGetQueryObjectui64v(q[0], GL_QUERY_RESULT, &v);
                samples += v;
                if (pipelineStatistics) {
                    glGetQueryObjectui64v(q[1], GL_QUERY_RESULT, &v);
                    invocations += v;
                }
                engine::Window::Present();
            }
            glDeleteQueries(2, q);
            // For looking at what was measured: one picture per scene.
            if (const char* shots = getenv("WINDOW_FRAME_SHOTS"); shots && *shots) {
                engine::Window::PumpEvents();
                rt.StepFrame(1.0f / 60.0f);
                engine::Window::SaveFrame(std::string(shots) + "/" + s.label + ".png");
                engine::Window::Present();
            }
            const double pixels = static_cast<double>(kWidth) * kHeight * kQueryFrames;
            r.samplesPerPixel = samples / pixels;
            if (pipelineStatistics) r.invocationsPerPixel = invocations / pixels;
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return r;
}

}  // namespace

int main() {
    engine::Log::SetQuiet(true);
    // Software GL on a fixed number of threads, as the figures below assume.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("GALLIUM_DRIVER", "llvmpipe", 0);
    setenv("LP_NUM_THREADS", "4", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::testing::VirtualDisplay display;
    if (!display.Start()) {
        std::printf("no X display and no Xvfb: window frames not measured\n");
        return 0;
    }
    setenv("DISPLAY", display.name().c_str(), 1);

    bench::BattleContent battle;
    const std::map<std::string, std::string> played = {
        {"prefab1", "goEgyptHeavyBoat1"}, {"language", "English"}, {"langfile", "english"}, {"gomap", "goHeliopolis"}};
    auto arena = [&](const char* label, const char* layout) {
        auto keys = played;
        keys["arena_scene"] = layout;
        return Scene{label, "4_ArenaScene", keys, true};
    };
    const std::vector<Scene> scenes = {
        {"map", "1_StrategicMap", {}, false},
        {"city", "2_SceneCity", {{"cityxml", "heliopolis"}, {"gomap", "goHeliopolis"}}, false},
        arena("arena_3", "arena_mission10"),
        arena("arena_30", "bench_arena_30"),
    };

    if (!engine::Window::Open(kWidth, kHeight)) {
        std::printf("no window could be opened: window frames not measured\n");
        return 0;
    }
    const bool statistics = epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query");
    std::printf("renderer: %s (%s), LP_NUM_THREADS=%s; fragments: %s\n",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                reinterpret_cast<const char*>(glGetString(GL_VERSION)), getenv("LP_NUM_THREADS"),
                statistics ? "samples passed (occlusion query) and fragment shader invocations (pipeline statistics)"
                           : "samples passed (occlusion query) only");
    std::printf("reference: a 60 Hz frame (%.1f ms); work per iteration: one %dx%d windowed frame drawn to the end "
                "(glFinish) and swapped; median of %d blocks of %d frames after %d frames of settling\n",
                kFrameBudgetMs, kWidth, kHeight, kBlocks, kBlockFrames, kSettleFrames);
    std::fflush(stdout);
    // WINDOW_FRAME_SCENES=map,arena_3 measures only those (for profiling one scene).
    const char* only = getenv("WINDOW_FRAME_SCENES");
    for (const Scene& s : scenes) {
        if (only && *only && ("," + std::string(only) + ",").find("," + s.label + ",") == std::string::npos) continue;
        const Result r = Measure(s, s.battle ? battle.root.string() : engine::testing::GameHarness::GameContentRoot(),
                                 statistics);
        if (!r.error.empty()) {
            std::printf("scene=%s not measured: %s\n", s.label.c_str(), r.error.c_str());
            continue;
        }
        std::printf("scene=%s wall_ms=%.2f (min block %.2f) cpu_ms=%.2f fragments_per_pixel=%.2f "
                    "rasterized_per_pixel=%.2f frame_share=%.0f%%\n",
                    s.label.c_str(), r.wallMs, r.wallMinMs, r.cpuMs, r.samplesPerPixel, r.invocationsPerPixel,
                    100.0 * r.wallMs / kFrameBudgetMs);
        std::fflush(stdout);
    }
    engine::Window::Close();
    return 0;
}
