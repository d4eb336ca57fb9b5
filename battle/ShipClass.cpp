/*
 * Answers how many bow and side weapons a ship template has by searching one fixed table, and
 * gives 0 for a name that is not in it.
 */
#include "battle/ShipClass.h"

#include <array>
#include <string_view>

namespace {
struct Entry {
    std::string_view name;
    int bow, side;
};
// The side figure counts one side: goEgyptPentera1 has 2 bow weapons and 4 + 4 at the sides, the
// most that the eight places of ShipWeapons::goSFirePoint can hold.
constexpr std::array<Entry, 16> kClasses{{
    {"goEgyptBoat1", 1, 0},         {"goEgyptLightBoat1", 1, 0},     {"goEgyptHeavyBoat1", 2, 0},
    {"goEgyptBireme1", 2, 0},       {"goEgyptBireme2", 2, 0},        {"goPirateHeavyBoat1", 2, 0},
    {"goEgyptCataphract1", 2, 0},   {"goEgyptMyoparone1", 2, 0},     {"goEgyptMyoparone2", 2, 0},
    {"goEgyptShallop1", 2, 2},      {"goEgyptTriera1", 2, 2},        {"goPirateShallop1", 2, 2},
    {"goEgyptHeavyShallop1", 2, 3}, {"goEgyptTetrera1", 2, 3},       {"goPirateHeavyShallop1", 2, 3},
    {"goEgyptPentera1", 2, 4},
}};

const Entry* Lookup(const std::string& prefab) {
    for (const Entry& e : kClasses)
        if (e.name == prefab) return &e;
    return nullptr;
}
}  // namespace

int ShipClass::BowWeapons(const std::string& prefab) {
    const Entry* e = Lookup(prefab);
    return e ? e->bow : 0;
}

int ShipClass::SideWeapons(const std::string& prefab) {
    const Entry* e = Lookup(prefab);
    return e ? e->side : 0;
}
