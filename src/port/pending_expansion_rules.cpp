// Stand-in for the expansion rules until they are built: the install table keeps its names.
#include "port/expansion_rules.h"

void SdlSelectDw2Files(DiskFileRecord*) {}
