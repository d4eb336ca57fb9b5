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
    std::string screenshotPath;
    std::string dumpPath;
    std::string logPath;
    bool fps = false;  // the frame-time overlay from the start (F3 toggles it in a window)
};

// Creates the runtime and its services, loads options.scene and runs its
// frames (a script, when given, drives them), then writes the dump.
// Returns the exit code.
int RunLoop(const RunOptions& options);

// The window layer installs its loop here; returns the exit code.
using WindowLoop = std::function<int(Runtime&, const RunOptions&)>;
void SetWindowLoop(WindowLoop loop);
bool HasWindowLoop();

}  // namespace engine
