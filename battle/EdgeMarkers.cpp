#include "battle/EdgeMarkers.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleCamera.h"

REGISTER_COMPONENT(EdgeMarkers);

using engine::Vector2;
using engine::Vector3;

namespace {
// The arrows run along a frame inside the screen that keeps clear of the
// battle screen's controls: the top bar, the button columns at the sides and
// the steering row at the bottom. Shares of the screen height; the columns
// grow with the width too, so the side inset is the larger of two shares.
constexpr float kTop = 0.19f, kSideOfHeight = 0.2f, kSideOfWidth = 0.13f, kBottom = 0.24f;
}  // namespace

bool EdgeMarkers::Place(const Vector3& screen, float w, float h, Vector2& tip, Vector2& dir) {
    // GUI coordinates: y down.
    Vector2 s(screen.x, h - screen.y);
    const float x0 = std::min(std::max(h * kSideOfHeight, w * kSideOfWidth), w * 0.3f), x1 = w - x0, y0 = h * kTop, y1 = h * (1 - kBottom);
    const Vector2 c((x0 + x1) * 0.5f, (y0 + y1) * 0.5f);
    const bool ahead = screen.z > 0;
    if (ahead && s.x >= 0 && s.x <= w && s.y >= 0 && s.y <= h) return false;
    Vector2 d = s - c;
    // Behind the camera the projection is mirrored through the middle; such an
    // enemy is shown low on the frame, pointing down and to the side to turn to.
    if (!ahead) {
        d = -d;
        d.y = std::max(std::abs(d.y), std::abs(d.x) * 0.5f + 1.0f);
    }
    if (std::abs(d.x) < 1e-3f && std::abs(d.y) < 1e-3f) d = Vector2(0, 1);
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    dir = d / len;
    // Along the ray from the middle to the frame.
    const float hx = (x1 - x0) * 0.5f, hy = (y1 - y0) * 0.5f;
    const float t = std::min(std::abs(dir.x) > 1e-6f ? hx / std::abs(dir.x) : 1e9f,
                             std::abs(dir.y) > 1e-6f ? hy / std::abs(dir.y) : 1e9f);
    tip = c + dir * t;
    return true;
}

void EdgeMarkers::OnGUI() {
    engine::Camera* cam = BattleCamera::ViewCamera();
    if (!cam) return;
    const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    if (w <= 0 || h <= 0) return;
    const float size = std::max(12.0f, h * 0.035f);
    for (engine::GameObject* enemy : engine::GameObject::FindGameObjectsWithTag("Enemy")) {
        Vector2 tip, dir;
        if (!Place(cam->WorldToScreenPoint(enemy->transform->position() + Vector3(0, 2, 0)), w, h, tip, dir)) continue;
        const Vector2 side(-dir.y, dir.x);
        auto arrow = [&](float grow) {
            const Vector2 t = tip + dir * grow, b = tip - dir * (size * 1.3f + grow);
            return std::vector<Vector2>{t, b + side * (size * 0.75f + grow), b - side * (size * 0.75f + grow)};
        };
        engine::GUI::FillPolygon(arrow(size * 0.12f), {0.1f, 0.06f, 0.03f, 0.85f}, "edge marker outline");
        engine::GUI::FillPolygon(arrow(0), {0.93f, 0.22f, 0.12f, 0.95f}, "edge marker " + enemy->name);
    }
}
