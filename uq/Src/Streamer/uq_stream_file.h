// The re-release's adaptive stream files ("STRM"): the header and tables read and checked, the
// choice of the chunk that plays after another, and the data files carried inside a stream.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct UqFile;

constexpr size_t kUqStreamHeaderBytes = 104;
constexpr uint32_t kUqStreamVersion = 1;
constexpr size_t kUqStreamChunkBytes = 24;
constexpr size_t kUqStreamBranchBytes = 5;
constexpr size_t kUqStreamTriggerBytes = 5;
constexpr size_t kUqStreamFileBytes = 16;
constexpr size_t kUqStreamBlockBytes = 20;
constexpr size_t kUqStreamCopyBytes = 4;
constexpr uint8_t kUqTriggerEnd = 0x40;     // the end of the music
constexpr uint8_t kUqTriggerReturn = 0x41;  // back to the chunk a trigger interrupted
constexpr uint8_t kUqNoTrigger = 255;       // no pending trigger
constexpr uint8_t kUqMaxIntensity = 100;
constexpr int kUqCallDepth = 32;
// The largest ring buffer and file-data buffer a stream may ask for: over six minutes of
// 16-bit stereo at 22,050 Hz, far beyond any chunk, and small enough to be had.
constexpr uint32_t kUqStreamLargestBuffer = 64u << 20;

struct UqStreamHeader {
  uint32_t dwVersion;
  uint8_t cChannels;
  uint8_t cBitsPerSample;
  uint16_t wRate;
  uint32_t dwRingBytes;
  uint32_t dwMixerOption;  // handed to the mixer as option 256, which ignores it
  uint32_t dwChunkOffset, dwChunkCount;
  uint32_t dwBranchOffset, dwBranchCount;
  uint32_t dwTriggerOffset, dwTriggerCount;
  uint32_t dwFileBufferBytes;  // the largest embedded block
  uint32_t dwFileOffset, dwFileCount;
  uint32_t dwBlockOffset, dwBlockCount;
  uint32_t dwCopyOffset, dwCopyCount;
};

struct UqStreamChunk {
  uint32_t dwStart;  // file offsets of its PCM data, start up to end
  uint32_t dwEnd;
  uint32_t dwTriggerCount, dwFirstTrigger;
  uint32_t dwBranchCount, dwFirstBranch;
};

struct UqStreamBranch {
  uint8_t cIntensity;  // 0..100
  uint32_t dwTarget;
};

struct UqStreamTrigger {
  uint8_t cTag;
  uint32_t dwTarget;
};

struct UqStreamEmbeddedFile {
  uint32_t dwBlockCount, dwFirstBlock;
};

struct UqStreamBlock {
  int32_t nStoredBytes;  // -n: n bytes compressed with LZO1X
  uint32_t dwStart;      // its bytes within the embedded file, start up to end
  uint32_t dwEnd;
  uint32_t dwCopyCount, dwFirstCopy;
};

struct UqStreamTables {
  UqStreamHeader stHeader;
  std::vector<UqStreamChunk> aChunks;
  std::vector<UqStreamBranch> aBranches;
  std::vector<UqStreamTrigger> aTriggers;
  std::vector<UqStreamEmbeddedFile> aFiles;
  std::vector<UqStreamBlock> aBlocks;
  std::vector<uint32_t> aCopies;  // file offsets of stored copies, ascending per block
  uint64_t qwFileBytes;
};

// Where the music is: the chunk to queue next and the return entries of trigger calls.
struct UqStreamCursor {
  int32_t nCurrentChunk;  // -1 none
  uint32_t adwCallStack[kUqCallDepth];
  uint32_t dwCallIndex;  // wraps, so the 33rd call overwrites the first
};

// Reads the header and every table of the open file at path (the chunk table through the data
// patches) and checks them against each other and the file: an empty text, or why the file is
// refused.
std::string uq_stream_read_tables(UqFile* file, const char* path, UqStreamTables* tables);
// The cursor of a newly opened stream: chunk 0, no return entries.
void uq_stream_rewind(UqStreamCursor* cursor);
// The chunk after chunk in table order, 0 instead of the last chunk, which only a branch or a
// trigger reaches.
uint32_t uq_stream_following_chunk(const UqStreamTables& tables, uint32_t chunk);
// Chooses the chunk after the current one, which has just been queued: its triggers (the end
// mark sets *endReached; a return or the pending trigger, which is then taken, decide), else its
// branch nearest the intensity, else the following chunk. The new current chunk.
uint32_t uq_stream_choose_next(const UqStreamTables& tables, UqStreamCursor* cursor,
                               uint8_t intensity, std::atomic<uint8_t>* pendingTag,
                               bool* endReached);
// Jumps to the first trigger with the tag on the current chunk or the chunks that follow it,
// within one pass: true when one was found (the current chunk is pushed as its return entry).
bool uq_stream_force_trigger(const UqStreamTables& tables, UqStreamCursor* cursor, int32_t tag);
// Copies bytes of embedded file index from offset into out, decoding its blocks through the two
// work buffers of the header's file-buffer size: the bytes copied, fewer at the file's end or
// at a damaged block (one line on standard error), -1 for a file that is not in the stream.
int64_t uq_stream_read_embedded(UqFile* file, const UqStreamTables& tables, uint32_t index,
                                uint64_t offset, uint8_t* out, size_t bytes, uint8_t* storedBuffer,
                                uint8_t* blockBuffer);
// Safe LZO1X decoding of stored bytes that must give exactly expected bytes: 0, or -1 after one
// line on standard error.
int uq_lzo1x_decompress(const uint8_t* source, uint8_t* destination, uint32_t expected,
                        uint32_t stored);
