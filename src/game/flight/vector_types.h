// Fixed-point vector type shared by the maths routines and the flight code.
#pragma once

#include <cstdint>

// Three 24.8 fixed-point components (value x 256); world axes x right, y up, z forward.
struct FixedVector {
  int32_t x;
  int32_t y;
  int32_t z;
};

// An orientation: three unit vectors of length 256, i right, j up, k forward. The world keeps
// the three vectors of each slot in separate arrays; this form carries one frame as a value.
struct IjkFrame {
  FixedVector i;
  FixedVector j;
  FixedVector k;
};
