#pragma once
// Developer switches set from the command line for the game to read.

namespace engine {

struct DevOptions {
    // --fps: every scene shows the frame-time overlay from its first frame.
    static inline bool frameTimeOverlay = false;
};

}  // namespace engine
