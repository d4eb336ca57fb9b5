/*
 * Leaves the wiring of the mission panel's close button to PanelParts at start.
 */
#include "city/CloseMission.h"

#include "city/PanelParts.h"

REGISTER_COMPONENT(CloseMission);

void CloseMission::Start() { PanelParts::WireClose("CloseMission", "CanvasMission"); }
