// The chunk files and their run-length code. The whole file is read once and every chunk is
// served from that image; the directory keeps the file's order, since the first of two entries
// with the same type and id is the one the data means.
#include "remake/data/nrv_chunk_file.h"

#include <SDL.h>

#include <cstring>

#include "port/le_bytes.h"
#include "remake/data/nrv_bytes.h"
#include "remake/data/nrv_mac_fork.h"

namespace {

constexpr size_t kHeaderSize = 28;
constexpr size_t kLargestFile = (size_t{2} << 30) - 1;  // below 2 GiB
constexpr size_t kGroupHeader = 8;
constexpr size_t kEntrySize = 16;
// Runs up to this length may be written as one fixed 32-byte store in NrvDecompressRLE.
constexpr size_t kShortRun = 32;

void Clear(NrvCMFile* file) {
  file->pImage = nullptr;
  file->nSize = 0;
  file->pEntries = nullptr;
  file->nEntries = 0;
}

// Callers set the error text first. The entries are passed separately because they belong to the
// file record only once the whole directory has been read.
int Fail(NrvCMFile* file, NrvCMChunkEntry* entries) {
  SDL_free(file->pImage);
  SDL_free(entries);
  Clear(file);
  return -1;
}

}  // namespace

// The directory is walked twice: the first pass checks and counts the groups, the second fills one
// array of exactly that size.
int NrvCMOpen(const char* path, NrvCMFile* file) {
  Clear(file);
  NrvBuffer image{};
  const int loaded = NrvLoadDataForkUpTo(path, kLargestFile, &image);
  // An oversized file gets this file's own error text; other failures keep the loader's. Neither
  // leaves an image to free.
  if (loaded == kNrvFileTooLarge) return SDL_SetError("Invalid CMF1 header: %s", path);
  if (loaded != 0) return -1;
  // Handed to the record before any check, so that Fail can free it.
  file->pImage = image.pBytes;
  file->nSize = image.nSize;
  const uint8_t* bytes = image.pBytes;
  const size_t size = image.nSize;
  if (size < kHeaderSize || size > kLargestFile || std::memcmp(bytes, "CMF1", 4) != 0) {
    SDL_SetError("Invalid CMF1 header: %s", path);
    return Fail(file, nullptr);
  }
  const uint32_t table = SdlReadLe32(bytes, size, 12);
  const uint32_t tableSize = SdlReadLe32(bytes, size, 16);
  // The smallest table is 12 bytes: the group count may start no earlier than byte 8 and takes
  // four.
  if (table < kHeaderSize || table > size || tableSize < 12 || !NrvFits(size, table, tableSize)) {
    SDL_SetError("CMF table is outside the file: %s", path);
    return Fail(file, nullptr);
  }
  const size_t end = size_t{table} + tableSize;
  const uint32_t types = SdlReadLe32(bytes, size, table);
  // This is the group count's offset from the start of the table, and four bytes must remain there
  // for the count itself.
  if (types < 8 || types > tableSize - 4) {
    SDL_SetError("Invalid CMF type table: %s", path);
    return Fail(file, nullptr);
  }
  const uint32_t groups = SdlReadLe32(bytes, size, size_t{table} + types);
  // Each group needs at least its 8-byte header: with a table of 100 bytes and an offset of 20, at
  // most (100 - 20 - 4) / 8 = 9 groups fit.
  if (groups > (tableSize - types - 4) / 8) {
    SDL_SetError("Truncated CMF type table: %s", path);
    return Fail(file, nullptr);
  }
  const size_t first = size_t{table} + types + 4;
  uint64_t total = 0;
  size_t at = first;
  for (uint32_t g = 0; g < groups; ++g) {
    if (end - at < kGroupHeader) {
      SDL_SetError("Truncated CMF group: %s", path);
      return Fail(file, nullptr);
    }
    const uint32_t count = SdlReadLe32(bytes, size, at + 4);
    at += kGroupHeader;
    // Dividing the space left, rather than multiplying the count, keeps a huge count from
    // overflowing. It also keeps at from passing end, so end - at cannot wrap.
    if (count > (end - at) / kEntrySize) {
      SDL_SetError("Truncated CMF entries: %s", path);
      return Fail(file, nullptr);
    }
    at += size_t{count} * kEntrySize;
    // At 16 bytes an entry in a file below 2 GiB, the total stays below 2^27 and fits nEntries.
    total += count;
  }
  // A directory without entries is valid: the image stays open and every lookup reports not found.
  if (total == 0) return 0;
  auto* entries = static_cast<NrvCMChunkEntry*>(SDL_malloc(static_cast<size_t>(total) * sizeof(NrvCMChunkEntry)));
  if (entries == nullptr) {
    SDL_OutOfMemory();
    return Fail(file, nullptr);
  }
  size_t filled = 0;
  at = first;
  // The bounds are not tested again, since this pass steps over the same bytes as the first.
  for (uint32_t g = 0; g < groups; ++g) {
    const uint8_t* type = bytes + at;
    const uint32_t count = SdlReadLe32(bytes, size, at + 4);
    at += kGroupHeader;
    for (uint32_t e = 0; e < count; ++e, at += kEntrySize) {
      NrvCMChunkEntry& entry = entries[filled++];
      std::memcpy(entry.acType, type, 4);
      entry.nId = SdlReadLe32(bytes, size, at);
      entry.nOffset = SdlReadLe32(bytes, size, at + 4);
      // The size and flags share one field: 0x10000200 is a coded chunk of 0x200 stored bytes.
      const uint32_t field = SdlReadLe32(bytes, size, at + 8);
      entry.nSize = field & 0x00FFFFFF;
      entry.nFlags = field & 0xFF000000;
      // Checked for every entry now, so NrvCMGetChunk can use the offset and size without testing
      // them.
      if (!NrvFits(size, entry.nOffset, entry.nSize)) {
        SDL_SetError("CMF chunk %.4s/%u is outside %s", entry.acType, entry.nId, path);
        return Fail(file, entries);
      }
    }
  }
  file->pEntries = entries;
  file->nEntries = static_cast<uint32_t>(total);
  return 0;
}

