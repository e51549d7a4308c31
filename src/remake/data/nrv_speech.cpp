// AIFF speech and its mouth markers. Some of the remake's recordings state a form size four bytes
// short of the file with the sound data last; those are read as the file's length says.
#include "remake/data/nrv_speech.h"

#include <SDL.h>

#include <cctype>
#include <cstring>

#include "remake/data/nrv_bytes.h"

namespace {

// Turns AIFF speech into plain 16-bit samples and into timed mouth shapes. The two file readers
// each load the data fork whole and free it before returning, but walk the chunks by different
// rules. The sample reader goes by the form size and checks the chunk structure to the end, while
// the mark reader goes by the file's length and stops at the first MARK chunk. The conversion of
// markers works on bare chunk bytes, so it also runs without a file. Nothing is shared between
// calls; the caller passes the playing rate to the mark reader.
constexpr size_t kFormHeader = 12;
constexpr size_t kChunkHeader = 8;
constexpr size_t kCommSize = 18;
// The smallest chunk is a bare marker count. The upper limit keeps the entry array, eight bytes
// for each chunk byte, to 8 MiB.
constexpr size_t kSmallestMarkChunk = 2;
constexpr size_t kLargestMarkChunk = 1u << 20;
// A mouth shape holds for five sixtieths of a second per spoken character.
constexpr uint32_t kTicksPerCharacter = 5;

// The shape of each lower-case letter; 'h' alone keeps the previous shape.
constexpr int8_t kLetterShapes[26] = {0, 1, 8, 7, 1, 5, 8, -2, 0, 8, 0, 9, 6,
                                      7, 2, 6, 2, 1, 7, 1, 3, 5, 3, 7, 1, 1};
constexpr int8_t kKeepShape = -2;
constexpr int32_t kThShape = 9;
constexpr int32_t kChShape = 4;
// Tells a failed allocation, whose SDL text must be kept, from malformed data, which gets its text
// from the file reader.
constexpr int kOutOfMemory = -2;

bool HeaderValid(const uint8_t* bytes, size_t size) {
  return size >= kFormHeader && size <= kNrvLargestFile && std::memcmp(bytes, "FORM", 4) == 0 &&
         std::memcmp(bytes + 8, "AIFF", 4) == 0;
}

// Bytes from 128 up bypass tolower, whose answer for them depends on the locale; they match no
// letter and so hold the current shape.
int Lower(uint8_t c) { return c < 128 ? std::tolower(c) : c; }

// The offsets point into the loaded file, so they are of use only until that buffer is freed.
struct Speech {
  bool haveComm = false;
  bool haveSound = false;
  uint16_t channels = 0;
  uint32_t frames = 0;
  uint16_t bits = 0;
  int rate = 0;
  size_t sound = 0;       // first sample byte
  size_t soundBytes = 0;  // sample bytes from there
};

// Walks the form's chunks: 0, or the message's format (taking the path).
const char* WalkChunks(const uint8_t* bytes, size_t size, Speech* speech) {
  const uint64_t formSize = NrvReadBe32(bytes, size, 4);
  // The stated size counts from byte 8 and includes the four bytes of "AIFF": a size of 1000 ends
  // the form at 1008. Bytes after the form are tolerated.
  if (formSize <= 4 || formSize + 8 > size) return "Invalid NRV AIFF header: %s";
  uint64_t formEnd = formSize + 8;
  uint64_t at = kFormHeader;
  while (at < formEnd) {
    if (formEnd - at < kChunkHeader) return "Truncated or invalid NRV AIFF chunks: %s";
    const uint8_t* id = bytes + at;
    const uint64_t length = NrvReadBe32(bytes, size, at + 4);
    const uint64_t data = at + kChunkHeader;
    // Chunks are padded to even length: a length of 5 moves on by 6 bytes.
    uint64_t end = data + length + (length & 1);
    if (data + length > formEnd) {
      // The one overrun accepted: with the form ending at 1000 in a file of 1004 bytes, a sound
      // chunk ending exactly at 1004 stretches the form to the file's end.
      const bool shortForm = std::memcmp(id, "SSND", 4) == 0 && end == size && size == formEnd + 4;
      if (!shortForm) return "Truncated or invalid NRV AIFF chunks: %s";
      formEnd = size;
    }
    if (std::memcmp(id, "COMM", 4) == 0) {
      // The exact length also guarantees that the ten rate bytes at offset 8 lie inside the chunk.
      if (speech->haveComm || length != kCommSize) return "Truncated or invalid NRV AIFF chunks: %s";
      speech->haveComm = true;
      speech->channels = NrvReadBe16(bytes, size, data);
      speech->frames = NrvReadBe32(bytes, size, data + 2);
      speech->bits = NrvReadBe16(bytes, size, data + 6);
      speech->rate = NrvAiffRate(bytes + data + 8);
      if (speech->channels != 1 || (speech->bits != 8 && speech->bits != 16) || speech->rate == 0) {
        return "Unsupported NRV speech format: %s";
      }
    } else if (std::memcmp(id, "SSND", 4) == 0) {
      // Eight bytes of offset and block size precede the samples; the test also keeps length - 8
      // from wrapping. With length 108 and offset 4, the samples start at data + 12 and run for 96
      // bytes.
      if (speech->haveSound || length < 8) return "Truncated or invalid NRV AIFF chunks: %s";
      const uint64_t offset = NrvReadBe32(bytes, size, data);
      if (offset > length - 8) return "Truncated or invalid NRV AIFF chunks: %s";
      speech->haveSound = true;
      speech->sound = static_cast<size_t>(data + 8 + offset);
      speech->soundBytes = static_cast<size_t>(length - 8 - offset);
    }
    at = end;
  }
  // A last chunk whose pad byte falls outside the form steps past the end and is refused here.
  if (at != formEnd) return "Truncated or invalid NRV AIFF chunks: %s";
  // Checked after the walk because the two chunks may come in either order. NrvReadSpeech relies
  // on this when it copies by frame count.
  if (!speech->haveComm || !speech->haveSound || speech->frames == 0 ||
      uint64_t{speech->frames} * (speech->bits / 8) > speech->soundBytes) {
    return "Truncated or invalid NRV AIFF chunks: %s";
  }
  return nullptr;
}

}  // namespace

