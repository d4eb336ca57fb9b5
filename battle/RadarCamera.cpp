#include "battle/RadarCamera.h"

#include "battle/RadarMap.h"

REGISTER_COMPONENT(RadarCamera);

void RadarCamera::LateUpdate() {
    auto* cam = GetComponent<engine::Camera>();
    if (!cam) return;
    const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    engine::Rect r = RadarMap::Place(engine::Screen::width, engine::Screen::height);
    // Viewports are normalised with the origin at the bottom left; the square is placed from the top left.
    cam->rect = {r.x / w, 1.0f - (r.y + r.height) / h, r.width / w, r.height / h};
}