void NrvCMClose(NrvCMFile* file) {
  if (file == nullptr) return;
  SDL_free(file->pImage);
  SDL_free(file->pEntries);
  Clear(file);
}

int NrvCMGetChunk(const NrvCMFile* file, const char* type, uint32_t id, NrvCMChunk* chunk) {
  // Cleared before anything can fail, so a caller may free pBytes after an error too.
  chunk->pBytes = nullptr;
  chunk->nSize = 0;
  const NrvCMChunkEntry* found = nullptr;
  for (uint32_t i = 0; file != nullptr && i < file->nEntries; ++i) {
    const NrvCMChunkEntry& entry = file->pEntries[i];
    if (entry.nId == id && std::memcmp(entry.acType, type, 4) == 0) {
      found = &entry;
      break;
    }
  }
  if (found == nullptr) return SDL_SetError("CMF chunk %.4s/%u not found", type, id);
  const uint8_t* stored = file->pImage + found->nOffset;
  if ((found->nFlags & kNrvChunkRleFlag) == 0) {
    // An empty chunk still gets a one-byte allocation, so a null pointer always means failure.
    chunk->pBytes = static_cast<uint8_t*>(SDL_malloc(found->nSize > 0 ? found->nSize : 1));
    if (chunk->pBytes == nullptr) return SDL_OutOfMemory();
    if (found->nSize > 0) std::memcpy(chunk->pBytes, stored, found->nSize);
    chunk->nSize = found->nSize;
    return 0;
  }
  if (found->nSize < 4) return SDL_SetError("Truncated CMF RLE size: %.4s/%u", type, id);
  // A coded chunk begins with its unpacked size, big-endian although the directory is
  // little-endian.
  const uint32_t unpacked = NrvReadBe32(stored, found->nSize, 0);
  // The densest command is a two-byte repeat giving 128 bytes, or 64 per code byte, so 10 code
  // bytes cannot give more than 640. Impossible sizes are refused before memory is allocated.
  if (unpacked < 1 || unpacked > kNrvLargestUnpackedChunk ||
      unpacked > uint64_t{kNrvLargestChunkExpansion} * (found->nSize - 4)) {
    return SDL_SetError("Invalid CMF RLE size: %.4s/%u", type, id);
  }
  auto* bytes = static_cast<uint8_t*>(SDL_malloc(unpacked));
  if (bytes == nullptr) return SDL_OutOfMemory();
  if (NrvDecompressRLE(stored + 4, found->nSize - 4, bytes, unpacked) != 0) {
    SDL_free(bytes);
    return -1;
  }
  chunk->pBytes = bytes;
  chunk->nSize = unpacked;
  return 0;
}

int NrvDecompressRLE(const uint8_t* source, size_t sourceSize, uint8_t* target, size_t targetSize) {
  size_t in = 0;
  size_t out = 0;
  while (out < targetSize) {
    if (in >= sourceSize) return SDL_SetError("Truncated NRV RLE command");
    const uint8_t command = source[in++];
    // The low seven bits hold the length less one: 0x03 is four literal bytes, 0x83 one byte
    // repeated four times.
    const size_t n = (command & 0x7Fu) + 1;
    if (n > targetSize - out) return SDL_SetError("NRV RLE run exceeds output size");
    // Short runs are written as one fixed-size store where the output (and the input) has room
    // for it: the bytes past the run are overwritten by the commands after it.
    const bool wide = n <= kShortRun && targetSize - out >= kShortRun;
    if (command & 0x80) {
      if (in >= sourceSize) return SDL_SetError("Truncated NRV RLE repeat");
      if (wide) {
        std::memset(target + out, source[in], kShortRun);
      } else {
        std::memset(target + out, source[in], n);
      }
      ++in;
    } else {
      if (n > sourceSize - in) return SDL_SetError("Truncated NRV RLE literal");
      // A wide literal copy reads 32 source bytes too, so near the end of the input it falls back
      // to the exact length.
      if (wide && sourceSize - in >= kShortRun) {
        std::memcpy(target + out, source + in, kShortRun);
      } else {
        std::memcpy(target + out, source + in, n);
      }
      in += n;
    }
    // Advances by the run, not by the 32 bytes a wide store may have written, so the next command
    // overwrites the excess.
    out += n;
  }
  // The output is full, so unread input means the stream and the stated size disagree.
  if (in != sourceSize) return SDL_SetError("Trailing bytes in NRV RLE stream");
  return 0;
}
