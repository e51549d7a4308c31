// The stream file: its header and tables read field by field and checked before any of them is
// used, the choice of the next chunk, and the embedded files with their LZO1X blocks.
#include "uq/Src/Streamer/uq_stream_file.h"

#include <lzo/lzo1x.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "port/editions/data_patches.h"
#include "port/le_bytes.h"
#include "uq/src/sound/uq_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The attribute lets the compiler check the arguments against the format string. Text beyond 255
// characters is cut off, because vsnprintf stops at the size of the local array.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char text[256];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  return text;
}

// Reads count entries of entry bytes at offset: an empty text, or why they cannot be read.
std::string ReadTable(UqFile* file, uint64_t fileBytes, uint32_t offset, uint32_t count,
                      size_t entry, const char* name, Bytes* raw) {
  // Clearing first means a table with a count of 0 leaves raw empty, whatever its offset says, so
  // the decoding loop of the caller runs zero times.
  raw->clear();
  if (count == 0) return {};
  // In 64 bits: count x size overflowed 32 and passed a table far larger than the file.
  const uint64_t bytes = uint64_t{count} * entry;
  // The offset is compared first so that the subtraction cannot wrap. In a file of 1,000 bytes
  // with a table at 900, four chunk records (96 bytes) fit in the remaining 100, while five (120
  // bytes) are refused.
  if (offset > fileBytes || bytes > fileBytes - offset) {
    return Format("the %s table runs past the end of the file", name);
  }
  // Sized only after the range check, so a count in the header can never ask for more memory than
  // the file is long.
  raw->resize(static_cast<size_t>(bytes));
  if (uq_file_seek(file, offset) != 0 || uq_file_read(file, raw->data(), raw->size()) != raw->size()) {
    return Format("the %s table cannot be read", name);
  }
  return {};
}

// Each field is taken from a fixed byte position in little-endian order, so neither the padding of
// the struct nor the byte order of the machine matters. The identifier in bytes 0 to 3 is compared
// by the caller, and the bytes from 72 on are not read.
UqStreamHeader ParseHeader(const uint8_t* h) {
  const size_t n = kUqStreamHeaderBytes;
  UqStreamHeader header;
  header.dwVersion = SdlReadLe32(h, n, 4);
  header.cChannels = h[8];
  header.cBitsPerSample = h[9];
  header.wRate = SdlReadLe16(h, n, 10);
  header.dwRingBytes = SdlReadLe32(h, n, 12);
  header.dwMixerOption = SdlReadLe32(h, n, 16);
  header.dwChunkOffset = SdlReadLe32(h, n, 20);
  header.dwChunkCount = SdlReadLe32(h, n, 24);
  header.dwBranchOffset = SdlReadLe32(h, n, 28);
  header.dwBranchCount = SdlReadLe32(h, n, 32);
  header.dwTriggerOffset = SdlReadLe32(h, n, 36);
  header.dwTriggerCount = SdlReadLe32(h, n, 40);
  header.dwFileBufferBytes = SdlReadLe32(h, n, 44);
  header.dwFileOffset = SdlReadLe32(h, n, 48);
  header.dwFileCount = SdlReadLe32(h, n, 52);
  header.dwBlockOffset = SdlReadLe32(h, n, 56);
  header.dwBlockCount = SdlReadLe32(h, n, 60);
  header.dwCopyOffset = SdlReadLe32(h, n, 64);
  header.dwCopyCount = SdlReadLe32(h, n, 68);
  return header;
}

