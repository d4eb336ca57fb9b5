#include "engine/platform/GameLoop.h"

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneDump.h"
#include "engine/script/ScriptRunner.h"

namespace engine {
namespace {
// Kept: the app installs it once at start; it is how this build opens a window.
struct InstalledLoop {
    WindowLoop loop;
};
WindowLoop& TheWindowLoop() { return Context::Get().Kept<InstalledLoop>().loop; }
}  // namespace

void SetWindowLoop(WindowLoop loop) { TheWindowLoop() = std::move(loop); }
bool HasWindowLoop() { return static_cast<bool>(TheWindowLoop()); }

int RunLoop(const RunOptions& o) {
    bool headless = o.headless || !HasWindowLoop();
    if (!o.headless && !HasWindowLoop()) Log::Warning("this build has no window support; running headless");
    int code = 0;
    Runtime rt(headless);
    rt.CreateRegisteredServices();
    if (headless) {
        script::ScriptRunner script;
        if (!o.scriptPath.empty()) script.LoadFile(o.scriptPath);
        if (!o.screenshotPath.empty()) Log::Warning("--screenshot needs a window; no picture written");
        rt.LoadSceneNow(o.scene);
        const float dt = 1.0f / 60.0f;
        long frames = o.frames >= 0 ? o.frames : (o.scriptPath.empty() ? 600 : -1);
        for (long f = 0; frames < 0 ? !script.Finished() : f < frames; ++f) {
            script.BeforeFrame();
            rt.StepFrame(dt);
        }
    } else {
        code = TheWindowLoop()(rt, o);
    }
    if (!o.dumpPath.empty())
        if (const std::string why = SceneDump::Write(o.dumpPath); !why.empty())
            Log::Error("--dump " + LogValue(o.dumpPath) + " not written: " + why);
    return code;
}

}  // namespace engine
