#include "battle/BowView.h"

REGISTER_COMPONENT(BowView);

void BowView::Deserialize(const engine::Settings& s) { s.Read("pitch", pitch); }

void BowView::LateUpdate() {
    auto* cam = GetComponent<engine::Camera>();
    if (!cam || !cam->enabled) return;
    engine::Transform* ship = transform()->root();
    // The hull's rocking, when the drawn hull rides the sea; the ship's heading otherwise.
    engine::Transform* hull = ship->Find("Hull");
    const engine::Quaternion base = hull ? hull->rotation() : ship->rotation();
    transform()->SetRotation(base * engine::Quat::Euler(pitch, 0, 0));
}
