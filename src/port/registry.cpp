// TEMPORARY stubs, replaced by the real implementation.
#include "port/registry.h"
int32_t SdlRegOpenKeyExA(uintptr_t, const char*, uint32_t, uint32_t, SdlRegistryKey**) { return kSdlRegFailure; }
int32_t SdlRegQueryValueExA(SdlRegistryKey*, const char*, uint32_t*, uint32_t*, uint8_t*, uint32_t*) { return kSdlRegFailure; }
int32_t SdlRegSetValueExA(SdlRegistryKey*, const char*, uint32_t, uint32_t, const uint8_t*, uint32_t) { return kSdlRegFailure; }
int32_t SdlRegCloseKey(SdlRegistryKey*) { return 0; }
uint32_t ReadCheaterFlagFromRegistry() { return 0; }
