// The remake's cosine, one of the flight's hand-offs: the shared flight simulation takes it while
// the remake flies, and the raster turns its images by it.
#include "remake/flight/nrv_flight.h"

namespace {

// 256 x cos(d degrees) cut toward zero, d = 0-90.
constexpr int16_t kQuarterCosine[91] = {
    256, 255, 255, 255, 255, 255, 254, 254, 253, 252, 252, 251, 250, 249, 248, 247, 246, 244, 243,
    242, 240, 238, 237, 235, 233, 232, 230, 228, 226, 223, 221, 219, 217, 214, 212, 209, 207, 204,
    201, 198, 196, 193, 190, 187, 184, 181, 177, 174, 171, 167, 164, 161, 157, 154, 150, 146, 143,
    139, 135, 131, 128, 124, 120, 116, 112, 108, 104, 100, 95,  91,  87,  83,  79,  74,  70,  66,
    61,  57,  53,  48,  44,  40,  35,  31,  26,  22,  17,  13,  8,   4,   0};

}  // namespace

int32_t SdlNrvCos(int32_t degrees) {
  int32_t a = degrees % 360;
  if (a < 0) a += 360;
  if (a <= 90) return kQuarterCosine[a];
  if (a <= 180) return -kQuarterCosine[180 - a];
  if (a <= 270) return -kQuarterCosine[a - 180];
  return kQuarterCosine[360 - a];
}
