// The start of a remake flight: the player's name, the mission's start ships on the shared
// object world and the cockpit model of the player's ship.
#pragma once

#include <cstdint>

// ResetCampaignData, then the remake's player "BREVANTIS", call sign "DARVISCO".
void NrvInitCharacters();
// Brings the mission's start ships into the world: the number of ship slots to prepare art for
// (1-10), or -1 with SDL's error text.
int NrvStartMissionShips();
// The cockpit model of a ship type: 0-4 their own, 5 for type 10; -1 for a type without one.
int32_t NrvCockpitModelOf(int32_t shipType);
// Loads the cockpit model of the ship type (its chunk file, palette, picture and instruments)
// when it differs from the one loaded, and sets the cockpit up: 0, or -1 with SDL's error text.
int NrvInitializeCockpit(int32_t shipType, const char* resourcePath);
