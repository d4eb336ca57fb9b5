#pragma once
// Sits on the sea's collider: ships (tagged "Enemy" or "Player") pass through
// it from their first contact on, while everything else (shots) still hits it.
#include "engine/scene/Component.h"

class OceanScript : public engine::Component {
public:
    void OnCollisionEnter(const engine::Collision& collision) override;
};
