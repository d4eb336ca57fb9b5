#pragma once
// What a projectile's flying child does, shared by the three projectile
// behaviours (each reads its own fixed weapon record). It lives at most 5
// seconds (the projectile's root 7), flies a ballistic arc, and on its first
// contact shows the record's hit effect at the contact point (a splash on
// "Water", an explosion elsewhere), pushes the bodies within the blast radius
// and removes itself. Damage is dealt by the struck ship's health component.
// Projectiles pass through one another.
//
// The arc: the weapons throw level or with a small spread, so at launch the
// projectile adds the climb that brings it down at the range of the first ship
// of the other side ahead of it (or about a second's flight away when there is
// none) under its own `gravity`, plunging more steeply where a ship of its own
// side stands in the way. Its direction across the water stays the one it was
// thrown in, so a shot thrown wide still lands wide; of the climb it was thrown
// with, a part stays, as a short or long fall. Whatever ship it does strike, of
// either side, takes its damage.
#include <string>

#include "engine/Engine.h"

class ProjectileHit : public engine::Component {
public:
    std::string bullet_id, tname, tpath, texplosion, twater_splash, texp_time, texp_radius, texp_power, tdamage;
    float explosionTime = 0.0f, explosionRadius = 0.0f, explosionPower = 0.0f;
    int32_t damage = 0;
    std::string explosion;  // the effect template last loaded
    // Downward acceleration of the arc in world units per second squared; 0 flies straight.
    float gravity = 0.0f;
    // The tag of the ship that threw it ("Player" or "Enemy"); "" for a
    // projectile no ship threw, whose arc comes down on any ship.
    std::string side;

    explicit ProjectileHit(std::string id) : bullet_id(std::move(id)) {}
    void Deserialize(const engine::Settings& s) override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& c) override;

private:
    void ReadRecord();
    void Lob();
    bool hit_ = false;
    bool lobbed_ = false;
    float arcGravity_ = 0.0f;  // this flight's pull: `gravity`, or more to clear its own side
    std::string missingEffect_;
};
