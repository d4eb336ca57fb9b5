#pragma once
#include <string>

#include "engine/Engine.h"

// The map camera: dragged with one finger within the scene's bounds (or
// scrolled with a pad's right stick or W A S D), and put
// back where the player left it when the scene is loaded again. Panels switch
// it off while they are open ("map dragging").
class MainCameraMoving : public engine::Component {
public:
    float speed = 1.0f;
    engine::Vector3 target{0, 0, 0};
    engine::Vector3 plane{0, 0, 0};
    engine::Vector3 hit_position{0, 0, 0};
    engine::Vector3 current_position{0, 0, 0};
    engine::Vector3 camera_position{0, 0, 0};
    float z = 0.0f;
    float dragSpeed = 40.0f;
    engine::Vector3 oldPosition{0, 0, 0};  // pointer position of the previous frame
    bool pressSeen = false;                 // the held press began in this scene
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    std::string currentScene;
    float posX = 0, posZ = 0;  // restored position

    // Where a fresh map (no saved position) looks first.
    static constexpr float kFirstX = -12.0f;
    static constexpr float kFirstZ = 40.0f;

    void Deserialize(const engine::Settings& s) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void MoveTo(float x, float zPos);
};
