// TEMPORARY stubs, replaced by the real implementation.
#include "game/game_clock.h"
// The clock stands at zero in both forms, the 64-bit tick count and the four split bytes, while
// the remaining functions return constants or their own argument.
uint64_t dwGameClockBaseValue = 0;
void InitGameClockEpoch() {}
uint64_t GetGameClockTicks() { return 0; }
void SplitGameClockTicks(uint8_t out[4]) { out[0] = out[1] = out[2] = out[3] = 0; }
int32_t GetSoundHardwareFlag() { return 1; }
int32_t IdentityWord(int32_t v) { return v; }
int32_t GetFixedOneMillion() { return 4096000; }
int32_t GetFixedOneMillionAlt() { return 4096000; }
int32_t GetFixedOneMillionThunk() { return 4096000; }
int32_t GetFixedOneMillionThunkAlt() { return 4096000; }
