#pragma once
#include <optional>
#include <string>

#include "core/Names.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"

// Strategic map: a touch on a city icon enters that city when the player's
// level is high enough, and tells the player the required level otherwise.
class ClickCity : public engine::Component {
public:
    engine::Ray ray;
    engine::RaycastHit hit;
    std::string s_city;
    std::string s_id, s_name, s_gomap, s_level, s_scene, s_xmlfile, s_sound, s_sound_name;
    std::optional<engine::ElementScan> reader;
    int i_level = 0;
    int i_city_level = 0;

    void Start() override;
    void Update() override;

    int GetCityLevel(const std::string& s_city1);
    void GetSceneName();
    int GetPlayerLevel();

private:
    void ShowLevelMessage();
};
