// The hangar scramble and the carrier launch.
#pragma once

// The hangar scene before the scramble.
void PlayScrambleHangarScene();
// The scramble to the ship.
void scramble();
// The launch of the player's ship from the carrier at the start of a flight.
void LaunchPlayerShip();
