// The game's 24.8 fixed-point arithmetic, computed in floating point and truncated toward zero.
#include "game/runtime/fixed_math.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
constexpr double kDegreesPerRadian = 57.29577951308232;

// Truncation toward zero. A result beyond 32 bits (or not a number) becomes 0x80000000, the value
// the processor's own truncating conversion yields, so such results stay what the game always
// saw without relying on an undefined conversion.
int32_t TruncateToInt32(double value) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// asin and acos are defined on -1..1 only; the argument is held there first.
float UnitArgument(int32_t value) {
  if (value < -256) value = -256;
  if (value > 256) value = 256;
  return static_cast<float>(value) / 256.0f;
}

}  // namespace

int32_t MultiplyFixed(int32_t a, int32_t b) {
  return TruncateToInt32(a / 256.0 * (b / 256.0) * 256.0);
}

// Single precision on purpose: the game's quotients were always formed in floats, with their
// rounding of large values (2^24 + 1 over 1.0 gives 2^24).
int32_t DivideFixed(int32_t a, int32_t b) {
  const float dividend = static_cast<float>(a) / 256.0f;
  const float divisor = b == 0 ? 1.0f : static_cast<float>(b) / 256.0f;
  const float quotient = dividend / divisor;
  return TruncateToInt32(static_cast<double>(quotient) * 256.0);
}

int32_t SinFixed(int32_t degrees) {
  return TruncateToInt32(std::sin(degrees * kRadiansPerDegree) * 256.0);
}

int32_t CosFixed(int32_t degrees) {
  return TruncateToInt32(std::cos(degrees * kRadiansPerDegree) * 256.0);
}

int32_t ArcSin(int32_t value) {
  return TruncateToInt32(std::asin(static_cast<double>(UnitArgument(value))) * kDegreesPerRadian);
}

int32_t ArcCos(int32_t value) {
  return TruncateToInt32(std::acos(static_cast<double>(UnitArgument(value))) * kDegreesPerRadian);
}

int32_t PlanarMagnitude(int32_t x, int32_t y) {
  const double fx = x / 256.0;
  const double fy = y / 256.0;
  return TruncateToInt32(std::sqrt(fx * fx + fy * fy) * 256.0);
}

int32_t Vector_magnitude(const FixedVector* vector) {
  const double fx = vector->x / 256.0;
  const double fy = vector->y / 256.0;
  const double fz = vector->z / 256.0;
  return TruncateToInt32(std::sqrt(fx * fx + fy * fy + fz * fz) * 256.0);
}

int16_t MinShort(int16_t a, int16_t b) { return a < b ? a : b; }

int16_t MaxShort(int16_t a, int16_t b) { return a > b ? a : b; }

int32_t IsPointInRect(int16_t x, int16_t y, const ShortRect* rect) {
  return x >= rect->left && x <= rect->right && y >= rect->top && y <= rect->bottom ? 1 : 0;
}
