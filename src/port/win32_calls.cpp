// TEMPORARY stubs, replaced by the real implementation.
#include "port/win32_calls.h"
#include <SDL.h>
#include <cstring>
uint32_t SdlGetCurrentDirectoryA(uint32_t, char*) { return 0; }
int SdlSetCurrentDirectoryA(const char*) { return 0; }
intptr_t SdlCreateFileA(const char*, uint32_t, uint32_t, void*, uint32_t, uint32_t, void*) { return kSdlInvalidHandleValue; }
int SdlDeviceIoControl(intptr_t, uint32_t, void*, uint32_t, void*, uint32_t, uint32_t*, void*) { return 0; }
uint32_t SdlGetDriveTypeA(const char*) { return 0; }
int SdlGetVolumeInformationA(const char*, char*, uint32_t, uint32_t*, uint32_t*, uint32_t*, char*, uint32_t) { return 0; }
int SdlMessageBoxA(SDL_Window*, const char*, const char*, uint32_t) { return kSdlIdOk; }
int SdlTextOutA(void*, int, int, const char*, int) { return 1; }
int SdlQueryPerformanceCounter(uint64_t* out) { *out = 0; return 1; }
uint32_t SdlGetTicks() { return 0; }
uint64_t SdlGetTicks64() { return 0; }
void SdlSleep(uint32_t) {}
void SdlOutputDebugString(const char*) {}
char* SdlItoa(int32_t, char* b, size_t, int) { return b; }
char* SdlLtoa(int64_t, char* b, size_t, int) { return b; }
char* SdlUltoa(uint64_t, char* b, size_t, int) { return b; }
char* SdlStrupr(char* t) { return t; }
const char* DosStrchr(const char* t, int c) { return std::strchr(t, c); }
char* DosStrcpy(char* d, const char* s) { return std::strcpy(d, s); }
size_t DosStrlen(const char* t) { return std::strlen(t); }
void* DosMemcpy(void* d, const void* s, size_t n) { return std::memmove(d, s, n); }
