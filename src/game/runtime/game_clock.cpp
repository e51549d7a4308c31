// The in-flight computer's game clock (sixtieths since a random epoch) and fixed timing answers.
#include "game/runtime/game_clock.h"

#include <cstdlib>

#include "port/win32_calls.h"

uint64_t dwGameClockBaseValue = 0;

namespace {

// The bit pattern of 3,600,000 ms: masking a random value with it puts the epoch somewhere
// within the clock's first hour (not evenly, since it is a mask, not a modulus).
constexpr uint64_t kEpochOffsetMask = 0x36EE80;

constexpr int32_t kFixedFreeMemory = 4096000;

}  // namespace

void InitGameClockEpoch() {
  uint64_t offset = static_cast<uint64_t>(std::rand()) & kEpochOffsetMask;
  // May wrap below zero shortly after SDL starts; the unsigned difference in
  // GetGameClockTicks wraps back.
  dwGameClockBaseValue = SdlGetTicks64() - offset;
}

uint64_t GetGameClockTicks() { return (SdlGetTicks64() - dwGameClockBaseValue) * 60 / 1000; }

void SplitGameClockTicks(uint8_t out[4]) {
  // Unsigned, so a clock past 2^31 sixtieths (414 days) still gives fields in range.
  uint32_t t = static_cast<uint32_t>(GetGameClockTicks());
  out[0] = static_cast<uint8_t>(t % 60);
  out[1] = static_cast<uint8_t>(t / 60 % 60);
  out[2] = static_cast<uint8_t>(t / 3600 % 60);
  out[3] = static_cast<uint8_t>(t / 216000 % 24);
}

int32_t GetSoundHardwareFlag() { return 1; }

int32_t IdentityWord(int32_t value) { return value; }

int32_t GetFixedOneMillion() { return kFixedFreeMemory; }

int32_t GetFixedOneMillionAlt() { return kFixedFreeMemory; }

int32_t GetFixedOneMillionThunk() { return kFixedFreeMemory; }

int32_t GetFixedOneMillionThunkAlt() { return kFixedFreeMemory; }
