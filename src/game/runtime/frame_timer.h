// The game's 60 Hz frame timer: one-shot waits of n sixtieths of a second.
#pragma once

#include <atomic>
#include <cstdint>

// 1 from arming until the timer fires; written by SDL's timer thread, polled by the game.
extern std::atomic<int32_t> bFrameTickPendingFlag;
// Slot id of the armed frame timer, 0 when none is armed (or arming failed).
extern int32_t nCurrentFrameTimerIdValue;

// Arms the frame timer for n sixtieths (n * 1000 / 60 ms, truncated), killing the one before;
// n = 0 stops it.
void SetMultimediaTimerCallback(int32_t n);
void SetFrameTimerPeriodDirect(int32_t n);
// Arms for n sixtieths and waits for the tick.
void SetFrameTimerAndWait(int32_t n);
// Waits for the armed tick; returns at once when no timer could be armed.
void WaitForFrameTick();
// 1 when the tick has come and no scene voice is playing.
int IsFrameTickElapsed();
// The timer routine: clears bFrameTickPendingFlag.
void FrameTimerCallback(uint32_t id, uint32_t message, uintptr_t user, uintptr_t reserved1,
                        uintptr_t reserved2);
