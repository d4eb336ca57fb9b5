/*
 * Registers the preferred focus buttons of the named panels while the program initialises its
 * statics, so no caller has to do it.
 */
#include "city/PanelFocus.h"

#include "engine/Engine.h"

namespace panelfocus {

void Register() {
    using engine::KeyFocus;
    KeyFocus::PreferMain("CanvasUI", {"btnMission", "btnShipyard"});
    KeyFocus::PreferMain("CanvasShipyard", {"btnBuy", "btnSell"});
    KeyFocus::PreferMain("CanvasMission", {"btn", "btnFind"});
    KeyFocus::PreferMain("CanvasPlayerData", {"btnSelect"});
    KeyFocus::PreferMain("CanvasSystemSettings", {"btnAudio"});
    // What erases progress is never the answer a stray press gives.
    KeyFocus::PreferMain("CanvasResetConfirm", {"btnCancelReset"});
    KeyFocus::PreferMain("CanvasPause", {"btnContinue"});
}

namespace {
// The comma expression runs Register and yields true; nothing reads the constant, it exists for
// that call.
[[maybe_unused]] const bool registered = (Register(), true);
}

}  // namespace panelfocus
