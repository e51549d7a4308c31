// The remake's "LMov" films: 320x240 256-colour pictures decoded frame by frame into one
// persistent picture, with an optional 8-bit sound track.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kNrvMovieVideoRecord = 2;
constexpr uint32_t kNrvMovieSoundRecord = 1;
constexpr uint32_t kNrvMovieSoundRecordToo = 17;

struct NrvMovieRecord {
  uint32_t nKind;    // 2 video, 1 or 17 sound
  uint32_t nLength;  // bytes
  uint32_t nOffset;  // in the file
};

// An open film; everything it points at is owned (NrvMovieClose frees it).
struct NrvMovie {
  uint8_t* pImage;  // the whole file (its data fork)
  size_t nImageSize;
  uint8_t* pSound;  // the sound track, unsigned 8-bit mono
  size_t nSoundSize;
  NrvMovieRecord* pRecords;
  uint8_t* pPicture;        // width x height palette indices, rows top to bottom
  uint8_t aPalette[256][4];  // red, green, blue, alpha 255
  uint32_t nRecords;
  uint32_t nNextRecord;  // index of the next record to look at
  uint32_t nVideoFrames;
  uint32_t nFrameRate;     // frames per second
  uint32_t nFailedFrames;  // frames that failed to decode
  uint32_t nSoundRate;     // Hz, rounded
  int32_t nWidth;
  int32_t nHeight;
};

// Opens and validates the whole film: 0, or -1 with SDL's error text and the state cleared.
int NrvMovieOpen(const char* path, NrvMovie* movie);
// Decodes the next video record into the picture: 1 when one was consumed (a failed decode adds
// to the failure count and sets SDL's error text), 0 when none is left.
int NrvMovieNextFrame(NrvMovie* movie);
void NrvMovieClose(NrvMovie* movie);
// One video record's codes applied to the picture: 0, or -1 with SDL's error text (the picture
// then partly updated).
int NrvDecodeMovieFrame(const uint8_t* record, size_t size, uint8_t* picture, int width, int height);
