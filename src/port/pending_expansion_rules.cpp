// Stand-in for the expansion rules until they are built: no disguise, nothing is overlooked.
#include <cstdint>

#include "port/expansion_rules.h"

int SdlDw2Overlooks(int16_t, int16_t) { return 0; }
