// TEMPORARY stubs, replaced by the real implementation.
#include "game/frame_timer.h"
// Waiting calls return at once and IsFrameTickElapsed reports a tick every time, so a loop polling
// it never stalls here.
std::atomic<int32_t> bFrameTickPendingFlag{0};
int32_t nCurrentFrameTimerIdValue = 0;
void SetMultimediaTimerCallback(int32_t) {}
void SetFrameTimerPeriodDirect(int32_t) {}
void SetFrameTimerAndWait(int32_t) {}
void WaitForFrameTick() {}
int IsFrameTickElapsed() { return 1; }
void FrameTimerCallback(uint32_t, uint32_t, uintptr_t, uintptr_t, uintptr_t) {}
