#include "battle/RadarMap.h"

REGISTER_COMPONENT(RadarMap);

void RadarMap::Deserialize(const engine::Settings& s) {
    std::string path = s.String("aTexture", "");
    if (!path.empty()) aTexture = engine::Texture::Load(path);
}

engine::Rect RadarMap::Place(int, int) {
    // Centred placement (width / 2 - 400, height / 2 - 450) would put the
    // square above a 1280 x 720 screen; the corner keeps it in view everywhere.
    return engine::Rect{kMargin, kMargin, kSize, kSize};
}

void RadarMap::OnGUI() {
    if (!aTexture) return;
    engine::GUI::DrawTexture(Place(engine::Screen::width, engine::Screen::height), aTexture,
                             engine::GUI::ScaleMode::StretchToFill, true, 20.0f);
}
