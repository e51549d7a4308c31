// The strict readers of the splash and volume pictures, colour tables and sampled sounds.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixtures/nrv_mac_data.h"
#include "fixtures/temp_dir.h"
#include "remake/data/nrv_mac_pictures.h"

namespace {

using zv_fixtures::AsBytes;
using zv_fixtures::AsString;
using zv_fixtures::Bytes;
using zv_fixtures::TempDir;

// Diagonal bands with flat runs, so the rows mix repeats and literals.
Bytes SplashPixels() {
  Bytes pixels(320 * 240);
  for (int y = 0; y < 240; ++y) {
    // Past column 100 each row is shifted by 3 from the one above, and no two of the 240 rows are
    // alike, so a row read from the wrong place shows. Pixel (100, 60) is 280 % 251 = 29.
    for (int x = 0; x < 320; ++x) pixels[y * 320 + x] = static_cast<uint8_t>(x < 100 ? 7 : (x + 3 * y) % 251);
  }
  return pixels;
}

// The three channels follow different rules, so swapped channels show: entry 100 is 100, 155 and
// 300 - 256 = 44.
Bytes SplashRgb() {
  Bytes rgb(768);
  for (int i = 0; i < 256; ++i) {
    rgb[3 * i] = static_cast<uint8_t>(i);
    rgb[3 * i + 1] = static_cast<uint8_t>(255 - i);
    rgb[3 * i + 2] = static_cast<uint8_t>(i * 3);
  }
  return rgb;
}

// The splash is stored even when it is empty; the volume picture and colour table are left out
// when empty. The file name is fixed, so a second call in the same folder replaces the file that
// an earlier path names.
std::string WriteApplication(const TempDir& dir, const Bytes& splash, const Bytes& volume = {},
                             const Bytes& clut = {}) {
  std::vector<zv_fixtures::MacResource> resources = {{"PICT", 129, splash}};
  if (!volume.empty()) resources.push_back({"PICT", 128, volume});
  if (!clut.empty()) resources.push_back({"clut", 251, clut});
  return dir.WriteFile("app.rsrc", AsString(zv_fixtures::BuildResourceFork(resources)));
}

// The splash with row 0 packed from a row of width bytes instead of 320.
Bytes WithFirstRowOf(size_t width) {
  const Bytes pixels = SplashPixels();
  std::vector<Bytes> rows;
  for (int y = 0; y < 240; ++y) rows.push_back(zv_fixtures::PackBits(pixels.data() + 320 * y, 320));
  const Bytes first(width, 9);
  // Only row 0 changes. It is packed correctly but unpacks to width bytes, so with 319 or 321 the
  // row length is the sole fault.
  rows[0] = zv_fixtures::PackBits(first.data(), width);
  return zv_fixtures::BuildSplashPictFromRows(rows, SplashRgb());
}

// The picture stores three colour bytes an entry and the reader gives four, the last being 255.
TEST(MacPictures, SplashGivesItsIndicesAndPalette) {
  TempDir dir;
  const std::string app = WriteApplication(dir, zv_fixtures::BuildSplashPict(SplashPixels(), SplashRgb()));
  NrvBuffer pixels{};
  uint8_t palette[kNrvPaletteBytes] = {};
  ASSERT_EQ(NrvReadSplash(app.c_str(), &pixels, palette), 0) << SDL_GetError();
  ASSERT_EQ(pixels.nSize, 76800u);
  EXPECT_EQ(Bytes(pixels.pBytes, pixels.pBytes + pixels.nSize), SplashPixels());
  SDL_free(pixels.pBytes);
  for (int i : {0, 1, 128, 255}) {
    EXPECT_EQ(palette[4 * i], i);
    EXPECT_EQ(palette[4 * i + 1], 255 - i);
    EXPECT_EQ(palette[4 * i + 2], static_cast<uint8_t>(i * 3));
    EXPECT_EQ(palette[4 * i + 3], 255);
  }
}

// The reader takes one exact layout. Any difference gives -1 and one message, with no pixels
// handed out and the caller's palette as it was.
TEST(MacPictures, SplashRefusesEveryOtherForm) {
  const Bytes good = zv_fixtures::BuildSplashPict(SplashPixels(), SplashRgb());
  const Bytes body(good.begin(), good.end() - 2);
  // The offsets count from the start of the picture. Row bytes of 0x8142 are 322 with the pixel
  // map flag, and the entry count at 108 is stored less one, so 127 means 128 entries. The 256
  // entries of 8 bytes run from 110 to 2158; two rectangles and the transfer mode bring the packed
  // rows to 2176, so a file of 2175 bytes is one short.
  struct Case {
    const char* what;
    Bytes pict;
  } cases[] = {
      {"a row of 319 bytes", WithFirstRowOf(319)},
      {"a row of 321 bytes", WithFirstRowOf(321)},
      {"frame of 239 rows", zv_fixtures::WithBe16(good, 6, 239)},
      {"version 1 picture", zv_fixtures::WithBe16(good, 12, 0x01FF)},
      {"no header opcode", zv_fixtures::WithBe16(good, 14, 0x0C01)},
      {"clip region of 12 bytes", zv_fixtures::WithBe16(good, 44, 12)},
      {"a bitmap opcode", zv_fixtures::WithBe16(good, 54, 0x0090)},
      {"row bytes of 322", zv_fixtures::WithBe16(good, 56, 0x8142)},
      {"a packed pixel map", zv_fixtures::WithBe16(good, 68, 4)},
      {"16 bits a pixel", zv_fixtures::WithBe16(good, 84, 16)},
      {"a colour table of 128 entries", zv_fixtures::WithBe16(good, 108, 127)},
      {"not a device table", zv_fixtures::WithBe16(good, 106, 0)},
      {"another destination", zv_fixtures::WithBe16(good, 2172, 319)},
      {"another transfer mode", zv_fixtures::WithBe16(good, 2174, 0x0000)},
      {"no end opcode", zv_fixtures::WithBe16(good, good.size() - 2, 0x00FE)},
      {"a byte after the end opcode", zv_fixtures::WithByte(good, good.size(), 0)},
      {"cut before the end opcode", body},
      {"shorter than its header", Bytes(good.begin(), good.begin() + 2175)},
  };
  TempDir dir;
  // The same helper with the right width must be accepted, which shows that the 319 and 321 cases
  // fail for their width and not for how they were built.
  const std::string control = WriteApplication(dir, WithFirstRowOf(320));
  NrvBuffer read{};
  uint8_t colours[kNrvPaletteBytes];
  ASSERT_EQ(NrvReadSplash(control.c_str(), &read, colours), 0) << SDL_GetError();
  EXPECT_EQ(read.pBytes[0], 9);
  SDL_free(read.pBytes);
  for (const Case& c : cases) {
    const std::string app = WriteApplication(dir, c.pict);
    NrvBuffer pixels{};
    // The 42 is a sentinel: the reader may write colours only once the whole picture has been
    // accepted.
    uint8_t palette[kNrvPaletteBytes] = {42};
    EXPECT_EQ(NrvReadSplash(app.c_str(), &pixels, palette), -1) << c.what;
    EXPECT_STREQ(SDL_GetError(), "Unsupported or malformed NRV splash PICT/129") << c.what;
    EXPECT_EQ(pixels.pBytes, nullptr);
    EXPECT_EQ(palette[0], 42) << c.what << ": the palette changed";
  }
}

// The picture stores one bit a pixel and the reader spreads it to one byte, 0 or 1. A row of 66
// pixels needs 9 bytes, rounded up to 10, so the last case, whose first literal run is 11 bytes
// long, is refused.
TEST(MacPictures, VolumeArtIsOneBytePerPixel) {
  Bytes art(66 * 118, 0);
  for (int y = 0; y < 118; ++y) {
    // The lines at columns 0 and 65 mark both ends of a row, the latter in a byte of which only
    // two bits are pixels. The diagonal moves one column every two rows and so passes through each
    // bit position.
    for (int x = 0; x < 66; ++x) art[y * 66 + x] = (x == 0 || x == 65 || y % 10 == 0 || x == y / 2) ? 1 : 0;
  }
  const Bytes pict = zv_fixtures::BuildSoundControlPict(art);
  TempDir dir;
  const std::string app = WriteApplication(dir, {}, pict);
  NrvBuffer pixels{};
  ASSERT_EQ(NrvReadSoundControl(app.c_str(), &pixels), 0) << SDL_GetError();
  EXPECT_EQ(Bytes(pixels.pBytes, pixels.pBytes + pixels.nSize), art);
  SDL_free(pixels.pBytes);
  // The two colour cases each alter one channel by a single step, so white and black must match
  // exactly.
  for (const auto& [what, bad] : std::vector<std::pair<const char*, Bytes>>{
           {"entry 0 not white", zv_fixtures::WithBe16(pict, 114, 0xFFFE)},
           {"entry 1 not black", zv_fixtures::WithBe16(pict, 124, 1)},
           {"two bits a pixel", zv_fixtures::WithBe16(pict, 84, 2)},
           {"a wider frame", zv_fixtures::WithBe16(pict, 8, 67)},
           {"a row unpacking to 11 bytes", zv_fixtures::WithByte(pict, 145, 10)}}) {
    const std::string path = WriteApplication(dir, {}, bad);
    EXPECT_EQ(NrvReadSoundControl(path.c_str(), &pixels), -1) << what;
    EXPECT_STREQ(SDL_GetError(), "Unsupported or malformed NRV volume controls PICT/128") << what;
  }
}

TEST(MacPictures, ColourTables) {
  TempDir dir;
  std::vector<std::array<uint8_t, 3>> sixteen;
  for (int i = 0; i < 16; ++i) sixteen.push_back({static_cast<uint8_t>(i * 16), 1, 2});
  uint8_t palette[kNrvPaletteBytes];
  const std::string device = WriteApplication(dir, {}, {}, zv_fixtures::BuildClut(sixteen));
  // Filled with a value that is not black, so the check of entries 16 to 255 proves that the
  // reader writes them and does not just leave them.
  std::memset(palette, 0x77, sizeof palette);
  ASSERT_EQ(NrvReadPalette(device.c_str(), 251, palette), 0) << SDL_GetError();
  EXPECT_EQ(palette[4 * 15], 240);
  EXPECT_EQ(palette[4 * 15 + 1], 1);
  for (int i : {16, 100, 255}) {
    // The OR of the three channels is 0 only when each of them is 0.
    EXPECT_EQ(palette[4 * i] | palette[4 * i + 1] | palette[4 * i + 2], 0) << i << " is not black";
    EXPECT_EQ(palette[4 * i + 3], 255);
  }
  // Without the device flag each entry names its index.
  const std::string named = WriteApplication(dir, {}, {}, zv_fixtures::BuildClut({{9, 8, 7}, {6, 5, 4}}, {200, 3}));
  // The first colour goes to entry 200 and the second to entry 3, whose blue byte is at 4 * 3 + 2
  // = 14. Entry 0 is not named and stays black.
  ASSERT_EQ(NrvReadPalette(named.c_str(), 251, palette), 0) << SDL_GetError();
  EXPECT_EQ(palette[4 * 200], 9);
  EXPECT_EQ(palette[4 * 3 + 2], 4);
  EXPECT_EQ(palette[0], 0);

  std::memset(palette, 0x55, sizeof palette);
  // The count at offset 6 is stored less one: these sixteen entries are written as 15, so a count
  // of 16 claims one entry more than the table has.
  const Bytes clut = zv_fixtures::BuildClut(sixteen);
  for (const auto& [what, bad] : std::vector<std::pair<const char*, Bytes>>{
           {"a value of 256", zv_fixtures::BuildClut({{1, 1, 1}}, {256})},
           {"256 entries named 256 or more", zv_fixtures::WithBe16(clut, 6, 256)},
           {"more entries than it holds", zv_fixtures::WithBe16(clut, 6, 16)},
           {"7 bytes", Bytes(clut.begin(), clut.begin() + 7)}}) {
    const std::string path = WriteApplication(dir, {}, {}, bad);
    EXPECT_EQ(NrvReadPalette(path.c_str(), 251, palette), -1) << what;
    EXPECT_EQ(std::string(SDL_GetError()), "Malformed Mac palette clut/251: " + path) << what;
    EXPECT_EQ(palette[0], 0x55) << what << ": the palette changed";
  }
  // The path is the one app.rsrc that each call rewrote, which by now holds the last bad table. An
  // id that is absent is reported as not found, before the contents of clut/251 matter.
  EXPECT_EQ(NrvReadPalette(device.c_str(), 252, palette), -1);
  EXPECT_EQ(std::string(SDL_GetError()), "Resource clut/252 not found in " + device);
}

// Rates are 16.16 fixed point and are handed on unconverted: 0x56220000 is 22,050 Hz. The lowest
// refused value here is one step below 4,000 Hz, and the limit of 48,000 Hz is itself allowed.
TEST(MacPictures, SampledSounds) {
  const Bytes samples = {0x80, 0x90, 0xA0, 0x70};
  const Bytes snd = zv_fixtures::BuildSnd(samples, 0x56220000);
  NrvSound sound{};
  ASSERT_EQ(NrvReadSound(snd.data(), snd.size(), &sound), 0) << SDL_GetError();
  EXPECT_EQ(Bytes(sound.pSamples, sound.pSamples + sound.nCount), samples);
  EXPECT_EQ(sound.nRate, 0x56220000u);
  SDL_free(sound.pSamples);
  const Bytes fastest = zv_fixtures::BuildSnd(samples, 0xBB800000);
  ASSERT_EQ(NrvReadSound(fastest.data(), fastest.size(), &sound), 0) << "48,000 Hz is allowed";
  SDL_free(sound.pSamples);

  const Bytes tooSlow = zv_fixtures::BuildSnd(samples, 0x0F9FFFFF);
  EXPECT_EQ(NrvReadSound(tooSlow.data(), tooSlow.size(), &sound), -1) << "3,999.99 Hz";
  EXPECT_STREQ(SDL_GetError(), "Unsupported or malformed NRV snd resource");
  // The resource header takes 20 bytes and the sound header 22, so 41 is one byte short of both.
  // This has its own message, apart from that of a complete header with wrong values.
  EXPECT_EQ(NrvReadSound(snd.data(), 41, &sound), -1);
  EXPECT_STREQ(SDL_GetError(), "Truncated NRV sound resource");
  // The header offset at 16 must be 20. The late one leaves 21 bytes for a 22-byte header, and the
  // sample count of 5 is one more than the four stored.
  for (const auto& [what, bad] : std::vector<std::pair<const char*, Bytes>>{
           {"format 2", zv_fixtures::WithBe16(snd, 0, 2)},
           {"two data types", zv_fixtures::WithBe16(snd, 2, 2)},
           {"a square-wave synthesizer", zv_fixtures::WithBe16(snd, 4, 1)},
           {"other initialisation", zv_fixtures::WithBe32(snd, 6, 0x80)},
           {"two commands", zv_fixtures::WithBe16(snd, 10, 2)},
           {"a sound command", zv_fixtures::WithBe16(snd, 12, 0x8050)},
           {"a first parameter", zv_fixtures::WithBe16(snd, 14, 1)},
           {"header at 19", zv_fixtures::WithBe32(snd, 16, 19)},
           {"header too late", zv_fixtures::WithBe32(snd, 16, static_cast<uint32_t>(snd.size() - 21))},
           {"a sample pointer", zv_fixtures::WithBe32(snd, 20, 1)},
           {"no samples", zv_fixtures::WithBe32(snd, 24, 0)},
           {"more samples than it holds", zv_fixtures::WithBe32(snd, 24, 5)},
           {"above 48,000 Hz", zv_fixtures::WithBe32(snd, 28, 0xBB800001)},
           {"an extended header", zv_fixtures::WithByte(snd, 40, 0xFF)}}) {
    EXPECT_EQ(NrvReadSound(bad.data(), bad.size(), &sound), -1) << what;
    EXPECT_STREQ(SDL_GetError(), "Unsupported or malformed NRV snd resource") << what;
    // The variable last held samples that were freed above, so the reader must set the pointer to
    // null when it fails.
    EXPECT_EQ(sound.pSamples, nullptr);
  }
}

}  // namespace
