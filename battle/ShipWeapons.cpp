/*
 * Resolves a ship's weapons from its class and turns, checks and fires them. CheckTypeShip has to
 * run after s_prefab_ship is set and before any aiming or firing, because it fills the weapon and
 * fire point pointers the other methods use. The Detect methods set lsShoot and rsShoot, which
 * decide which side turns in RotateBoardCannon and which side fires in ShootProjectile. Bow and
 * side shots both go through Launch, which creates the projectile and hands back its body; the
 * caller then sets the velocity. Incomplete ship or projectile data raises a DataError.
 */
#include "battle/ShipWeapons.h"

#include <nlohmann/json.hpp>

#include "battle/BattleTime.h"
#include "battle/ProjectileHit.h"
#include "battle/RSShootDetect.h"
#include "battle/ShipClass.h"

using engine::GameObject;
using engine::Vector3;

namespace {
GameObject* ChildAt(engine::Transform* from, const std::string& path) {
    engine::Transform* t = from->Find(path);
    return t ? t->gameObject : nullptr;
}
}  // namespace

void ShipWeapons::CheckTypeShip() {
    engine::Transform* shot = transform();
    int bow = ShipClass::BowWeapons(s_prefab_ship), side = ShipClass::SideWeapons(s_prefab_ship);
    // Everything is cleared first, so a change to a class with fewer weapons leaves no pointers
    // from the old one.
    goFirePoint1 = goFirePoint2 = goBallista1 = goBallista2 = nullptr;
    goSFirePoint.fill(nullptr);
    if (bow >= 1) {
        goBallista1 = ChildAt(shot, "goShoot1");
        goFirePoint1 = ChildAt(shot, "goShoot1/goFirePoint1");
    }
    if (bow >= 2) {
        goBallista2 = ChildAt(shot, "goShoot2");
        // The fire point is called goFirePoint1 under each weapon; the parent tells the two apart.
        goFirePoint2 = ChildAt(shot, "goShoot2/goFirePoint1");
    }
    for (int i = 1; i <= side; ++i) {
        goSFirePoint[i - 1] = ChildAt(shot, "goLSShoot" + std::to_string(i) + "/goFirePoint1");
        // The right side starts straight after the left, so its place depends on the class: with 3
        // weapons per side, left is 0 to 2 and right 3 to 5. With 4 per side the array is full.
        goSFirePoint[side + i - 1] = ChildAt(shot, "goRSShoot" + std::to_string(i) + "/goFirePoint1");
    }
}

void ShipWeapons::AimTowards(GameObject* weapon, Vector3 aim) {
    if (!weapon) return;
    engine::Transform* t = weapon->transform;
    Vector3 p = t->position();
    aim.y = p.y;  // turn about the vertical only
    Vector3 dir = aim - p;
    // A target straight above or below, or at the same spot, leaves no heading to turn to.
    if (engine::Vec3::SqrMagnitude(dir) < 1e-8f) return;
    // Slerp covers only the share of the remaining turn that Ease returns for this frame, so the
    // weapon swings round instead of snapping.
    t->SetRotation(engine::Quat::Slerp(t->rotation(), engine::Quat::LookRotation(dir),
                                        BattleTime::Ease(rotSpeed, engine::Time::deltaTime)));
}

void ShipWeapons::RotateCannon1() {
    if (target) AimTowards(goBallista1, AimPoint());
}

void ShipWeapons::RotateCannon2() {
    if (!target) return;
    Vector3 aim = AimPoint();
    AimTowards(goBallista1, aim);
    AimTowards(goBallista2, aim);
}

void ShipWeapons::RotateCannon() {
    int bow = ShipClass::BowWeapons(s_prefab_ship);
    if (bow == 1) RotateCannon1();
    else if (bow == 2) RotateCannon2();
}

void ShipWeapons::RotateBoardCannon() {
    int side = ShipClass::SideWeapons(s_prefab_ship);
    if (side == 0 || !target) return;
    // Side weapons aim at the target itself, not at AimPoint, which serves the bow weapons.
    Vector3 aim = target->transform->position();
    for (int i = 0; i < side; ++i) {
        if (lsShoot) AimTowards(goSFirePoint[i], aim);
        if (rsShoot) AimTowards(goSFirePoint[side + i], aim);
    }
}

// Throws when the arc is missing instead of answering false, which would look like a side with
// nobody in range. It must therefore not be called for a ship without that weapon.
bool ShipWeapons::ArcReady(const char* weapon) {
    GameObject* arc = ChildAt(transform(), std::string(weapon) + "/goFireDirect");
    auto* detect = arc ? arc->GetComponent<RSShootDetect>() : nullptr;
    if (!detect)
        throw engine::DataError("ship \"" + transform()->root()->gameObject->name + "\": no firing arc " + weapon +
                                "/goFireDirect");
    return detect->rsShootReady;
}

// The arc of the first weapon on a side speaks for the whole side.
void ShipWeapons::DetectLSFireDirect() { lsShoot = ArcReady("goLSShoot1"); }
void ShipWeapons::DetectRSFireDirect() { rsShoot = ArcReady("goRSShoot1"); }

