/*
 * Moves its object in FixedUpdate, turns it in Update and switches cameras on a button press.
 * Start collects both cameras and attaches the button listeners, and a missing canvas, button or
 * cinema camera is tolerated.
 */
#include "battle/MovingPlayer5.h"

#include "battle/PlayerMove.h"

REGISTER_COMPONENT(MovingPlayer5);

void MovingPlayer5::Start() {
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetVelocity({speed, 0, 0});
    goMainCamera = engine::Camera::main();
    engine::Transform* cine = transform()->Find("ShotButton1/goShoot1/CinemaCamera");
    goCinemaCamera = cine ? cine->gameObject->GetComponent<engine::Camera>() : nullptr;
    engine::GameObject* canvas = engine::GameObject::Find(PlayerMove::kCanvas);
    auto button = [canvas](const char* path) -> engine::Button* {
        engine::Transform* t = canvas ? canvas->transform->Find(path) : nullptr;
        return t ? t->gameObject->GetComponent<engine::Button>() : nullptr;
    };
    if (auto* b = button(PlayerMove::kBtnLeft)) b->onClick.AddListener([] {});
    if (auto* b = button(PlayerMove::kBtnRight)) b->onClick.AddListener([] {});
    if (auto* b = button(PlayerMove::kBtnCinema)) b->onClick.AddListener([this] { ToggleCamera(); });
}

// The angles are applied once per frame without scaling by time, so the turning rate follows the
// frame rate.
void MovingPlayer5::Update() { transform()->Rotate({rotX, rotY, rotZ}); }

void MovingPlayer5::FixedUpdate() {
    speed = engine::Random::Range(4.0f, 7.0f);
    // A speed of 5 with a physics step of 0.02 s moves the object 0.1 units.
    transform()->Translate(transform()->forward() * speed * engine::Time::fixedDeltaTime, true);
}

void MovingPlayer5::ToggleCamera() {
    if (!goMainCamera || !goCinemaCamera) return;
    // True means the main camera is showing and the next press goes to the cinema camera. In both
    // directions the new camera is enabled before the old one is disabled, so one is always on.
    if (cinemaCam) {
        goCinemaCamera->enabled = true;
        goCinemaCamera->depth = goMainCamera->depth + 1;
        goMainCamera->enabled = false;
        cinemaCam = false;
    } else {
        goMainCamera->enabled = true;
        goCinemaCamera->depth = goMainCamera->depth - 1;
        goCinemaCamera->enabled = false;
        cinemaCam = true;
    }
}
