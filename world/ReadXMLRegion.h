#pragma once
#include <optional>
#include <string>

#include "engine/Engine.h"

// Lays out the strategic map of the stored region from its layout file, and
// lets beaten battle enemies return once enough time has passed since the
// map's first start.
class ReadXMLRegion : public engine::Component {
public:
    // Attribute texts of the element being read, then their values.
    std::string s_id, s_name, s_prefab, s_ico, s_posX, s_posY, s_posZ, s_rotX, s_scaleX, s_scaleY, s_scaleZ,
        s_flipX, s_flipY, s_orderInLayer;
    float vposX = 0, vposY = 0, vposZ = 0, vrotX = 0, vscaleX = 1, vscaleY = 1, vscaleZ = 1;
    bool vflipX = false, vflipY = false;
    int vorderInLayer = 0;
    std::string s_region;
    engine::GameObject* GO = nullptr;
    std::optional<engine::ElementScan> reader;

    static constexpr const char* kRegionFolder = "XML_Store/XML_region/";
    static constexpr const char* kMapTemplates = "StrategicMap/Prefab/";
    static constexpr const char* kTerrainTemplates = "SceneCity/Sprites/Prefabs/";
    static constexpr const char* kCityIcons = "StrategicMap/Sprites/ico_city/";
    static constexpr const char* kBattleList = "XML_Store/XML_enemy/BattleScene/battlelist";

    void Start() override;
    void LoadRegion();
    void ClearScene();

private:
    void ReturnBeatenEnemies();
    void ReadRecord(const std::string& element);
    void PlaceRecord(const std::string& element);
};
