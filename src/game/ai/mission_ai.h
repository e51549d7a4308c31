// The mission AI's per-frame entries and the wingman's engage timer.
#pragma once

#include <cstdint>

// Frames each ship slot has spent in its current AI action (a dormant ship's wake-up count).
extern int16_t asActionCounts[10];
// The wingman's engage timer: -1 idle, below -1 counting up, above 0 counting down.
extern int16_t nAutoEngageTimer;

// Per-frame AI of an object of class above 7.
void object_intelligence(int16_t slot);
// The wake-up test of a dormant ship (class 1).
void futurion_intelligence(int16_t slot);
