/*
 * Registers the component; its single setting is read in the header.
 */
#include "city/SelectedShip.h"

REGISTER_COMPONENT(SelectedShip);
