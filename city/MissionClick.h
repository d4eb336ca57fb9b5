#pragma once
#include <string>

#include "engine/Engine.h"

// A mission list item's button: shows the mission's description and makes
// it the current mission, the one the Find button looks for.
class MissionClick : public engine::Component {
public:
    int index = 0;
    std::string s_langfile;
    std::string s_xmlfolder, s_city, s_target;
    engine::Text* t_text = nullptr;

    void Start() override;
    void GetMissionDetail(int idx);
};