void ShipWeapons::ReadWeapon(const std::string& id, std::string& path, std::string& sphere, std::string* name) {
    engine::ElementScan scan(kWeaponTable);
    while (scan.Next()) {
        // The scan runs on after a match, so the last record with the id wins. An attribute
        // missing from a matching record empties its string.
        if (scan.IsEnd() || scan.Name() != "bullet" || scan.Attr("id") != id) continue;
        path = scan.Attr("path").value_or("");
        sphere = scan.Attr("sphere").value_or("");
        if (name) *name = scan.Attr("name").value_or("");
    }
}

// Creates the projectile at the fire point and returns its flying child, not its root. On return
// body is set and not null, so callers use it without a test.
GameObject* ShipWeapons::Launch(const std::string& path, const std::string& sphere, GameObject* firePoint,
                                const engine::Quaternion& rotation, engine::Rigidbody*& body) {
    const std::string ship = transform()->root()->gameObject->name;
    if (!firePoint) throw engine::DataError("ship \"" + ship + "\": a fire point of its class is missing");
    if (path.empty()) throw engine::DataError("ship \"" + ship + "\": no weapon record, nothing to fire");
    GameObject* shot = engine::Instantiate(path, firePoint->transform->position(), rotation);
    if (!shot) throw engine::DataError("ship \"" + ship + "\": no projectile template \"" + path + "\"");
    engine::Transform* child = shot->transform->Find(sphere);
    body = child ? child->gameObject->GetComponent<engine::Rigidbody>() : nullptr;
    if (!body)
        throw engine::DataError("projectile \"" + path + "\" has no flying child \"" + sphere + "\" with a body");
    // The shot knows its side, for its arc to come down on the other one.
    GameObject* root = transform()->root()->gameObject;
    // The child exists here, since body could only be found through it.
    if (auto* flight = child->gameObject->GetComponent<ProjectileHit>()) flight->side = root->tag;
    ++shotsFired;
    // A projectile leaves its own ship's hull without striking it.
    for (engine::Collider* own : root->GetComponentsInChildren<engine::Collider>(true))
        for (engine::Collider* c : shot->GetComponentsInChildren<engine::Collider>(true))
            engine::Physics::IgnoreCollision(own, c);
    return child->gameObject;
}

void ShipWeapons::BowProjectile(int n) {
    // The reload time starts again with each bow projectile; side projectiles leave it alone.
    timeRemaining = loadRate;
    BowRecord();
    Vector3 local = LaunchVelocity();
    engine::Rigidbody* body = nullptr;
    GameObject* sphere = Launch(s_path, s_sphere, n == 1 ? goFirePoint1 : goFirePoint2, transform()->rotation(), body);
    if (target) {
        Vector3 dir = target->transform->position() - transform()->position();
        // This only turns the projectile to face the target; its flight comes from the velocity
        // set below.
        if (engine::Vec3::SqrMagnitude(dir) > 1e-8f) sphere->transform->SetRotation(engine::Quat::LookRotation(dir));
    }
    GameObject* weapon = n == 1 ? goBallista1 : goBallista2;
    // The launch velocity is local to the weapon: (0, 0, speed) becomes speed along the direction
    // the weapon points.
    body->SetVelocity(weapon ? weapon->transform->TransformDirection(local) : local);
}

// n counts from 1 through both sides, as ShootProjectile passes it: with 3 per side, 4 is the
// first on the right, at index 3.
void ShipWeapons::SideProjectile(int n) {
    GetWeaponBoard();
    Vector3 local = LaunchVelocity();
    GameObject* point = goSFirePoint[n - 1];
    engine::Rigidbody* body = nullptr;
    // A null point gets a stand-by rotation only so that the call can be made; Launch then throws,
    // and the lines below can rely on point.
    Launch(s_path_board, s_sphere_board, point, point ? point->transform->rotation() : engine::Quat::Identity(), body);
    body->SetVelocity(SideAlongForward() ? point->transform->forward() * speed
                                         : point->transform->TransformDirection(local));
}

// With 2 bow weapons, 3 per side and both sides ready, one salvo is 2 + 3 + 3 = 8 projectiles.
void ShipWeapons::ShootProjectile() {
    int bow = ShipClass::BowWeapons(s_prefab_ship), side = ShipClass::SideWeapons(s_prefab_ship);
    if (bow >= 1) ShootProjectile1();
    if (bow >= 2) ShootProjectile2();
    if (side == 0) return;
    if (lsShoot)
        for (int i = 1; i <= side; ++i) SideProjectile(i);
    if (rsShoot)
        for (int i = 1; i <= side; ++i) SideProjectile(side + i);
}

// The player's weapons object also carries a switched-off enemy component: the one in use tells.
void ShipWeapons::DumpExtra(nlohmann::json& j) const {
    // The enabled component overwrites the entry and a disabled one writes only if there is none,
    // so the order in which they are dumped does not matter.
    if (enabled || !j.contains("shots")) j["shots"] = shotsFired;
}