// The format only matters for a stream with audio; then the ring must hold whole frames.
std::string CheckFormat(const UqStreamHeader& header) {
  if (header.cChannels != 1 && header.cChannels != 2) {
    return Format("%u channels are not supported", header.cChannels);
  }
  if (header.cBitsPerSample != 8 && header.cBitsPerSample != 16) {
    return Format("%u bits per sample are not supported", header.cBitsPerSample);
  }
  // Mended: a rate of 0 divided by zero in every wait of the streamer.
  if (header.wRate == 0) return "the sample rate is 0";
  // The checks above leave only 1, 2 or 4 here, so the remainder below never divides by zero.
  // 16-bit stereo gives 2 * 16 / 8 = 4: a ring of 65,536 bytes passes and one of 65,538 is
  // refused.
  const uint32_t frameBytes = header.cChannels * header.cBitsPerSample / 8u;
  if (header.dwRingBytes == 0 || header.dwRingBytes % frameBytes != 0 ||
      header.dwRingBytes > kUqStreamLargestBuffer) {
    return Format("a ring buffer of %u bytes is not a whole number of frames up to 64 MiB",
                  header.dwRingBytes);
  }
  return {};
}

// Proves every index that playing follows, so that uq_stream_choose_next and
// uq_stream_force_trigger can use the chunk, trigger and branch tables without range checks of
// their own. A new index in these records needs its check here.
std::string CheckChunks(const UqStreamTables& t) {
  const auto chunks = static_cast<uint32_t>(t.aChunks.size());
  for (uint32_t c = 0; c < chunks; ++c) {
    const UqStreamChunk& chunk = t.aChunks[c];
    // The end is exclusive, so it may equal the file length. A chunk with equal start and end is
    // accepted, and uq_stream_fill passes over it.
    if (chunk.dwStart > chunk.dwEnd || chunk.dwEnd > t.qwFileBytes) {
      return Format("the audio of chunk %u lies outside the file", c);
    }
    // Added in 64 bits: a first trigger of 0xFFFFFFFF with a count of 2 would wrap to 1 in 32 bits
    // and pass.
    if (uint64_t{chunk.dwFirstTrigger} + chunk.dwTriggerCount > t.aTriggers.size()) {
      return Format("the triggers of chunk %u lie outside the trigger table", c);
    }
    if (uint64_t{chunk.dwFirstBranch} + chunk.dwBranchCount > t.aBranches.size()) {
      return Format("the branches of chunk %u lie outside the branch table", c);
    }
    for (uint32_t i = 0; i < chunk.dwTriggerCount; ++i) {
      const UqStreamTrigger& trigger = t.aTriggers[chunk.dwFirstTrigger + i];
      // The end mark and the return have no target of their own.
      if (trigger.cTag == kUqTriggerEnd || trigger.cTag == kUqTriggerReturn) continue;
      if (trigger.dwTarget >= chunks) {
        return Format("a trigger of chunk %u leads to chunk %u of %u", c, trigger.dwTarget, chunks);
      }
    }
    for (uint32_t i = 0; i < chunk.dwBranchCount; ++i) {
      const UqStreamBranch& branch = t.aBranches[chunk.dwFirstBranch + i];
      if (branch.dwTarget >= chunks) {
        return Format("a branch of chunk %u leads to chunk %u of %u", c, branch.dwTarget, chunks);
      }
    }
  }
  return {};
}

// dwCallIndex names the slot to write next, so the newest entry lies one slot before it. No depth
// is kept: a full stack silently loses its oldest entry.
void Push(UqStreamCursor* cursor, uint32_t chunk) {
  cursor->adwCallStack[cursor->dwCallIndex] = chunk;
  cursor->dwCallIndex = (cursor->dwCallIndex + 1) % kUqCallDepth;
}

// Steps back before reading, the reverse of Push; from index 0 it goes to (0 + 32 - 1) % 32 = 31.
// Popping more than was pushed is not detected and gives whatever the slot holds, which is chunk 0
// after a rewind.
uint32_t Pop(UqStreamCursor* cursor) {
  cursor->dwCallIndex = (cursor->dwCallIndex + kUqCallDepth - 1) % kUqCallDepth;
  return cursor->adwCallStack[cursor->dwCallIndex];
}

