// The built-in data patches: byte-exact corrections of known faulty versions of a few packet
// sections and of two records of the re-release's stream file, recognised by size and CRC-32.
#pragma once

#include <cstddef>
#include <cstdint>

struct PacketSectionReader;

// One edit, in ascending order of position: replaced bytes of the unpatched content at
// position give way to inserted bytes taken from the patch's pool at pool offset.
struct SdlDataEdit {
  uint32_t dwPosition;
  uint32_t dwReplaced;
  uint32_t dwInserted;
  uint32_t dwPoolOffset;
};

// A known unpatched version and the edits that correct it. Sizes of a compressed section are
// its unpacked sizes; CRC-32 is the standard one (initial value 0) over the whole content.
struct SdlDataPatch {
  const char* pszFileName;  // compared without regard to case with the path's last component
  uint32_t dwSection;
  uint32_t dwUnpatchedSize;
  uint32_t dwUnpatchedCrc;
  uint32_t dwPatchedSize;
  uint32_t dwPatchedCrc;
  const SdlDataEdit* pEdits;
  uint32_t dwEditCount;
  const uint8_t* pPool;
  uint32_t dwPoolSize;
};

// The packet reader's patch hook: a section of a known unpatched version gets its corrected
// content as the reader's replacement copy (stored, patched size). 1 to go on, patched or not;
// 0 with nPacketError 6 (or 1 when memory ran out) when a recognised section cannot be read,
// decoded or edited.
int SdlPatchPacketSection(const char* path, int32_t index, PacketSectionReader* reader);
// Builds the patched content of unpatched (the patch's unpatched size) into output (its patched
// size): 1 when every edit fits and the result has the patched size and CRC-32.
int SdlApplyDataEdits(const SdlDataPatch* patch, const uint8_t* unpatched, uint8_t* output);
// Corrects, in place, the known faulty chunk records of "MISSION.STR" that lie wholly inside
// data, read from the given file offset. Anything else is left as it is.
void SdlPatchStreamData(const char* path, uint64_t offset, uint8_t* data, size_t length);
