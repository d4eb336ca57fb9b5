#pragma once
// The player's weapons: the fire button fires a salvo when a target is within
// 200 units and the 2-second reload has run out; the countdown shows the
// reload. The bow weapons follow the nearest enemy, the side weapons turn
// while their side's firing arc holds an enemy.
#include <string>

#include "battle/ShipWeapons.h"

class PlayerShoot : public ShipWeapons {
public:
    static constexpr const char* kBtnShoot =
        "CanvasUISceneBattle/Panel/ScrollViewRight/Viewport/Content/ImagePrefab1/btnShoot";
    static constexpr const char* kTxtTime =
        "CanvasUISceneBattle/Panel/ScrollViewRight/Viewport/Content/ImagePrefab4/txtTimeRemaining";

    std::string s_name, s_id;
    float dist = 0.0f;
    engine::Button* btnCanvasUISceneBattleShoot = nullptr;
    engine::Text* txtTimeRemaining = nullptr;
    engine::GameObject* canvasUISceneBattle = nullptr;
    std::string currScene;

    // How fast the bow weapons follow the target in the open sea (arena, corsair),
    // as a rate per second: slower than the lane's `rotSpeed`, so a player who
    // keeps the bow on the enemy throws true and one who lets it drift across throws wide.
    float rotSpeedOpenSea = 3.0f;

    PlayerShoot() { loadRate = 2.0f; }
    void Deserialize(const engine::Settings& s) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    engine::GameObject* FindClosestEnemy(float min, float max);
    // The fire button's handler.
    void Fire();

protected:
    void BowRecord() override { GetWeapon(); }
    void GetWeapon();
    void GetWeaponBoard() override;
    engine::Vector3 AimPoint() override;
    bool SideAlongForward() const override { return true; }

private:
    int fireListener_ = 0;  // removed with the ship: the battle screen outlives it
};
