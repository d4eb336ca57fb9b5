#pragma once
// A camera that follows a ship from behind and turns with it: the heading and
// the height ease towards the ship's, the camera stands `distance` behind it
// and looks at it. Without a target it takes "goPlayer" as soon as it exists.
// Scene settings: "target" (object path), "distance", "height", "heightDamping", "rotationDamping".
#include <string>

#include "engine/Engine.h"

class FollowCamera4 : public engine::Component {
public:
    engine::Handle<engine::GameObject> target;
    float distance = 10.0f;
    float height = 5.0f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;

    void Deserialize(const engine::Settings& s) override;
    void Start() override;
    void LateUpdate() override;

protected:
    // The unit direction from the camera towards the ship, horizontal part, for the eased heading.
    virtual engine::Vector3 Behind(float yaw) const;
    // Whether the camera looks up "goPlayer" while it has no target.
    virtual bool FindsPlayer() const { return true; }
    std::string targetPath_;
};
