// Win32-style critical sections, events and threads over SDL mutexes, conditions and threads.
#pragma once

#include <cstddef>
#include <cstdint>

// A critical section is a pointer-sized cell owned by the caller holding an SDL mutex; the
// owning thread may enter it again, as with Win32.
using SdlCriticalSection = void*;

void SdlInitializeCriticalSection(SdlCriticalSection* cell);
// Destroys the mutex and clears the cell; an empty cell is left alone.
void SdlDeleteCriticalSection(SdlCriticalSection* cell);
void SdlEnterCriticalSection(SdlCriticalSection* cell);
void SdlLeaveCriticalSection(SdlCriticalSection* cell);

// Holds the critical section for its scope.
class SdlCriticalSectionLock {
 public:
  explicit SdlCriticalSectionLock(SdlCriticalSection* cell) : cell_(cell) { SdlEnterCriticalSection(cell_); }
  ~SdlCriticalSectionLock() { SdlLeaveCriticalSection(cell_); }
  SdlCriticalSectionLock(const SdlCriticalSectionLock&) = delete;
  SdlCriticalSectionLock& operator=(const SdlCriticalSectionLock&) = delete;

 private:
  SdlCriticalSection* cell_;
};

// The object behind every event and thread handle. Null and the all-ones value are invalid.
struct SdlWin32Handle;
using SdlHandle = SdlWin32Handle*;

constexpr uint32_t kSdlWaitObject0 = 0;
constexpr uint32_t kSdlWaitTimeout = 258;
constexpr uint32_t kSdlInfinite = 0xFFFFFFFFu;
constexpr uint32_t kSdlStillActive = 259;  // exit code of a thread not yet joined

using SdlThreadRoutine = uint32_t (*)(void* argument);

// A new event, or null. The attributes and the name are not used.
SdlHandle SdlCreateEventA(void* attributes, int manualReset, int initiallySignalled,
                          const char* name);
// A new thread named "zv1" running routine(argument), or null. *threadId receives SDL's thread
// id when given. The attributes, stack size and creation flags are not used.
SdlHandle SdlCreateThread(void* attributes, size_t stackSize, SdlThreadRoutine routine,
                          void* argument, uint32_t creationFlags, uint32_t* threadId);
// 1, or 0 for an invalid or thread handle.
int SdlSetEvent(SdlHandle handle);
int SdlResetEvent(SdlHandle handle);
// kSdlWaitObject0 when the event is signalled or the thread ended; kSdlWaitTimeout on
// time-out or for an invalid handle. A thread is joined whatever the time-out.
uint32_t SdlWaitForSingleObject(SdlHandle handle, uint32_t milliseconds);
// 1 with the routine's result in *exitCode once the thread is joined (kSdlStillActive before);
// 0 for an invalid or event handle.
int SdlGetExitCodeThread(SdlHandle handle, uint32_t* exitCode);
// Joins a thread not yet joined, then frees the handle: 1, or 0 for an invalid handle.
int SdlCloseHandle(SdlHandle handle);
// The game's pseudo handle for the calling thread: 0.
intptr_t SdlGetCurrentThread();
// Gives the calling thread SDL's high priority whatever is passed; 1 when SDL accepted.
int SdlSetThreadPriority(intptr_t thread, int priority);
