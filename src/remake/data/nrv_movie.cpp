// The films: the whole file is validated at open (header, colour table, every record, the sound
// track assembled), so that playing a frame only has its own codes left to fail.
#include "remake/data/nrv_movie.h"

#include <SDL.h>

#include <cstring>

#include "remake/data/nrv_bytes.h"
#include "remake/data/nrv_mac_fork.h"

namespace {

// NrvMovieOpen loads the data fork, checks it and fills in the record list, palette, sound buffer
// and starting picture. NrvMovieNextFrame then walks the records from nNextRecord and hands the
// bytes of the next video record to NrvDecodeMovieFrame. Frames change pPicture in place, so they
// have to be decoded in file order. Records hold offsets into pImage, which therefore has to stay
// allocated until the film is closed. Failures after the load go through NrvMovieClose.
constexpr size_t kHeaderSize = 184;
constexpr size_t kLargestFilm = 64u << 20;
// A MacBinary copy wraps the film's data fork; its other fork is small.
constexpr size_t kLargestFilmFile = 2 * kLargestFilm;
constexpr uint32_t kVersion = 0x00010000;
// 8 bytes of table header and 256 entries of 8 bytes.
constexpr uint32_t kColourTableSize = 2056;
// Rates are 16.16 fixed point with the whole Hz in the upper half: 0x1F40 is 8,000.
constexpr uint32_t kSlowestSoundRate = 0x1F400000;  // 8,000 Hz
constexpr uint32_t kFastestSoundRate = 0xBB800000;  // 48,000 Hz
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Runs of a frame are short, and exactly their n bytes may be written (what a frame does not code
// keeps the previous frame's pixels): up to 32 bytes they are written as two overlapping
// fixed-size stores, which cost less than the library call.
template <size_t kSize>
void CopyTwo(uint8_t* to, const uint8_t* from, size_t n) {
  // Needs kSize <= n <= 2 * kSize: a smaller n would reach before the start, a larger one would
  // leave a gap in the middle. With kSize 16 and n 20, head covers bytes 0-15 and tail 4-19, and
  // the 12 shared bytes are written twice with the same values.
  uint8_t head[kSize], tail[kSize];
  std::memcpy(head, from, kSize);
  std::memcpy(tail, from + n - kSize, kSize);
  std::memcpy(to, head, kSize);
  std::memcpy(to + n - kSize, tail, kSize);
}

// The thresholds keep n within the range CopyTwo needs. An n of 0, from a run that starts past the
// picture's end, reaches the loop and writes nothing.
void Copy(uint8_t* to, const uint8_t* from, size_t n) {
  if (n > 32) {
    std::memcpy(to, from, n);
  } else if (n >= 16) {
    CopyTwo<16>(to, from, n);
  } else if (n >= 8) {
    CopyTwo<8>(to, from, n);
  } else if (n >= 4) {
    CopyTwo<4>(to, from, n);
  } else {
    for (size_t i = 0; i < n; ++i) to[i] = from[i];
  }
}

// The same overlapping stores, and the same limits on n, as CopyTwo.
template <size_t kSize>
void FillTwo(uint8_t* to, uint8_t value, size_t n) {
  uint8_t run[kSize];
  std::memset(run, value, kSize);
  std::memcpy(to, run, kSize);
  std::memcpy(to + n - kSize, run, kSize);
}

void Fill(uint8_t* to, uint8_t value, size_t n) {
  if (n > 32) {
    std::memset(to, value, n);
  } else if (n >= 16) {
    FillTwo<16>(to, value, n);
  } else if (n >= 8) {
    FillTwo<8>(to, value, n);
  } else if (n >= 4) {
    FillTwo<4>(to, value, n);
  } else {
    for (size_t i = 0; i < n; ++i) to[i] = value;
  }
}

// Set SDL's error text before calling this; it only releases the film and supplies the return
// value.
int Fail(NrvMovie* movie) {
  NrvMovieClose(movie);
  return -1;
}

}  // namespace

// Frees the pointers as they stand, so the struct must have been zeroed or opened before. Zeroing
// it afterwards makes a second close harmless.
void NrvMovieClose(NrvMovie* movie) {
  if (movie == nullptr) return;
  SDL_free(movie->pImage);
  SDL_free(movie->pSound);
  SDL_free(movie->pRecords);
  SDL_free(movie->pPicture);
  std::memset(movie, 0, sizeof *movie);
}

int NrvMovieOpen(const char* path, NrvMovie* movie) {
  // Lets Fail run at any later stage, since buffers not yet allocated are null. Earlier contents
  // are not freed here, so close an open film before reusing its struct.
  std::memset(movie, 0, sizeof *movie);
  NrvBuffer image{};
  const int loaded = NrvLoadDataForkUpTo(path, kLargestFilmFile, &image);
  if (loaded == kNrvFileTooLarge) return SDL_SetError("Invalid NRV LMov header: %s", path);
  if (loaded != 0) return -1;
  // From here the film owns the buffer, so failures must go through Fail.
  movie->pImage = image.pBytes;
  movie->nImageSize = image.nSize;
  const uint8_t* bytes = image.pBytes;
  const size_t size = image.nSize;
  // The load limit allowed for a wrapper; this one applies to the fork itself. The 184-byte
  // minimum also covers every fixed header offset read below.
  if (size < kHeaderSize || size > kLargestFilm || std::memcmp(bytes, "LMov", 4) != 0) {
    SDL_SetError("Invalid NRV LMov header: %s", path);
    return Fail(movie);
  }
  if (NrvReadBe32(bytes, size, 4) != kVersion) {
    SDL_SetError("Unsupported NRV LMov version: %s", path);
    return Fail(movie);
  }
  const uint32_t records = NrvReadBe32(bytes, size, 12);
  const uint32_t rate = NrvReadBe32(bytes, size, 16);
  const int height = NrvReadBe16(bytes, size, 24);
  const int width = NrvReadBe16(bytes, size, 26);
  // The record count is bounded by the file size before it is multiplied, so the product cannot
  // wrap. For 100 records the field at 8 must hold 1,784.
  if (records < 1 || records > (size - kHeaderSize) / 16 ||
      NrvReadBe32(bytes, size, 8) != records * 16 + kHeaderSize || rate < 1 || rate > 60 ||
      width != kWidth || height != kHeight) {
    SDL_SetError("Unsupported NRV LMov layout: %s", path);
    return Fail(movie);
  }
  const uint32_t soundFlag = NrvReadBe32(bytes, size, 20);
  const uint32_t blockSize = NrvReadBe32(bytes, size, 156);
  const uint32_t soundRate = NrvReadBe32(bytes, size, 160);
  const uint32_t soundTotal = NrvReadBe32(bytes, size, 166);
  // Limiting soundTotal to the file size also bounds the allocation below. The other audio fields
  // are ignored when the flag is 0.
  if (soundFlag > 1 ||
      (soundFlag == 1 && (blockSize == 0 || soundTotal == 0 || soundTotal > size ||
                          soundRate < kSlowestSoundRate || soundRate > kFastestSoundRate ||
                          NrvReadBe16(bytes, size, 164) != 8 || NrvReadBe16(bytes, size, 170) != 2))) {
    SDL_SetError("Unsupported NRV LMov audio: %s", path);
    return Fail(movie);
  }
  const size_t table = kHeaderSize + size_t{records} * 16;
  if (NrvReadBe32(bytes, size, 172) != kColourTableSize || !NrvFits(size, table, kColourTableSize)) {
    SDL_SetError("Invalid NRV LMov color table: %s", path);
    return Fail(movie);
  }
  // The table stores its highest index, not its count.
  if (NrvReadBe16(bytes, size, table + 6) != 255) {
    SDL_SetError("NRV LMov needs 256 palette entries: %s", path);
    return Fail(movie);
  }
  for (int i = 0; i < 256; ++i) {
    // Colour components are 16-bit big-endian and only their high bytes are kept, so 0xFF80
    // becomes 0xFF.
    const size_t entry = table + 8 + 8 * static_cast<size_t>(i);
    movie->aPalette[i][0] = bytes[entry + 2];
    movie->aPalette[i][1] = bytes[entry + 4];
    movie->aPalette[i][2] = bytes[entry + 6];
    movie->aPalette[i][3] = 255;
  }
  movie->pRecords = static_cast<NrvMovieRecord*>(SDL_malloc(records * sizeof(NrvMovieRecord)));
  movie->pPicture = static_cast<uint8_t*>(SDL_malloc(size_t{kWidth} * kHeight));
  movie->pSound = soundFlag == 1 ? static_cast<uint8_t*>(SDL_malloc(soundTotal)) : nullptr;
  if (movie->pRecords == nullptr || movie->pPicture == nullptr || (soundFlag == 1 && movie->pSound == nullptr)) {
    SDL_OutOfMemory();
    return Fail(movie);
  }
  const size_t dataStart = table + kColourTableSize;
  size_t sound = 0;
  uint32_t video = 0;
  for (uint32_t r = 0; r < records; ++r) {
    const size_t at = kHeaderSize + size_t{r} * 16;
    NrvMovieRecord& record = movie->pRecords[r];
    record.nKind = NrvReadBe32(bytes, size, at);
    record.nLength = NrvReadBe32(bytes, size, at + 8);
    record.nOffset = NrvReadBe32(bytes, size, at + 12);
    const bool isSound = record.nKind == kNrvMovieSoundRecord || record.nKind == kNrvMovieSoundRecordToo;
    // NrvMovieNextFrame uses the offset and length unchecked, so this test must cover every
    // record. Sound records are refused when the header declares no sound.
    if ((record.nKind != kNrvMovieVideoRecord && !(isSound && soundFlag == 1)) || record.nLength < 1 ||
        record.nOffset < dataStart || !NrvFits(size, record.nOffset, record.nLength)) {
      SDL_SetError("Invalid NRV LMov record %u: %s", r, path);
      return Fail(movie);
    }
    if (!isSound) {
      ++video;
      continue;
    }
    if (record.nLength != blockSize) {
      SDL_SetError("Invalid NRV LMov audio block: %s", path);
      return Fail(movie);
    }
    // Blocks past the stated total are dropped, as the film's own player drops them.
    const size_t taken = record.nLength < soundTotal - sound ? record.nLength : soundTotal - sound;
    // With blocks of 1,000 and a total of 2,500, the blocks give 1,000, 1,000 and 500 bytes, and a
    // fourth gives 0. sound never passes soundTotal, so the subtraction cannot wrap.
    std::memcpy(movie->pSound + sound, bytes + record.nOffset, taken);
    sound += taken;
  }
  if (video == 0 || sound != (soundFlag == 1 ? soundTotal : 0)) {
    SDL_SetError("Incomplete NRV LMov streams: %s", path);
    return Fail(movie);
  }
  // Header byte 28 is the palette index that shows wherever the first frames skip pixels.
  std::memset(movie->pPicture, bytes[28], size_t{kWidth} * kHeight);
  movie->nSoundSize = sound;
  movie->nRecords = records;
  movie->nVideoFrames = video;
  movie->nFrameRate = rate;
  movie->nSoundRate = soundFlag == 1 ? static_cast<uint32_t>((uint64_t{soundRate} + 0x8000) >> 16) : 0;
  movie->nWidth = kWidth;
  movie->nHeight = kHeight;
  return 0;
}

int NrvMovieNextFrame(NrvMovie* movie) {
  while (movie->nNextRecord < movie->nRecords) {
    // Advanced before decoding, so a record that fails is not tried again.
    const NrvMovieRecord& record = movie->pRecords[movie->nNextRecord++];
    if (record.nKind != kNrvMovieVideoRecord) continue;
    if (NrvDecodeMovieFrame(movie->pImage + record.nOffset, record.nLength, movie->pPicture,
                            movie->nWidth, movie->nHeight) != 0) {
      // A failed frame still returns 1, so the caller gets nVideoFrames frames in all; later ones
      // draw over what it left.
      ++movie->nFailedFrames;
    }
    return 1;
  }
  return 0;
}

// The top three bits of a code are its kind and the low five its count less one: 0 ends a row, 1
// and 2 skip pixels, 3 and 4 copy literal bytes, 5 and 6 repeat one byte, 7 is ignored. So 0x63
// copies the next 4 bytes and 0xA2 writes the next byte 3 times.
int NrvDecodeMovieFrame(const uint8_t* record, size_t size, uint8_t* picture, int width, int height) {
  const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  uint64_t position = 0;
  int rowsEnded = 0;
  size_t in = 0;
  while (rowsEnded < height) {
    if (in >= size) return SDL_SetError("Truncated NRV movie scanline");
    const uint8_t code = record[in++];
    const int kind = code >> 5;
    if (kind == 0) {
      ++rowsEnded;
      // The new position comes from the rows ended, not from where the runs stopped: at width 320
      // the second row end gives 640. Pixels left in a row that ends early keep their old values.
      position = static_cast<uint64_t>(rowsEnded) * static_cast<uint64_t>(width);
      continue;
    }
    if (kind == 7) continue;
    // Kinds 2, 4 and 6 take a second count byte: 13 bits in all.
    size_t n = code & 0x1Fu;
    if (kind == 2 || kind == 4 || kind == 6) {
      if (in >= size) return SDL_SetError("Truncated NRV movie run length");
      // 0x41 0x2B is kind 2 with 0x12B, or 299, stored: a skip of 300 pixels.
      n = n << 8 | record[in++];
    }
    ++n;
    // Runs are not cut at the row's end; only the picture's end limits what they write.
    const size_t room = position < pixels ? static_cast<size_t>(pixels - position) : 0;
    const size_t written = n < room ? n : room;
    if (kind == 3 || kind == 4) {
      if (n > size - in) return SDL_SetError("Truncated NRV movie literal");
      // Only the write is clipped; input advances by the full n so that the next code is found. At
      // position 76,790 of 76,800, a literal of 20 writes 10 bytes and consumes 20.
      Copy(picture + position, record + in, written);
      in += n;
    } else if (kind == 5 || kind == 6) {
      if (in >= size) return SDL_SetError("Truncated NRV movie repeat");
      Fill(picture + position, record[in], written);
      ++in;
    }
    // Skips do nothing but this, which leaves the previous frame's pixels showing.
    position += n;
  }
  if (in != size) return SDL_SetError("Trailing bytes in NRV movie frame");
  return 0;
}
