/*
 * Registers the next-level panel's component; its behaviour comes from CityNoticePanel.
 */
#include "battle/CanvasNextLevel.h"

REGISTER_COMPONENT(CanvasNextLevel);
