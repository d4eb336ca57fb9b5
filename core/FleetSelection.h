#pragma once
// The selected fleet slot ("prefab_id") always names a ship the game can
// sail. Made so at every scene start: a selection that is missing, out of
// range, on an empty slot, or on a ship whose template is gone moves to the
// first slot with a known ship, with one log line.
#include <string>

namespace FleetSelection {

inline constexpr const char* kShipTemplates = "BattleScene/Prefab_ship/";

// True when the slot's ship has a ship template in the content.
bool KnownShip(const std::string& prefab);
// Puts "prefab_id" right when it needs it; the slot selected afterwards, 0
// when no slot holds a known ship (the store is then left as it is).
int MakeValid();

}  // namespace FleetSelection
