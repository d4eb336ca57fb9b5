/*
 * Update turns the screen's far corner into a world point and stores its x and y as text, which
 * OnGUI draws in a box.
 */
#include "world/MainCameraBorders.h"

#include <charconv>

#include "engine/gui/GUI.h"
#include "engine/core/FloatChars.h"

REGISTER_COMPONENT(MainCameraBorders);

namespace {
std::string Shortest(float v) {
    char buf[32];
    auto r = engine::FloatToChars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
}  // namespace

void MainCameraBorders::Update() {
    engine::Camera* cam = GetComponent<engine::Camera>();
    // The object's own camera comes first; with no camera at all the last texts stay.
    if (!cam) cam = engine::Camera::main();
    if (!cam) return;
    stageDimensions = cam->ScreenToWorldPoint(
        {static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height), 0.0f});
    sWidth = Shortest(stageDimensions.x);
    sHeght = Shortest(stageDimensions.y);
}

void MainCameraBorders::OnGUI() {
    s = "Ширина: " + sWidth + "; Длина: " + sHeght;
    engine::GUI::Box({10, 10, 250, 50}, s);
}
