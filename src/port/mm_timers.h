// Win32-style multimedia timers: sixteen slots served by SDL's timer thread.
#pragma once

#include <atomic>
#include <cstdint>

// Called on SDL's timer thread with (timer id, 0, user value, 0, 0).
using SdlTimerCallback = void (*)(uint32_t id, uint32_t message, uintptr_t user, uintptr_t reserved1,
                                  uintptr_t reserved2);

constexpr int kSdlTimerSlotCount = 16;
constexpr uint32_t kSdlTimerPeriodic = 0x1;  // flags bit 0: re-arm after every call

struct SdlTimerSlot {
  int32_t nSdlTimerId;          // SDL's timer id; 0 while the slot is free
  SdlTimerCallback pCallback;   // routine to call
  uint32_t nUserValue;          // passed back to the routine
  uint32_t nDelayMs;            // delay in milliseconds
  uint32_t nFlags;              // kSdlTimerPeriodic or 0
  uint32_t nSlotId;             // slot index + 1
};

// The timer slots, indexed 0..15; guarded by g_nSdlTimerLock.
extern SdlTimerSlot g_aSdlTimers[kSdlTimerSlotCount];
// SDL spin lock guarding g_aSdlTimers.
extern int g_nSdlTimerLock;
// The slot armed last; used when SDL hands the timer routine no slot.
extern std::atomic<SdlTimerSlot*> g_pSdlTimerFallback;

// Arms a timer: its id 1..16, or 0 when no slot is free, the callback is null or SDL refuses.
// The resolution is not used. A one-shot timer keeps its slot after firing until killed.
uint32_t SdlTimeSetEvent(uint32_t delayMs, uint32_t resolution, SdlTimerCallback callback,
                         uint32_t userValue, uint32_t flags);
// Stops a timer and frees its slot: 0, or 1 when the id is out of range or not armed.
uint32_t SdlTimeKillEvent(uint32_t id);
// Number of slots taken (for diagnostics and tests).
int SdlCountArmedTimers();
