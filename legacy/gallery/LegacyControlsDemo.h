#pragma once
#include <string>

#include "engine/Engine.h"

// Development scene helper ("Legacy"): a row of GUI buttons that picks which
// of the old control schemes steers the ship, and a line telling the ship's
// heading, speed and the weapon stored in "id_weap".
//
// Scene settings: "ship" (object path), "label" (a text mesh path that shows
// the scheme's name and floats above the ship, upright however it turns),
// "scheme" (the component type steering at the start).
class LegacyControlsDemo : public engine::Component {
public:
    static constexpr const char* kSchemes[] = {"MovePlayer", "MovePlayer1", "MovePlayerv05092018", "MovePlayer0"};

    std::string shipPath = "goPlayer";
    std::string labelPath;
    std::string scheme = "MovePlayer1";

    void Deserialize(const engine::Settings& s) override;
    void Start() override;
    void Update() override;
    void OnGUI() override;
    // Switches the ship's schemes so that only `name` is on; the ship stops.
    void Pick(const std::string& name);

private:
    engine::GameObject* ship_ = nullptr;
    engine::GameObject* label_ = nullptr;
    engine::Vector3 labelOffset_{0, 0, 0};
};
