#pragma once
// Scenes holding the city menu with its fleet, shipyard, goods and mission
// panels, over the game's own data ("panels") or small data files made for
// edge cases ("paneldata"). The map has the city objects "goHeliopolis" and
// "goSais", the city the mission targets "goMission5Target1" and "goMission4Target1".
#include <string>
#include <vector>

#include "engine/store/PersistentStore.h"
#include "engine/testing/GameHarness.h"
#include "engine/ui/Canvas.h"

namespace paneltest {

inline engine::testing::HarnessOptions Panels(const std::string& root = "panels") {
    engine::testing::HarnessOptions o;
    o.contentRoot = std::string(GALLEYS_TEST_FIXTURES) + "/city/" + root;
    return o;
}

// A store past its first start: the starting boat in slot 1, selected, and English.
inline void PlayedStore() {
    using engine::PersistentStore;
    PersistentStore::SetInt("prefab_id", 1);
    PersistentStore::SetString("prefab1", "goEgyptBoat1");
    PersistentStore::SetString("prefab2", "");
    PersistentStore::SetString("prefab3", "");
    PersistentStore::SetString("language", "English");
    PersistentStore::SetString("langfile", "english");
}

inline void Slots(const std::string& a, const std::string& b, const std::string& c, int selected) {
    using engine::PersistentStore;
    PersistentStore::SetString("prefab1", a);
    PersistentStore::SetString("prefab2", b);
    PersistentStore::SetString("prefab3", c);
    PersistentStore::SetInt("prefab_id", selected);
}

inline bool CanvasOn(const engine::testing::GameHarness& h, const std::string& path) {
    engine::GameObject* go = h.Find(path);
    auto* canvas = go ? go->GetComponent<engine::Canvas>() : nullptr;
    return canvas && canvas->enabled;
}

// Names of the active children of a list's content, in order.
inline std::vector<std::string> Items(const engine::testing::GameHarness& h, const std::string& content) {
    std::vector<std::string> names;
    if (engine::GameObject* go = h.Find(content))
        for (engine::Transform* c : go->transform->children())
            if (c->gameObject->activeSelf() && !c->gameObject->destroyRequested()) names.push_back(c->gameObject->name);
    return names;
}

inline constexpr const char* kOpenFleet = "CanvasUI/ScrollViewRight/Viewport/Content/ImagePrefab1/btnPlayerData";
inline constexpr const char* kOpenShipyard = "CanvasUI/ScrollViewRight/Viewport/Content/ImagePrefab2/btnShipyard";
inline constexpr const char* kOpenGoods = "CanvasUI/ScrollViewRight/Viewport/Content/ImagePrefab3/btnGoods";
inline constexpr const char* kOpenMission = "CanvasUI/ScrollViewLeft/Viewport/Content/ImagePrefab2/btnMission";
inline constexpr const char* kSilver = "CanvasUI/ScrollViewUp/ContentCenter/p_money/t_silver";
inline constexpr const char* kGold = "CanvasUI/ScrollViewUp/ContentCenter/p_money/t_gold";

}  // namespace paneltest
