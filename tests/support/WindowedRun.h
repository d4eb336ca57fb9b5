#pragma once
// The game binary run in a real window (an X server without a screen when
// there is no display), with its data folder, store and log in a temporary
// folder of its own, for the picture tests to look at what it drew.
#include <unistd.h>

#include <SDL_image.h>

#include <string>
#include <vector>

#include "engine/testing/VirtualDisplay.h"
#include "tests/support/HarnessFixture.h"
#include "tests/support/TempDir.h"

namespace picturetest {

class WindowedRun {
public:
    explicit WindowedRun(const std::string& name) : dir_("galleys-" + name) {}

    // Empty when the game can be run here, else why not (for GTEST_SKIP).
    std::string Unavailable() {
        const std::string binary = engine::testing::GameBinary();
        if (access(binary.c_str(), X_OK) != 0) return "no game binary at " + binary;
        if (!display_.Start()) return "no X display and Xvfb cannot be started";
        if (!dir_.ok()) return "no temporary folder";
        IMG_Init(IMG_INIT_PNG);
        return "";
    }
    // Runs the game to its end with these arguments; its exit code.
    int Run(std::vector<std::string> args) const {
        args.insert(args.end(), {"--data", File("data"), "--store", File("prefs.sqlite"), "--log", File("game.log")});
        return engine::testing::RunGameOnDisplay(display_.name(), args);
    }
    // A file of the run's folder (where screenshots and scripts go).
    std::string File(const std::string& name) const { return dir_.str() + "/" + name; }
    std::string Log() const { return testsupport::ReadFile(File("game.log")); }
    // Leaves the folder with the pictures and the log for a look after a failure.
    void KeepFiles() { dir_.Keep(); }

private:
    engine::testing::VirtualDisplay display_;
    testsupport::TempDir dir_;
};

}  // namespace picturetest
