#pragma once
// Scenes holding the city menu with its fleet, shipyard, goods and mission
// panels, over the game's own data ("panels") or small data files made for
// edge cases ("paneldata"). The map has the city objects "goHeliopolis" and
// "goSais", the city the mission targets "goMission5Target1" and "goMission4Target1".
#include <string>
#include <vector>

#include "engine/store/PersistentStore.h"
#include "tests/support/HarnessFixture.h"

namespace paneltest {

using testsupport::CanvasOn;
using testsupport::Items;

inline testsupport::Options Panels(const std::string& root = "panels") {
    return testsupport::Options::Fixture("city/" + root);
}

// A store past its first start: the starting boat in slot 1, selected, the other slots empty, and English.
inline void PlayedStore() { testsupport::PlayedStore({.emptyOtherSlots = true}); }

inline void Slots(const std::string& a, const std::string& b, const std::string& c, int selected) {
    using engine::PersistentStore;
    PersistentStore::SetString("prefab1", a);
    PersistentStore::SetString("prefab2", b);
    PersistentStore::SetString("prefab3", c);
    PersistentStore::SetInt("prefab_id", selected);
}


inline constexpr const char* kOpenFleet = "CanvasUI/ScrollViewRight/Viewport/Content/ImagePrefab1/btnPlayerData";
inline constexpr const char* kOpenShipyard = "CanvasUI/ScrollViewRight/Viewport/Content/ImagePrefab2/btnShipyard";
inline constexpr const char* kOpenGoods = "CanvasUI/ScrollViewRight/Viewport/Content/ImagePrefab3/btnGoods";
inline constexpr const char* kOpenMission = "CanvasUI/ScrollViewLeft/Viewport/Content/ImagePrefab2/btnMission";
// The trade questions of the fleet and the shipyard, and their answers.
inline constexpr const char* kFleetConfirm = "CanvasPlayerData/Panel/Panel/CanvasConfirm";
inline constexpr const char* kYardConfirm = "CanvasShipyard/Panel/Panel/CanvasConfirm";
inline std::string Yes(const char* box) { return std::string(box) + "/Panel/Image/btnYes"; }
inline std::string No(const char* box) { return std::string(box) + "/Panel/Image/btnNo"; }
inline std::string Question(const char* box) { return std::string(box) + "/Panel/Image/Text"; }

inline constexpr const char* kSilver = "CanvasUI/ScrollViewUp/ContentCenter/p_money/t_silver";
inline constexpr const char* kGold = "CanvasUI/ScrollViewUp/ContentCenter/p_money/t_gold";

}  // namespace paneltest
