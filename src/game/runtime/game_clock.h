// The game clock shown by the in-flight computer, and fixed answers of the game's timing code.
#pragma once

#include <cstdint>

// Epoch of the game clock in SDL milliseconds.
extern uint64_t dwGameClockBaseValue;

// Sets the epoch to a random point within the clock's first hour.
void InitGameClockEpoch();
// Sixtieths of a second since the epoch.
uint64_t GetGameClockTicks();
// out[0] sixtieths, out[1] seconds, out[2] minutes, out[3] hours (mod 24) of the clock.
void SplitGameClockTicks(uint8_t out[4]);

int32_t GetSoundHardwareFlag();           // 1
int32_t IdentityWord(int32_t value);      // value
int32_t GetFixedOneMillion();             // 4,096,000: the fixed free-memory figure
int32_t GetFixedOneMillionAlt();
int32_t GetFixedOneMillionThunk();
int32_t GetFixedOneMillionThunkAlt();
