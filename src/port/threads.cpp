// Win32-style critical sections, events and threads over SDL mutexes, conditions and threads.
#include "port/threads.h"

#include <SDL.h>

struct SdlWin32Handle {
  int32_t nKind;              // kHandleEvent or kHandleThread
  SDL_mutex* pMutex;          // events only
  SDL_cond* pCondition;       // events only
  SDL_Thread* pThread;        // threads only; null once joined
  SdlThreadRoutine pRoutine;  // threads only
  void* pArgument;            // threads only
  int32_t nResult;            // the routine's result, readable once joined
  int32_t bManualReset;       // events: 0 clears the signal when a wait returns
  int32_t bSignalled;         // events: guarded by pMutex
  int32_t bJoined;            // threads: 1 after the join
};
static_assert(sizeof(void*) != 8 || sizeof(SdlWin32Handle) == 64, "the handle object is 64 bytes");

namespace {

constexpr int32_t kHandleEvent = 0;
constexpr int32_t kHandleThread = 1;

bool IsValid(SdlHandle handle) {
  return handle != nullptr && reinterpret_cast<intptr_t>(handle) != -1;
}

bool IsEvent(SdlHandle handle) { return IsValid(handle) && handle->nKind == kHandleEvent; }

// Handed to a starting thread. SDL fills in a thread's id only once the thread runs, so the
// creator waits for the thread to report its own id before handing it out.
struct ThreadStart {
  SdlHandle handle;
  SDL_sem* started;
  SDL_threadID id;
};

int ThreadEntry(void* data) {
  ThreadStart* start = static_cast<ThreadStart*>(data);
  SdlHandle handle = start->handle;
  start->id = SDL_ThreadID();
  SDL_SemPost(start->started);  // start belongs to the creator from here on
  handle->nResult = static_cast<int32_t>(handle->pRoutine(handle->pArgument));
  return 0;
}

void JoinThread(SdlHandle handle) {
  if (handle->bJoined) return;
  SDL_WaitThread(handle->pThread, nullptr);
  handle->pThread = nullptr;
  handle->bJoined = 1;
}

}  // namespace

void SdlInitializeCriticalSection(SdlCriticalSection* cell) {
  if (cell == nullptr) return;
  // SDL mutexes are recursive, which gives the Win32 re-entry for the owning thread.
  *cell = SDL_CreateMutex();
}

void SdlDeleteCriticalSection(SdlCriticalSection* cell) {
  if (cell == nullptr || *cell == nullptr) return;
  SDL_DestroyMutex(static_cast<SDL_mutex*>(*cell));
  *cell = nullptr;
}

void SdlEnterCriticalSection(SdlCriticalSection* cell) {
  if (cell == nullptr || *cell == nullptr) return;
  SDL_LockMutex(static_cast<SDL_mutex*>(*cell));
}

void SdlLeaveCriticalSection(SdlCriticalSection* cell) {
  if (cell == nullptr || *cell == nullptr) return;
  SDL_UnlockMutex(static_cast<SDL_mutex*>(*cell));
}

SdlHandle SdlCreateEventA(void*, int manualReset, int initiallySignalled, const char*) {
  SdlHandle handle = static_cast<SdlHandle>(SDL_calloc(1, sizeof(SdlWin32Handle)));
  if (handle == nullptr) return nullptr;
  handle->nKind = kHandleEvent;
  handle->bManualReset = manualReset != 0 ? 1 : 0;
  handle->bSignalled = initiallySignalled != 0 ? 1 : 0;
  handle->pMutex = SDL_CreateMutex();
  handle->pCondition = SDL_CreateCond();
  if (handle->pMutex == nullptr || handle->pCondition == nullptr) {
    SDL_DestroyCond(handle->pCondition);
    SDL_DestroyMutex(handle->pMutex);
    SDL_free(handle);
    return nullptr;
  }
  return handle;
}

SdlHandle SdlCreateThread(void*, size_t, SdlThreadRoutine routine, void* argument, uint32_t,
                          uint32_t* threadId) {
  if (routine == nullptr) return nullptr;
  SdlHandle handle = static_cast<SdlHandle>(SDL_calloc(1, sizeof(SdlWin32Handle)));
  if (handle == nullptr) return nullptr;
  handle->nKind = kHandleThread;
  handle->pRoutine = routine;
  handle->pArgument = argument;
  ThreadStart start{handle, SDL_CreateSemaphore(0), 0};
  if (start.started == nullptr) {
    SDL_free(handle);
    return nullptr;
  }
  handle->pThread = SDL_CreateThread(ThreadEntry, "zv1", &start);
  if (handle->pThread == nullptr) {
    SDL_DestroySemaphore(start.started);
    SDL_free(handle);
    return nullptr;
  }
  SDL_SemWait(start.started);
  SDL_DestroySemaphore(start.started);
  if (threadId != nullptr) *threadId = static_cast<uint32_t>(start.id);
  return handle;
}

int SdlSetEvent(SdlHandle handle) {
  if (!IsEvent(handle)) return 0;
  SDL_LockMutex(handle->pMutex);
  handle->bSignalled = 1;
  SDL_CondBroadcast(handle->pCondition);
  SDL_UnlockMutex(handle->pMutex);
  return 1;
}

int SdlResetEvent(SdlHandle handle) {
  if (!IsEvent(handle)) return 0;
  SDL_LockMutex(handle->pMutex);
  handle->bSignalled = 0;
  SDL_UnlockMutex(handle->pMutex);
  return 1;
}

uint32_t SdlWaitForSingleObject(SdlHandle handle, uint32_t milliseconds) {
  if (!IsValid(handle)) return kSdlWaitTimeout;
  if (handle->nKind == kHandleThread) {
    // A wait for a thread is a join: the time-out does not apply.
    JoinThread(handle);
    return kSdlWaitObject0;
  }
  SDL_LockMutex(handle->pMutex);
  while (!handle->bSignalled) {
    // Each wait gets the whole time-out again, so spurious wake-ups can stretch the total.
    int waited = milliseconds == kSdlInfinite
                     ? SDL_CondWait(handle->pCondition, handle->pMutex)
                     : SDL_CondWaitTimeout(handle->pCondition, handle->pMutex, milliseconds);
    if (waited != 0) {
      SDL_UnlockMutex(handle->pMutex);
      return kSdlWaitTimeout;
    }
  }
  if (!handle->bManualReset) handle->bSignalled = 0;
  SDL_UnlockMutex(handle->pMutex);
  return kSdlWaitObject0;
}

int SdlGetExitCodeThread(SdlHandle handle, uint32_t* exitCode) {
  if (!IsValid(handle) || handle->nKind != kHandleThread) return 0;
  if (exitCode != nullptr) {
    *exitCode = handle->bJoined ? static_cast<uint32_t>(handle->nResult) : kSdlStillActive;
  }
  return 1;
}

int SdlCloseHandle(SdlHandle handle) {
  if (!IsValid(handle)) return 0;
  if (handle->nKind == kHandleThread) JoinThread(handle);
  SDL_DestroyCond(handle->pCondition);
  SDL_DestroyMutex(handle->pMutex);
  SDL_free(handle);
  return 1;
}

intptr_t SdlGetCurrentThread() { return 0; }

int SdlSetThreadPriority(intptr_t, int) {
  return SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH) == 0 ? 1 : 0;
}
