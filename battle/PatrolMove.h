#pragma once
// An enemy ship's movement. When it starts it takes its place from the layout:
// the patrol's end points in "3_BattleScene", its start position, cruise speed
// and a random heading in the arena and corsair battles. In "3_BattleScene" it
// swings between the two end points. In the arena and corsair battles it sails
// freely: it weaves in on the player by distance bands, turns back at the field
// edge, and after a touch of the player's ship or a projectile holds level for a
// second before taking up its stored speed again. Enemies that touch once pass
// through each other from then on.
#include <cstdint>
#include <string>

#include "engine/Engine.h"

class PatrolMove : public engine::Component {
public:
    engine::Vector3 pos1{0, 0, 0}, pos2{0, 0, 0};
    float speed = 0.0f;
    float X1 = -430, X2 = 430, Z1 = -540, Z2 = 490;
    float X = 0, Z = 0;
    float minDist = 60, middleDist1 = 90, middleDist2 = 130, middleDist3 = 160, maxDist = 200;
    float speedRot1 = 0.6f;
    float tTime = 0, colTime = 0;
    bool collided = false;
    float rotY = 0;
    engine::Handle<engine::GameObject> Player;
    engine::GameObject* GO = nullptr;
    std::string sgoName;
    int32_t enemy_prefab_id = 0;
    engine::Vector3 posEnemy{0, 0, 0};
    std::string s_battle, s_battle_arena;
    std::string currScene;
    std::string s_pos1x, s_pos1y, s_pos1z, s_pos2x, s_pos2y, s_pos2z, s_speed, s_name1, s_id1, s_id;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& c) override;
    void OnCollisionExit(const engine::Collision& c) override;

    // What the attack does at a distance d from the player: a turn about the
    // vertical in degrees per physics step, or (beyond 300) steering straight at
    // the player; up to minDist / 3 nothing turns and the velocity is left alone.
    struct Band {
        float turn = 0.0f;
        bool steerAtPlayer = false;
        bool keepVelocity = false;
    };
    Band AttackBand(float d) const;

private:
    void FindPlayer();
    engine::Vector3 SetEnemyPosition(const std::string& name);
    void AlignmentPosY();
    void AttackPlayer();
};
