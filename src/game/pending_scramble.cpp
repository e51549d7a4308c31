// Stand-in for the hangar scramble and the carrier launch until they are built: the flight
// starts at once.
#include "game/scramble.h"

void PlayScrambleHangarScene() {}
void scramble() {}
void LaunchPlayerShip() {}
