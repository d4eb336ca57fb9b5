/*
 * Registers the defeat panel's component; its behaviour comes from CityNoticePanel.
 */
#include "battle/CanvasLooseBattle.h"

REGISTER_COMPONENT(CanvasLooseBattle);
