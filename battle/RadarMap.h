#pragma once
// The radar picture of the battle screen, drawn in the GUI pass: a 60 x 60
// square in the top left corner of the screen, at every window size.
// Scene settings: "aTexture" (picture path).
#include <memory>

#include "engine/Engine.h"
#include "engine/render/Texture.h"

class RadarMap : public engine::Component {
public:
    static constexpr float kSize = 60.0f;
    static constexpr float kMargin = 12.0f;
    std::shared_ptr<engine::Texture> aTexture;

    void Deserialize(const engine::Settings& s) override;
    void OnGUI() override;
    // Where the picture is drawn on a screen of this size (GUI pixels, origin top left).
    static engine::Rect Place(int screenWidth, int screenHeight);
};
