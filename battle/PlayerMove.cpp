/*
 * Moves the player's ship and switches the view. Start branches on the scene: the lane battle
 * hooks up the side-step buttons, whose handlers only raise a flag that SideStep works off in
 * Update, while the arena and corsair battles place the ship and then drive its Rigidbody from
 * FixedUpdate. The collision handlers set collided and the countdowns tTime and colTime for later
 * physics steps to act on; in the lane tTime serves instead as the pause at the side. Listeners
 * added in Start are recorded and removed in OnDestroy.
 */
#include "battle/PlayerMove.h"

#include <algorithm>

#include "battle/NearestByTag.h"
#include "core/Names.h"
#include "core/StoreKeys.h"

REGISTER_COMPONENT(PlayerMove);

using engine::GameObject;
using engine::Vector3;

namespace {
constexpr float kAtPoint = 0.00001f;
}

void PlayerMove::Deserialize(const engine::Settings& s) {
    s.Read("poszero", poszero);
    s.Read("posleft", posleft);
    s.Read("posright", posright);
    s.Read("X1", X1);
    s.Read("X2", X2);
    s.Read("Z1", Z1);
    s.Read("Z2", Z2);
}

void PlayerMove::Awake() {
    currScene = engine::SceneManager::ActiveSceneName();
    s_audio_mute = engine::PersistentStore::GetString(keys::kAudioMute);
}

// A missing canvas, path or Button component ends the same way: one logged error and null, which
// the callers skip, leaving the battle running without that button.
engine::Button* PlayerMove::FindButton(GameObject* canvas, const char* path) {
    engine::Transform* t = canvas ? canvas->transform->Find(path) : nullptr;
    engine::Button* b = t ? t->gameObject->GetComponent<engine::Button>() : nullptr;
    if (!b) engine::Log::Error("PlayerMove: no button \"" + std::string(path) + "\" on the battle screen");
    return b;
}

void PlayerMove::SetListener(engine::Camera* cam, bool on) {
    if (!cam) return;
    if (auto* l = cam->GetComponent<engine::AudioListener>()) l->enabled = on && s_audio_mute != "true";
}

void PlayerMove::Start() {
    goMainCamera = engine::Camera::main();
    if (goMainCamera) {
        if (auto* l = goMainCamera->GetComponent<engine::AudioListener>()) {
            if (s_audio_mute == "true") l->enabled = false;
            else if (s_audio_mute.empty() || s_audio_mute == "false") l->enabled = true;
        }
        sk = goMainCamera->skyMaterial;
        goMainCamera->enabled = true;
    }
    engine::Transform* cine = transform()->Find("ShotButton1/goShoot1/CinemaCamera");
    goCinemaCamera = cine ? cine->gameObject->GetComponent<engine::Camera>() : nullptr;
    if (!goCinemaCamera)
        throw engine::DataError("PlayerMove on \"" + gameObject->name + "\": no ShotButton1/goShoot1/CinemaCamera");
    goCinemaSkybox = goCinemaCamera;
    goCinemaCamera->enabled = false;
    if (auto* l = goCinemaCamera->GetComponent<engine::AudioListener>()) l->enabled = false;
    // The radar markers stay out of the cinema view.
    // A mask lists the layers drawn: every layer in use but "Minimap".
    goCinemaCamera->cullingMask = {"Default"};
    for (GameObject* g : engine::SceneManager::GetActiveScene().AllObjectsInHierarchyOrder()) {
        auto& mask = goCinemaCamera->cullingMask;
        if (g->layer != "Minimap" && std::find(mask.begin(), mask.end(), g->layer) == mask.end()) mask.push_back(g->layer);
    }
    // True means the main camera is showing and the next toggle goes to the cinema camera.
    cinemaCam = true;

    GameObject* canvas = GameObject::Find(kCanvas);
    if (currScene == scenes::kLane) {
        if (transform()->root()->gameObject->CompareTag("Player")) transform()->SetPosition(poszero);
        buttonActive = true;
        if (auto* b = FindButton(canvas, kBtnLeft)) Listen(b, [this] { MoveLeft(); });
        if (auto* b = FindButton(canvas, kBtnRight)) Listen(b, [this] { MoveRight(); });
    }
    if (currScene == scenes::kArena || currScene == scenes::kCorsair) {
        if (gameObject->CompareTag("Player")) {
            // The ship is placed first because the search measures from its position. Looking at
            // the enemy's x and z at the ship's own height keeps the ship level.
            transform()->SetPosition({10, 0, -20});
            target = FindClosestEnemy(0, 500);
            if (target) {
                Vector3 p = target->transform->position();
                transform()->LookAt({p.x, transform()->position().y, p.z});
            } else {
                transform()->SetEulerAngles({0, engine::Random::Range(0.0f, 360.0f), 0});
            }
        }
        speed = engine::PersistentStore::GetFloat(keys::kSpeedPlayer);
    }
    if (auto* b = FindButton(canvas, kBtnCinema)) Listen(b, [this] { ToggleCamera(); });
}

void PlayerMove::Listen(engine::Button* b, std::function<void()> fn) {
    listeners_.emplace_back(b, b->onClick.AddListener(std::move(fn)));
}

void PlayerMove::OnDestroy() {
    for (auto& [button, id] : listeners_) button->onClick.RemoveListener(id);
    listeners_.clear();
}

