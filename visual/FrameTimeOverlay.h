#pragma once
#include "engine/Engine.h"
#include "engine/scene/Runtime.h"

// Puts an "FPSDisplay" object into every scene while the frame-time overlay
// is on: from the start with --fps; F3 switches it on and off at any time.
class FrameTimeOverlay : public engine::Service {
public:
    explicit FrameTimeOverlay(engine::Runtime&);
    const char* Name() const override { return "FrameTimeOverlay"; }
    void SceneLoaded(engine::Scene& scene) override;
    void AfterUpdate() override;

    static constexpr const char* kObjectName = "FPSDisplay";
    static constexpr const char* kToggleKey = "F3";

private:
    void Show();
    bool shown_;
    engine::GameObject* overlay_ = nullptr;
};
