// Autosave into the eighth saved-game slot.
#pragma once

#include <cstdint>

// 1 while autosave is on.
extern int32_t autosaveEnabled;

// Sets autosaveEnabled and resets the permission to overwrite the slot.
void SdlConfigureAutosave(int32_t enabled);
