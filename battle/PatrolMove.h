#pragma once
// An enemy ship's movement. When it starts it takes its place from the layout:
// the patrol's end points in "3_BattleScene", its start position, cruise speed
// and a random heading in the arena and corsair battles. In "3_BattleScene" it
// swings between the two end points. (Free sailing, attacking and collision
// recovery in the arena and corsair battles are not built yet: there the ship
// holds its start position.)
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
    engine::GameObject* Player = nullptr;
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

private:
    void FindPlayer();
    engine::Vector3 SetEnemyPosition(const std::string& name);
    void AlignmentPosY();
};
