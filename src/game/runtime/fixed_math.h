// Fixed-point arithmetic and trigonometry of the game (24.8 values, whole degrees).
#pragma once

#include <cstdint>

#include "game/flight/vector_types.h"

// An inclusive rectangle of 16-bit coordinates.
struct ShortRect {
  int16_t left;
  int16_t top;
  int16_t right;
  int16_t bottom;
};

int32_t MultiplyFixed(int32_t a, int32_t b);
int32_t DivideFixed(int32_t a, int32_t b);  // a zero divisor counts as 1.0
int32_t SinFixed(int32_t degrees);
int32_t CosFixed(int32_t degrees);
int32_t ArcSin(int32_t value);  // value clamped to -256..256; whole degrees
int32_t ArcCos(int32_t value);
int32_t PlanarMagnitude(int32_t x, int32_t y);
int32_t Vector_magnitude(const FixedVector* vector);
int16_t MinShort(int16_t a, int16_t b);
int16_t MaxShort(int16_t a, int16_t b);
int32_t IsPointInRect(int16_t x, int16_t y, const ShortRect* rect);
