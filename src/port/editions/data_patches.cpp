// The built-in data patches of packet sections and of the stream file "MISSION.STR".
#include "port/editions/data_patches.h"

#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "game/runtime/data_file.h"
#include "game/runtime/packet_file.h"
#include "port/editions/section_content.h"
#include "port/le_bytes.h"
#include "port/paths.h"
#include "port/tarvex_lzw.h"

namespace {

// Records of the table whose edits are known. The faulty versions of BRIEFING.VGA (sections 8
// and 9), TALKING.VGA (4, 5), WINGMEN.VGA (2, 7), RECROOM.VGA (12), PCSHIP.V00 (8) and
// MIDGAME.V03 (0, 2) are recognised by the original table too, but without their edit lists a
// record could only make the open of a matching section fail, so they are not carried: those
// sections are read as stored.
const SdlDataEdit kCampSeriesEdits[] = {{392, 2, 2, 0}, {1002, 2, 2, 2}, {1152, 2, 2, 4}};
// Three 16-bit values of the campaign's series table become 90, 155 and 210.
const uint8_t kCampSeriesPool[] = {0x5A, 0x00, 0x9B, 0x00, 0xD2, 0x00};
// Six bytes, 4718 to 4723, give way to six others, so the section stays 11193 bytes long and
// everything behind the edit keeps its offset.
const SdlDataEdit kBriefingEdits[] = {{4718, 6, 6, 0}};
const uint8_t kBriefingPool[] = {0x00, 0x00, 0x38, 0x03, 0x7F, 0x03};

// A section must agree in name, number, size and CRC-32 before its edits apply; the second size
// and CRC-32 then check the result.
const SdlDataPatch kPacketPatches[] = {
    {"CAMP.000", 1, 1170, 0x0C319175u, 1170, 0x1B75A806u, kCampSeriesEdits, 3, kCampSeriesPool,
     sizeof kCampSeriesPool},
    {"BRIEFING.001", 24, 11193, 0xBE94A1F3u, 11193, 0xEBF5EA42u, kBriefingEdits, 1, kBriefingPool,
     sizeof kBriefingPool},
};

// Bytes 8 to 19 of a 24-byte chunk record of the stream file's chunk table.
const SdlDataEdit kStreamRecordEdits[] = {{8, 12, 12, 0}};
// The edit carries bytes 0 to 7 and 20 to 23 over from the record itself, which lets both stream
// records share this pool while having different checksums.
const uint8_t kStreamRecordPool[] = {0x01, 0x00, 0x00, 0x00, 0x21, 0x0F,
                                     0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
constexpr uint32_t kStreamRecordSize = 24;

// Stream data arrives in arbitrary pieces, so a record is found by its absolute position in the
// file, not by a section number.
struct StreamPatch {
  uint64_t qwFileOffset;
  SdlDataPatch patch;
};

// The two offsets are 216 bytes apart, which is nine records of 24 bytes.
const StreamPatch kStreamPatches[] = {
    {60934076, {"MISSION.STR", 0, kStreamRecordSize, 0x63E0C9ACu, kStreamRecordSize, 0x6B421466u,
                kStreamRecordEdits, 1, kStreamRecordPool, sizeof kStreamRecordPool}},
    {60934292, {"MISSION.STR", 0, kStreamRecordSize, 0x385CF7A1u, kStreamRecordSize, 0x30FE2A6Bu,
                kStreamRecordEdits, 1, kStreamRecordPool, sizeof kStreamRecordPool}},
};

// A record for the section; with crc null the CRC-32 is not compared yet.
const SdlDataPatch* FindPatch(const char* name, int32_t index, uint32_t size, const uint32_t* crc) {
  for (const SdlDataPatch& patch : kPacketPatches) {
    // Widening the section to 64 bits keeps the comparison signed, so a negative index matches no
    // record.
    if (int64_t{patch.dwSection} != index || patch.dwUnpatchedSize != size) continue;
    if (!SdlEqualIgnoringCase(patch.pszFileName, name)) continue;
    if (crc != nullptr && patch.dwUnpatchedCrc != *crc) continue;
    return &patch;
  }
  return nullptr;
}

// Only kFailed makes the hook return 0; an unchanged section is a success and is read as stored.
enum class PatchOutcome { kFailed, kUnchanged, kPatched };

}  // namespace

// Copies the stretch before each edit, then the edit's pool bytes, and skips what they replace.
// For the campaign table that is 392 + 2, 608 + 2, 148 + 2 and a rest of 16 bytes, 1170 in all. On
// a return of 0 the output may be partly written and must not be used.
int SdlApplyDataEdits(const SdlDataPatch* patch, const uint8_t* unpatched, uint8_t* output) {
  if (patch == nullptr || unpatched == nullptr || output == nullptr) return 0;
  const uint32_t unpatchedSize = patch->dwUnpatchedSize;
  const uint32_t patchedSize = patch->dwPatchedSize;
  uint32_t read = 0;
  uint32_t written = 0;
  for (uint32_t i = 0; i < patch->dwEditCount; ++i) {
    const SdlDataEdit& edit = patch->pEdits[i];
    // Edits must ascend without overlapping. The bounds are tested by subtracting from the size,
    // because adding position and length could wrap around in 32 bits.
    if (edit.dwPosition < read || edit.dwPosition > unpatchedSize) return 0;
    if (edit.dwReplaced > unpatchedSize - edit.dwPosition) return 0;
    if (edit.dwPoolOffset > patch->dwPoolSize ||
        edit.dwInserted > patch->dwPoolSize - edit.dwPoolOffset) {
      return 0;
    }
    const uint32_t kept = edit.dwPosition - read;
    // Space is checked before each copy, so output needs no more than the patched size.
    if (kept > patchedSize - written) return 0;
    std::memcpy(output + written, unpatched + read, kept);
    written += kept;
    if (edit.dwInserted > patchedSize - written) return 0;
    std::memcpy(output + written, patch->pPool + edit.dwPoolOffset, edit.dwInserted);
    written += edit.dwInserted;
    read = edit.dwPosition + edit.dwReplaced;
  }
  const uint32_t rest = unpatchedSize - read;
  if (rest > patchedSize - written) return 0;
  std::memcpy(output + written, unpatched + read, rest);
  written += rest;
  if (written != patchedSize) return 0;
  return SDL_crc32(0, output, patchedSize) == patch->dwPatchedCrc ? 1 : 0;
}

// Runs in stages that grow in cost: name and section, then size, then the CRC-32 of the unpacked
// content. A reader that already has a replacement copy is left alone.
int SdlPatchPacketSection(const char* path, int32_t index, PacketSectionReader* reader) {
  if (path == nullptr || reader == nullptr || reader->pReplacementCopy != nullptr) return 1;
  const char* name = SdlPathBaseName(path);
  const bool compressed = reader->nSectionType == static_cast<int16_t>(kPacketSectionLzw);
  // The common case: no record names this section (with this size, when stored), and the
  // section is not read a second time.
  bool candidate = false;
  for (const SdlDataPatch& patch : kPacketPatches) {
    // For a compressed section the reader's size is the packed one, which cannot be compared with
    // the table's unpacked sizes, so the size test waits until the header is read.
    if (int64_t{patch.dwSection} == index && SdlEqualIgnoringCase(patch.pszFileName, name) &&
        (compressed || reader->dwSectionSize == patch.dwUnpatchedSize)) {
      candidate = true;
    }
  }
  if (!candidate) return 1;

  const int16_t savedError = nPacketError;
  const uint32_t size = reader->dwSectionSize;
  // Each early break below counts as damaged data unless it sets another error or outcome first.
  int16_t error = kPacketErrorDamaged;
  PatchOutcome outcome = PatchOutcome::kFailed;
  uint8_t* raw = nullptr;
  uint8_t* unpacked = nullptr;
  uint8_t* patched = nullptr;
  const SdlDataPatch* match = nullptr;
  do {
    if (size == 0 || size > kPacketSectionLimit) break;
    raw = static_cast<uint8_t*>(std::malloc(size));
    if (raw == nullptr) {
      error = kPacketErrorNoTempMemory;
      break;
    }
    if (!SdlReadFileBytes(reader->nDescriptor, reader->dwSectionOffset, raw, size)) break;
    const uint8_t* content = raw;
    uint32_t contentSize = size;
    if (compressed) {
      if (size < 4) break;
      // A compressed section starts with its unpacked size in four little-endian bytes; the packed
      // data follows them.
      contentSize = SdlReadLe32(raw, size, 0);
    }
    // Checking the size before the CRC-32 avoids needless unpacking, and it means the buffer
    // allocated below has one of the table's sizes.
    if (FindPatch(name, index, contentSize, nullptr) == nullptr) {
      outcome = PatchOutcome::kUnchanged;
      break;
    }
    if (compressed) {
      unpacked = static_cast<uint8_t*>(std::malloc(contentSize));
      if (unpacked == nullptr) {
        error = kPacketErrorNoTempMemory;
        break;
      }
      uint32_t produced = 0;
      if (!SdlDecompressTarvexLzw(raw + 4, size - 4, unpacked, contentSize, &produced)) break;
      content = unpacked;
    }
    const uint32_t crc = SDL_crc32(0, content, contentSize);
    match = FindPatch(name, index, contentSize, &crc);
    if (match == nullptr) {
      // A version this table does not know is read as it is.
      outcome = PatchOutcome::kUnchanged;
      break;
    }
    // malloc(0) may return null, which would look like a lack of memory, so at least one byte is
    // requested.
    patched = static_cast<uint8_t*>(std::malloc(match->dwPatchedSize > 0 ? match->dwPatchedSize : 1));
    if (patched == nullptr) {
      error = kPacketErrorNoTempMemory;
      break;
    }
    if (!SdlApplyDataEdits(match, content, patched)) break;
    outcome = PatchOutcome::kPatched;
  } while (false);
  std::free(raw);
  std::free(unpacked);
  // The reads above may have moved the file position, and the reader expects to start at the
  // section. If the seek fails, even an unchanged section can no longer be read, so the outcome
  // becomes a failure.
  if (SeekDataFile(reader->nDescriptor, reader->dwSectionOffset, kSeekFromStart) < 0) {
    outcome = PatchOutcome::kFailed;
    error = kPacketErrorDamaged;
  }
  if (outcome == PatchOutcome::kFailed) {
    std::free(patched);
    nPacketError = error;
    return 0;
  }
  if (outcome == PatchOutcome::kPatched) {
    // The malloc buffer passes to the reader here and is not freed in this function. Type 0 marks
    // it as stored, so it is not decompressed again, and the size must change along with it.
    reader->pReplacementCopy = patched;
    reader->dwSectionSize = match->dwPatchedSize;
    reader->nSectionType = 0;
  }
  nPacketError = savedError;
  return 1;
}

// Correcting a record changes its CRC-32, so passing the same data again leaves it alone.
void SdlPatchStreamData(const char* path, uint64_t offset, uint8_t* data, size_t length) {
  if (path == nullptr || data == nullptr) return;
  if (!SdlEqualIgnoringCase(SdlPathBaseName(path), "MISSION.STR")) return;
  for (const StreamPatch& record : kStreamPatches) {
    // A record that begins before this piece is skipped, even if its tail lies inside.
    if (record.qwFileOffset < offset) continue;
    const uint64_t start = record.qwFileOffset - offset;
    // The whole record must fit. With offset 60934000 the first record starts at 76, so a length
    // of 100 is just enough and 99 is not.
    if (start > length || length - start < kStreamRecordSize) continue;
    uint8_t* bytes = data + start;
    if (SDL_crc32(0, bytes, kStreamRecordSize) != record.patch.dwUnpatchedCrc) continue;
    // The edits are built in a separate buffer because source and output may not overlap, and a
    // failed edit then leaves the data as it was.
    uint8_t copy[kStreamRecordSize];
    if (SdlApplyDataEdits(&record.patch, bytes, copy)) std::memcpy(bytes, copy, sizeof copy);
  }
}