// The stored bytes of a block that are to be read: its magnitude, or -1 when the entry does
// not fit the file or the work buffers.
int64_t CheckBlock(const UqStreamTables& t, const UqStreamBlock& block) {
  // Widened before the sign is turned, because the lowest 32-bit value has no positive counterpart
  // in 32 bits.
  const int64_t stored = block.nStoredBytes < 0 ? -int64_t{block.nStoredBytes} : block.nStoredBytes;
  const uint32_t buffer = t.stHeader.dwFileBufferBytes;
  // Start against end comes first so that the difference cannot wrap. Both the stored and the
  // decoded size must fit, since each goes into a work buffer of this size.
  if (block.dwStart > block.dwEnd || block.dwEnd - block.dwStart > buffer || stored > buffer) return -1;
  // An uncompressed block is copied as it stands, so its stored size must equal its range: 4096 to
  // 8192 needs exactly 4,096 stored bytes. A compressed block may differ, and its length is proved
  // when it is decoded.
  if (block.nStoredBytes >= 0 && stored != block.dwEnd - block.dwStart) return -1;
  // At least one copy is required because the reader takes the first one listed. Further copies
  // are neither checked here nor used.
  if (block.dwCopyCount == 0 || uint64_t{block.dwFirstCopy} + block.dwCopyCount > t.aCopies.size()) {
    return -1;
  }
  const uint64_t copy = t.aCopies[block.dwFirstCopy];
  if (copy > t.qwFileBytes || static_cast<uint64_t>(stored) > t.qwFileBytes - copy) return -1;
  return stored;
}

}  // namespace

