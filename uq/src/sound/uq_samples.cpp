// uq samples: the sample list and the decoding of RIFF WAVE images into signed PCM frames.
#include <cstring>

#include "port/le_bytes.h"
#include "uq/src/sound/uq_log.h"
#include "uq/src/sound/uq_sound.h"
#include "uq/win95/dsp/uq_dsp.h"

UqSample* pSamples = nullptr;

namespace {

constexpr size_t kChunkHeaderBytes = 8;
constexpr size_t kFormatBytes = 16;
constexpr size_t kFirstChunk = 12;
constexpr size_t kShortestSound = 13;  // anything shorter is the header alone: an empty sample

bool HasId(const uint8_t* image, size_t offset, const char* id) {
  return std::memcmp(image + offset, id, 4) == 0;
}

// The format fields, checked in the order of their messages.
const char* ReadFormat(UqSample* sample, const uint8_t* body, uint32_t length) {
  if (length < kFormatBytes) return "WAV format chunk too short!";
  const uint16_t tag = SdlReadLe16(body, length, 0);
  const uint16_t channels = SdlReadLe16(body, length, 2);
  const uint32_t rate = SdlReadLe32(body, length, 4);
  const uint16_t bits = SdlReadLe16(body, length, 14);
  if (channels != 1 && channels != 2) return "Unsupported number of channels in WAV!";
  if (tag != 1) return "Unsupported WAV format!";
  if (rate < 4000 || rate > 44100) return "Unsupported WAV sample rate!";
  if (bits != 8 && bits != 16) return "Unsupported WAV bits per sample!";
  sample->dwChannels = channels;
  sample->dwBitsPerSample = bits;
  sample->dwRate = rate;
  sample->dwBytesPerFrame = channels * bits / 8u;
  sample->dwLoopStart = 0;
  sample->dwLoopEnd = kUqNoTick;
  sample->dwFrames = kUqNoTick;
  sample->dwScaleNumerator = 1;
  sample->dwScaleDenominator = 1;
  return nullptr;
}

const char* ReadData(UqSample* sample, const uint8_t* body, uint32_t length) {
  uq_dsp_free(sample->pData);
  sample->pData = nullptr;
  sample->dwFrames = 0;
  sample->dwLoopEnd = 0;
  if (length == 0) return nullptr;
  auto* data = static_cast<uint8_t*>(uq_dsp_alloc(length));
  if (data == nullptr) return "Out of memory for WAV data!";
  std::memcpy(data, body, length);
  // The mixer plays signed samples; WAV's 8-bit samples are unsigned.
  if (sample->dwBitsPerSample == 8) {
    for (uint32_t i = 0; i < length; ++i) data[i] = static_cast<uint8_t>(data[i] - 128);
  }
  sample->pData = data;
  sample->dwFrames = length / sample->dwBytesPerFrame;
  sample->dwLoopEnd = sample->dwFrames;
  return nullptr;
}

// Mended: the chunks that are read are bounded by the image (a truncated file read past its
// end), the header is measured before "WAVE" is read, and the data must follow its format (its
// frame size divided by zero before it). What the game reads without harm still loads: bytes
// too few for a chunk header at the end (a writer's filler after an odd length) and a skipped
// chunk cut off by the end of the file end the walk.
const char* ReadWave(UqSample* sample, const uint8_t* image, size_t size) {
  if (image == nullptr || size < 4 || !HasId(image, 0, "RIFF")) return "RIFF id not found!";
  if (size < kFirstChunk || !HasId(image, 8, "WAVE")) return "WAVE id not found!";
  if (size < kShortestSound) {
    sample->dwFrames = 0;
    return nullptr;
  }
  bool haveFormat = false;
  bool haveData = false;
  // The next chunk follows the data directly: the game's files have no filler after an odd
  // length.
  for (size_t offset = kFirstChunk; size - offset >= kChunkHeaderBytes;) {
    const uint32_t length = SdlReadLe32(image, size, offset + 4);
    const size_t body = offset + kChunkHeaderBytes;
    const bool read = HasId(image, offset, "fmt ") || HasId(image, offset, "data");
    if (length > size - body) {
      if (read) return "WAV chunk runs past the end of the file!";
      break;
    }
    if (HasId(image, offset, "fmt ")) {
      if (haveData) return "WAV format after its data!";
      if (const char* error = ReadFormat(sample, image + body, length)) return error;
      haveFormat = true;
    } else if (HasId(image, offset, "data")) {
      if (!haveFormat) return "WAV data before its format!";
      if (const char* error = ReadData(sample, image + body, length)) return error;
      haveData = true;
    }
    offset = body + length;
  }
  if (!haveData) sample->dwFrames = 0;
  return nullptr;
}

}  // namespace

UqSample* uq_system_new_sample() {
  auto* sample = static_cast<UqSample*>(uq_dsp_alloc(sizeof(UqSample)));
  if (sample == nullptr) return nullptr;
  std::memset(sample, 0, sizeof *sample);
  sample->dwFrames = kUqNoTick;
  sample->dwScaleNumerator = 1;
  sample->dwScaleDenominator = 1;
  sample->pNext = pSamples;
  if (pSamples != nullptr) pSamples->pPrevious = sample;
  pSamples = sample;
  return sample;
}

int uq_sample_load_wav(UqSample* sample, const uint8_t* image, size_t size) {
  if (sample == nullptr) return -1;
  if (sample->dwFlags & kUqSampleReady) {
    UQ_WARNING("sample already ready!");
    return -1;
  }
  sample->dwFlags |= kUqSampleLoading;
  if (const char* error = ReadWave(sample, image, size)) {
    UQ_WARNING("%s", error);
    uq_dsp_free(sample->pData);
    sample->pData = nullptr;
    sample->dwFrames = kUqNoTick;
    sample->dwFlags &= ~kUqSampleLoading;
    return -1;
  }
  sample->dwFlags = (sample->dwFlags & ~kUqSampleLoading) | kUqSampleReady;
  return 0;
}

void uq_system_delete_all_samples() {
  while (pSamples != nullptr) {
    UqSample* next = pSamples->pNext;
    uq_dsp_free(pSamples->pData);
    uq_dsp_free(pSamples);
    pSamples = next;
  }
}
