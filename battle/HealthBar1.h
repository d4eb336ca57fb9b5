#pragma once
// The health of a ship. When the ship starts it reads its health from the ship
// table and switches the ship's movement and weapon components on or off by
// the ship's role (tag "Player" or "Enemy"), shows the player's aiming planes
// and cinema camera or hides the enemy's, and prepares the enemy's health bar.
// Every contact with a weapon's flying projectile costs that weapon's damage.
// At 0 health the ship is untagged at once (it counts as gone), loses its
// collider, lists and drifts down for 12 seconds and is destroyed.
#include <cstdint>
#include <string>

#include "core/Names.h"
#include "engine/Engine.h"

class HealthBar1 : public engine::Component {
public:
    // Enables or disables the component of that type on go, when it has one;
    // a name no component type has is logged (once) and switches nothing.
    static void SwitchComponent(engine::GameObject* go, const char* type, bool on);

    int32_t health = 0;
    int32_t healthMax = 0;
    float healthBarLength = 1.0f;
    engine::GameObject* sprHealthBar = nullptr;
    engine::GameObject* sprBgHealthBar = nullptr;
    std::string s_health, s_prefab_ship, s_sphere1, s_damage1, s_battle, s_battle_arena, dirscene;
    float dir = 0.0f;
    float timedown = 12.0f;
    int32_t i_id1 = 0;
    std::string currScene;
    // Projectiles that cost this ship health: thrown by the other side, and by its own.
    int hitsTaken = 0, ownSideHits = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& c) override;
    // Dumps show "health", "healthMax", "hitsTaken" and "ownSideHits" on the ship.
    void DumpExtra(nlohmann::json& j) const override;

    std::string GetHealthPlayer();
    std::string GetPrefabNameEnemy(const std::string& nameGO);
    std::string GetHealthEnemy(const std::string& nameGO);

private:
    std::string healthKey_;     // the player's lookup key, kept between lookups
    std::string enemyPrefab_;   // GetPrefabNameEnemy's previous result
    void SetChildActive(const char* path, bool on);
    void MirrorRedBar();
    void TurnBarToPlayer();
    void Sink();
    engine::Handle<engine::GameObject> player_;  // "goPlayer", for the bar to face
};
