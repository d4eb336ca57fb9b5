#include "battle/RideSea.h"

#include <algorithm>
#include <cmath>

#include "ocean/Ocean.h"

REGISTER_COMPONENT(RideSea);

using engine::Vector3;

namespace {
constexpr float kDegrees = 57.29578f;
// A galley never heels like a dinghy, whatever the sampled slope says.
constexpr float kMaxTilt = 6.0f;
}  // namespace

void RideSea::Deserialize(const engine::Settings& s) {
    s.Read("length", length);
    s.Read("beam", beam);
    s.Read("response", response);
}

void RideSea::Start() {
    if (auto* box = GetComponent<engine::BoxCollider>()) {
        if (length <= 0) length = box->size.z;
        if (beam <= 0) beam = box->size.x;
    }
    length = std::max(length, 1.0f);
    beam = std::max(beam, 1.0f);
    hull_ = transform()->Find("Hull");
    if (hull_) hullHome_ = hull_->localPosition;
    if (engine::Transform* shot = transform()->Find("ShotButton1"))
        for (engine::Transform* mount : shot->children())
            if (engine::Transform* model = mount->Find("Model"))
                weapons_.push_back({model, model->localPosition, model->localRotation});
}

void RideSea::LateUpdate() {
    const PhillipsOcean::Ocean* sea = PhillipsOcean::Ocean::Active();
    if (!sea || !hull_) return;
    const float level = sea->seaLevel();
    engine::Transform* t = transform();
    const Vector3 p = t->position();
    Vector3 fwd = t->forward(), right = t->right();
    fwd.y = right.y = 0;
    auto at = [&](const Vector3& d) { return sea->SurfaceHeight(p.x + d.x, p.z + d.z) - level; };
    const Vector3 bow = fwd * (length * 0.5f), side = right * (beam * 0.5f);
    const float hBow = at(bow), hStern = at(-bow), hStar = at(side), hPort = at(-side), hMid = at({0, 0, 0});
    const float wantHeave = (hBow + hStern + hStar + hPort + 2 * hMid) / 6.0f;
    const float wantPitch = std::clamp(std::atan2(hBow - hStern, length) * kDegrees, -kMaxTilt, kMaxTilt);
    const float wantRoll = std::clamp(std::atan2(hStar - hPort, beam) * kDegrees, -kMaxTilt, kMaxTilt);
    // Eased as a heavy hull would: it lags the water and never snaps.
    // Real time, as the sea's own: under a pause or the result panel the
    // ships still rock on the moving water.
    const float dt = engine::Time::unscaledDeltaTime;
    const float k = first_ ? 1.0f : 1.0f - std::exp(-dt / std::max(response, 0.01f));
    first_ = false;
    heave_ += (wantHeave - heave_) * k;
    pitch_ += (wantPitch - pitch_) * k;
    roll_ += (wantRoll - roll_) * k;
    // Bow up is a turn about -x; starboard up a turn about +z.
    const engine::Quaternion tilt = engine::Quat::Euler(-pitch_, 0, roll_);
    hull_->localRotation = tilt;
    hull_->localPosition = tilt * hullHome_ + Vector3(0, heave_, 0);
    // Each weapon model goes where its mount, as aimed this frame, would be on the riding hull.
    const engine::Quaternion root = t->rotation(), unroot = glm::inverse(root);
    for (Part& w : weapons_) {
        engine::Transform* mount = w.t->parent();
        const Vector3 rest = mount->TransformPoint(w.home);
        const engine::Quaternion restTurn = mount->rotation() * w.homeRotation;
        w.t->SetPosition(t->TransformPoint(tilt * t->InverseTransformPoint(rest) + Vector3(0, heave_, 0)));
        w.t->SetRotation(root * tilt * unroot * restTurn);
    }
}