GameObject* PlayerMove::FindClosestEnemy(float min, float max) {
    return NearestByTag::Find(transform()->position(), "Enemy", min, max);
}

// Clearing buttonActive locks both buttons until SideStep has brought the ship home, so the two
// side-steps cannot overlap.
void PlayerMove::MoveLeft() {
    if (!buttonActive) return;
    moveleft = true;
    tTime = 3;
    buttonActive = false;
}

void PlayerMove::MoveRight() {
    if (!buttonActive) return;
    moveright = true;
    tTime = 3;
    buttonActive = false;
}

void PlayerMove::SideStep(bool& out, bool& back, const Vector3& side) {
    const float step = speed * engine::Time::deltaTime;
    if (out) {
        buttonActive = false;
        Vector3 p = transform()->position();
        if (engine::Vec3::Distance(p, side) > kAtPoint) {
            transform()->SetPosition(engine::Vec3::MoveTowards(p, side, step));
        } else {
            // Counts only once the ship has arrived, so travel time does not shorten the pause.
            tTime -= engine::Time::deltaTime;
            if (tTime <= 0) {
                tTime = 0;
                out = false;
                back = true;
            }
        }
    }
    // Tested separately, not as an else, so the return begins in the very frame in which the wait
    // ends.
    if (back) {
        Vector3 p = transform()->position();
        if (engine::Vec3::Distance(p, poszero) > kAtPoint) {
            transform()->SetPosition(engine::Vec3::MoveTowards(p, poszero, step));
        } else {
            back = false;
            buttonActive = true;
        }
    }
}

void PlayerMove::Update() {
    if (currScene != scenes::kLane) return;
    speed = engine::Random::Range(9.0f, 14.0f);
    SideStep(moveleft, moveleftback, posleft);
    SideStep(moveright, moverightback, posright);
}

void PlayerMove::FixedUpdate() {
    if (currScene != scenes::kArena && currScene != scenes::kCorsair) return;
    if (!gameObject->CompareTag("Player")) return;
    engine::Transform* t = transform();
    auto* body = GetComponent<engine::Rigidbody>();
    const float dt = engine::Time::fixedDeltaTime;
    Vector3 p = t->position();
    X = engine::Mathf::Clamp(p.x, X1, X2);
    Z = engine::Mathf::Clamp(p.z, Z1, Z2);
    tTime -= dt;
    colTime -= dt;
    // Restarting colTime here brings the levelling below into this same step when the ship is
    // inside the field; it sets the height to 0, so the countdown can then run out.
    if (p.y > 0.01f || p.y < -0.01f) tTime = colTime = 2;
    rotY = t->eulerAngles().y;
    if (p.x == X && p.z == Z) {
        if (collided) speed = -3;
        if (body) body->SetVelocity(t->forward() * speed);
        if (colTime > 0) {
            if (body) {
                body->SetVelocity(t->forward() * (-speed) * 12.0f);
                body->SetAngularVelocity({0, 0, 0});
                body->Sleep();
            }
            t->SetEulerAngles({0, rotY, 0});
            Vector3 q = t->position();
            t->SetPosition({q.x, 0, q.z});
        }
        // The velocity was set above, so while contact lasts each step still backs off at -3; the
        // stored speed drives the ship only after contact has ended and tTime has run out.
        if (tTime <= 0) {
            tTime = 0;
            speed = engine::PersistentStore::GetFloat(keys::kSpeedPlayer);
            t->SetEulerAngles({0, rotY, 0});
        }
    } else {
        // The goal lies at the ship's own height, so the ship is not steered up or down, and each
        // step covers only a small fraction of the turn, which swings it round gradually.
        Vector3 toMiddle = Vector3(0, p.y, 0) - p;
        t->SetRotation(engine::Quat::Slerp(t->rotation(), engine::Quat::LookRotation(toMiddle), dt * 0.6f));
        if (body) body->SetVelocity(t->forward() * speed);
    }
}

void PlayerMove::OnCollisionEnter(const engine::Collision& c) {
    if (!c.gameObject) return;
    if (c.gameObject->CompareTag("Enemy")) {
        collided = true;
        tTime = 2;
        colTime = 2;
    } else if (c.gameObject->CompareTag("Bullet")) {
        // colTime is left alone, so a projectile makes the ship back off without the hold that
        // follows touching an enemy.
        collided = true;
        tTime = 1;
    }
}

void PlayerMove::OnCollisionExit(const engine::Collision&) { collided = false; }

// One camera is switched on before the other goes off, and the listener changes over with it, so
// sound is heard from the view on screen; when muted, SetListener keeps the new one off too.
void PlayerMove::ToggleCamera() {
    if (!goMainCamera || !goCinemaCamera) return;
    if (cinemaCam) {
        goCinemaCamera->enabled = true;
        SetListener(goCinemaCamera, true);
        goCinemaSkybox->skyMaterial = sk;
        goCinemaCamera->depth = goMainCamera->depth + 1;
        goMainCamera->enabled = false;
        if (auto* l = goMainCamera->GetComponent<engine::AudioListener>()) l->enabled = false;
        cinemaCam = false;
    } else {
        goMainCamera->enabled = true;
        SetListener(goMainCamera, true);
        if (auto* l = goCinemaCamera->GetComponent<engine::AudioListener>()) l->enabled = false;
        goCinemaCamera->depth = goMainCamera->depth + 1;
        goCinemaCamera->enabled = false;
        cinemaCam = true;
    }
}
