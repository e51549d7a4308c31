// The game clock: its randomised epoch, the split into clock fields and the fixed answers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/runtime/game_clock.h"
#include "port/win32_calls.h"

namespace {

// Sets the clock to show `ticks` sixtieths, with the next tick more than 16 ms away.
void SetClockTo(uint64_t ticks) {
  uint64_t elapsedMs = (ticks * 1000 + 59) / 60;
  dwGameClockBaseValue = SdlGetTicks64() - elapsedMs;
}

TEST(GameClock, SplitGivesSixtiethsSecondsMinutesAndHoursOfTheDay) {
  const uint64_t ticks = 216000ull * 25 + 3600 * 2 + 61;
  uint8_t out[4] = {};
  // The clock runs on: retry until the tick is the same before and after the split.
  bool steady = false;
  for (int attempt = 0; attempt < 20 && !steady; ++attempt) {
    SetClockTo(ticks);
    SplitGameClockTicks(out);
    steady = GetGameClockTicks() == ticks;
  }
  ASSERT_TRUE(steady);
  EXPECT_EQ(out[0], 1);  // sixtieths
  EXPECT_EQ(out[1], 1);  // seconds
  EXPECT_EQ(out[2], 2);  // minutes
  EXPECT_EQ(out[3], 1);  // hours, 25 mod 24
}

TEST(GameClock, EpochLiesWithinTheFirstHourByTheMaskedRandomValue) {
  std::srand(12345);
  uint64_t offset = static_cast<uint64_t>(std::rand()) & 0x36EE80;
  std::srand(12345);
  uint64_t before = SdlGetTicks64();
  InitGameClockEpoch();
  uint64_t after = SdlGetTicks64();
  EXPECT_GE(dwGameClockBaseValue, before - offset);
  EXPECT_LE(dwGameClockBaseValue, after - offset);
  EXPECT_LT(GetGameClockTicks(), 3600u * 60 + 60);
}

TEST(GameClock, FixedAnswers) {
  EXPECT_EQ(GetSoundHardwareFlag(), 1);
  EXPECT_EQ(IdentityWord(-77), -77);
  for (auto answer : {GetFixedOneMillion, GetFixedOneMillionAlt, GetFixedOneMillionThunk,
                      GetFixedOneMillionThunkAlt}) {
    EXPECT_EQ(answer(), 4096000);
  }
}

}  // namespace
