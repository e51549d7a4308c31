// TEMPORARY stubs, replaced by the real implementation.
#include "port/mm_timers.h"
SdlTimerSlot g_aSdlTimers[kSdlTimerSlotCount] = {};
int g_nSdlTimerLock = 0;
std::atomic<SdlTimerSlot*> g_pSdlTimerFallback{nullptr};
uint32_t SdlTimeSetEvent(uint32_t, uint32_t, SdlTimerCallback, uint32_t, uint32_t) { return 0; }
uint32_t SdlTimeKillEvent(uint32_t) { return 1; }
int SdlCountArmedTimers() { return 0; }
