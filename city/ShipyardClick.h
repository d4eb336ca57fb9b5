#pragma once
#include <string>

#include "core/LocalizedTable.h"
#include "engine/Engine.h"

// A shipyard list item's button: shows its ship's detail sheet and makes it
// the ship that Buy buys. Every item shows ship 0 when it starts, so the
// sheet opens on the first ship.
class ShipyardClick : public engine::Component {
public:
    int index = 0;
    std::string s_type, s_health, s_speed, s_ballista, s_catapult, s_scorpio, s_silver, s_gold;
    engine::Text* g_type = nullptr;
    engine::Text* g_health = nullptr;
    engine::Text* g_speed = nullptr;
    engine::Text* g_ballista = nullptr;
    engine::Text* g_catapult = nullptr;
    engine::Text* g_scorpio = nullptr;
    engine::Text* g_silver = nullptr;
    engine::Text* g_gold = nullptr;
    // The sheet's picture of the ship, when the panel has one.
    engine::Image* g_img = nullptr;

    void Start() override;

private:
    void GetShipDetail(int idx);
    std::string LocalizeTypeShip(const std::string& type) const { return loc_.LookupShipType(type); }
    LocalizedTable loc_;
};
