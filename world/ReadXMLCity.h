#pragma once
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "world/LayoutRecord.h"

// Lays out the waters of the city being entered from its layout file, then
// takes away what the player has beaten and the mission targets above the
// player's level.
class ReadXMLCity : public engine::Component, public layout::RecordFields {
public:
    std::string s_cityfile;
    int i_level = 0;
    std::string s_level, s_target, s_target_done, s_go;
    engine::GameObject* GO = nullptr;
    std::optional<engine::ElementScan> reader;

    static constexpr const char* kCityFolder = "XML_Store/XML_city/";
    static constexpr const char* kTemplates = "SceneCity/Sprites/Prefabs/";
    static constexpr const char* kMissionList = "XML_Store/XML_mission/missionlist";

    void Start() override;

private:
    void LoadCity();
    void PlaceRecord(const std::string& element);
    void RemoveBeaten(const char* tag);
    void RemoveMissionTargets();
};
