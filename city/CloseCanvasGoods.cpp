/*
 * Hands the wiring of the goods panel's close button to PanelParts at start and keeps no state.
 */
#include "city/CloseCanvasGoods.h"

#include "city/PanelParts.h"

REGISTER_COMPONENT(CloseCanvasGoods);

void CloseCanvasGoods::Start() { PanelParts::WireClose("CloseCanvasGoods", "CanvasGoods"); }
