#pragma once
#include "engine/Engine.h"

// Keeps a panel clear of the status bar at the top of the screen, so silver,
// gold, level and score stay readable while the panel is open: the panel
// (with whatever sticks out above it, such as its title ribbon) moves down
// from its place when it would reach into the bar, and shrinks when the
// screen is too short for it in canvas units (wide screens). Runs every
// frame, so a resized window is followed.
//
// Scene settings: "top" (canvas units kept free at the top, default 104),
// "margin" (units kept free at the bottom, default 8).
class PanelBelowStatusBar : public engine::Component {
public:
    float top = 104.0f;
    float margin = 8.0f;

    void Deserialize(const engine::Settings& s) override;
    void Start() override;
    void LateUpdate() override;

private:
    engine::RectTransform* rect_ = nullptr;
    engine::Vector2 home_{0, 0};  // the template's position
    float overhang_ = 0;          // how far children stick out above the panel, in its units
    void Fit();
};
