/*
 * Wires two close buttons through PanelParts at start: the shipyard's own and that of its message
 * box.
 */
#include "city/CloseShipyard.h"

#include "panels/PanelParts.h"

REGISTER_COMPONENT(CloseShipyard);

void CloseShipyard::Start() {
    PanelParts::WireClose("CloseShipyard", "CanvasShipyard");
    PanelParts::WireMessageBox("CloseShipyard", "CanvasShipyard/Panel/Panel/CanvasMsg",
                               "CanvasShipyard/Panel/Panel/CanvasMsg/Panel/btnCloseMsg");
}
