// Stand-in for the bar until the rec room is built: the player walks straight on to the
// barracks.
#include "game/rooms/rec_room.h"

int16_t RecRoom() { return 0; }
