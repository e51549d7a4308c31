// Stand-in for the wave glue until the uq sound system is built: the router's wave effects are
// handed here and play nothing.
#include "port/audio/wave_route.h"

void SdlPlayWaveWithPan(const char*, int32_t, int32_t, int32_t) {}
