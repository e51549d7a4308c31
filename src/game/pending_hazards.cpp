// Stand-in for hazard fields until they are built: there are none to remove.
#include "game/hazards.h"

void remove_all_hazards() {}
