#pragma once
#include <string>

#include "engine/Engine.h"

// The mission panel's list "CanvasMission/Panel/Panel/ScrollView": on the
// strategic map every mission the player's level allows, in a city only that
// city's; completed missions (target "dead") are never listed. Built once.
class MissionAdapter : public engine::Component {
public:
    std::string s_langfile, s_gomap;
    int i_level = 0;
    std::string s_xmlfolder;  // text file of the mission being listed
    std::string s_title, s_text;

    static constexpr const char* kMissionList = "XML_Store/XML_mission/missionlist";
    static constexpr const char* kItemTemplate = "Canvas/Mission/Prefab/ItemMission";
    static constexpr const char* kContent = "CanvasMission/Panel/Panel/ScrollView/Content";

    void Start() override;

    // The title of the mission named s_name, from the text file of the mission being listed.
    std::string LocalizeTitle(const std::string& s_name);

    // A mission's text file in the given language.
    static std::string TextFile(const std::string& xmlfolder, const std::string& langfile) {
        return "XML_Store/XML_mission/" + xmlfolder + "/" + langfile;
    }

private:
    void BuildList(bool cityOnly);
};
