#pragma once
// The X display windowed tests and benchmarks draw on: $DISPLAY when set,
// else an Xvfb of our own on a free display number, stopped with this object.
#include <string>
#include <vector>

#include <sys/types.h>

namespace engine::testing {

class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // False when there is no display and Xvfb cannot be started.
    bool Start();
    // ":N", for the DISPLAY of a child process.
    const std::string& name() const { return name_; }
    bool ownServer() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// The game binary built beside the tests ($GALLEYS_BINARY when set).
std::string GameBinary();

// Runs the game on the display to its end with stderr silenced; its exit code,
// or -1 when it was still running after two minutes and had to be stopped.
// In sanitizer builds the window libraries' own leaks do not count.
int RunGameOnDisplay(const std::string& display, const std::vector<std::string>& args);

}  // namespace engine::testing
