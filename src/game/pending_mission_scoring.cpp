// Stand-in for the mission scoring until it is built: the flight's results that the damage
// code raises and mission set-up resets.
#include <cstdint>

#include "game/damage.h"

int16_t nMissionMedalScoreValue = 0;
int16_t nWingmanKillCount = 0;
int16_t nPlayerKillTotal = 0;
int32_t nCurrentWingmanKilledThisMission = 0;
