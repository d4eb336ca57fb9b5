#pragma once
// The open-sea battles' main camera: it follows the player's ship from behind
// and above as FollowCamera4 does, but turns to keep the nearest enemy in the
// picture too. With an enemy in reach it looks along the bearing to that enemy,
// held within `frameTurn` degrees of the ship's heading side, so the ship sits
// in the foreground and the enemy ahead of it; with none it looks along the
// ship's heading. It stands back further when the two are close, so both fit.
// Scene settings: "distance", "height", "heightDamping", "rotationDamping",
// "frameRange" (enemies further away are not framed), "frameTurn".
#include "engine/Engine.h"

class BattleCamera : public engine::Component {
public:
    float distance = 34.0f;
    float height = 13.0f;
    float heightDamping = 2.0f;
    float rotationDamping = 2.0f;
    float frameRange = 320.0f;
    float frameTurn = 18.0f;

    // The enemy kept in the picture this frame (nullptr when none is framed).
    engine::GameObject* framed() const { return framed_; }
    // The scene's battle camera, if it has one.
    static BattleCamera* Active();
    // The camera the player is looking through: the main camera, or the bow
    // view while that is on; nullptr when neither is.
    static engine::Camera* ViewCamera();

    void Deserialize(const engine::Settings& s) override;
    void LateUpdate() override;

private:
    engine::Handle<engine::GameObject> framed_;
    bool placed_ = false;
    float yaw_ = 0, y_ = 0;
};