// The steps depend on each other: the file length bounds every table, the header locates them, and
// the links between chunks can be checked only once chunks, branches and triggers are all loaded.
// After a refusal the tables may be partly filled, so use them only when the returned text is
// empty.
std::string uq_stream_read_tables(UqFile* file, const char* path, UqStreamTables* t) {
  *t = UqStreamTables{};
  const int64_t length = uq_file_length(file);
  if (length < 0) return "its length cannot be told";
  t->qwFileBytes = static_cast<uint64_t>(length);
  uint8_t raw[kUqStreamHeaderBytes];
  if (uq_file_seek(file, 0) != 0 || uq_file_read(file, raw, sizeof raw) != sizeof raw) {
    return "it is shorter than a stream header";
  }
  if (std::memcmp(raw, "STRM", 4) != 0) return "Invalid stream ID";
  t->stHeader = ParseHeader(raw);
  const UqStreamHeader& h = t->stHeader;
  if (h.dwVersion != kUqStreamVersion) return "Invalid stream version";
  // Checked even for a stream without audio, because embedded files need these buffers whether or
  // not there are chunks.
  if (h.dwFileBufferBytes > kUqStreamLargestBuffer) {
    return Format("file-data buffers of %u bytes are larger than 64 MiB", h.dwFileBufferBytes);
  }
  // A stream without chunks may only carry data files, so its audio fields are left unchecked and
  // must not be relied on.
  if (h.dwChunkCount != 0) {
    if (std::string error = CheckFormat(h); !error.empty()) return error;
  }

  // One buffer serves all the tables in turn. Each table must be decoded into its vector before
  // the next ReadTable call clears the bytes.
  Bytes bytes;
  const uint64_t size = t->qwFileBytes;
  if (std::string e = ReadTable(file, size, h.dwChunkOffset, h.dwChunkCount, kUqStreamChunkBytes,
                                "audio chunk", &bytes); !e.empty()) {
    return e;
  }
  // Known faulty chunk records of the game's own files are corrected before anything reads them.
  SdlPatchStreamData(path, h.dwChunkOffset, bytes.data(), bytes.size());
  for (size_t at = 0; at < bytes.size(); at += kUqStreamChunkBytes) {
    const uint8_t* r = bytes.data() + at;
    // The values are given in the order of the struct's members: start, end, trigger count, first
    // trigger, branch count, first branch. All six have the same type, so a swap would compile
    // unnoticed.
    t->aChunks.push_back({SdlReadLe32(r, 24, 0), SdlReadLe32(r, 24, 4), SdlReadLe32(r, 24, 8),
                          SdlReadLe32(r, 24, 12), SdlReadLe32(r, 24, 16), SdlReadLe32(r, 24, 20)});
  }
  if (std::string e = ReadTable(file, size, h.dwBranchOffset, h.dwBranchCount, kUqStreamBranchBytes,
                                "branch", &bytes); !e.empty()) {
    return e;
  }
  for (size_t at = 0; at < bytes.size(); at += kUqStreamBranchBytes) {
    // Records are packed without padding: the second one starts at byte 5 and its target at byte
    // 6, which is why the number is read by bytes and not through a struct.
    t->aBranches.push_back({bytes[at], SdlReadLe32(bytes.data() + at, 5, 1)});
  }
  if (std::string e = ReadTable(file, size, h.dwTriggerOffset, h.dwTriggerCount,
                                kUqStreamTriggerBytes, "trigger", &bytes); !e.empty()) {
    return e;
  }
  for (size_t at = 0; at < bytes.size(); at += kUqStreamTriggerBytes) {
    t->aTriggers.push_back({bytes[at], SdlReadLe32(bytes.data() + at, 5, 1)});
  }
  if (std::string e = ReadTable(file, size, h.dwFileOffset, h.dwFileCount, kUqStreamFileBytes,
                                "embedded file", &bytes); !e.empty()) {
    return e;
  }
  for (size_t at = 0; at < bytes.size(); at += kUqStreamFileBytes) {
    // Only the second half of the 16-byte record is used: the block count at 8 and the first block
    // at 12.
    t->aFiles.push_back({SdlReadLe32(bytes.data() + at, 16, 8), SdlReadLe32(bytes.data() + at, 16, 12)});
  }
  if (std::string e = ReadTable(file, size, h.dwBlockOffset, h.dwBlockCount, kUqStreamBlockBytes,
                                "block", &bytes); !e.empty()) {
    return e;
  }
  for (size_t at = 0; at < bytes.size(); at += kUqStreamBlockBytes) {
    const uint8_t* r = bytes.data() + at;
    // The stored size becomes signed because its sign marks compression: 0xFFFFFC18 turns into
    // -1000, meaning 1,000 compressed bytes.
    t->aBlocks.push_back({static_cast<int32_t>(SdlReadLe32(r, 20, 0)), SdlReadLe32(r, 20, 4),
                          SdlReadLe32(r, 20, 8), SdlReadLe32(r, 20, 12), SdlReadLe32(r, 20, 16)});
  }
  if (std::string e = ReadTable(file, size, h.dwCopyOffset, h.dwCopyCount, kUqStreamCopyBytes,
                                "copy offset", &bytes); !e.empty()) {
    return e;
  }
  for (size_t at = 0; at < bytes.size(); at += kUqStreamCopyBytes) {
    t->aCopies.push_back(SdlReadLe32(bytes.data() + at, 4, 0));
  }
  // The embedded files' entries are checked when one is read: playing never touches them.
  return CheckChunks(*t);
}

// The zeroed stack also gives a return without an earlier call a valid place to go, chunk 0.
void uq_stream_rewind(UqStreamCursor* cursor) { *cursor = UqStreamCursor{0, {}, 0}; }

uint32_t uq_stream_following_chunk(const UqStreamTables& tables, uint32_t chunk) {
  const uint64_t next = uint64_t{chunk} + 1;
  // With five chunks, 2 leads to 3, while 3 and 4 both lead to 0.
  return next + 1 < tables.aChunks.size() ? static_cast<uint32_t>(next) : 0;
}

