// Multimedia timers: firing, slot use, the sixteen-slot limit and killing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>

#include "port/mm_timers.h"
#include "port/threads.h"

namespace {

// Generous bound for a timer of a few milliseconds to fire on a loaded machine; a passing test
// waits only as long as the timer takes.
constexpr uint32_t kFireDeadlineMs = 5000;
// Long enough never to fire during a test.
constexpr uint32_t kNeverMs = 600000;

std::atomic<int> nCalls{0};
std::atomic<uint32_t> nLastId{0};
// message | reserved1 | reserved2 of the last call: all three are 0.
std::atomic<uintptr_t> nLastOtherArguments{99};
std::atomic<uintptr_t> nLastUser{0};
std::atomic<int> nSignalAfter{1};
SdlHandle hFired = nullptr;

void CountingCallback(uint32_t id, uint32_t message, uintptr_t user, uintptr_t reserved1,
                      uintptr_t reserved2) {
  nLastId = id;
  nLastOtherArguments = message | reserved1 | reserved2;
  nLastUser = user;
  if (++nCalls == nSignalAfter) SdlSetEvent(hFired);
}

void IdleCallback(uint32_t, uint32_t, uintptr_t, uintptr_t, uintptr_t) {}

class MmTimers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0) << SDL_GetError(); }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_TIMER); }

  void SetUp() override {
    nCalls = 0;
    nSignalAfter = 1;
    hFired = SdlCreateEventA(nullptr, 0, 0, nullptr);
    ASSERT_NE(hFired, nullptr);
  }
  void TearDown() override {
    for (uint32_t id = 1; id <= kSdlTimerSlotCount; ++id) SdlTimeKillEvent(id);
    SdlCloseHandle(hFired);
    hFired = nullptr;
  }
};

TEST_F(MmTimers, OneShotFiresOnceWithItsIdAndUserValueAndKeepsItsSlot) {
  uint32_t id = SdlTimeSetEvent(2, 1, CountingCallback, 0x1234, 0);
  ASSERT_EQ(id, 1u);
  ASSERT_EQ(SdlWaitForSingleObject(hFired, kFireDeadlineMs), kSdlWaitObject0);
  EXPECT_EQ(nLastId.load(), id);
  EXPECT_EQ(nLastOtherArguments.load(), 0u);
  EXPECT_EQ(nLastUser.load(), 0x1234u);
  // The fired one-shot still holds its slot until it is killed.
  EXPECT_EQ(SdlCountArmedTimers(), 1);
  EXPECT_EQ(g_aSdlTimers[0].nSlotId, 1u);
  EXPECT_EQ(g_aSdlTimers[0].nDelayMs, 2u);
  EXPECT_EQ(SdlTimeKillEvent(id), 0u);
  EXPECT_EQ(SdlCountArmedTimers(), 0);
  EXPECT_EQ(SdlTimeKillEvent(id), 1u);
  EXPECT_EQ(nCalls.load(), 1);
  EXPECT_EQ(g_pSdlTimerFallback.load(), nullptr);
}

TEST_F(MmTimers, PeriodicFiresUntilKilled) {
  nSignalAfter = 3;
  uint32_t id = SdlTimeSetEvent(1, 1, CountingCallback, 7, kSdlTimerPeriodic);
  ASSERT_NE(id, 0u);
  ASSERT_EQ(SdlWaitForSingleObject(hFired, kFireDeadlineMs), kSdlWaitObject0);
  EXPECT_EQ(SdlTimeKillEvent(id), 0u);
  EXPECT_GE(nCalls.load(), 3);
}

TEST_F(MmTimers, RefusedArgumentsAndIds) {
  EXPECT_EQ(SdlTimeSetEvent(10, 1, nullptr, 0, 0), 0u);
  EXPECT_EQ(SdlCountArmedTimers(), 0);
  for (uint32_t id : {0u, 17u, 0xFFFFFFFFu, 3u}) {
    EXPECT_EQ(SdlTimeKillEvent(id), 1u) << "id " << id;
  }
}

TEST_F(MmTimers, SixteenSlotsThenArmingFailsAndTheLowestFreedSlotIsReused) {
  for (uint32_t expected = 1; expected <= kSdlTimerSlotCount; ++expected) {
    ASSERT_EQ(SdlTimeSetEvent(kNeverMs, 1, IdleCallback, 0, 0), expected);
  }
  EXPECT_EQ(SdlCountArmedTimers(), kSdlTimerSlotCount);
  EXPECT_EQ(SdlTimeSetEvent(kNeverMs, 1, IdleCallback, 0, 0), 0u);
  EXPECT_EQ(g_pSdlTimerFallback.load(), &g_aSdlTimers[15]);

  EXPECT_EQ(SdlTimeKillEvent(12), 0u);
  EXPECT_EQ(SdlTimeKillEvent(5), 0u);
  EXPECT_EQ(SdlTimeSetEvent(kNeverMs, 1, IdleCallback, 0, 0), 5u);
  EXPECT_EQ(SdlCountArmedTimers(), kSdlTimerSlotCount - 1);
}

}  // namespace
