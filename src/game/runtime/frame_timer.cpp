// The game's 60 Hz frame timer: a one-shot multimedia timer that clears a flag the game polls.
#include "game/runtime/frame_timer.h"

#include "port/editions/voices.h"
#include "port/mm_timers.h"

std::atomic<int32_t> bFrameTickPendingFlag{0};
int32_t nCurrentFrameTimerIdValue = 0;

namespace {

// n sixtieths in milliseconds with the original's 32-bit int arithmetic (1 -> 16, 3 -> 50),
// wrapping instead of overflowing for absurd n.
uint32_t SixtiethsToMilliseconds(int32_t n) {
  int32_t product = static_cast<int32_t>(static_cast<uint32_t>(n) * 1000u);
  return static_cast<uint32_t>(product / 60);
}

void KillFrameTimer() {
  if (nCurrentFrameTimerIdValue != 0) SdlTimeKillEvent(static_cast<uint32_t>(nCurrentFrameTimerIdValue));
  nCurrentFrameTimerIdValue = 0;
}

}  // namespace

void SetMultimediaTimerCallback(int32_t n) {
  if (n == 0) {
    bFrameTickPendingFlag.store(0);
    KillFrameTimer();
    return;
  }
  KillFrameTimer();
  bFrameTickPendingFlag.store(1);
  nCurrentFrameTimerIdValue =
      static_cast<int32_t>(SdlTimeSetEvent(SixtiethsToMilliseconds(n), 0, FrameTimerCallback, 0, 0));
}

void SetFrameTimerPeriodDirect(int32_t n) { SetMultimediaTimerCallback(n); }

void SetFrameTimerAndWait(int32_t n) {
  SetMultimediaTimerCallback(n);
  WaitForFrameTick();
}

void WaitForFrameTick() {
  // A busy wait on purpose: the waits last milliseconds and must not pump events. A timer that
  // could not be armed never clears the flag, so then the wait ends at once instead of hanging.
  while (bFrameTickPendingFlag.load() != 0) {
    if (nCurrentFrameTimerIdValue == 0) return;
  }
}

int IsFrameTickElapsed() {
  // As with the waits, a timer that could not be armed counts as elapsed, so a scene polling
  // for its tick does not stall for ever.
  if (bFrameTickPendingFlag.load() != 0 && nCurrentFrameTimerIdValue != 0) return 0;
  return SdlSceneVoicePlaying() ? 0 : 1;
}

void FrameTimerCallback(uint32_t, uint32_t, uintptr_t, uintptr_t, uintptr_t) {
  bFrameTickPendingFlag.store(0);
}
