#pragma once
// Runs a scene: headless with a fixed frame time, or in a window when the
// window layer is built in. What a run is set up with (the store, the
// language, the content) is the app's (app/Run.h).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {

class Runtime;

struct RunOptions {
    bool headless = false;
    long frames = -1;  // stop after this many frames; -1 runs until closed
    std::string scene;
    int width = 1280, height = 720;
    std::string storePath;  // "" = the user data folder's store
    std::string dataPath;   // "" = the user data folder
    std::string contentRoot;
    std::optional<std::string> deviceLanguage;
    bool offline = false;
    std::optional<uint32_t> seed;
    std::string scriptPath;
    // The script's text when the caller has read it (the app does, to refuse a
    // bad file up front); else the loop reads scriptPath itself.
    std::optional<std::string> scriptText;
    // Frames of 1/60 s in a window too, as headless; a script always runs so.
    bool fixedStep = false;
    std::string screenshotPath;
    std::string dumpPath;
    std::string logPath;
    bool fps = false;  // the frame-time overlay from the start (F3 toggles it in a window)
};

// Creates the runtime and its services, loads options.scene and runs its
// frames (a script, when given, drives them), then writes the dump.
// Returns the exit code.
int RunLoop(const RunOptions& options);

namespace script {
class ScriptRunner;
}
// Loads the run's script (its text when read already, else its file).
void LoadScript(script::ScriptRunner& script, const RunOptions& options);

// The window layer installs its loop here; returns the exit code.
using WindowLoop = std::function<int(Runtime&, const RunOptions&)>;
void SetWindowLoop(WindowLoop loop);
bool HasWindowLoop();

// Why no window can be opened here ("" when one can), asked before a windowed
// run starts; the window layer installs it with its loop.
using DisplayCheck = std::function<std::string()>;
void SetDisplayCheck(DisplayCheck check);
std::string WindowUnavailable();

}  // namespace engine