// The cursor must hold a valid chunk index; it is not checked here. *endReached is only ever set,
// never cleared, so the caller has to start it at false.
uint32_t uq_stream_choose_next(const UqStreamTables& t, UqStreamCursor* cursor, uint8_t intensity,
                               std::atomic<uint8_t>* pendingTag, bool* endReached) {
  const auto current = static_cast<uint32_t>(cursor->nCurrentChunk);
  const UqStreamChunk& chunk = t.aChunks[current];
  // Table order decides: the first return or matching tag ends the walk, so a return hides any tag
  // listed after it.
  for (uint32_t i = 0; i < chunk.dwTriggerCount; ++i) {
    const UqStreamTrigger& trigger = t.aTriggers[chunk.dwFirstTrigger + i];
    if (trigger.cTag == kUqTriggerEnd) {
      // The end is marked and the walk goes on: a later trigger may still decide.
      *endReached = true;
      continue;
    }
    if (trigger.cTag == kUqTriggerReturn) {
      // Push stored the interrupted chunk itself, not its successor, so that chunk is chosen again
      // from its start. The range test keeps the cursor inside the table, as the next call
      // expects.
      const uint32_t back = Pop(cursor);
      cursor->nCurrentChunk = static_cast<int32_t>(back < t.aChunks.size() ? back : 0);
      return static_cast<uint32_t>(cursor->nCurrentChunk);
    }
    // Loaded afresh for each trigger, so a tag set by the game during the walk can still match a
    // later one. Testing for kUqNoTrigger keeps a record whose tag is 255 from matching when
    // nothing is pending.
    uint8_t pending = pendingTag->load();
    if (pending != kUqNoTrigger && trigger.cTag == pending) {
      Push(cursor, current);
      cursor->nCurrentChunk = static_cast<int32_t>(trigger.dwTarget);
      // Taken once; a tag the game set meanwhile stays pending.
      pendingTag->compare_exchange_strong(pending, kUqNoTrigger);
      return trigger.dwTarget;
    }
  }
  if (chunk.dwBranchCount == 0) {
    cursor->nCurrentChunk = static_cast<int32_t>(uq_stream_following_chunk(t, current));
    return static_cast<uint32_t>(cursor->nCurrentChunk);
  }
  const UqStreamBranch* best = nullptr;
  int bestDistance = 0;
  for (uint32_t i = 0; i < chunk.dwBranchCount; ++i) {
    const UqStreamBranch& branch = t.aBranches[chunk.dwFirstBranch + i];
    const int distance = std::abs(int{branch.cIntensity} - int{intensity});
    // The strict comparison keeps the earlier branch on a tie: at intensity 50, branches of 40 and
    // 60 are both 10 away and the one listed first wins.
    if (best == nullptr || distance < bestDistance) {
      best = &branch;
      bestDistance = distance;
    }
  }
  // best cannot be null here, because a chunk without branches has already returned above.
  cursor->nCurrentChunk = static_cast<int32_t>(best->dwTarget);
  return best->dwTarget;
}

bool uq_stream_force_trigger(const UqStreamTables& t, UqStreamCursor* cursor, int32_t tag) {
  // Covers the cursor of -1 that a closed stream leaves, and a stream without chunks.
  if (cursor->nCurrentChunk < 0 || static_cast<size_t>(cursor->nCurrentChunk) >= t.aChunks.size()) {
    return false;
  }
  // The end mark and the return are no tags to jump by.
  if (tag < 0 || tag == kUqTriggerEnd || tag == kUqTriggerReturn || tag > 255) return false;
  auto chunk = static_cast<uint32_t>(cursor->nCurrentChunk);
  // The bound ends the search, since the walk goes round in a circle. With four chunks and a start
  // at 2 it visits 2, 0, 1 and 2 again; the last chunk is searched only when it is the current
  // one.
  for (size_t pass = 0; pass < t.aChunks.size(); ++pass) {
    const UqStreamChunk& c = t.aChunks[chunk];
    for (uint32_t i = 0; i < c.dwTriggerCount; ++i) {
      const UqStreamTrigger& trigger = t.aTriggers[c.dwFirstTrigger + i];
      if (trigger.cTag != tag) continue;
      // The chunk the music was on is pushed, not the one where the trigger was found, so a later
      // return resumes the interrupted place. Without a match the cursor and its stack stay
      // untouched.
      Push(cursor, static_cast<uint32_t>(cursor->nCurrentChunk));
      cursor->nCurrentChunk = static_cast<int32_t>(trigger.dwTarget);
      return true;
    }
    chunk = uq_stream_following_chunk(t, chunk);
  }
  return false;
}

