#include "app/Run.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/DevOptions.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"
#include "engine/store/PersistentStore.h"

namespace app {
using namespace engine;

namespace {
void Usage() {
    std::fprintf(stderr,
                 "usage: galleys [--headless] [--frames N] [--scene NAME] [--size WxH] [--store FILE]\n"
                 "               [--data DIR] [--content DIR] [--device-language NAME] [--offline]\n"
                 "               [--seed N] [--script FILE] [--screenshot FILE] [--dump FILE] [--log FILE]\n"
                 "               [--fps]\n");
}

std::filesystem::path FindContentRoot(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    for (fs::path p : {exe.parent_path() / "content", fs::current_path() / "content",
                       fs::path(GALLEYS_SOURCE_DIR) / "content"})
        if (fs::is_directory(p / "Scenes", ec)) return p;
    return exe.parent_path() / "content";
}
}  // namespace

std::string DefaultDataFolder() {
    char* p = SDL_GetPrefPath("Galleys", "Galleys");
    std::string path = p ? p : "galleys-data/";
    SDL_free(p);
    return path;
}

std::optional<RunOptions> ParseCommandLine(int argc, char** argv) {
    RunOptions o;
    o.scene = kStartScene;
    auto need = [&](int& i) -> const char* {
        if (i + 1 >= argc) return nullptr;
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const char* v = nullptr;
        auto take = [&]() {
            v = need(i);
            if (!v) std::fprintf(stderr, "galleys: %s needs a value\n", a.c_str());
            return v != nullptr;
        };
        try {
            if (a == "--headless") o.headless = true;
            else if (a == "--offline") o.offline = true;
            else if (a == "--fps") o.fps = true;
            else if (a == "--frames") { if (!take()) return std::nullopt; o.frames = std::stol(v); }
            else if (a == "--scene") { if (!take()) return std::nullopt; o.scene = v; }
            else if (a == "--size") {
                if (!take()) return std::nullopt;
                int w = 0, h = 0;
                if (std::sscanf(v, "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 16384 || h > 16384) {
                    std::fprintf(stderr, "galleys: --size wants WxH, e.g. 1280x720\n");
                    return std::nullopt;
                }
                o.width = w;
                o.height = h;
            }
            else if (a == "--store") { if (!take()) return std::nullopt; o.storePath = v; }
            else if (a == "--data") { if (!take()) return std::nullopt; o.dataPath = v; }
            else if (a == "--content") { if (!take()) return std::nullopt; o.contentRoot = v; }
            else if (a == "--device-language") { if (!take()) return std::nullopt; o.deviceLanguage = v; }
            else if (a == "--seed") { if (!take()) return std::nullopt; o.seed = static_cast<uint32_t>(std::stoul(v)); }
            else if (a == "--script") { if (!take()) return std::nullopt; o.scriptPath = v; }
            else if (a == "--screenshot") { if (!take()) return std::nullopt; o.screenshotPath = v; }
            else if (a == "--dump") { if (!take()) return std::nullopt; o.dumpPath = v; }
            else if (a == "--log") { if (!take()) return std::nullopt; o.logPath = v; }
            else if (a == "--help" || a == "-h") { Usage(); return std::nullopt; }
            else {
                std::fprintf(stderr, "galleys: unknown option %s\n", a.c_str());
                Usage();
                return std::nullopt;
            }
        } catch (const std::exception&) {
            std::fprintf(stderr, "galleys: bad value for %s\n", a.c_str());
            return std::nullopt;
        }
    }
    if (o.contentRoot.empty()) o.contentRoot = FindContentRoot(argc > 0 ? argv[0] : "galleys").string();
    return o;
}

void PrepareRun(const RunOptions& o) {
    if (!o.logPath.empty()) Log::SetFile(o.logPath);
    Resources::SetContentRoot(o.contentRoot);
    std::string data = o.dataPath.empty() ? DefaultDataFolder() : o.dataPath;
    Platform::SetDataPath(data);
    Platform::SetDeviceLanguage(o.deviceLanguage ? *o.deviceLanguage : Platform::LanguageFromEnvironment());
    Platform::SetReachability(o.offline ? NetworkReachability::NotReachable
                                        : NetworkReachability::ReachableViaLocalAreaNetwork);
    Random::SetRunSeed(o.seed);
    if (o.seed) Random::InitState(*o.seed);
    std::string store = o.storePath.empty() ? (std::filesystem::path(data) / "prefs.sqlite").string() : o.storePath;
    // The kill test's injected fault: die at that write point (0 only counts them).
    if (const char* kill = std::getenv("GALLEYS_KILL_AT_WRITE"); kill && *kill)
        PersistentStore::KillAtWritePoint(std::strtol(kill, nullptr, 10));
    PersistentStore::Open(store);
    Screen::width = o.width;
    Screen::height = o.height;
    DevOptions::frameTimeOverlay = o.fps;
}

int RunGame(const RunOptions& o) {
    PrepareRun(o);
    // Another copy of the game plays this store, or its save cannot be read
    // now: starting would show a new game over the player's.
    if (const std::string why = PersistentStore::Refusal(); !why.empty()) {
        std::fprintf(stderr, "galleys: %s\n", why.c_str());
        return kExitStoreUnavailable;
    }
    const int code = RunLoop(o);
    PersistentStore::Save();
    if (const char* kill = std::getenv("GALLEYS_KILL_AT_WRITE"); kill && *kill)
        Log::Info("store write points: " + std::to_string(PersistentStore::WritePoints()));
    PersistentStore::Close();
    Log::SetFile("");
    return code;
}

}  // namespace app
