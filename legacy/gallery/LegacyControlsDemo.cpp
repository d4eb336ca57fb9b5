/*
 * Switches one ship between control schemes by enabling a single steering component and disabling
 * the others. Start finds the ship and label and applies the initial scheme through Pick, which
 * the GUI buttons call as well. Update keeps the label beside the ship, and OnGUI prints the
 * current state.
 */
#include "legacy/gallery/LegacyControlsDemo.h"

#include <algorithm>
#include <cstdio>

#include "core/StoreKeys.h"
#include "legacy/ButtonSteering.h"
#include "legacy/MovePlayer0.h"

REGISTER_COMPONENT(LegacyControlsDemo);

void LegacyControlsDemo::Deserialize(const engine::Settings& s) {
    s.Read("ship", shipPath);
    s.Read("label", labelPath);
    s.Read("scheme", scheme);
}

void LegacyControlsDemo::Start() {
    ship_ = engine::GameObject::Find(shipPath);
    if (!ship_) {
        engine::Log::Warning("LegacyControlsDemo: no ship \"" + shipPath + "\"");
        return;
    }
    label_ = labelPath.empty() ? nullptr : engine::GameObject::Find(labelPath);
    // The offset is kept in world axes, so a turning ship does not swing the label around.
    if (label_) labelOffset_ = label_->transform->position() - ship_->transform->position();
    Pick(scheme);
}

void LegacyControlsDemo::Update() {
    if (ship_ && label_) label_->transform->SetPosition(ship_->transform->position() + labelOffset_);
}

void LegacyControlsDemo::Pick(const std::string& name) {
    if (!ship_) return;
    scheme = name;
    for (const auto& c : ship_->components()) {
        // The base class cast catches the button-steered variants, and the type name then tells
        // them apart. A name that matches none switches them all off.
        if (auto* b = dynamic_cast<ButtonSteering*>(c.get())) {
            b->enabled = b->TypeName() == name;
            b->moved = false;
        } else if (auto* t = dynamic_cast<MovePlayer0*>(c.get())) {
            t->enabled = name == "MovePlayer0";
            t->moved = false;
        }
    }
    // A body keeps its last velocity when its steering is disabled, so it is cleared here.
    if (auto* body = ship_->GetComponent<engine::Rigidbody>()) body->SetVelocity({0, 0, 0});
    if (label_)
        if (auto* text = label_->GetComponent<engine::TextMesh>()) text->text = name;
}

void LegacyControlsDemo::OnGUI() {
    const float w = static_cast<float>(engine::Screen::width);
    // At width 1280 the buttons are capped at 230 and start at x = 168; at width 800 they shrink
    // to 190 and start at 8.
    const float gap = 8, bw = std::min(230.0f, (w - 5 * gap) / 4), bh = 40;
    float x = (w - 4 * bw - 3 * gap) / 2;
    for (const char* name : kSchemes) {
        if (engine::GUI::Button({x, 12, bw, bh}, name)) Pick(name);
        x += bw + gap;
    }
    if (!ship_) return;
    float speed = 0;
    if (auto* body = ship_->GetComponent<engine::Rigidbody>()) speed = engine::Vec3::Magnitude(body->velocity());
    char line[160];
    // snprintf cuts a long line to fit the buffer and still ends it with a null.
    std::snprintf(line, sizeof line, "%s   heading %.0f°   speed %.2f   id_weap \"%s\"", scheme.c_str(),
                  ship_->transform->eulerAngles().y, speed, engine::PersistentStore::GetString(keys::kIdWeap).c_str());
    engine::GUIStyle style;
    style.alignment = engine::TextAnchor::UpperCenter;
    style.fontSize = 18;
    engine::GUI::Label({0, 60, w, 26}, line, style);
}
