#pragma once
// What a hit looks and sounds like. It watches its ship's health: every drop
// flashes the hull, floats the damage lost as a number over the ship and
// plays the wood-hit sound; on the player's ship it also shakes the battle
// camera and makes the health in the top bar flash. The first time the ship
// is out of health it plays the sinking sound.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/ModelRenderer.h"

class HealthBar1;

class ShipFeedback : public engine::Component {
public:
    static constexpr float kFlashTime = 0.3f;
    static constexpr float kNumberTime = 1.3f;
    static constexpr float kMergeTime = 0.3f;  // a blow within this of the last adds to its number
    static constexpr const char* kHealthText =
        "CanvasUISceneBattle/Panel/ScrollViewUp/ContentCenter/p_health_ship/t_health_ship";

    struct Number {
        engine::Vector3 at;  // world position when shown
        int value = 0;
        float age = 0;
    };
    const std::vector<Number>& numbers() const { return numbers_; }
    float flashLeft() const { return flash_; }
    float healthFlashLeft() const { return healthFlash_; }

    void Update() override;
    void OnGUI() override;

private:
    void Hit(int lost);
    bool IsPlayer() const;

    HealthBar1* health_ = nullptr;
    engine::ModelRenderer* hull_ = nullptr;
    engine::Handle<engine::Text> healthText_;
    engine::Color healthColor_ = engine::Color::White();
    std::vector<Number> numbers_;
    int last_ = 0;
    bool seen_ = false;
    bool sunk_ = false;
    float flash_ = 0;
    float healthFlash_ = 0;
};
