#pragma once
// The firing mechanics that the player's and the enemies' weapon components
// share: finding the fire points by ship class, aiming the bow and side
// weapons, reading the firing arcs and firing a salvo. Who pulls the trigger,
// which weapon records are used and where the bow weapons aim is left to the
// two components (PlayerShoot, EnemyShoot). Lives on "ShotButton1".
#include <array>
#include <string>

#include "engine/Engine.h"

class ShipWeapons : public engine::Component {
public:
    static constexpr const char* kWeaponTable = "XML_Store/XML_weapon/weapon";

    float loadRate = 2.0f;
    float timeRemaining = 0.0f;
    float rotSpeed = 3.0f;
    float speed = 0.0f;
    engine::Handle<engine::GameObject> target;
    engine::GameObject* goFirePoint1 = nullptr;
    engine::GameObject* goFirePoint2 = nullptr;
    // Side fire points 1..8 at index 0..7: the left side first, then the right.
    std::array<engine::GameObject*, 8> goSFirePoint{};
    engine::GameObject* goBallista1 = nullptr;
    engine::GameObject* goBallista2 = nullptr;
    bool lsShoot = false, rsShoot = false;
    std::string s_prefab_ship, s_path, s_sphere, s_path_board, s_sphere_board;
    int shotsFired = 0;  // projectiles thrown this battle (dumps show "shots")

    void DumpExtra(nlohmann::json& j) const override;

    // Turn one or both bow weapons one step towards the target.
    void RotateCannon1();
    void RotateCannon2();

protected:
    void CheckTypeShip();
    void RotateCannon();
    void RotateBoardCannon();
    void DetectLSFireDirect();
    void DetectRSFireDirect();
    // A salvo by class: the bow weapons, then the side weapons of each side
    // that holds an opposing ship. Decides the class from `s_prefab_ship`.
    void ShootProjectile();
    void ShootProjectile1() { BowProjectile(1); }
    void ShootProjectile2() { BowProjectile(2); }
    void SideProjectile(int n);

    // The bow weapon record into s_path / s_sphere, before each bow projectile.
    virtual void BowRecord() = 0;
    // The side weapon record into s_path_board / s_sphere_board, before each side projectile.
    virtual void GetWeaponBoard() = 0;
    // Where bow weapon aims at the target.
    virtual engine::Vector3 AimPoint() = 0;
    // Local launch velocity of a projectile at `speed` (the enemies add a spread).
    virtual engine::Vector3 LaunchVelocity() { return {0, 0, speed}; }
    // Side projectiles: the player's leave along the fire point's forward axis.
    virtual bool SideAlongForward() const { return false; }
    // Reads "path" and "sphere" of the last weapon record with this id; unchanged when none.
    void ReadWeapon(const std::string& id, std::string& path, std::string& sphere, std::string* name = nullptr);

private:
    void BowProjectile(int n);
    void AimTowards(engine::GameObject* weapon, engine::Vector3 aim);
    engine::GameObject* Launch(const std::string& path, const std::string& sphere, engine::GameObject* firePoint,
                               const engine::Quaternion& rotation, engine::Rigidbody*& body);
    bool ArcReady(const char* weapon);
};
