#pragma once
// Frame time, set by the runtime each frame. Tests drive it with a fake clock;
// nothing in the game reads the wall clock for game time. The values live in
// the engine context; these names refer to them.
#include "engine/core/Context.h"

namespace engine {

struct Time {
    static constinit inline float& deltaTime = Context::Get().time.deltaTime;  // scaled; fixedDeltaTime inside FixedUpdate
    static constinit inline float& unscaledDeltaTime = Context::Get().time.unscaledDeltaTime;
    static constinit inline float& fixedDeltaTime = Context::Get().time.fixedDeltaTime;
    static constinit inline float& timeScale = Context::Get().time.timeScale;  // 0 stops game time and fixed steps
    static constinit inline double& time = Context::Get().time.time;           // scaled seconds since start
    static constinit inline double& unscaledTime = Context::Get().time.unscaledTime;
    static constinit inline double& realtimeSinceStartup = Context::Get().time.realtimeSinceStartup;
    static constinit inline long& frameCount = Context::Get().time.frameCount;
    // Frames of one fixed length (headless, or a script in a window): work handed
    // to other threads is waited for where its result feeds the game, so a run
    // replays frame for frame whatever the machine's speed.
    static constinit inline bool& fixedStep = Context::Get().time.fixedStep;

    static void Reset() { Context::Get().time = TimeState{}; }
};

}  // namespace engine
