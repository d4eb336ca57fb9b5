#pragma once
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "world/LayoutRecord.h"

// Lays out the strategic map of the stored region from its layout file, and
// lets beaten battle enemies and corsairs return once enough time has passed
// since the map's first start.
class ReadXMLRegion : public engine::Component, public layout::RecordFields {
public:
    std::string s_region;
    engine::GameObject* GO = nullptr;
    std::optional<engine::ElementScan> reader;

    static constexpr const char* kRegionFolder = "XML_Store/XML_region/";
    static constexpr const char* kMapTemplates = "StrategicMap/Prefab/";
    static constexpr const char* kTerrainTemplates = "SceneCity/Sprites/Prefabs/";
    static constexpr const char* kCityIcons = "StrategicMap/Sprites/ico_city/";
    static constexpr const char* kBattleList = "XML_Store/XML_enemy/BattleScene/battlelist";
    static constexpr const char* kCorsairList = "XML_Store/XML_enemy/CorsairScene/corsairlist";

    void Start() override;
    void LoadRegion();
    void ClearScene();

private:
    void ReturnBeatenEnemies();
    void PlaceRecord(const std::string& element);
};
