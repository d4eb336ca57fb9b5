/*
 * Places an enemy ship when the battle starts and then steers it, in one of two ways chosen by the
 * scene name that Awake stores. The lane battle sets the position outright in Update; the arena
 * and corsair battles work through the Rigidbody in FixedUpdate, which picks a turn from
 * AttackBand by the player's distance and writes the velocity. Collisions and height drift only
 * set collided and the countdowns tTime and colTime, and FixedUpdate acts on them. Start must have
 * run first, since it sets GO, the root object that is moved, and stores the cruise speed that
 * later steps read back.
 */
#include "battle/PatrolMove.h"

#include <cmath>

#include "battle/BattleTime.h"
#include "core/Names.h"
#include "core/ShipTable.h"
#include "core/StoreKeys.h"

REGISTER_COMPONENT(PatrolMove);

using engine::ElementScan;
using engine::PersistentStore;

namespace {
// Stops with a DataError naming the layout, the field and the text, so that a bad entry is
// reported and does not pass for a number.
float Strict(const std::string& text, const std::string& what, const std::string& source) {
    auto v = ElementScan::ParseFloat(text);
    if (!v) throw engine::DataError(source + ": " + what + " \"" + text + "\" is not a number");
    return *v;
}
}  // namespace

void PatrolMove::Awake() { currScene = engine::SceneManager::ActiveSceneName(); }

void PatrolMove::FindPlayer() {
    // A player's ship that has sunk is gone from the scene: look again (and find none).
    if (!Player) Player = engine::GameObject::Find("goPlayer");
}

void PatrolMove::Start() {
    sgoName = gameObject->name;
    GO = transform()->root()->gameObject;
    if (!GO->CompareTag("Enemy")) return;
    if (currScene == scenes::kLane) {
        s_battle = PersistentStore::GetString(keys::kBattleScene);
        const std::string layout = "XML_Store/XML_enemy/BattleScene/" + s_battle;
        ElementScan scan(layout);
        while (scan.Next()) {
            // End tags are skipped, and the loop does not stop at a match, so with duplicate names
            // the attributes of the last entry count.
            if (scan.IsEnd() || scan.Name() != "enemy" || scan.Attr("name") != sgoName) continue;
            s_pos1x = scan.Attr("pos1X").value_or("");
            s_pos1y = scan.Attr("pos1Y").value_or("");
            s_pos1z = scan.Attr("pos1Z").value_or("");
            s_pos2x = scan.Attr("pos2X").value_or("");
            s_pos2y = scan.Attr("pos2Y").value_or("");
            s_pos2z = scan.Attr("pos2Z").value_or("");
            s_speed = scan.Attr("speed").value_or("");
        }
        pos1 = {Strict(s_pos1x, "pos1X", layout), Strict(s_pos1y, "pos1Y", layout), Strict(s_pos1z, "pos1Z", layout)};
        pos2 = {Strict(s_pos2x, "pos2X", layout), Strict(s_pos2y, "pos2Y", layout), Strict(s_pos2z, "pos2Z", layout)};
        speed = Strict(s_speed, "speed", layout);
        GO->transform->SetPosition(pos1);
    } else if (currScene == scenes::kArena) {
        FindPlayer();
        s_battle_arena = PersistentStore::GetString(keys::kArenaScene);
        const std::string layout = "XML_Store/XML_enemy/ArenaScene/" + s_battle_arena;
        ElementScan scan(layout);
        while (scan.Next()) {
            if (scan.IsEnd() || scan.Name() != "enemy" || scan.Attr("name") != sgoName) continue;
            s_pos1x = scan.Attr("posX").value_or("");
            s_pos1y = scan.Attr("posY").value_or("");
            s_pos1z = scan.Attr("posZ").value_or("");
            s_speed = scan.Attr("speed").value_or("");
        }
        pos1 = {Strict(s_pos1x, "posX", layout), Strict(s_pos1y, "posY", layout), Strict(s_pos1z, "posZ", layout)};
        speed = Strict(s_speed, "speed", layout);
        // A collision overwrites speed with -3, so the cruise speed is kept in the store under the
        // ship's name, where FixedUpdate fetches it again.
        PersistentStore::SetFloat(keys::PatrolSpeed(sgoName), speed);
        GO->transform->SetPosition(pos1);
        GO->transform->SetEulerAngles({0, engine::Random::Range(0.0f, 360.0f), 0});
    } else if (currScene == scenes::kCorsair) {
        FindPlayer();
        enemy_prefab_id = PersistentStore::GetInt(keys::EnemyShipId(sgoName));
        GO->transform->SetPosition(SetEnemyPosition(sgoName));
        if (auto ship = shiptable::ById(enemy_prefab_id)) speed = ship->Float("speed");
        PersistentStore::SetFloat(keys::PatrolSpeed(sgoName), speed);
        GO->transform->SetEulerAngles({0, engine::Random::Range(0.0f, 360.0f), 0});
    }
}

engine::Vector3 PatrolMove::SetEnemyPosition(const std::string& name) {
    ElementScan scan("XML_Store/XML_enemy/CorsairScene/enemy_position1");
    while (scan.Next())
        if (!scan.IsEnd() && scan.Name() == "enemy" && scan.Attr("name") == name)
            posEnemy = {scan.Float("posX"), scan.Float("posY"), scan.Float("posZ")};
    return posEnemy;
}

