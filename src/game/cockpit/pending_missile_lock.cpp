// Stand-in for the scanner's missile lock until the cockpit is built: no lock is ever taken,
// so only a caller that sets the count has one.
#include <cstdint>

#include "game/cockpit/missile_lock.h"

int16_t nTargetLockCountdown = -1;
