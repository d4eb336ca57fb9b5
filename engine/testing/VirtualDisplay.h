#pragma once
// The X display windowed tests and benchmarks draw on: $DISPLAY when set,
// else an Xvfb of our own on a free display number, stopped with this object.
#include <string>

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

}  // namespace engine::testing
