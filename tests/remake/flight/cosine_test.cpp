// The remake's cosine, which the shared flight simulation takes while the remake flies.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "remake/flight/nrv_flight.h"

namespace {

TEST(NrvCosine, ByTheQuarterTable) {
  struct Case {
    int32_t degrees;
    int32_t cosine;
  } cases[] = {{0, 256},   {1, 255},    {60, 128},   {45, 181},  {89, 4},       {90, 0},      {-90, 0},
               {270, 0},   {630, 0},    {180, -256}, {91, -4},   {181, -255},   {269, -4},    {359, 255},
               {-1, 255},  {-359, 255}, {720, 256},  {-180, -256}, {INT_MIN, SdlNrvCos(INT_MIN % 360 + 360)}};
  for (const Case& c : cases) EXPECT_EQ(SdlNrvCos(c.degrees), c.cosine) << c.degrees;
}

}  // namespace
