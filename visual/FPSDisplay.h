#pragma once
#include <string>

#include "engine/Engine.h"

// Frame-time overlay: the smoothed frame time and rate in white at the top
// left. The game adds it to every scene with --fps, and F3 switches it on and
// off on a desktop (FrameTimeOverlay).
class FPSDisplay : public engine::Component {
public:
    float deltaTime = 0.0f;  // smoothed frame time, seconds

    void Update() override;
    void OnGUI() override;
    // "16.7 ms (60 fps)"
    std::string Caption() const;
};
