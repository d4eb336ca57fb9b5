#include "world/MainCameraMoving.h"

#include "core/Names.h"
#include "core/StoreKeys.h"

#include <algorithm>

REGISTER_COMPONENT(MainCameraMoving);

using engine::PersistentStore;
using engine::Vector3;

void MainCameraMoving::Deserialize(const engine::Settings& s) { s.Read("dragSpeed", dragSpeed); }

void MainCameraMoving::Awake() {
    currentScene = engine::SceneManager::ActiveSceneName();
    if (currentScene == scenes::kMap) {
        minX = -60; maxX = 60; minZ = -75; maxZ = 75;
    } else {
        minX = -45; maxX = 45; minZ = -63; maxZ = 63;
    }
}

void MainCameraMoving::MoveTo(float x, float zPos) {
    Vector3 p = transform()->position();
    transform()->SetPosition({x, p.y, zPos});
}

void MainCameraMoving::Start() {
    if (currentScene == scenes::kMap) {
        // Entering a city from the map always starts at the city's own view.
        PersistentStore::DeleteKey(keys::kCityCameraPosX);
        PersistentStore::DeleteKey(keys::kCityCameraPosZ);
        posX = PersistentStore::GetFloat(keys::kMapCameraPosX);
        posZ = PersistentStore::GetFloat(keys::kMapCameraPosZ);
        if (posX == 0.0f && posZ == 0.0f) {
            posX = kFirstX;
            posZ = kFirstZ;
            MoveTo(posX, posZ);
        }
        if (posX != 0.0f && posZ != 0.0f) MoveTo(posX, posZ);
    } else if (currentScene == scenes::kCity) {
        posX = PersistentStore::GetFloat(keys::kCityCameraPosX);
        posZ = PersistentStore::GetFloat(keys::kCityCameraPosZ);
        if (posX != 0.0f && posZ != 0.0f) MoveTo(posX, posZ);
    }
}

void MainCameraMoving::Update() {
    // The right stick, or W A S D, scroll the map: a full push crosses half the view a second.
    engine::Vector2 push = engine::Input::PadStick(1);
    if (engine::Input::GetKey("W")) push.y += 1;
    if (engine::Input::GetKey("S")) push.y -= 1;
    if (engine::Input::GetKey("D")) push.x += 1;
    if (engine::Input::GetKey("A")) push.x -= 1;
    if (push.x != 0 || push.y != 0) {
        const float step = 0.5f * dragSpeed * engine::Time::deltaTime;
        transform()->Translate({std::clamp(push.x, -1.0f, 1.0f) * step, 0, std::clamp(push.y, -1.0f, 1.0f) * step},
                               true);
    }
    engine::Vector2 pointer = engine::Input::mousePosition();
    Vector3 now{pointer.x, pointer.y, 0};
    if (engine::Input::GetMouseButtonDown(0)) {
        oldPosition = now;
        pressSeen = true;
        return;
    }
    // Only a press that began in this scene drags it: the one that chose the
    // city on the map is still held when the city's waters open.
    if (!engine::Input::GetMouseButton(0)) pressSeen = false;
    if (!pressSeen || now == oldPosition) return;
    Vector3 diff = oldPosition - now;
    float vx = diff.x / static_cast<float>(std::max(1, engine::Screen::width));
    float vy = diff.y / static_cast<float>(std::max(1, engine::Screen::height));
    transform()->Translate({vx * dragSpeed, 0, vy * dragSpeed}, true);
    oldPosition = now;
}

void MainCameraMoving::LateUpdate() {
    Vector3 p = transform()->position();
    // std::clamp needs min <= max, which both cases in Awake satisfy. On the map an x of 63
    // becomes 60.
    float x = std::clamp(p.x, minX, maxX);
    float zPos = std::clamp(p.z, minZ, maxZ);
    if (x != p.x || zPos != p.z) transform()->SetPosition({x, p.y, zPos});
}
