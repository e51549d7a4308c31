// TEMPORARY stubs, replaced by the real implementation.
#include "port/threads.h"
void SdlInitializeCriticalSection(SdlCriticalSection*) {}
void SdlDeleteCriticalSection(SdlCriticalSection*) {}
void SdlEnterCriticalSection(SdlCriticalSection*) {}
void SdlLeaveCriticalSection(SdlCriticalSection*) {}
SdlHandle SdlCreateEventA(void*, int, int, const char*) { return nullptr; }
SdlHandle SdlCreateThread(void*, size_t, SdlThreadRoutine, void*, uint32_t, uint32_t*) { return nullptr; }
int SdlSetEvent(SdlHandle) { return 0; }
int SdlResetEvent(SdlHandle) { return 0; }
uint32_t SdlWaitForSingleObject(SdlHandle, uint32_t) { return kSdlWaitTimeout; }
int SdlCloseHandle(SdlHandle) { return 0; }
intptr_t SdlGetCurrentThread() { return 0; }
int SdlSetThreadPriority(intptr_t, int) { return 0; }
