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

    PlayerShoot() { loadRate = 2.0f; }
    void Awake() override;
    void Start() override;
    void Update() override;

    engine::GameObject* FindClosestEnemy(float min, float max);
    // The fire button's handler.
    void Fire();

protected:
    void BowRecord() override { GetWeapon(); }
    void GetWeapon();
    void GetWeaponBoard() override;
    engine::Vector3 AimPoint() override;
    bool SideAlongForward() const override { return true; }
};
