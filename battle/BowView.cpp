#include "battle/BowView.h"

REGISTER_COMPONENT(BowView);

void BowView::Deserialize(const engine::Settings& s) {
    s.Read("pitch", pitch);
    s.Read("height", height);
}

void BowView::LateUpdate() {
    auto* cam = GetComponent<engine::Camera>();
    if (!cam || !cam->enabled) return;
    engine::Transform* ship = transform()->root();
    // The hull's rocking, when the drawn hull rides the sea; the ship's own pose otherwise.
    engine::Transform* hull = ship->Find("Hull");
    engine::Transform* frame = hull ? hull : ship;
    // Just past the stem, at the weapon's deck height and a little above: nothing
    // of the ship but the ram's tip lies ahead of it.
    float length = 0;
    if (auto* box = ship->gameObject->GetComponent<engine::BoxCollider>()) length = box->size.z;
    const float deck = transform()->parent() ? transform()->parent()->localPosition.y : 1.0f;
    if (length > 0) transform()->SetPosition(frame->TransformPoint({0, deck + height, length * 0.5f + 0.4f}));
    transform()->SetRotation(frame->rotation() * engine::Quat::Euler(pitch, 0, 0));
}
