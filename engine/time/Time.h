#pragma once
// Frame time, set by the runtime each frame. Tests drive it with a fake clock;
// nothing in the game reads the wall clock for game time.
namespace engine {

struct Time {
    static inline float deltaTime = 0.0f;           // scaled; fixedDeltaTime inside FixedUpdate
    static inline float unscaledDeltaTime = 0.0f;
    static inline float fixedDeltaTime = 0.02f;
    static inline float timeScale = 1.0f;            // 0 stops game time and fixed steps
    static inline double time = 0.0;                  // scaled seconds since start
    static inline double unscaledTime = 0.0;
    static inline double realtimeSinceStartup = 0.0;
    static inline long frameCount = 0;

    static void Reset() {
        deltaTime = unscaledDeltaTime = 0.0f;
        fixedDeltaTime = 0.02f;
        timeScale = 1.0f;
        time = unscaledTime = realtimeSinceStartup = 0.0;
        frameCount = 0;
    }
};

}  // namespace engine