void PatrolMove::Update() {
    if (currScene != scenes::kLane || !GO) return;
    // Maps the sine from -1..1 to 0..1: -1 gives pos1, 0 the midpoint and 1 pos2. Here speed is an
    // angular rate, not a distance per second; at 0.5 a full swing there and back takes about 12.6
    // seconds.
    float t = (std::sin(speed * static_cast<float>(engine::Time::time)) + 1.0f) * 0.5f;
    GO->transform->SetPosition(pos1 + (pos2 - pos1) * t);
    AlignmentPosY();
}

// Moves nothing itself. A height more than 0.01 away from zero sets both countdowns to 5 seconds,
// and while colTime runs FixedUpdate puts a ship inside the field back to height 0.
void PatrolMove::AlignmentPosY() {
    float y = transform()->position().y;
    if (y > 0.01f || y < -0.01f) tTime = colTime = 5;
}

// The first limit that d does not exceed decides, so the tests must stay in rising order. With the
// default distances, 20 keeps the velocity, 25 turns by 0.06, 75 by -0.06, 100 by 0.1, 150 by
// -0.12 and 250 by 0.01.
PatrolMove::Band PatrolMove::AttackBand(float d) const {
    Band b;
    if (d <= minDist / 3) b.keepVelocity = true;
    else if (d <= minDist * 0.5f) b.turn = 0.06f;
    else if (d <= minDist) b.turn = -0.06f;
    else if (d <= middleDist1) b.turn = -0.06f;
    else if (d <= middleDist2) b.turn = 0.1f;
    else if (d <= middleDist3) b.turn = -0.12f;
    else if (d <= maxDist) b.turn = 0.03f;
    else if (d <= 300) b.turn = 0.01f;
    else b.steerAtPlayer = true;
    return b;
}

void PatrolMove::AttackPlayer() {
    if (!Player) return;
    engine::Transform* t = GO->transform;
    const engine::Vector3 p = t->position(), target = Player->transform->position();
    const Band band = AttackBand(engine::Vec3::Distance(p, target));
    if (band.keepVelocity) return;
    if (band.steerAtPlayer) {
        engine::Vector3 dir = target - p;
        if (engine::Vec3::SqrMagnitude(dir) > 1e-8f)
            t->SetRotation(engine::Quat::Slerp(t->rotation(), engine::Quat::LookRotation(dir),
                                               engine::Time::fixedDeltaTime * 0.2f));
    } else {
        t->Rotate({0, 1, 0}, BattleTime::PerStep(band.turn), true);
    }
    if (auto* body = GO->GetComponent<engine::Rigidbody>()) body->SetVelocity(t->forward() * speed);
}

void PatrolMove::FixedUpdate() {
    if (currScene != scenes::kArena && currScene != scenes::kCorsair) return;
    if (!GO || !gameObject->CompareTag("Enemy")) return;
    FindPlayer();
    engine::Transform* t = GO->transform;
    auto* body = GO->GetComponent<engine::Rigidbody>();
    const float dt = engine::Time::fixedDeltaTime;
    const engine::Vector3 p = t->position();
    X = engine::Mathf::Clamp(p.x, X1, X2);
    Z = engine::Mathf::Clamp(p.z, Z1, Z2);
    tTime -= dt;
    colTime -= dt;
    AlignmentPosY();
    rotY = t->eulerAngles().y;
    // Clamp returns a coordinate inside the limits unchanged, so exact equality means the ship is
    // in the field. At x = 450 X becomes 430, the two differ and the ship is turned back instead.
    if (p.x == X && p.z == Z) {
        if (collided) {
            speed = -3;
            if (body) body->SetVelocity(t->forward() * speed);
        }
        if (colTime > 0) {
            if (body) {
                body->SetAngularVelocity({0, 0, 0});
                body->Sleep();
            }
            // Only the heading survives: pitch and roll from the impact are dropped and the height
            // returns to 0.
            t->SetEulerAngles({0, rotY, 0});
            const engine::Vector3 q = t->position();
            t->SetPosition({q.x, 0, q.z});
        }
        if (tTime <= 0) {
            tTime = 0;
            speed = PersistentStore::GetFloat(keys::PatrolSpeed(sgoName));
        }
        AttackPlayer();
    } else {
        engine::Vector3 toMiddle = engine::Vector3(0, p.y, 0) - p;
        t->SetRotation(engine::Quat::Slerp(t->rotation(), engine::Quat::LookRotation(toMiddle), dt * 0.6f));
        if (body) body->SetVelocity(t->forward() * speed);
    }
}

void PatrolMove::OnCollisionEnter(const engine::Collision& c) {
    // Contacts reach the switched-off copy on the player's ship too; only an enemy acts on them,
    // or the player would pass through every enemy after its first touch.
    if (!c.gameObject || !gameObject->CompareTag("Enemy")) return;
    if (c.gameObject->CompareTag("Player")) {
        // Passing false keeps this pair colliding, so the next touch of the player's ship is
        // reported too.
        if (auto* own = GetComponent<engine::Collider>()) engine::Physics::IgnoreCollision(own, c.collider, false);
        collided = true;
        tTime = colTime = 1;
    } else if (c.gameObject->CompareTag("Enemy")) {
        // Enemies pass through each other after their first touch.
        if (auto* own = GetComponent<engine::Collider>()) engine::Physics::IgnoreCollision(own, c.collider);
    } else if (c.gameObject->CompareTag("Bullet")) {
        // collided is left alone here, so a projectile by itself holds the ship level but does not
        // make it back off.
        tTime = colTime = 1;
    }
}

void PatrolMove::OnCollisionExit(const engine::Collision&) { collided = false; }
