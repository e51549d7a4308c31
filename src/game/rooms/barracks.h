// The barracks, as the main loop and the campaign step open them.
#pragma once

#include <cstdint>

constexpr int16_t kBarracksBackToTitle = 6;
constexpr int16_t kBarracksToMission = 7;  // also: the transferred pilot goes on

// One visit of the barracks (saves, loads, the pilot transfer while one is pending): 6 back to
// the title, 7 on to the mission, anything else back to the bar. Quitting ends the program.
int16_t BarracksScreen();
