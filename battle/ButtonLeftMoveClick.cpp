/*
 * Turns the ship "goPlayer" to the left while this button is held in an arena or corsair battle.
 * The pointer events only set or clear a flag; the turning itself happens in the physics step,
 * which reads that flag, so the rate follows physics steps and not clicks.
 */
#include "battle/ButtonLeftMoveClick.h"

#include "battle/BattleTime.h"
#include "core/Names.h"

REGISTER_COMPONENT(ButtonLeftMoveClick);

namespace {
bool FreeSailing(const std::string& scene) { return scene == scenes::kArena || scene == scenes::kCorsair; }
}  // namespace

void ButtonLeftMoveClick::Deserialize(const engine::Settings& s) { s.Read("speedRot1", speedRot1); }

void ButtonLeftMoveClick::Awake() { currScene = engine::SceneManager::ActiveSceneName(); }

void ButtonLeftMoveClick::Start() {
    if (auto* b = GetComponent<engine::Button>()) {
        b->onPointerDown.AddListener([this] { OnPointerDown(); });
        b->onPointerUp.AddListener([this] { OnPointerUp(); });
    }
}

void ButtonLeftMoveClick::OnPointerDown() {
    if (FreeSailing(currScene)) mouseDownLeft = true;
}

void ButtonLeftMoveClick::FixedUpdate() {
    // Looked up every step: a sunk ship is gone, and a kept pointer would outlive it.
    Player = engine::GameObject::Find("goPlayer");
    if (!Player || !FreeSailing(currScene)) return;
    engine::Vector3 p = Player->transform->position();
    // Clamping leaves a position inside the limits unchanged, so the equality test below means the
    // ship is within both ranges, edges included. X and Z are not written back to the ship.
    X = engine::Mathf::Clamp(p.x, X1, X2);
    Z = engine::Mathf::Clamp(p.z, Z1, Z2);
    if (p.x == X && p.z == Z && mouseDownLeft) Player->transform->Rotate({0, -BattleTime::PerStep(speedRot1), 0});
}
