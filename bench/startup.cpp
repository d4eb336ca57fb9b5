// Cold start of the strategic map in a window: wall time from opening the
// window to the first drawn map frame on a fresh store, against the same for
// the development scene "Empty" (one camera, nothing else): the same window,
// GL context, services and content root. Each start runs in a fresh process
// (this program started again with --child), subjects interleaved, several
// rounds; the median counts. Prints startup_ratio = map / empty. Also prints
// how many picture pixels a headless map start decodes (the goal: none).
// Needs an X display; starts Xvfb when there is none.
#include <sys/wait.h>
#include <unistd.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "app/Run.h"
#include "engine/platform/Window.h"
#include "engine/render/Texture.h"
#include "engine/scene/Runtime.h"
#include "engine/testing/GameHarness.h"
#include "engine/testing/VirtualDisplay.h"

namespace {

constexpr int kRounds = 7;

engine::RunOptions Options(const std::string& dir, const std::string& scene) {
    engine::RunOptions o;
    o.scene = scene;
    o.contentRoot = engine::testing::GameHarness::GameContentRoot();
    o.dataPath = dir;
    o.storePath = dir + "/store.sqlite";  // fresh: the folder is new
    o.deviceLanguage = "English";
    return o;
}

// One start in this process: seconds from opening the window to the first
// frame drawn and presented; negative when no window opens.
double TimeFirstFrame(const std::string& scene) {
    char tmpl[] = "/tmp/galleys_startup_XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const engine::RunOptions o = Options(dir, scene);
    app::PrepareRun(o);
    const auto t0 = std::chrono::steady_clock::now();
    if (!engine::Window::Open(o.width, o.height)) return -1;
    double seconds = 0;
    {
        engine::Runtime rt(false);
        auto lap = [&](const char* what) {
            if (getenv("STARTUP_LAPS"))
                std::fprintf(stderr, "%s %.1f ms\n", what,
                             std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 1e3);
        };
        lap("window");
        rt.CreateRegisteredServices();
        lap("services");
        rt.LoadSceneNow(scene);
        lap("load");
        engine::Window::PumpEvents();
        rt.StepFrame(1.0f / 60.0f);
        lap("frame");
        glFinish();
        lap("finish");
        engine::Window::Present();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    engine::Window::Close();
    std::filesystem::remove_all(dir);
    return seconds;
}

// Pixels decoded by a headless start of the map and its first 5 frames.
long HeadlessDecodedPixels() {
    char tmpl[] = "/tmp/galleys_startup_XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    app::PrepareRun(Options(dir, "1_StrategicMap"));
    long pixels = 0;
    {
        engine::Runtime rt(true);
        rt.CreateRegisteredServices();
        rt.LoadSceneNow("1_StrategicMap");
        for (int i = 0; i < 5; ++i) rt.StepFrame(1.0f / 60.0f);
        pixels = engine::Texture::DecodedPixels();
    }
    std::filesystem::remove_all(dir);
    return pixels;
}

// Runs this program again for one start; its printed seconds, or -1.
double RunChild(const char* self, const char* scene) {
    int fd[2];
    if (pipe(fd) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fd[1], 1);
        close(fd[0]);
        close(fd[1]);
        execl(self, self, "--child", scene, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fd[1]);
    char buf[128] = {};
    size_t got = 0;
    for (ssize_t r; got + 1 < sizeof buf && (r = read(fd[0], buf + got, sizeof buf - 1 - got)) > 0;) got += r;
    close(fd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::atof(buf);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetQuiet(true);
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
        const double s = TimeFirstFrame(argv[2]);
        std::printf("%.6f\n", s);
        return s < 0 ? 1 : 0;
    }
    std::printf("reference: first drawn frame of the scene \"Empty\" (same window, context, services); work: one cold "
                "start to the first drawn map frame on a fresh store, each in a new process; median of %d "
                "interleaved rounds\n",
                kRounds);
    std::printf("headless_map_decoded_pixels=%ld\n", HeadlessDecodedPixels());
    std::fflush(stdout);

    engine::testing::VirtualDisplay display;
    if (!display.Start()) {
        std::printf("no X display and no Xvfb: startup_ratio not measured\n");
        return 0;
    }
    setenv("DISPLAY", display.name().c_str(), 1);
    std::vector<double> empty, map;
    for (int r = 0; r < kRounds; ++r) {
        const double e = RunChild(argv[0], "Empty"), m = RunChild(argv[0], "1_StrategicMap");
        if (e > 0) empty.push_back(e);
        if (m > 0) map.push_back(m);
        std::printf("round %d: empty %.1f ms, map %.1f ms\n", r, e * 1e3, m * 1e3);
        std::fflush(stdout);
    }
    if (empty.empty() || map.empty()) {
        std::printf("no window could be opened: startup_ratio not measured\n");
        return 0;
    }
    const double e = Median(empty), m = Median(map);
    std::printf("startup_empty_ms=%.1f startup_map_ms=%.1f startup_ratio=%.2f\n", e * 1e3, m * 1e3, m / e);
    return 0;
}
