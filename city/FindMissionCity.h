#pragma once
#include "engine/Engine.h"

// The mission panel's Find button (on "CanvasMission/Panel/Panel/Detail"):
// centres the map camera on the current mission's city (strategic map) or on
// its target (city) and closes the panel.
class FindMissionCity : public engine::Component {
public:
    void Start() override;

private:
    void FindCityMission();
    void FindTargetMission();
    // Centres the main camera on the object named by the store key; false when there is nothing to find.
    bool CentreOn(const char* key);
};
