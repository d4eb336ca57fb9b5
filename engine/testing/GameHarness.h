#pragma once
// Drives real scenes without a window: a temporary store, a content root,
// the device language and network, frames stepped on a fake clock, and
// taps, drags and clicks as a player would make them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"

namespace engine::testing {

struct HarnessOptions {
    std::string contentRoot;         // "" = the game's content folder
    std::string deviceLanguage = "English";
    bool online = true;
    int width = 1280, height = 720;
    uint32_t seed = 1;
    std::string storePath;           // "" = a fresh store file in a temporary folder
    bool createServices = true;      // physics, audio, UI events...
};

class GameHarness {
public:
    explicit GameHarness(HarnessOptions options = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    Runtime& runtime() { return *runtime_; }
    const std::string& tempDir() const { return temp_; }
    const std::string& storePath() const { return store_; }
    static std::string GameContentRoot();

    // Loads at once and runs every Awake; the Starts run in the next frame.
    void LoadScene(const std::string& name);
    std::string SceneName() const;
    void Step(int frames = 1);
    void StepSeconds(float seconds);
    static constexpr float kFrameTime = 1.0f / 60.0f;

    // Pointer positions in pixels, origin top left (as in scripts).
    void Tap(float x, float y);               // press and release; steps 2 frames
    void PointerDown(float x, float y, int id = 0);  // queued; seen in the next frame
    void PointerMove(float x, float y, int id = 0);
    void PointerUp(float x, float y, int id = 0);
    void Drag(float x1, float y1, float x2, float y2, int frames);
    // Taps where the object appears on screen; false when it cannot be placed
    // (missing, switched off, on a canvas that is not drawn, out of view).
    bool TapObject(const std::string& nameOrPath);
    bool Click(const std::string& path);       // a UI button by path; steps 1 frame
    void Key(const std::string& name);         // press and release; steps 2 frames
    void HoldKey(const std::string& name, int frames);  // down for `frames` frames, then up (one more frame)
    // SDL's virtual pad, as scripts drive it: plugged in on first use; false
    // when SDL refuses it or the name is no pad input ("A", "DPad Left", "Left Stick Left").
    bool Pad(const std::string& name);         // press and release; steps 2 frames
    bool HoldPad(const std::string& name, int frames);
    bool PlugPad();                            // steps 1 frame
    void UnplugPad();                          // steps 1 frame

    GameObject* Find(const std::string& nameOrPath) const;
    // The object's UI text or text mesh, as a dump would show it; nothing when it has none.
    std::optional<std::string> Text(const std::string& path) const;
    nlohmann::json Dump() const;

private:
    HarnessOptions options_;
    std::string temp_;
    std::string store_;
    std::unique_ptr<Runtime> runtime_;
};

}  // namespace engine::testing