int uq_lzo1x_decompress(const uint8_t* source, uint8_t* destination, uint32_t expected,
                        uint32_t stored) {
  static std::once_flag started;
  static int ready = LZO_E_ERROR;
  // The library is started once even when several threads decode at the same time. The result is
  // kept, so if the start failed every later call fails too.
  std::call_once(started, [] { ready = lzo_init(); });
  // Goes in as the room in destination and comes out as the bytes written, so the decoder stops at
  // the room given. A block that decodes to fewer bytes is refused below as well.
  lzo_uint produced = expected;
  int result = ready;
  if (result == LZO_E_OK) {
    result = lzo1x_decompress_safe(source, stored, destination, &produced, nullptr);
  }
  if (result != LZO_E_OK || produced != expected) {
    // Mended: a bad block ended the program; it now ends only what was being read.
    std::fprintf(stderr, "LZO stream decode failed (%d, %u/%u)\n", result,
                 static_cast<unsigned>(produced), expected);
    return -1;
  }
  return 0;
}

int64_t uq_stream_read_embedded(UqFile* file, const UqStreamTables& t, uint32_t index,
                                uint64_t offset, uint8_t* out, size_t bytes, uint8_t* storedBuffer,
                                uint8_t* blockBuffer) {
  if (index >= t.aFiles.size()) return -1;
  const UqStreamEmbeddedFile& entry = t.aFiles[index];
  // From here on the file exists in the stream, so failures give the bytes copied so far, here 0,
  // and not -1.
  if (uint64_t{entry.dwFirstBlock} + entry.dwBlockCount > t.aBlocks.size()) {
    std::fprintf(stderr, "Embedded file %u of the stream lists blocks it does not have\n", index);
    return 0;
  }
  size_t copied = 0;
  // Suppose blocks cover 0 to 4096, 4096 to 8192 and 8192 to 12288, and 4,000 bytes are wanted
  // from 5000. The first block is skipped, the second gives 3,192 bytes from its position 904, and
  // the third gives the last 808.
  for (uint32_t b = 0; b < entry.dwBlockCount && copied < bytes; ++b) {
    const uint32_t number = entry.dwFirstBlock + b;
    const UqStreamBlock& block = t.aBlocks[number];
    const uint64_t at = offset + copied;
    // Skipped before it is checked, so a damaged block that lies wholly before the wanted range
    // does no harm.
    if (block.dwEnd <= at) continue;
    const int64_t stored = CheckBlock(t, block);
    // A block that starts beyond the wanted position would leave a hole in the output, so reading
    // ends there. The work buffers are null when the header asks for none.
    if (stored < 0 || block.dwStart > at || storedBuffer == nullptr || blockBuffer == nullptr) {
      std::fprintf(stderr, "Block %u of the stream is damaged; embedded file %u ends there\n",
                   number, index);
      break;
    }
    const auto storedBytes = static_cast<size_t>(stored);
    if (uq_file_seek(file, t.aCopies[block.dwFirstCopy]) != 0 ||
        uq_file_read(file, storedBuffer, storedBytes) != storedBytes) {
      std::fprintf(stderr, "Block %u of the stream cannot be read; embedded file %u ends there\n",
                   number, index);
      break;
    }
    const uint32_t blockBytes = block.dwEnd - block.dwStart;
    if (block.nStoredBytes < 0) {
      // The decoder has already printed its line, so the loop just ends; earlier blocks stay
      // counted.
      if (uq_lzo1x_decompress(storedBuffer, blockBuffer, blockBytes, static_cast<uint32_t>(stored)) != 0) break;
    } else {
      std::memcpy(blockBuffer, storedBuffer, blockBytes);
    }
    // The block holds the wanted position, so from is less than its length and take is at least 1:
    // every pass that gets here makes progress.
    const size_t from = static_cast<size_t>(at - block.dwStart);
    const size_t take = std::min(bytes - copied, static_cast<size_t>(blockBytes) - from);
    std::memcpy(out + copied, blockBuffer + from, take);
    copied += take;
  }
  return static_cast<int64_t>(copied);
}
