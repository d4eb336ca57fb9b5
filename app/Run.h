#pragma once
// The game's command line and its run: where the content and the player's
// data are found, the scene it starts in, and the store opened and saved
// around the engine's loop.
#include <optional>
#include <string>

#include "engine/platform/GameLoop.h"

namespace app {

// Exit code of a run whose store is in use by another copy of the game, or
// whose save cannot be read now.
inline constexpr int kExitStoreUnavailable = 3;

// The scene a run starts in unless --scene names another.
inline constexpr const char* kStartScene = "1_StrategicMap";

// The options of a run, or none and the code to exit with: 0 after --help,
// 2 after one line on stderr saying which argument was refused and why.
// Numbers are read whole and in range ("0x10", "-5", "800x600junk" are refused).
struct CommandLine {
    std::optional<engine::RunOptions> options;
    int exitCode = 0;
};
CommandLine ParseCommandLine(int argc, char** argv);

// The folder the game keeps the player's data in (SDL's preference path).
std::string DefaultDataFolder();

// Applies options to the platform (log, content, store, language, network, seed) before the run.
void PrepareRun(const engine::RunOptions& options);
// PrepareRun, the engine's loop, then the store saved and closed. A run that
// cannot start (no display for its window, a script that cannot be read)
// says why in one line and returns 2 before anything is opened.
int RunGame(const engine::RunOptions& options);

}  // namespace app
