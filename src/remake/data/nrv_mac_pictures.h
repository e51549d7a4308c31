// The remake's application pictures, colour tables and sampled sounds in the one form each that
// the remake uses: the splash 'PICT' 129, the volume dialog's 'PICT' 128, 'clut' and 'snd '.
#pragma once

#include <cstddef>
#include <cstdint>

#include "remake/data/nrv_mac_fork.h"

constexpr int kNrvSplashWidth = 320;
constexpr int kNrvSplashHeight = 240;
constexpr int kNrvSoundControlWidth = 66;
constexpr int kNrvSoundControlHeight = 118;
constexpr int kNrvPaletteEntries = 256;
constexpr size_t kNrvPaletteBytes = 256 * 4;  // red, green, blue, alpha per entry

// A sampled sound: unsigned 8-bit mono samples (SDL's allocator, freed by the owner), their
// count and the rate as stored, 16.16 fixed point.
struct NrvSound {
  uint8_t* pSamples;
  uint32_t nCount;
  uint32_t nRate;
};

// Decodes a 'PICT' 129 into 320 x 240 palette indices and its 256-entry palette (alpha 255):
// 0, or -1 (nothing written to the palette).
int NrvDecodeSplash(const uint8_t* pict, size_t size, uint8_t* pixels, uint8_t* palette);
// Decodes a 'PICT' 128 into 66 x 118 bytes, 1 for a black pixel: 0, or -1.
int NrvDecodeSoundControl(const uint8_t* pict, size_t size, uint8_t* pixels);
// Fills a 256-entry palette from a 'clut' (unnamed entries black): 0, or -1 (palette untouched).
int NrvDecodePalette(const uint8_t* clut, size_t size, uint8_t* palette);

// The splash of the application file at path: 76,800 indices and the palette; 0 or -1.
int NrvReadSplash(const char* path, NrvBuffer* pixels, uint8_t* palette);
// The volume dialog's art: 7,788 bytes; 0 or -1.
int NrvReadSoundControl(const char* path, NrvBuffer* pixels);
// The 'clut' id of the file at path into a 256 x 4-byte palette: 0 or -1 (palette untouched).
int NrvReadPalette(const char* path, int id, uint8_t* palette);
// A loaded 'snd ' resource's samples: 0, or -1 with SDL's error text.
int NrvReadSound(const uint8_t* bytes, size_t size, NrvSound* out);
