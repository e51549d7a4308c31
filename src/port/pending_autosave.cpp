// Stand-in for autosave until saved games are built: it keeps the setting.
#include "port/autosave.h"

int32_t autosaveEnabled = 0;

void SdlConfigureAutosave(int32_t enabled) { autosaveEnabled = enabled ? 1 : 0; }
