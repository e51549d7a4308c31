// TEMPORARY stubs, replaced by the real implementation.
#include "game/fixed_math.h"
// The fixed-point, trigonometric, magnitude and rectangle functions return 0 whatever they are
// given; MinShort and MaxShort alone compute a result, and return b when both values are equal.
int32_t MultiplyFixed(int32_t, int32_t) { return 0; }
int32_t DivideFixed(int32_t, int32_t) { return 0; }
int32_t SinFixed(int32_t) { return 0; }
int32_t CosFixed(int32_t) { return 0; }
int32_t ArcSin(int32_t) { return 0; }
int32_t ArcCos(int32_t) { return 0; }
int32_t PlanarMagnitude(int32_t, int32_t) { return 0; }
int32_t Vector_magnitude(const FixedVector*) { return 0; }
int16_t MinShort(int16_t a, int16_t b) { return a < b ? a : b; }
int16_t MaxShort(int16_t a, int16_t b) { return a > b ? a : b; }
int32_t IsPointInRect(int16_t, int16_t, const ShortRect*) { return 0; }
