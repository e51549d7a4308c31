// Stand-in for the expansion rules until they are built: the install table keeps its names and
// no disguise holds, so nothing is overlooked.
#include <cstdint>

#include "port/expansion_rules.h"

void SdlSelectDw2Files(DiskFileRecord*) {}

int SdlDw2Overlooks(int16_t, int16_t) { return 0; }
