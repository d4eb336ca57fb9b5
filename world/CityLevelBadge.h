#pragma once
#include <optional>
#include <string>

#include "core/Names.h"
#include "engine/Engine.h"
#include "engine/render/SpriteRenderer.h"

// The padlock on a city icon of the strategic map: shown, with the level the
// city asks for, while the player's level is below it; the icon itself is
// dimmed meanwhile. Sits on a child of the icon, whose name is the city's "gomap".
class CityLevelBadge : public engine::Component {
public:
    std::string s_city;
    int i_city_level = 0;  // the city list's "level"; 0 when the city is not listed
    int i_level = -1;      // the player's level last seen
    std::optional<engine::ElementScan> reader;

    static constexpr const char* kLockPictures = "StrategicMap/Sprites/ico_city/lock";
    static constexpr int kNumberedLocks = 20;
    static constexpr float kPixelsPerUnit = 40.0f;  // lock_1 .. lock_20; above that a plain padlock

    void Start() override;
    // The level can rise on the map (a reward credited there): follow it.
    void Update() override;
    bool locked() const { return i_level < i_city_level; }

private:
    void Show();
};
