#pragma once
// A ship's armament as its template name tells it. Every battle component that
// sets up, aims or fires by class asks here, so the class table lives in one place.
#include <string>

class ShipClass {
public:
    // 0, 1 or 2 bow weapons ("goShoot1", "goShoot2").
    static int BowWeapons(const std::string& prefab);
    // 0, 2, 3 or 4 side weapons per side ("goLSShoot1".., "goRSShoot1"..).
    static int SideWeapons(const std::string& prefab);
    static bool Armed(const std::string& prefab) { return BowWeapons(prefab) > 0; }
};