// For 22,050 Hz the exponent field is 16397, giving 14; the mantissa shifted right by 49 is then
// 22050. Any fraction is dropped.
int NrvAiffRate(const uint8_t* extended) {
  const uint16_t signAndExponent = NrvReadBe16(extended, 10, 0);
  if (signAndExponent & 0x8000) return 0;
  const int exponent = (signAndExponent & 0x7FFF) - 16383;
  // Below 10 the rate would be under 1,024 Hz, and above 16 it would be 131,072 Hz or more.
  if (exponent < 10 || exponent > 16) return 0;
  const uint64_t mantissa = uint64_t{NrvReadBe32(extended, 10, 2)} << 32 | NrvReadBe32(extended, 10, 6);
  // A mantissa without its leading bit set would give less than 1,024 Hz for these exponents.
  const uint64_t rate = mantissa >> (63 - exponent);
  return rate < 1024 ? 0 : static_cast<int>(rate);
}

int NrvReadSpeech(const char* path, NrvBuffer* samples, int* rate) {
  samples->pBytes = nullptr;
  samples->nSize = 0;
  *rate = 0;
  NrvBuffer file{};
  if (NrvLoadDataFork(path, &file) != 0) return -1;
  if (!HeaderValid(file.pBytes, file.nSize)) {
    SDL_free(file.pBytes);
    return SDL_SetError("Invalid NRV AIFF header: %s", path);
  }
  Speech speech;
  if (const char* fault = WalkChunks(file.pBytes, file.nSize, &speech)) {
    SDL_free(file.pBytes);
    return SDL_SetError(fault, path);
  }
  // The output takes two bytes a frame whatever the source's depth.
  const size_t bytes = size_t{speech.frames} * 2;
  auto* out = static_cast<uint8_t*>(SDL_malloc(bytes));
  if (out == nullptr) {
    SDL_free(file.pBytes);
    return SDL_OutOfMemory();
  }
  const uint8_t* from = file.pBytes + speech.sound;
  if (speech.bits == 16) {
    std::memcpy(out, from, bytes);
  } else {
    for (size_t i = 0; i < speech.frames; ++i) {
      // An 8-bit sample becomes the high byte, which keeps its sign and scales it by 256: 0xC0
      // (-64) becomes 0xC000 (-16384).
      out[2 * i] = from[i];
      out[2 * i + 1] = 0;
    }
  }
  SDL_free(file.pBytes);
  samples->pBytes = out;
  samples->nSize = bytes;
  *rate = speech.rate;
  return 0;
}

