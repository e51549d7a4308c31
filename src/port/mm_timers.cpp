// Win32-style multimedia timers: sixteen slots whose routine runs on SDL's timer thread.
#include "port/mm_timers.h"

#include <SDL.h>

#include <atomic>

SdlTimerSlot g_aSdlTimers[kSdlTimerSlotCount] = {};
int g_nSdlTimerLock = 0;
std::atomic<SdlTimerSlot*> g_pSdlTimerFallback{nullptr};

static_assert(sizeof(g_nSdlTimerLock) == sizeof(SDL_SpinLock), "the lock is an SDL spin lock");

namespace {

// The same test-and-set spin as SDL_AtomicLock on the same cell, done here so that the
// acquire and release are in this program's own code, where ThreadSanitizer sees them (SDL's
// inlined atomics are invisible to it, and every slot access looked like a race).
class TimerLock {
 public:
  TimerLock() {
    std::atomic_ref<int> lock(g_nSdlTimerLock);
    while (lock.exchange(1, std::memory_order_acquire) != 0) {
      while (lock.load(std::memory_order_relaxed) != 0) SDL_Delay(0);
    }
  }
  ~TimerLock() { std::atomic_ref<int>(g_nSdlTimerLock).store(0, std::memory_order_release); }
  TimerLock(const TimerLock&) = delete;
  TimerLock& operator=(const TimerLock&) = delete;
};

// A slot is taken from the moment it is filled, before SDL has handed out its timer id, so
// the slot id (never 0 in a taken slot) is what marks it.
bool IsTaken(const SdlTimerSlot& slot) { return slot.nSlotId != 0; }

// Frees a slot; the caller holds the lock.
void ClearSlot(SdlTimerSlot* slot) {
  SdlTimerSlot* expected = slot;
  g_pSdlTimerFallback.compare_exchange_strong(expected, nullptr);
  *slot = SdlTimerSlot{};
}

Uint32 TimerRoutine(Uint32, void* param) {
  SdlTimerSlot* slot = param != nullptr ? static_cast<SdlTimerSlot*>(param) : g_pSdlTimerFallback.load();
  if (slot == nullptr) return 0;
  SdlTimerCallback callback;
  uint32_t id;
  uint32_t user;
  uint32_t delay;
  uint32_t flags;
  {
    // Copied under the lock, so a slot freed meanwhile is seen whole or not at all.
    TimerLock lock;
    callback = slot->pCallback;
    id = slot->nSlotId;
    user = slot->nUserValue;
    delay = slot->nDelayMs;
    flags = slot->nFlags;
  }
  if (callback == nullptr) return 0;
  callback(id, 0, user, 0, 0);
  // A one-shot timer ends here on SDL's side but keeps its slot until SdlTimeKillEvent.
  return (flags & kSdlTimerPeriodic) != 0 ? delay : 0;
}

}  // namespace

uint32_t SdlTimeSetEvent(uint32_t delayMs, uint32_t, SdlTimerCallback callback, uint32_t userValue,
                         uint32_t flags) {
  if (callback == nullptr) return 0;
  SdlTimerSlot* slot = nullptr;
  {
    TimerLock lock;
    for (int i = 0; i < kSdlTimerSlotCount; ++i) {
      if (!IsTaken(g_aSdlTimers[i])) {
        slot = &g_aSdlTimers[i];
        slot->nSlotId = static_cast<uint32_t>(i + 1);
        break;
      }
    }
    if (slot == nullptr) return 0;
    slot->pCallback = callback;
    slot->nUserValue = userValue;
    slot->nDelayMs = delayMs;
    slot->nFlags = flags;
  }
  g_pSdlTimerFallback.store(slot);
  SDL_TimerID timer = SDL_AddTimer(delayMs, TimerRoutine, slot);
  TimerLock lock;
  if (timer == 0) {
    ClearSlot(slot);
    return 0;
  }
  slot->nSdlTimerId = timer;
  return slot->nSlotId;
}

uint32_t SdlTimeKillEvent(uint32_t id) {
  if (id < 1 || id > static_cast<uint32_t>(kSdlTimerSlotCount)) return 1;
  SdlTimerSlot* slot = &g_aSdlTimers[id - 1];
  SDL_TimerID timer;
  {
    TimerLock lock;
    if (!IsTaken(*slot)) return 1;
    timer = slot->nSdlTimerId;
  }
  // A one-shot timer that has fired is already gone on SDL's side; removing it again is
  // harmless because SDL never reuses a timer id.
  SDL_RemoveTimer(timer);
  TimerLock lock;
  ClearSlot(slot);
  return 0;
}

int SdlCountArmedTimers() {
  TimerLock lock;
  int count = 0;
  for (const SdlTimerSlot& slot : g_aSdlTimers) {
    if (IsTaken(slot)) ++count;
  }
  return count;
}
