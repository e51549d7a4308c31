// The splash's PackBits rows as the picture's own packer may write them: the flag byte 128 is a
// code of no bytes, skipped wherever it stands, and the byte after it is the next flag.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fixtures/nrv_mac_data.h"
#include "remake/data/nrv_mac_pictures.h"

namespace {

using zv_fixtures::Bytes;

// n copies of the byte.
Bytes Repeat(size_t n, uint8_t value) { return Bytes(n, value); }

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Every case is a first row of 320 bytes, the other rows one flat colour. Flag 0x81 repeats the
// next byte 257 - 129 = 128 times, 0xC1 64 times, 0xC2 63 times; 0x00 copies one byte, 0x02
// three.
TEST(PackBits, AFlagOf128IsSkipped) {
  const Bytes plain = Join({Repeat(128, 7), Repeat(128, 8), Repeat(64, 9)});
  const struct {
    const char* what;
    Bytes packed;
    Bytes unpacked;
  } cases[] = {
      {"no 128 at all", {0x81, 7, 0x81, 8, 0xC1, 9}, plain},
      {"128 leading the row", {0x80, 0x81, 7, 0x81, 8, 0xC1, 9}, plain},
      {"128 twice between two runs", {0x81, 7, 0x80, 0x80, 0x81, 8, 0xC1, 9}, plain},
      {"128 as the row's last byte", {0x81, 7, 0x81, 8, 0xC1, 9, 0x80}, plain},
      {"the byte after 128 is a flag, not data",
       {0x80, 0x00, 3, 0x81, 7, 0x81, 8, 0xC2, 9},
       Join({{3}, Repeat(128, 7), Repeat(128, 8), Repeat(63, 9)})},
      {"128 before a literal", {0x80, 0x02, 1, 2, 3, 0x81, 7, 0x81, 8, 0xC4, 9},
       Join({{1, 2, 3}, Repeat(128, 7), Repeat(128, 8), Repeat(61, 9)})},
  };
  const std::vector<uint8_t> rgb(768, 0);
  const Bytes flat = {0x81, 4, 0x81, 4, 0xC1, 4};
  for (const auto& c : cases) {
    ASSERT_EQ(c.unpacked.size(), 320u) << c.what;
    std::vector<Bytes> rows(240, flat);
    rows[0] = c.packed;
    const Bytes pict = zv_fixtures::BuildSplashPictFromRows(rows, rgb);
    std::vector<uint8_t> pixels(320 * 240, 0xEE);
    uint8_t palette[kNrvPaletteBytes];
    ASSERT_EQ(NrvDecodeSplash(pict.data(), pict.size(), pixels.data(), palette), 0) << c.what;
    EXPECT_EQ(Bytes(pixels.begin(), pixels.begin() + 320), c.unpacked) << c.what;
    EXPECT_EQ(pixels[320], 4) << c.what << ": the second row";
    EXPECT_EQ(pixels[320 * 240 - 1], 4) << c.what << ": the last row";
  }
}

}  // namespace