int NrvMouthMarksFromChunk(const uint8_t* chunk, size_t size, int rate, NrvMouthMark** marks,
                           size_t* count) {
  *marks = nullptr;
  *count = 0;
  if (rate <= 0 || size < kSmallestMarkChunk || size > kLargestMarkChunk) return -1;
  // Each marker takes at least one byte for every entry it makes, so the chunk's length bounds
  // the entries.
  auto* out = static_cast<NrvMouthMark*>(SDL_malloc(size * sizeof(NrvMouthMark)));
  if (out == nullptr) {
    SDL_OutOfMemory();
    return kOutOfMemory;
  }
  size_t made = 0;
  // Set once, outside the marker loop: an 'h' that opens a marker takes the shape left by the
  // previous marker's letters, not the closing entry.
  int32_t shape = kNrvMouthClosed;
  const uint16_t markers = NrvReadBe16(chunk, size, 0);
  size_t at = 2;
  for (uint16_t m = 0; m < markers; ++m) {
    // Two bytes of identifier, four of position and the name's length byte.
    if (!NrvFits(size, at, 7)) {
      SDL_free(out);
      return -1;
    }
    const uint32_t position = NrvReadBe32(chunk, size, at + 2);
    const size_t length = chunk[at + 6];
    // The length byte and name together are rounded up to even: a name of 4 takes 6 bytes, a name
    // of 3 takes 4.
    const size_t stringBytes = (1 + length + 1) / 2 * 2;
    if (!NrvFits(size, at + 6, stringBytes)) {
      SDL_free(out);
      return -1;
    }
    const uint8_t* name = chunk + at + 7;
    // Computed in 64 bits: a late marker times sixty does not fit 32.
    const uint64_t ticks = uint64_t{position} * 60 / static_cast<uint64_t>(rate);
    uint64_t characters = 0;
    for (size_t i = 0; i < length; ++i) {
      const int c = Lower(name[i]);
      const int next = i + 1 < length ? Lower(name[i + 1]) : 0;
      // "th" and "ch" make one shape and count as one character, so the 'h' is skipped.
      if ((c == 't' || c == 'c') && next == 'h') {
        shape = c == 't' ? kThShape : kChShape;
        ++i;
      } else if (c >= 'a' && c <= 'z' && kLetterShapes[c - 'a'] != kKeepShape) {
        shape = kLetterShapes[c - 'a'];
      }
      ++characters;
      // At 22,050 Hz a marker at 11025 gives tick 30; "the" then makes shape 9 at 35, shape 1 at
      // 40 and the closed mouth at 45.
      const uint64_t time = ticks + kTicksPerCharacter * characters;
      out[made++] = {static_cast<uint32_t>(time < UINT32_MAX ? time : UINT32_MAX), shape};
    }
    const uint64_t closing = ticks + kTicksPerCharacter * (characters + 1);
    out[made++] = {static_cast<uint32_t>(closing < UINT32_MAX ? closing : UINT32_MAX), kNrvMouthClosed};
    at += 6 + stringBytes;
  }
  // The markers must use up the chunk exactly; leftover bytes make it malformed.
  if (at != size) {
    SDL_free(out);
    return -1;
  }
  if (made == 0) {
    SDL_free(out);
    out = nullptr;
  }
  *marks = out;
  *count = made;
  return 0;
}

int NrvReadSpeechMarks(const char* path, int rate, NrvMouthMark** marks, size_t* count) {
  *marks = nullptr;
  *count = 0;
  // The times divide by the rate: a rate of 0 would divide by zero.
  if (rate <= 0) return SDL_SetError("Invalid NRV speech rate %d for mouth markers: %s", rate, path);
  NrvBuffer file{};
  if (NrvLoadDataFork(path, &file) != 0) return -1;
  // A file that is nothing but a valid header succeeds with no marks.
  if (file.nSize <= kFormHeader) {
    const bool valid = HeaderValid(file.pBytes, file.nSize);
    SDL_free(file.pBytes);
    return valid ? 0 : SDL_SetError("Malformed NRV AIFF mouth markers: %s", path);
  }
  if (!HeaderValid(file.pBytes, file.nSize)) {
    SDL_free(file.pBytes);
    return SDL_SetError("Malformed NRV AIFF mouth markers: %s", path);
  }
  int result = 0;
  size_t at = kFormHeader;
  while (at < file.nSize) {
    if (!NrvFits(file.nSize, at, kChunkHeader)) {
      result = -1;
      break;
    }
    const uint32_t length = NrvReadBe32(file.pBytes, file.nSize, at + 4);
    if (!NrvFits(file.nSize, at + kChunkHeader, length)) {
      result = -1;
      break;
    }
    if (std::memcmp(file.pBytes + at, "MARK", 4) == 0) {
      result = NrvMouthMarksFromChunk(file.pBytes + at + kChunkHeader, length, rate, marks, count);
      break;
    }
    // A missing pad byte at the file's end just ends this loop, where WalkChunks would refuse the
    // file.
    at += kChunkHeader + length + (length & 1);
  }
  SDL_free(file.pBytes);
  if (result != 0) {
    *marks = nullptr;
    *count = 0;
    return result == kOutOfMemory ? -1 : SDL_SetError("Malformed NRV AIFF mouth markers: %s", path);
  }
  return 0;
}
