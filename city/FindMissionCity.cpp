/*
 * Handles the mission panel's Find button. On the strategic map it first tries to centre the
 * camera on the mission's city; if that fails, it searches the region layouts for the city, checks
 * the player's level, stores the region and camera position and reloads the map. In the city scene
 * it only centres on the mission's target. The mission names and the hand-over to the reloaded map
 * both go through the persistent store.
 */
#include "city/FindMissionCity.h"

#include <optional>
#include <vector>

#include "city/CanvasUI.h"
#include "core/MessageBox.h"
#include "core/Names.h"
#include "core/StoreKeys.h"
#include "engine/resources/Resources.h"
#include "panels/PanelSwitch.h"

REGISTER_COMPONENT(FindMissionCity);

using engine::GameObject;
using engine::PersistentStore;

namespace {
constexpr const char* kRegionList = "XML_Store/XML_region/regionlist";
constexpr const char* kRegionFolder = "XML_Store/XML_region/";

// The region whose layout places a city, with where it places it.
struct CityRegion {
    std::string layout;  // the region list's "xmlfile", also the "region" key's value
    // Kept as text so that it is parsed only for the region about to be opened; a malformed level
    // elsewhere in the list does no harm.
    std::string level;   // the region list's "level", as written
    float x = 0, z = 0;
};

// Collects the regions first, then scans their layouts in list order. The first region that places
// the city wins, and nullopt means that none does.
std::optional<CityRegion> RegionOf(const std::string& city) {
    std::vector<CityRegion> regions;
    engine::ElementScan list(kRegionList);
    while (list.Next())
        if (!list.IsEnd() && list.Name() == "region")
            if (auto file = list.Attr("xmlfile")) regions.push_back({*file, list.Attr("level").value_or("")});
    for (CityRegion& r : regions) {
        // A region without a layout (not ready yet) places no city.
        if (!engine::Resources::IsSafePath(kRegionFolder + r.layout) ||
            !engine::Resources::Find(kRegionFolder + r.layout, ".xml"))
            continue;
        engine::ElementScan layout(kRegionFolder + r.layout);
        bool found = false;
        // The scan runs to the end of the layout, so if the city is listed twice the later
        // position is the one returned.
        while (layout.Next()) {
            if (layout.IsEnd() || layout.Name() != "city" || layout.Attr("name") != city) continue;
            r.x = layout.Float("PosX");
            r.z = layout.Float("PosZ");
            found = true;
        }
        if (found) return r;
    }
    return std::nullopt;
}
}  // namespace

void FindMissionCity::Start() {
    engine::Transform* find = transform()->Find("btnFind");
    auto* button = find ? find->gameObject->GetComponent<engine::Button>() : nullptr;
    if (!button) {
        engine::Log::Error("FindMissionCity: \"" + gameObject->Path() + "/btnFind\" is missing");
        return;
    }
    button->onClick.AddListener([this] {
        // The scene is read at each tap, and in scenes other than these two the button does
        // nothing.
        std::string scene = engine::SceneManager::ActiveSceneName();
        if (scene == scenes::kMap) FindCityMission();
        else if (scene == scenes::kCity) FindTargetMission();
    });
}

void FindMissionCity::FindCityMission() {
    // False also covers an empty key, which is why the name is read again and checked before the
    // regions are searched.
    if (CentreOn(keys::kMissionCity)) return;
    const std::string city = PersistentStore::GetString(keys::kMissionCity);
    if (!city.empty()) OpenRegionOf(city);
}

void FindMissionCity::OpenRegionOf(const std::string& city) {
    std::optional<CityRegion> region = RegionOf(city);
    std::string current = PersistentStore::GetString(keys::kRegion);
    // An unset region counts as "Egypt", so a city placed in the "Egypt" layout then matches the
    // current region and causes no reload.
    if (current.empty()) current = "Egypt";
    // Not placed anywhere, or placed in this region and gone (such as a city the scene leaves out).
    if (!region || region->layout == current) return;
    auto level = engine::ElementScan::ParseInt(region->level);
    if (!level)
        throw engine::DataError("region list: \"level\" of \"" + region->layout + "\" is not an integer (\"" +
                                region->level + "\")");
    // With a required level of 3, a player at 2 gets the message and the store stays untouched,
    // while a player at 3 passes.
    if (PersistentStore::GetInt(keys::kLevel) < *level) {
        if (MessageBox* message = MessageBox::InScene("FindMissionCity"))
            message->OpenMessageCityLevel("Herald13v1", "level is insufficient. Level required", *level);
        return;
    }
    // The map lays out the stored region when it starts, its camera where the store says.
    PersistentStore::Batch batch;
    PersistentStore::SetString(keys::kRegion, region->layout);
    PersistentStore::SetFloat(keys::kMapCameraPosX, region->x);
    PersistentStore::SetFloat(keys::kMapCameraPosZ, region->z);
    // Loaded last, because the map reads the region and camera position written above when it
    // starts.
    engine::SceneManager::LoadScene(scenes::kMap);
}

void FindMissionCity::FindTargetMission() { CentreOn(keys::kMissionTarget); }

// Moves the camera and closes the mission panel only when both the named object and a main camera
// exist; otherwise nothing changes and the caller gets false.
bool FindMissionCity::CentreOn(const char* key) {
    std::string name = PersistentStore::GetString(key);
    if (name.empty()) return false;
    GameObject* target = GameObject::Find(name);
    engine::Camera* cam = engine::Camera::main();
    if (!target || !cam) {
        engine::Log::Info("FindMissionCity: \"" + name + "\" is not in this scene");
        return false;
    }
    engine::Vector3 at = target->transform->position();
    engine::Vector3 p = cam->transform()->position();
    // The camera keeps its own height: from (10, 30, 5) with a target at (42, 0, 17) it goes to
    // (42, 30, 17).
    cam->transform()->SetPosition({at.x, p.y, at.z});
    PanelSwitch::SetMapDragging(true);
    PanelSwitch::Show("CanvasMission", false);
    return true;
}
