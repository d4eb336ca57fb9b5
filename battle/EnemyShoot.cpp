#include "battle/EnemyShoot.h"

#include "battle/ShipClass.h"

REGISTER_COMPONENT(EnemyShoot);

void EnemyShoot::ReadArcs() {
    if (ShipClass::SideWeapons(s_prefab_ship) == 0) return;
    DetectLSFireDirect();
    DetectRSFireDirect();
}

void EnemyShoot::Aim() {
    if (!target) return;
    RotateCannon();
    RotateBoardCannon();
}

engine::Vector3 EnemyShoot::LaunchVelocity() {
    deltaX = engine::Random::Range(-15.7f, 15.7f);
    deltaY = engine::Random::Range(-5.7f, 10.7f);
    return {deltaX, deltaY, speed};
}
