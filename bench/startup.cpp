// Cold start of the strategic map in a 1280x720 window: wall time from exec
// to the first drawn and presented map frame on a fresh store, against the
// same for the development scene "Empty" (one camera, nothing else): the same
// window, GL context, services, content root and a working sound device
// (SDL's dummy driver unless SDL_AUDIODRIVER names another, so a device that
// fails to open does not decide the figure). Each start runs in a fresh
// process (this program executed again with --child, timed from just before
// the exec), subjects interleaved, several rounds; min and median are
// printed, the median counts. Prints startup_ratio = map / empty, the map's
// milliseconds over the empty scene's, and each start's peak resident memory
// (the child's maximum RSS as the kernel reports it at exit). Also prints how
// many picture pixels a headless map start decodes (the goal: none). Needs an
// X display; starts Xvfb when there is none.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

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

using Clock = std::chrono::steady_clock;

// One start in this process: the moment (steady clock, the same in every
// process) the first frame was drawn and presented; nothing when no window
// opens. `audio` tells whether a sound device opened.
std::optional<Clock::time_point> FirstFrame(const std::string& scene, bool& audio) {
    char tmpl[] = "/tmp/galleys_startup_XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const engine::RunOptions o = Options(dir, scene);
    app::PrepareRun(o);
    const auto t0 = Clock::now();
    if (!engine::Window::Open(o.width, o.height)) return std::nullopt;
    Clock::time_point presented;
    {
        engine::Runtime rt(false);
        auto lap = [&](const char* what) {
            if (getenv("STARTUP_LAPS"))
                std::fprintf(stderr, "%s %.1f ms\n", what,
                             std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 1e3);
        };
        lap("window");
        rt.CreateRegisteredServices();
        audio = SDL_WasInit(SDL_INIT_AUDIO) != 0;
        lap("services");
        rt.LoadSceneNow(scene);
        lap("load");
        engine::Window::PumpEvents();
        rt.StepFrame(1.0f / 60.0f);
        lap("frame");
        glFinish();
        lap("finish");
        if (getenv("STARTUP_LAPS")) std::fprintf(stderr, "decoded pixels %ld\n", engine::Texture::DecodedPixels());
        engine::Window::Present();
        presented = Clock::now();
    }
    engine::Window::Close();
    std::filesystem::remove_all(dir);
    return presented;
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

struct Start {
    double ms = -1;      // exec to the first presented frame
    double rssMiB = -1;  // peak resident memory of the process
    bool audio = false;
};

// Runs this program again for one start.
Start RunChild(const char* self, const char* scene) {
    Start out;
    int fd[2];
    if (pipe(fd) != 0) return out;
    const auto t0 = Clock::now();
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
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return out;
    long long ns = 0;
    int audio = 0;
    if (std::sscanf(buf, "%lld %d", &ns, &audio) != 2) return out;
    const Clock::time_point presented{std::chrono::nanoseconds(ns)};
    out.ms = std::chrono::duration<double, std::milli>(presented - t0).count();
    out.rssMiB = usage.ru_maxrss / 1024.0;  // KiB on Linux
    out.audio = audio != 0;
    return out;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

double Min(const std::vector<double>& v) { return v.empty() ? -1 : *std::min_element(v.begin(), v.end()); }

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetQuiet(true);
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
        bool audio = false;
        const auto presented = FirstFrame(argv[2], audio);
        if (!presented) return 1;
        std::printf("%lld %d\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(presented->time_since_epoch()).count()),
                    audio ? 1 : 0);
        return 0;
    }
    // A sound device that opens, as a player has: the dummy driver unless one is named.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::printf("reference: first drawn frame of the scene \"Empty\" (same 1280x720 window, context, services, sound "
                "driver %s); work: one cold start, exec to the first drawn and presented map frame on a fresh store, "
                "each in a new process; min and median of %d interleaved rounds, the median counts\n",
                getenv("SDL_AUDIODRIVER"), kRounds);
    std::printf("headless_map_decoded_pixels=%ld\n", HeadlessDecodedPixels());
    std::fflush(stdout);

    engine::testing::VirtualDisplay display;
    if (!display.Start()) {
        std::printf("no X display and no Xvfb: startup_ratio not measured\n");
        return 0;
    }
    setenv("DISPLAY", display.name().c_str(), 1);
    std::vector<double> empty, map, emptyRss, mapRss;
    bool audio = true;
    for (int r = 0; r < kRounds; ++r) {
        const Start e = RunChild(argv[0], "Empty"), m = RunChild(argv[0], "1_StrategicMap");
        if (e.ms > 0) empty.push_back(e.ms), emptyRss.push_back(e.rssMiB), audio = audio && e.audio;
        if (m.ms > 0) map.push_back(m.ms), mapRss.push_back(m.rssMiB), audio = audio && m.audio;
        std::printf("round %d: empty %.1f ms %.1f MiB, map %.1f ms %.1f MiB\n", r, e.ms, e.rssMiB, m.ms, m.rssMiB);
        std::fflush(stdout);
    }
    if (empty.empty() || map.empty()) {
        std::printf("no window could be opened: startup_ratio not measured\n");
        return 0;
    }
    if (!audio) std::printf("note: the sound device did not open in every start\n");
    const double e = Median(empty), m = Median(map);
    std::printf("startup_empty_ms=%.1f (min %.1f) startup_map_ms=%.1f (min %.1f) map_minus_empty_ms=%.1f "
                "startup_ratio=%.2f sound_device=%s\n",
                e, Min(empty), m, Min(map), m - e, m / e, audio ? "open" : "not always open");
    std::printf("peak_rss_empty_mib=%.1f (min %.1f) peak_rss_map_mib=%.1f (min %.1f)\n", Median(emptyRss),
                Min(emptyRss), Median(mapRss), Min(mapRss));
    return 0;
}
