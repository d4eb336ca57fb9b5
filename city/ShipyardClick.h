#pragma once
#include <string>

#include "core/LocalizedTable.h"
#include "engine/Engine.h"

// A shipyard list item's button: shows its ship's detail sheet, beside the
// player's current ship, and makes it the ship that Buy buys. The card of
// the ship the shipyard opens on shows its sheet when it starts.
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

    // Shows ship idx on the sheet and stores it as "ship_id".
    void ShowDetail(int idx) { GetShipDetail(idx); }

private:
    void GetShipDetail(int idx);
    // The current ship's column: its type and figures, and each figure of the
    // shown ship coloured by whether it is better or worse.
    void CompareWithCurrent();
    std::string LocalizeTypeShip(const std::string& type) const { return loc_.LookupShipType(type); }
    LocalizedTable loc_;
    bool b_looked = false;
};
