/*
 * Registers the component; Awake in the header stores its own object.
 */
#include "city/psSelectShip.h"

REGISTER_COMPONENT(psSelectShip);
