#pragma once
#include <string>

#include "core/LocalizedTable.h"
#include "core/TextFormat.h"
#include "engine/Engine.h"

// The mission panel's list "CanvasMission/Panel/Panel/ScrollView": on the
// strategic map every mission the player's level allows, in a city only that
// city's; completed missions (target "dead") are never listed. Built once;
// the sheet of a list with nothing to take is written again each time the
// panel opens, since the purse and the chosen ship change under it.
// Each item says what the mission pays (gold, silver, score), the level it
// needs and the enemy ship; the missions of the next level follow, greyed,
// with the level they open at. With nothing to take, the sheet says what to
// do: which lane battles bring the next level, and a stronger ship to buy,
// and its Find button is greyed.
class MissionAdapter : public engine::Component {
public:
    std::string s_langfile, s_gomap;
    int i_level = 0;
    std::string s_xmlfolder;  // text file of the mission being listed
    std::string s_title, s_text;

    static constexpr const char* kMissionList = "XML_Store/XML_mission/missionlist";
    static constexpr const char* kItemTemplate = "Canvas/Mission/Prefab/ItemMission";
    static constexpr const char* kContent = "CanvasMission/Panel/Panel/ScrollView/Content";
    static constexpr const char* kPanel = "CanvasMission";
    static constexpr const char* kFind = "CanvasMission/Panel/Panel/Detail/btnFind";

    void Start() override;
    void Update() override;

    // The title of the mission named s_name, from the text file of the mission being listed.
    std::string LocalizeTitle(const std::string& s_name);

    // A mission's text file in the given language.
    static std::string TextFile(const std::string& xmlfolder, const std::string& langfile) {
        return "XML_Store/XML_mission/" + xmlfolder + "/" + langfile;
    }

    // Frames the item of mission id (and no other) in the list.
    static void MarkChosen(int id);

    // What the sheet says when no mission can be taken: the score to the next
    // level, and a stronger ship the shipyard sells. `lockedLeft`: missions wait at higher levels.
    std::string NothingToDo(bool lockedLeft) const;

private:
    struct Entry {
        std::string id, name, city, target, folder, gold;
        int number = 0, level = 0;
    };
    void BuildList(bool cityOnly);
    void AddItem(engine::GameObject* content, const Entry& e, bool locked);
    // The mission's battle: silver and score it pays, and the enemy's ship type.
    void Reward(const Entry& e, std::string& silver, std::string& score, std::string& enemy) const;
    LocalizedTable loc_;
    textformat::NumberStyle style_;
    bool nothingOpen_ = false, lockedLeft_ = false, shown_ = false;
};
