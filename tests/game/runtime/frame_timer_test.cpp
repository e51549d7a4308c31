// The 60 Hz frame timer: delays in sixtieths, one slot at a time, and waits that end.
#include <SDL.h>
#include <gtest/gtest.h>

#include "game/runtime/frame_timer.h"
#include "port/mm_timers.h"
#include "port/threads.h"

namespace {

// Bound for a wait that should end within milliseconds; a passing test never waits this long.
constexpr uint32_t kWaitDeadlineMs = 5000;

void IdleCallback(uint32_t, uint32_t, uintptr_t, uintptr_t, uintptr_t) {}

class FrameTimer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0) << SDL_GetError(); }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_TIMER); }
  void TearDown() override {
    SetMultimediaTimerCallback(0);
    for (uint32_t id = 1; id <= kSdlTimerSlotCount; ++id) SdlTimeKillEvent(id);
  }
};

TEST_F(FrameTimer, DelayIsSixtiethsInWholeMilliseconds) {
  struct Case {
    int32_t sixtieths;
    uint32_t milliseconds;
  };
  const Case cases[] = {{1, 16}, {3, 50}, {120, 2000}, {60, 1000}};
  for (const Case& c : cases) {
    SetMultimediaTimerCallback(c.sixtieths);
    ASSERT_NE(nCurrentFrameTimerIdValue, 0) << c.sixtieths;
    EXPECT_EQ(g_aSdlTimers[nCurrentFrameTimerIdValue - 1].nDelayMs, c.milliseconds) << c.sixtieths;
    EXPECT_EQ(g_aSdlTimers[nCurrentFrameTimerIdValue - 1].nFlags & kSdlTimerPeriodic, 0u);
  }
}

TEST_F(FrameTimer, ArmingAgainKeepsOneSlotAndZeroStops) {
  SetFrameTimerPeriodDirect(600);
  SetFrameTimerPeriodDirect(600);
  EXPECT_EQ(SdlCountArmedTimers(), 1);
  EXPECT_EQ(bFrameTickPendingFlag.load(), 1);
  EXPECT_EQ(IsFrameTickElapsed(), 0);
  SetMultimediaTimerCallback(0);
  EXPECT_EQ(SdlCountArmedTimers(), 0);
  EXPECT_EQ(nCurrentFrameTimerIdValue, 0);
  EXPECT_EQ(bFrameTickPendingFlag.load(), 0);
  EXPECT_EQ(IsFrameTickElapsed(), 1);
}

TEST_F(FrameTimer, CallbackClearsThePendingFlag) {
  SetMultimediaTimerCallback(600);
  ASSERT_EQ(IsFrameTickElapsed(), 0);
  FrameTimerCallback(static_cast<uint32_t>(nCurrentFrameTimerIdValue), 0, 0, 0, 0);
  EXPECT_EQ(IsFrameTickElapsed(), 1);
  WaitForFrameTick();  // nothing left to wait for
}

// Runs a frame-timer wait on its own thread so that a wait that never ends fails the test
// instead of hanging it; such a wait is released by clearing the flag by hand.
struct WaitRun {
  int32_t sixtieths;  // 0: WaitForFrameTick, else SetFrameTimerAndWait(sixtieths)
  SdlHandle done;
};

uint32_t RunWait(void* argument) {
  WaitRun* run = static_cast<WaitRun*>(argument);
  if (run->sixtieths == 0) {
    WaitForFrameTick();
  } else {
    SetFrameTimerAndWait(run->sixtieths);
  }
  SdlSetEvent(run->done);
  return 0;
}

bool WaitEnds(int32_t sixtieths) {
  WaitRun run{sixtieths, SdlCreateEventA(nullptr, 1, 0, nullptr)};
  SdlHandle thread = SdlCreateThread(nullptr, 0, RunWait, &run, 0, nullptr);
  if (run.done == nullptr || thread == nullptr) return false;
  bool ended = SdlWaitForSingleObject(run.done, kWaitDeadlineMs) == kSdlWaitObject0;
  if (!ended) bFrameTickPendingFlag.store(0);
  SdlCloseHandle(thread);
  SdlCloseHandle(run.done);
  return ended;
}

TEST_F(FrameTimer, ArmAndWaitReturnsAfterTheTick) {
  ASSERT_TRUE(WaitEnds(1));
  EXPECT_EQ(bFrameTickPendingFlag.load(), 0);
  EXPECT_EQ(SdlCountArmedTimers(), 1);  // the fired one-shot keeps its slot until re-armed
}

TEST_F(FrameTimer, WaitsReturnAtOnceWhenNoTimerCouldBeArmed) {
  for (int i = 0; i < kSdlTimerSlotCount; ++i) {
    ASSERT_NE(SdlTimeSetEvent(600000, 1, IdleCallback, 0, 0), 0u);
  }
  SetMultimediaTimerCallback(1);
  EXPECT_EQ(nCurrentFrameTimerIdValue, 0);
  EXPECT_EQ(bFrameTickPendingFlag.load(), 1);
  EXPECT_TRUE(WaitEnds(0)) << "WaitForFrameTick spun on a timer that was never armed";
  EXPECT_TRUE(WaitEnds(2)) << "SetFrameTimerAndWait spun on a timer that was never armed";
  EXPECT_EQ(bFrameTickPendingFlag.load(), 1);
  EXPECT_EQ(IsFrameTickElapsed(), 1);  // a polling scene is not stalled either
}

}  // namespace
