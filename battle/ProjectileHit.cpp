#include "battle/ProjectileHit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/ShipWeapons.h"

using engine::GameObject;
using engine::Vector3;

namespace {
constexpr float kAimHeight = 1.5f;    // where a lobbed projectile comes down on a ship, clear of the water
constexpr float kAheadMin = 6.0f;     // nearer than this along the line is the thrower itself
constexpr float kAheadMax = 400.0f;
constexpr float kAcross = 12.0f;      // how far off the line a ship still counts as ahead, near by
constexpr float kAcrossSlope = 0.2f;  // and farther out, per unit along it: a thrown-wide shot still finds its range
constexpr float kBlindFlight = 1.0f;  // seconds of flight when no ship lies ahead
constexpr uint32_t kShotGroup = 1;    // the ignore group every shot's collider joins
constexpr float kClearance = 9.0f;    // height above the water a shot keeps over a ship of its own side
constexpr float kClimbKept = 0.1f;    // share of a thrown shot's own climb left to it over the corrected arc

// A rotation whose up axis is `normal`.
engine::Quaternion UpAlong(const Vector3& normal) {
    Vector3 n = engine::Vec3::Normalized(normal);
    Vector3 side = std::fabs(n.y) < 0.99f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
    Vector3 forward = engine::Vec3::Normalized(glm::cross(side, n));
    return engine::Quat::LookRotation(forward, n);
}
}  // namespace

void ProjectileHit::Deserialize(const engine::Settings& s) { s.Read("gravity", gravity); }

void ProjectileHit::ReadRecord() {
    engine::ElementScan scan(ShipWeapons::kWeaponTable);
    while (scan.Next()) {
        if (scan.IsEnd() || scan.Name() != "bullet" || scan.Attr("id") != bullet_id) continue;
        tname = scan.Attr("name").value_or("");
        tpath = scan.Attr("path").value_or("");
        texplosion = scan.Attr("explosion").value_or("");
        twater_splash = scan.Attr("water_splash").value_or("");
        texp_time = scan.Attr("exp_time").value_or("");
        texp_radius = scan.Attr("exp_radius").value_or("");
        texp_power = scan.Attr("exp_power").value_or("");
        tdamage = scan.Attr("damage").value_or("");
    }
    explosionTime = engine::ElementScan::ParseFloat(texp_time).value_or(0.0f);
    explosionRadius = engine::ElementScan::ParseFloat(texp_radius).value_or(0.0f);
    explosionPower = engine::ElementScan::ParseFloat(texp_power).value_or(0.0f);
    damage = engine::ElementScan::ParseInt(tdamage).value_or(0);
}

void ProjectileHit::Start() {
    engine::Destroy(gameObject, 5.0f);
    engine::Destroy(transform()->root()->gameObject, 7.0f);
    ReadRecord();
    // Shots pass through one another (the two of a bow pair leave side by
    // side): one group for all of them, not a pair per shot in flight.
    if (auto* own = GetComponent<engine::Collider>()) own->SetIgnoreGroup(kShotGroup);
}

void ProjectileHit::Lob() {
    auto* body = GetComponent<engine::Rigidbody>();
    if (!body || gravity <= 0) return;
    Vector3 v = body->velocity();
    Vector3 flat(v.x, 0, v.z);
    const float s = engine::Vec3::Magnitude(flat);
    if (s < 1.0f) return;
    const Vector3 dir = flat / s, p = transform()->position();
    // The ships near the line ahead: the first of the other side gives the range;
    // those of the thrower's side short of it are to be flown over.
    float ahead = s * kBlindFlight;
    float best = kAheadMax;
    float closing = 0.0f;  // how fast the ship giving the range sails away along the line
    std::vector<float> over;
    for (const char* tag : {"Player", "Enemy"}) {
        const bool ownSide = !side.empty() && side == tag;
        for (GameObject* ship : GameObject::FindGameObjectsWithTag(tag)) {
            Vector3 rel = ship->transform->position() - p;
            rel.y = 0;
            const float along = glm::dot(rel, dir);
            if (along < kAheadMin || along >= kAheadMax) continue;
            const float across = engine::Vec3::Magnitude(rel - dir * along);
            if (ownSide) {
                if (across <= kAcross + along * kAcrossSlope) over.push_back(along);
            } else if (along < best && across <= std::max(kAcross, along * kAcrossSlope)) {
                best = ahead = along;
                auto* hull = ship->GetComponent<engine::Rigidbody>();
                closing = hull && !hull->isKinematic ? glm::dot(hull->velocity(), dir) : 0.0f;
            }
        }
    }
    // Down where that ship will be along the line when the shot gets there.
    const float t = ahead / std::max(s * 0.5f, s - closing);
    // Over a ship of its own side the shot plunges: a steeper arc (more pull) that
    // still comes down at the same range, clearing the hull on the way.
    arcGravity_ = gravity;
    for (float along : over) {
        if (along >= ahead) continue;
        const float ta = along / s;
        const float climbed = (kAimHeight - p.y) * ta / t;
        arcGravity_ = std::max(arcGravity_, 2.0f * (kClearance - p.y - climbed) / (ta * (t - ta)));
    }
    // The range is the arc's to set; what the thrower's spread put into the
    // climb stays only in part, as a short or long fall.
    v.y = v.y * kClimbKept + (kAimHeight - p.y) / t + arcGravity_ * t * 0.5f;
    body->SetVelocity(v);
}

void ProjectileHit::FixedUpdate() {
    auto* body = GetComponent<engine::Rigidbody>();
    if (!body || gravity <= 0 || hit_) return;
    // The flight starts at the first physics step after the throw.
    if (!lobbed_) {
        lobbed_ = true;
        arcGravity_ = gravity;
        Lob();
    }
    body->AddForce({0, -arcGravity_, 0}, engine::ForceMode::Acceleration);
    // The head follows the flight: nose up on the climb, down on the fall.
    Vector3 v = body->velocity();
    if (engine::Vec3::SqrMagnitude(v) > 1e-4f) transform()->SetRotation(engine::Quat::LookRotation(v));
}

void ProjectileHit::OnCollisionEnter(const engine::Collision& c) {
    if (!c.gameObject) return;
    const std::string effect = c.gameObject->CompareTag("Water") ? twater_splash : texplosion;
    Vector3 point = transform()->position(), normal(0, 1, 0);
    if (!c.contacts.empty()) {
        point = c.contacts[0].point;
        normal = c.contacts[0].normal;
    }
    // A missing template is logged where it is loaded (once: a projectile resting on the
    // water touches it again and again); the projectile then lives out its time.
    if (effect == missingEffect_) return;
    GameObject* fx = engine::Instantiate(effect, point, UpAlong(normal));
    if (!fx) {
        missingEffect_ = effect;
        return;
    }
    explosion = effect;
    const Vector3 centre = transform()->position();
    for (engine::Collider* col : engine::Physics::OverlapSphere(centre, explosionRadius))
        if (engine::Rigidbody* rb = col->attachedRigidbody())
            rb->AddExplosionForce(explosionPower, centre, explosionRadius);
    hit_ = true;
    engine::Destroy(gameObject, 0.01f);
}
