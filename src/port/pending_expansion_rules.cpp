// Stand-in for the expansion rules until they are built: the install table keeps its names,
// the base game's ships fly and no disguise holds, so nothing is overlooked.
#include <cstdint>

#include "port/expansion_rules.h"

void SdlSelectDw2Files(DiskFileRecord*) {}

int SdlDw2Overlooks(int16_t, int16_t) { return 0; }

int SdlPlayingDw2() { return 0; }
void SdlSetCampaignShips() {}
void SdlDw2ClearDisguise() {}
int SdlDw2StartDisguise(int16_t, int16_t, int32_t) { return 0; }
void SdlDw2DisguiseHit(int16_t, int16_t) {}
