/*
 * Registers the victory panel's component; its behaviour all comes from CityNoticePanel.
 */
#include "city/CanvasWinBattle.h"

REGISTER_COMPONENT(CanvasWinBattle);
