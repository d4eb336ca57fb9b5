/*
 * Compares the ship's health with the value of the frame before and turns each drop into feedback.
 * Update finds the health component, calls Hit with the loss, then runs down the timers that Hit
 * has set; OnGUI draws the numbers that Hit has queued. Since only the difference counts, the code
 * that deals damage need not call anything here.
 */
#include "battle/ShipFeedback.h"

#include <algorithm>
#include <cmath>

#include "audio/EffectSound.h"
#include "battle/BattleCamera.h"
#include "battle/CameraShake.h"
#include "battle/HealthBar1.h"

REGISTER_COMPONENT(ShipFeedback);

using engine::Color;
using engine::Vector3;

namespace {
const Color kHullFlash{2.4f, 1.5f, 1.1f, 1.0f};
const Color kHealthFlash{0.95f, 0.12f, 0.08f, 1.0f};
}  // namespace

bool ShipFeedback::IsPlayer() const { return gameObject->name == "goPlayer"; }

void ShipFeedback::Update() {
    if (!health_) health_ = GetComponent<HealthBar1>();
    if (!health_) return;
    if (!hull_)
        if (engine::Transform* t = transform()->Find("Hull")) hull_ = t->gameObject->GetComponent<engine::ModelRenderer>();
    // The health is read once the health component has started and set it.
    if (!seen_) {
        // A maximum of 0 means the health is not set yet; reading it now would look like a ship
        // already sunk.
        if (health_->healthMax <= 0) return;
        seen_ = true;
        // Starting from the maximum makes damage taken before this first reading count: with 90 of
        // 100 left, Hit gets 10.
        last_ = health_->healthMax;
    }
    if (health_->health < last_) Hit(last_ - health_->health);
    // Also follows the health upwards, so a repair shows nothing but later losses are measured
    // from the new value.
    last_ = health_->health;
    if (!sunk_ && health_->health <= 0) {
        sunk_ = true;
        EffectSound::Play("ShipSinking");
        // The top bar shows only a health above 0; a sinking ship has none left.
        if (IsPlayer())
            if (engine::GameObject* t = engine::GameObject::Find(kHealthText))
                if (auto* text = t->GetComponent<engine::Text>()) text->SetText("0");
    }

    const float dt = engine::Time::deltaTime;
    if (flash_ > 0) {
        // Clamping at 0 gives one last pass with a weight of exactly 0, which puts the hull back
        // to plain white.
        flash_ = std::max(0.0f, flash_ - dt);
        if (hull_) hull_->color = Color::Lerp(Color::White(), kHullFlash, flash_ / kFlashTime);
    }
    if (healthFlash_ > 0) {
        healthFlash_ = std::max(0.0f, healthFlash_ - dt);
        if (healthText_) {
            // Three pulses, then its own colour again.
            const float pulse = 0.5f + 0.5f * std::cos(healthFlash_ * 15.7f);
            healthText_->SetColor(healthFlash_ > 0 ? Color::Lerp(healthColor_, kHealthFlash, pulse) : healthColor_);
        }
    }
    for (Number& n : numbers_) n.age += dt;
    numbers_.erase(std::remove_if(numbers_.begin(), numbers_.end(), [](const Number& n) { return n.age >= kNumberTime; }),
                   numbers_.end());
}

void ShipFeedback::Hit(int lost) {
    flash_ = kFlashTime;
    // Blows that land together read as one number, not a pile of them.
    if (!numbers_.empty() && numbers_.back().age < kMergeTime) {
        // A loss of 5 and another of 3 that comes 0.2 seconds later show as "-8". Resetting the
        // age restarts the rise and the fade, and lets a further blow join in turn.
        numbers_.back().value += lost;
        numbers_.back().age = 0;
    } else {
        numbers_.push_back({transform()->position() + Vector3(0, 6.5f, 0), lost, 0});
    }
    EffectSound::Play("HitWood");
    if (!IsPlayer()) return;
    if (CameraShake* shake = CameraShake::Active()) shake->Shake(0.9f, 0.45f);
    if (!healthText_) {
        if (engine::GameObject* t = engine::GameObject::Find(kHealthText)) healthText_ = t->GetComponent<engine::Text>();
        // The colour is taken once, before the first flash tints the text; taking it during a
        // flash would make the tint permanent.
        if (healthText_) healthColor_ = healthText_->color;
    }
    healthFlash_ = 0.6f;
}

void ShipFeedback::OnGUI() {
    if (numbers_.empty()) return;
    engine::Camera* cam = BattleCamera::ViewCamera();
    if (!cam) return;
    const float h = static_cast<float>(engine::Screen::height);
    // The size is 6.5 percent of the screen height, at least 16: a height of 1080 gives 70.
    const int size = std::max(16, static_cast<int>(h * 0.065f));
    for (const Number& n : numbers_) {
        const float k = n.age / kNumberTime;
        const Vector3 s = cam->WorldToScreenPoint(n.at + Vector3(0, 4.0f * k, 0));
        // A point behind the camera would still project to a place on the screen.
        if (s.z <= 0) continue;
        // Opaque for the first 60 percent of its life, then fading evenly: at k = 0.8 alpha is
        // 0.5.
        const float alpha = k < 0.6f ? 1.0f : 1.0f - (k - 0.6f) / 0.4f;
        engine::GUIStyle style;
        // The number pops up from 70 percent of its size to full size over the first 12 percent of
        // its life.
        style.fontSize = static_cast<int>(size * (k < 0.12f ? 0.7f + 2.5f * k : 1.0f));
        style.alignment = engine::TextAnchor::MiddleCenter;
        style.wordWrap = false;
        style.clip = false;
        // Screen points count y from the bottom and the GUI from the top, hence h - s.y. The box
        // is centred on the point.
        const engine::Rect r{s.x - size * 2.0f, h - s.y - size * 0.75f, size * 4.0f, size * 1.5f};
        const std::string text = "-" + std::to_string(n.value);
        // The dark copy is drawn first, slightly offset, so the coloured number lies on top of its
        // shadow.
        style.textColor = {0.05f, 0.03f, 0.02f, 0.8f * alpha};
        const float o = std::max(1.0f, size * 0.06f);
        engine::GUI::Label({r.x + o, r.y + o, r.width, r.height}, text, style);
        style.textColor = IsPlayer() ? Color{1.0f, 0.3f, 0.22f, alpha} : Color{1.0f, 0.88f, 0.35f, alpha};
        engine::GUI::Label(r, text, style);
    }
}
