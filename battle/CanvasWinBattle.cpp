/*
 * Registers the victory panel's component; its behaviour comes from CityNoticePanel.
 */
#include "battle/CanvasWinBattle.h"

REGISTER_COMPONENT(CanvasWinBattle);
