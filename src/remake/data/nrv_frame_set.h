// Frame sets: chunks of the remake's chunk files holding numbered images, raw or run-length
// coded, that every image user of the remake locates and decodes here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "remake/data/nrv_chunk_file.h"

constexpr uint16_t kNrvFrameRaw = 1;
constexpr uint16_t kNrvFrameRle = 2;

// One frame inside its set; the payload points into the set's bytes.
struct NrvFrame {
  int16_t nX;
  int16_t nY;
  int16_t nWidth;
  int16_t nHeight;
  uint16_t nEncoding;
  const uint8_t* pPayload;
  uint32_t nPayloadSize;
};

// The set's frame count: 0, or -1 with SDL's error text.
int NrvGetFrameCount(const NrvCMChunk* frameSet, uint32_t* count);
// Locates frame index of the set: 0, or -1 with SDL's error text.
int NrvGetFramePtr(const NrvCMChunk* frameSet, uint32_t index, NrvFrame* frame);
// Writes width x height palette indices into target: 0, or -1 with SDL's error text.
int NrvDecodeFrame(const NrvFrame* frame, uint8_t* target, size_t targetSize);
