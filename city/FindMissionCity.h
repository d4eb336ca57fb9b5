#pragma once
#include <string>

#include "engine/Engine.h"

// The mission panel's Find button (on "CanvasMission/Panel/Panel/Detail"):
// centres the map camera on the current mission's city (strategic map) or on
// its target (city) and closes the panel. A city of another region opens that
// region on the map, centred on the city, as the region picker would; a region
// above the player's level says so in a message instead.
class FindMissionCity : public engine::Component {
public:
    void Start() override;

private:
    void FindCityMission();
    void FindTargetMission();
    // Centres the main camera on the object named by the store key; false when there is nothing to find.
    bool CentreOn(const char* key);
    // The mission's city lies in another region: opens it there, or explains why not.
    void OpenRegionOf(const std::string& city);
};
