#pragma once
// A firing arc beside a ship (trigger volume "goFireDirect"): set while an
// opposing ship's collider is inside it. The arc's sprite is made invisible
// once the ship has its role.
#include "engine/Engine.h"

class RSShootDetect : public engine::Component {
public:
    bool rsShootReady = false;
    engine::GameObject* rootGO = nullptr;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool Opposing(engine::Collider& other) const;
};
