// The "LMov" films and the frame sets of the chunk files.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/nrv_chunk_data.h"
#include "fixtures/nrv_mac_data.h"
#include "fixtures/temp_dir.h"
#include "remake/data/nrv_frame_set.h"
#include "remake/data/nrv_movie.h"

namespace {

using zv_fixtures::AsString;
using zv_fixtures::Bytes;
using zv_fixtures::FilmRecord;
using zv_fixtures::FilmSpec;
using zv_fixtures::TempDir;

constexpr size_t kPixels = 320 * 240;

// The picture the video frame should produce: background 4, the same as the fill, with a pattern
// at x 41 to 199 and y 31 to 239. Neighbouring pattern pixels in a row differ, so there are no
// repeats to find inside it. Pixel (41, 31) is (287 + 31) % 200 = 118.
Bytes Target() {
  Bytes p(kPixels, 4);
  for (size_t i = 0; i < kPixels; ++i) {
    const size_t x = i % 320, y = i / 320;
    if (x > 40 && x < 200 && y > 30) p[i] = static_cast<uint8_t>((x * 7 + y) % 200);
  }
  return p;
}

// The smallest film that plays. Its record of kind 2 codes the change from a picture of 4s, so
// fill has to be 4 as well or the skipped pixels would come out wrong.
FilmSpec OneFrame() {
  FilmSpec spec;
  spec.fill = 4;
  spec.records = {{2, zv_fixtures::EncodeFilmFrame(Bytes(kPixels, 4), Target())}};
  return spec;
}

// Adds each block as a record of kind 1 after the video frame. The block size in the header is
// taken from the first block, so the list must not be empty, and total is given separately so that
// a test can make it disagree with the bytes supplied.
FilmSpec WithSound(uint32_t total, const std::vector<Bytes>& blocks) {
  FilmSpec spec = OneFrame();
  spec.sound = true;
  spec.soundBlock = static_cast<uint32_t>(blocks.front().size());
  spec.soundTotal = total;
  for (const Bytes& b : blocks) spec.records.push_back({1, b});
  return spec;
}

std::string Open(const TempDir& dir, const Bytes& film, NrvMovie* movie) {
  const std::string path = dir.WriteFile("film.dcMov", AsString(film));
  if (NrvMovieOpen(path.c_str(), movie) == 0) return "opened";
  std::string error = SDL_GetError();
  const size_t at = error.find(path);
  if (at != std::string::npos) error.replace(at, path.size(), "PATH");
  return error;
}

// The picture starts as the fill and the first frame is applied to it in place. NrvMovieNextFrame
// returns 1 for a frame and 0 at the end of the film, and closing clears the record so that it can
// be opened again.
TEST(Films, AFilmWithoutSoundPlaysItsFrameOverTheFill) {
  TempDir dir;
  NrvMovie movie{};
  ASSERT_EQ(Open(dir, zv_fixtures::BuildFilm(OneFrame()), &movie), "opened");
  EXPECT_EQ(Bytes(movie.pPicture, movie.pPicture + kPixels), Bytes(kPixels, 4));
  EXPECT_EQ(movie.aPalette[9][0], 9);
  EXPECT_EQ(movie.aPalette[9][3], 255);
  EXPECT_EQ(movie.nVideoFrames, 1u);
  EXPECT_EQ(movie.nFrameRate, 15u);
  EXPECT_EQ(movie.nSoundSize, 0u);
  EXPECT_EQ(NrvMovieNextFrame(&movie), 1);
  EXPECT_EQ(movie.nFailedFrames, 0u) << SDL_GetError();
  EXPECT_EQ(Bytes(movie.pPicture, movie.pPicture + kPixels), Target());
  EXPECT_EQ(NrvMovieNextFrame(&movie), 0);
  NrvMovieClose(&movie);
  EXPECT_EQ(movie.pImage, nullptr);
  // A MacBinary copy plays from its data fork.
  ASSERT_EQ(Open(dir, zv_fixtures::BuildMacBinary("x.dcMov", zv_fixtures::BuildFilm(OneFrame()), {}), &movie), "opened");
  NrvMovieClose(&movie);
}

// The header's total decides the length. Two blocks of 100 bytes cover a total of 195, with the
// last 5 dropped, and one of exactly 200, but not 201, where a byte is missing and the film is
// refused at open.
TEST(Films, TheSoundTrackIsItsStatedLength) {
  TempDir dir;
  const Bytes a(100, 0x81), b(100, 0x7F);
  NrvMovie movie{};
  ASSERT_EQ(Open(dir, zv_fixtures::BuildFilm(WithSound(195, {a, b})), &movie), "opened") << "T + 5 bytes of blocks";
  ASSERT_EQ(movie.nSoundSize, 195u);
  EXPECT_EQ(movie.pSound[99], 0x81);
  EXPECT_EQ(movie.pSound[194], 0x7F);
  EXPECT_EQ(movie.nSoundRate, 11025u);
  // Sound records between the video records are passed over.
  EXPECT_EQ(NrvMovieNextFrame(&movie), 1);
  EXPECT_EQ(NrvMovieNextFrame(&movie), 0);
  NrvMovieClose(&movie);
  EXPECT_EQ(Open(dir, zv_fixtures::BuildFilm(WithSound(201, {a, b})), &movie), "Incomplete NRV LMov streams: PATH")
      << "T - 1 bytes of blocks";
  EXPECT_EQ(movie.pImage, nullptr);
  EXPECT_EQ(Open(dir, zv_fixtures::BuildFilm(WithSound(200, {a, b})), &movie), "opened");
  NrvMovieClose(&movie);
}

TEST(Films, EachFaultOfTheFileHasItsMessage) {
  const Bytes good = zv_fixtures::BuildFilm(OneFrame());
  const Bytes sound = zv_fixtures::BuildFilm(WithSound(100, {Bytes(100, 1)}));
  // The header is 184 bytes and the single record entry 16, so the colour table starts at 200. It
  // takes 8 + 256 * 8 = 2056 bytes, which is why 2055 appears below both as a size one too small
  // and as the offset of its last byte.
  const size_t table = 184 + 16;
  FilmSpec soundOnly = WithSound(100, {Bytes(100, 1)});
  // Taking out the video record leaves a film whose sound is complete but which has nothing to
  // show.
  soundOnly.records.erase(soundOnly.records.begin());
  FilmSpec twoSizes = WithSound(150, {Bytes(100, 1), Bytes(50, 1)});
  FilmSpec unknown = OneFrame();
  unknown.records.push_back({3, Bytes(4, 0)});
  FilmSpec soundWithoutFlag = OneFrame();
  soundWithoutFlag.records.push_back({17, Bytes(4, 0)});
  FilmSpec emptyRecord = OneFrame();
  emptyRecord.records.push_back({2, {}});
  // Field 8 holds the colour table's offset and 12 the number of records, so the cases that change
  // the count also set the offset to 184. For 0x10000000 records the 16-byte entries come to 2 to
  // the power 32, which is 0 in 32 bits, and 184 + 0 would look consistent, so the count has to be
  // checked against the file. The rate at 160 is 16.16 fixed point: 0x1F3F is 7999 and 0xBB81 is
  // 48001. The palette field stores the last index, so 254 means 255 entries.
  struct Case {
    const char* what;
    Bytes film;
    const char* error;
  } cases[] = {
      {"183 bytes", Bytes(good.begin(), good.begin() + 183), "Invalid NRV LMov header: PATH"},
      {"another magic", zv_fixtures::WithByte(good, 0, 'M'), "Invalid NRV LMov header: PATH"},
      {"version 2", zv_fixtures::WithBe32(good, 4, 0x00020000), "Unsupported NRV LMov version: PATH"},
      {"colour table elsewhere", zv_fixtures::WithBe32(good, 8, 184), "Unsupported NRV LMov layout: PATH"},
      {"no records", zv_fixtures::WithBe32(zv_fixtures::WithBe32(good, 12, 0), 8, 184), "Unsupported NRV LMov layout: PATH"},
      {"more records than the file", zv_fixtures::WithBe32(zv_fixtures::WithBe32(good, 12, 0x10000000), 8, 184),
       "Unsupported NRV LMov layout: PATH"},
      {"0 frames a second", zv_fixtures::WithBe32(good, 16, 0), "Unsupported NRV LMov layout: PATH"},
      {"61 frames a second", zv_fixtures::WithBe32(good, 16, 61), "Unsupported NRV LMov layout: PATH"},
      {"321 wide", zv_fixtures::WithBe16(good, 26, 321), "Unsupported NRV LMov layout: PATH"},
      {"200 high", zv_fixtures::WithBe16(good, 24, 200), "Unsupported NRV LMov layout: PATH"},
      {"sound flag 2", zv_fixtures::WithBe32(good, 20, 2), "Unsupported NRV LMov audio: PATH"},
      {"sound blocks of 0 bytes", zv_fixtures::WithBe32(sound, 156, 0), "Unsupported NRV LMov audio: PATH"},
      {"7,999 Hz", zv_fixtures::WithBe32(sound, 160, 0x1F3FFFFF), "Unsupported NRV LMov audio: PATH"},
      {"48,001 Hz", zv_fixtures::WithBe32(sound, 160, 0xBB810000), "Unsupported NRV LMov audio: PATH"},
      {"16-bit sound", zv_fixtures::WithBe16(sound, 164, 16), "Unsupported NRV LMov audio: PATH"},
      {"no sound bytes", zv_fixtures::WithBe32(sound, 166, 0), "Unsupported NRV LMov audio: PATH"},
      {"more sound than the file", zv_fixtures::WithBe32(sound, 166, static_cast<uint32_t>(sound.size() + 1)),
       "Unsupported NRV LMov audio: PATH"},
      {"field 170 not 2", zv_fixtures::WithBe16(sound, 170, 1), "Unsupported NRV LMov audio: PATH"},
      {"colour table of 2,055 bytes", zv_fixtures::WithBe32(good, 172, 2055), "Invalid NRV LMov color table: PATH"},
      {"colour table past the end", Bytes(good.begin(), good.begin() + static_cast<long>(table + 2055)),
       "Invalid NRV LMov color table: PATH"},
      {"255 palette entries", zv_fixtures::WithBe16(good, table + 6, 254), "NRV LMov needs 256 palette entries: PATH"},
      {"an unknown record", zv_fixtures::BuildFilm(unknown), "Invalid NRV LMov record 1: PATH"},
      {"a sound record without sound", zv_fixtures::BuildFilm(soundWithoutFlag), "Invalid NRV LMov record 1: PATH"},
      {"an empty record", zv_fixtures::BuildFilm(emptyRecord), "Invalid NRV LMov record 1: PATH"},
      {"a record inside the colour table", zv_fixtures::WithBe32(good, 184 + 12, static_cast<uint32_t>(table + 2055)),
       "Invalid NRV LMov record 0: PATH"},
      {"a record past the end", zv_fixtures::WithBe32(good, 184 + 8, static_cast<uint32_t>(good.size())),
       "Invalid NRV LMov record 0: PATH"},
      {"sound blocks of two sizes", zv_fixtures::BuildFilm(twoSizes), "Invalid NRV LMov audio block: PATH"},
      {"no video frame", zv_fixtures::BuildFilm(soundOnly), "Incomplete NRV LMov streams: PATH"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    NrvMovie movie{};
    EXPECT_EQ(Open(dir, c.film, &movie), c.error) << c.what;
    // A failed open has to leave a cleared record, as no close follows it here.
    EXPECT_EQ(movie.pImage, nullptr) << c.what;
    EXPECT_EQ(movie.nRecords, 0u) << c.what;
  }
}

// The codes applied to a 4 x 3 picture of 'a's.
std::string Decode(const Bytes& codes) {
  Bytes picture(12, 'a');
  // On an error the picture is added to the text, to show what was written before the fault was
  // met.
  if (NrvDecodeMovieFrame(codes.data(), codes.size(), picture.data(), 4, 3) != 0) {
    return std::string("error: ") + SDL_GetError() + " / " + AsString(picture);
  }
  return AsString(picture);
}

TEST(Films, FrameCodes) {
  // The top three bits of a code choose the action and the low five hold the count less one: 0x20
  // skips, 0x60 copies, 0xA0 repeats. 0x40, 0x80 and 0xC0 do the same with a 13-bit count that
  // continues in the next byte, so 0xDF 0xFE is 0x1FFE + 1 = 8191. Codes up to 0x1F end a row and
  // move to the start of the next, wherever the last run stopped, and the frame needs one for each
  // row, three here.
  struct Case {
    const char* what;
    Bytes codes;
    std::string expected;
  } cases[] = {
      {"only the rows' ends", {0x00, 0x1F, 0x05}, "aaaaaaaaaaaa"},
      {"skip, copy, repeat", {0x20, 0x61, 'x', 'y', 0x00, 0xA1, 'z', 0x00, 0x00}, "axyazzaaaaaa"},
      {"a repeat runs on into the next row", {0xA5, 'r', 0x00, 0x00, 0x00}, "rrrrrraaaaaa"},
      {"an end of row starts the next row", {0x60, 'p', 0x00, 0x60, 'q', 0x00, 0x00}, "paaaqaaaaaaa"},
      {"long counts", {0x40, 0x01, 0x80, 0x00, 'm', 0xC0, 0x02, 'n', 0x00, 0x00, 0x00}, "aamnnnaaaaaa"},
      {"no-operation codes", {0xE0, 0xFF, 0x00, 0x00, 0x00}, "aaaaaaaaaaaa"},
      {"a repeat past the picture's end writes up to it", {0x00, 0x00, 0x22, 0xDF, 0xFE, 's', 0x00}, "aaaaaaaaaaas"},
      {"a row short", {0x00, 0x00}, "error: Truncated NRV movie scanline / aaaaaaaaaaaa"},
      {"a long count without its second byte", {0x40}, "error: Truncated NRV movie run length / aaaaaaaaaaaa"},
      {"a literal cut short", {0x62, 'x', 'y'}, "error: Truncated NRV movie literal / aaaaaaaaaaaa"},
      {"a repeat without its byte", {0xA2}, "error: Truncated NRV movie repeat / aaaaaaaaaaaa"},
      {"a byte after the last row", {0xA0, 'k', 0x00, 0x00, 0x00, 0x00},
       "error: Trailing bytes in NRV movie frame / kaaaaaaaaaaa"},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.codes), c.expected) << c.what;
  // A 13-bit repeat of 8,191 near the end of the real picture stops at its end.
  Bytes picture(kPixels, 1);
  // 239 row ends lead to the last row, which starts at 239 * 320 = 76480. The skip is 0x13B + 1 =
  // 316, so the repeat begins at 76796 and has room for 4 of its pixels.
  Bytes codes(239, 0x00);
  codes.insert(codes.end(), {0x41, 0x3B, 0xDF, 0xFE, 9, 0x00});  // skip 316, repeat 8,191
  ASSERT_EQ(NrvDecodeMovieFrame(codes.data(), codes.size(), picture.data(), 320, 240), 0) << SDL_GetError();
  EXPECT_EQ(picture[kPixels - 5], 1);
  EXPECT_EQ(picture[kPixels - 4], 9);
  EXPECT_EQ(picture[kPixels - 1], 9);
}

TEST(Films, RunsWriteExactlyTheirPixels) {
  // Runs of each length up to 40 between skips: the skipped pixels keep the previous frame's.
  for (size_t n = 1; n <= 40; ++n) {
    Bytes picture(100, '.');
    Bytes codes = {static_cast<uint8_t>(0x60 | (n - 1) % 32)};
    // Five bits reach a count of 32, so longer runs need the two-byte form: 33 is coded 0x80 0x20.
    if (n > 32) codes = {0x80, static_cast<uint8_t>(n - 1)};
    for (size_t i = 0; i < n; ++i) codes.push_back(static_cast<uint8_t>('a' + i % 26));
    codes.push_back(0x22);  // skip 3
    if (n > 32) {
      codes.insert(codes.end(), {0xC0, static_cast<uint8_t>(n - 1), 'r'});
    } else {
      codes.insert(codes.end(), {static_cast<uint8_t>(0xA0 | (n - 1)), 'r'});
    }
    codes.push_back(0x00);
    ASSERT_EQ(NrvDecodeMovieFrame(codes.data(), codes.size(), picture.data(), 100, 1), 0) << n;
    std::string expected;
    for (size_t i = 0; i < n; ++i) expected += static_cast<char>('a' + i % 26);
    expected += "..." + std::string(n, 'r');
    expected += std::string(100 - expected.size(), '.');
    EXPECT_EQ(AsString(picture), expected) << n;
  }
}

TEST(Films, AFrameThatFailsCountsAndPlayGoesOn) {
  FilmSpec spec = OneFrame();
  // One row end where the picture needs 240, so this frame fails without changing a pixel, and the
  // good frame after it still finds the fill it was coded against.
  spec.records.insert(spec.records.begin(), FilmRecord{2, {0x00}});
  TempDir dir;
  NrvMovie movie{};
  ASSERT_EQ(Open(dir, zv_fixtures::BuildFilm(spec), &movie), "opened");
  // A failed frame still returns 1, so the caller keeps playing and learns of the fault from
  // nFailedFrames.
  EXPECT_EQ(NrvMovieNextFrame(&movie), 1);
  EXPECT_EQ(movie.nFailedFrames, 1u);
  EXPECT_STREQ(SDL_GetError(), "Truncated NRV movie scanline");
  EXPECT_EQ(NrvMovieNextFrame(&movie), 1);
  EXPECT_EQ(movie.nFailedFrames, 1u);
  EXPECT_EQ(Bytes(movie.pPicture, movie.pPicture + kPixels), Target());
  NrvMovieClose(&movie);
}

// A view of the caller's bytes, not a copy: they must outlive the chunk, and pBytes must not be
// freed through it.
NrvCMChunk AsChunk(Bytes& bytes) { return {bytes.data(), bytes.size()}; }

// Finds a frame and decodes it into one line: its position, its size and its pixels. The prefix
// tells a frame that couldn't be found (error:) from one that was found but not decoded (decode:).
std::string FrameOf(Bytes& set, uint32_t index) {
  const NrvCMChunk chunk = AsChunk(set);
  NrvFrame frame{};
  if (NrvGetFramePtr(&chunk, index, &frame) != 0) return std::string("error: ") + SDL_GetError();
  // The spare byte keeps the buffer from being empty for a frame of width 0; the decoder is told
  // the size without it.
  std::vector<uint8_t> pixels(static_cast<size_t>(frame.nWidth) * frame.nHeight + 1, '#');
  if (NrvDecodeFrame(&frame, pixels.data(), pixels.size() - 1) != 0) return std::string("decode: ") + SDL_GetError();
  return std::to_string(frame.nX) + "," + std::to_string(frame.nY) + " " + std::to_string(frame.nWidth) + "x" +
         std::to_string(frame.nHeight) + " " + std::string(pixels.begin(), pixels.end() - 1);
}

TEST(FrameSets, FramesAreFoundAndDecoded) {
  Bytes set = zv_fixtures::BuildFrameSet({zv_fixtures::RawFrame(3, 2, zv_fixtures::AsBytes("abcdef"), -4, 7),
                                          zv_fixtures::RleFrame(5, 1, zv_fixtures::AsBytes("zzzzy"), 2, -1),
                                          zv_fixtures::RawFrame(0, 9, {}),
                                          zv_fixtures::RawFrame(1, 1, zv_fixtures::AsBytes("q"))});
  const NrvCMChunk chunk = AsChunk(set);
  uint32_t count = 0;
  ASSERT_EQ(NrvGetFrameCount(&chunk, &count), 0);
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(FrameOf(set, 0), "-4,7 3x2 abcdef");
  EXPECT_EQ(FrameOf(set, 1), "2,-1 5x1 zzzzy");
  EXPECT_EQ(FrameOf(set, 2), "0,0 0x9 ") << "a frame of width 0 decodes to nothing";
  EXPECT_EQ(FrameOf(set, 3), "0,0 1x1 q");
  EXPECT_EQ(FrameOf(set, 4), "error: NRV frame 4 is outside set of 4");
}

TEST(FrameSets, EachFaultHasItsMessage) {
  // Three frames after a 4-byte count. A header is 14 bytes and the payload is padded to a
  // multiple of 4, so each frame takes 14 + 4 = 18 bytes and the set 58. A header begins with the
  // encoding and has the payload length at offset 10.
  const auto frames = [](int16_t secondWidth) {
    return zv_fixtures::BuildFrameSet({zv_fixtures::RawFrame(2, 1, zv_fixtures::AsBytes("ab")),
                                       zv_fixtures::RawFrame(secondWidth, 1, zv_fixtures::AsBytes("cd")),
                                       zv_fixtures::RawFrame(1, 1, zv_fixtures::AsBytes("e"))});
  };
  // A damaged second frame hides it and every frame after it, not the first.
  Bytes negative = frames(-2);
  EXPECT_EQ(FrameOf(negative, 0), "0,0 2x1 ab");
  EXPECT_EQ(FrameOf(negative, 1), "error: Unsupported NRV frame format");
  EXPECT_EQ(FrameOf(negative, 2), "error: Unsupported NRV frame format");
  Bytes encoding3 = zv_fixtures::WithBe16(frames(2), 4 + 18, 3);
  EXPECT_EQ(FrameOf(encoding3, 1), "error: Unsupported NRV frame format");
  Bytes shortHeader = frames(2);
  // Leaves 13 bytes of the third header, one too few.
  shortHeader.resize(4 + 18 + 18 + 13);
  EXPECT_EQ(FrameOf(shortHeader, 2), "error: Truncated NRV frame header");
  Bytes noPadding = frames(2);
  // The last payload is one byte, so this removes its three bytes of padding, which the set must
  // contain.
  noPadding.resize(noPadding.size() - 3);
  EXPECT_EQ(FrameOf(noPadding, 2), "error: Truncated NRV frame payload/padding");
  Bytes longPayload = zv_fixtures::WithBe32(frames(2), 4 + 10, 100);
  EXPECT_EQ(FrameOf(longPayload, 0), "error: Truncated NRV frame payload/padding");
  // Four headers of 14 bytes need 56, and 54 follow the count.
  Bytes tooMany = zv_fixtures::WithBe32(frames(2), 0, 4);
  EXPECT_EQ(FrameOf(tooMany, 0), "error: NRV frame count exceeds set size");
  Bytes three = {0, 0, 0};
  EXPECT_EQ(FrameOf(three, 0), "error: Truncated NRV frame count");
  // The frame is found, as its payload length still fits the set, but its two bytes no longer
  // match its dimensions.
  Bytes wrongRaw = zv_fixtures::WithBe16(frames(2), 4 + 6, 3);
  EXPECT_EQ(FrameOf(wrongRaw, 0), "decode: Invalid NRV raw frame length or encoding");
  // Encoding 2 makes the decoder read the raw pixel 'a', 0x61, as a command to copy 98 bytes into
  // an output of 2.
  Bytes badRle = zv_fixtures::WithBe16(frames(2), 4, 2);
  EXPECT_EQ(FrameOf(badRle, 0), "decode: NRV RLE run exceeds output size");

  Bytes set = frames(2);
  const NrvCMChunk chunk = AsChunk(set);
  NrvFrame frame{};
  ASSERT_EQ(NrvGetFramePtr(&chunk, 0, &frame), 0);
  uint8_t small[1];
  EXPECT_EQ(NrvDecodeFrame(&frame, small, sizeof small), -1);
  EXPECT_STREQ(SDL_GetError(), "NRV frame destination is too small");
}

}  // namespace
