// Stand-in for the barracks until they are built: the player goes on to the mission; a pending
// pilot transfer is not offered yet, so the transfer visit leads back to the title.
#include "game/rooms/barracks.h"

#include "port/program_entry.h"

int16_t BarracksScreen() { return nPilotTransferState == 1 ? kBarracksBackToTitle : kBarracksToMission; }
