// The missile lock of the 3-D scanner, as the firing code reads it.
#pragma once

#include <cstdint>

// -1 no lock in progress; 1 and above counting down; 0 locked; -2 and below a lock-out after a
// tracker failure, counting up to -1.
extern int16_t nTargetLockCountdown;
