#pragma once
// Runs the game: headless with a fixed frame time, or in a window when the
// window layer is built in.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {

class Runtime;

struct RunOptions {
    bool headless = false;
    long frames = -1;  // stop after this many frames; -1 runs until closed
    std::string scene = "1_StrategicMap";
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

// Parses the command line; prints usage and returns nothing on bad arguments.
std::optional<RunOptions> ParseCommandLine(int argc, char** argv);

// Applies options to the platform (store, language, network, seed) before the run.
void PrepareRun(const RunOptions& options);
int RunGame(const RunOptions& options);

// The window layer installs its loop here; returns the exit code.
using WindowLoop = std::function<int(Runtime&, const RunOptions&)>;
void SetWindowLoop(WindowLoop loop);
bool HasWindowLoop();

// The folder the game keeps the player's data in (SDL's preference path).
std::string DefaultDataFolder();

}  // namespace engine
