/*
 * Has PanelParts wire the mission panel's close button at start.
 */
#include "city/CloseMission.h"

#include "panels/PanelParts.h"

REGISTER_COMPONENT(CloseMission);

void CloseMission::Start() { PanelParts::WireClose("CloseMission", "CanvasMission"); }
