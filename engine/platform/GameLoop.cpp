#include "engine/platform/GameLoop.h"

#include <memory>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/input/Gamepad.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneDump.h"
#include "engine/script/ScriptRunner.h"

namespace engine {
namespace {
// Kept: the app installs it once at start; it is how this build opens a window.
struct InstalledLoop {
    WindowLoop loop;
    DisplayCheck check;
};
InstalledLoop& Installed() { return Context::Get().Kept<InstalledLoop>(); }
WindowLoop& TheWindowLoop() { return Installed().loop; }
}  // namespace

void SetWindowLoop(WindowLoop loop) { TheWindowLoop() = std::move(loop); }
bool HasWindowLoop() { return static_cast<bool>(TheWindowLoop()); }
void SetDisplayCheck(DisplayCheck check) { Installed().check = std::move(check); }
std::string WindowUnavailable() { return Installed().check ? Installed().check() : ""; }

void LoadScript(script::ScriptRunner& script, const RunOptions& o) {
    if (o.scriptText) script.Load(*o.scriptText, o.scriptPath);
    else if (!o.scriptPath.empty()) script.LoadFile(o.scriptPath);
}

int RunLoop(const RunOptions& o) {
    bool headless = o.headless || !HasWindowLoop();
    if (!o.headless && !HasWindowLoop()) Log::Warning("this build has no window support; running headless");
    int code = 0;
    // On the heap: in a browser the window loop hands the frames to the page and
    // this call's stack is gone while the runtime plays on.
    auto runtime = std::make_unique<Runtime>(headless);
    Runtime& rt = *runtime;
    rt.CreateRegisteredServices();
    if (headless) {
        script::ScriptRunner script;
        LoadScript(script, o);
        if (!o.screenshotPath.empty()) Log::Warning("--screenshot needs a window; no picture written");
        rt.LoadSceneNow(o.scene);
        const float dt = 1.0f / 60.0f;
        long frames = o.frames >= 0 ? o.frames : (o.scriptPath.empty() ? 600 : -1);
        for (long f = 0; frames < 0 ? !script.Finished() : f < frames; ++f) {
            script.BeforeFrame();
            rt.StepFrame(dt);
        }
    } else {
        // A player's pads are read in a window; a script, which replays exactly, drives only its virtual one.
        Gamepads::Open(/*virtualOnly=*/!o.scriptPath.empty());
        code = TheWindowLoop()(rt, o);
    }
    if (!o.dumpPath.empty())
        if (const std::string why = SceneDump::Write(o.dumpPath); !why.empty())
            Log::Error("--dump " + LogValue(o.dumpPath) + " not written: " + why);
    return code;
}

}  // namespace engine
