/*
 * Registers the defeat panel's component; its behaviour comes from CityNoticePanel.
 */
#include "city/CanvasLooseBattle.h"

REGISTER_COMPONENT(CanvasLooseBattle);
