#include "battle/RadarMap.h"

#include <algorithm>
#include <cmath>

REGISTER_COMPONENT(RadarMap);

void RadarMap::Deserialize(const engine::Settings& s) {
    std::string path = s.String("aTexture", "");
    if (!path.empty()) aTexture = engine::Texture::Load(path);
}

engine::Rect RadarMap::Place(int w, int h) {
    // Centred placement (width / 2 - 400, height / 2 - 450) would put the
    // square above a 1280 x 720 screen; the corner keeps it in view everywhere.
    const float shorter = static_cast<float>(std::max(1, std::min(w, h)));
    const float side = std::round(std::max(kMinSize, shorter * kShare));
    const float margin = std::round(std::max(8.0f, shorter * kMargin));
    return engine::Rect{margin, margin, side, side};
}

void RadarMap::OnGUI() {
    if (!aTexture) return;
    engine::GUI::DrawTexture(Place(engine::Screen::width, engine::Screen::height), aTexture,
                             engine::GUI::ScaleMode::StretchToFill, true, 20.0f);
}
