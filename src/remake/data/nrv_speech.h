// The remake's spoken lines: AIFF samples in the form its mixer plays, and the MARK chunk's
// markers turned into timed mouth shapes for the talking heads.
#pragma once

#include <cstddef>
#include <cstdint>

#include "remake/data/nrv_mac_fork.h"

constexpr int32_t kNrvMouthClosed = -1;

struct NrvMouthMark {
  uint32_t nTime;   // sixtieths of a second from the clip's start
  int32_t nShape;   // 0-9, or kNrvMouthClosed
};

// Reads the speech at path as signed 16-bit big-endian mono samples: 0, or -1 with SDL's error
// text (samples cleared, rate 0).
int NrvReadSpeech(const char* path, NrvBuffer* samples, int* rate);
// The integer part of an 80-bit extended sample rate, 0 when unsupported.
int NrvAiffRate(const uint8_t* extended);
// The mouth shapes of the speech at path for a clip played at rate Hz: 0 (possibly with none;
// SDL_free the array), or -1 with SDL's error text and both outputs empty.
int NrvReadSpeechMarks(const char* path, int rate, NrvMouthMark** marks, size_t* count);
// The mouth shapes of a MARK chunk's data (the same rules, no file): 0, -1 when malformed (no
// error text), or -2 when out of memory (SDL's error text).
int NrvMouthMarksFromChunk(const uint8_t* chunk, size_t size, int rate, NrvMouthMark** marks,
                           size_t* count);
