#pragma once
// Follows a ship's ground position from above, keeping its own height, with
// critically damped smoothing. Scene settings: "target" (object path), "smoothTime".
#include <string>

#include "engine/Engine.h"

class FollowCameraTopDown : public engine::Component {
public:
    engine::Handle<engine::GameObject> target;
    float smoothTime = 0.3f;
    engine::Vector3 velocity{0, 0, 0};

    void Deserialize(const engine::Settings& s) override;
    void Start() override;
    void Update() override;

private:
    std::string targetPath_;
};
