#pragma once
// The radar picture of the battle screen, drawn in the GUI pass: a square in
// the top left corner whose side is a fixed share of the screen's shorter
// side, so it reads the same on a phone and on a wide monitor.
// Scene settings: "aTexture" (picture path).
#include <memory>

#include "engine/Engine.h"
#include "engine/render/Texture.h"

class RadarMap : public engine::Component {
public:
    static constexpr float kShare = 0.2f;    // side / the screen's shorter side
    static constexpr float kMinSize = 60.0f;  // never smaller than this
    static constexpr float kMargin = 0.015f;  // gap to the corner / the shorter side
    std::shared_ptr<engine::Texture> aTexture;

    void Deserialize(const engine::Settings& s) override;
    void OnGUI() override;
    // Where the picture is drawn on a screen of this size (GUI pixels, origin top left).
    static engine::Rect Place(int screenWidth, int screenHeight);
};
