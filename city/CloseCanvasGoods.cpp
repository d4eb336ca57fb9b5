/*
 * Has PanelParts wire the goods panel's close button at start.
 */
#include "city/CloseCanvasGoods.h"

#include "panels/PanelParts.h"

REGISTER_COMPONENT(CloseCanvasGoods);

void CloseCanvasGoods::Start() { PanelParts::WireClose("CloseCanvasGoods", "CanvasGoods"); }
