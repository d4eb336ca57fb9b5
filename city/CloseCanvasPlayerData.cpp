/*
 * Wires two close buttons through PanelParts at start: the fleet panel's own and that of the
 * message box inside it.
 */
#include "city/CloseCanvasPlayerData.h"

#include "panels/PanelParts.h"

REGISTER_COMPONENT(CloseCanvasPlayerData);

void CloseCanvasPlayerData::Start() {
    PanelParts::WireClose("CloseCanvasPlayerData", "CanvasPlayerData");
    PanelParts::WireMessageBox("CloseCanvasPlayerData", "CanvasPlayerData/Panel/Panel/CanvasMsg",
                               "CanvasPlayerData/Panel/Panel/CanvasMsg/Panel/btnCloseMsg");
}
