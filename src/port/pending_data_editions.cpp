// Stand-in for the edition tests until packet files can be read: no DOS data.
#include "port/data_editions.h"

int SdlUsingDosData() { return 0; }
