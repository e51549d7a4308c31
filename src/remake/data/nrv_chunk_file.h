// The remake's "CMF1" chunk files: a directory of typed, numbered chunks, each stored or coded
// with the chunk run-length code.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kNrvChunkRleFlag = 0x10000000;            // in the flags: a coded chunk
constexpr uint32_t kNrvLargestUnpackedChunk = 64u << 20;     // 67,108,864 bytes
constexpr uint32_t kNrvLargestChunkExpansion = 64;           // unpacked bytes per code byte

struct NrvCMChunkEntry {
  char acType[4];
  uint32_t nId;
  uint32_t nOffset;  // from the start of the file
  uint32_t nSize;    // stored bytes (the low 24 bits of the file's field)
  uint32_t nFlags;   // the high 8 bits of the file's field, in place
};

// An open chunk file: its whole image and the directory, both owned.
struct NrvCMFile {
  uint8_t* pImage;
  size_t nSize;
  NrvCMChunkEntry* pEntries;
  uint32_t nEntries;
};

// A chunk handed to a caller, who frees the bytes with SDL's allocator.
struct NrvCMChunk {
  uint8_t* pBytes;
  size_t nSize;
};

// Reads the data fork of path and its directory: 0, or -1 with SDL's error text and the record
// cleared.
int NrvCMOpen(const char* path, NrvCMFile* file);
// Frees and clears the record; harmless on a cleared one.
void NrvCMClose(NrvCMFile* file);
// A new copy of the first chunk type/id in directory order, unpacked when coded: 0, or -1 with
// SDL's error text and the chunk cleared.
int NrvCMGetChunk(const NrvCMFile* file, const char* type, uint32_t id, NrvCMChunk* chunk);
// Decodes the chunk run-length code to exactly targetSize bytes: 0, or -1 with SDL's error text.
int NrvDecompressRLE(const uint8_t* source, size_t sourceSize, uint8_t* target, size_t targetSize);
