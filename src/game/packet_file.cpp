// The game's section reader: the section table, the hooks, reads, sizes and loads.
#include "game/packet_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "game/data_file.h"
#include "game/game_exit.h"
#include "game/guarded_blocks.h"
#include "game/memory_stack.h"
#include "game/packet_load.h"
#include "game/rle_shape.h"
#include "port/data_patches.h"
#include "port/le_bytes.h"
#include "port/paths.h"
#include "port/tarvex_lzw.h"
#include "port/translations.h"
#include "port/voices.h"

void* pLastPacketAllocation = nullptr;

namespace {

// Closing stores close's own result in nPacketError; a failure keeps its reason.
void CloseKeepingError(PacketSectionReader* reader) {
  const int16_t error = nPacketError;
  CloseDataFileByHandle(reader);
  nPacketError = error;
}

int FailOpen(PacketSectionReader* reader, int16_t error) {
  nPacketError = error;
  CloseKeepingError(reader);
  return 0;
}

void* FailLoad(PacketSectionReader* reader, int16_t error) {
  nPacketError = error;
  CloseKeepingError(reader);
  return nullptr;
}

uint32_t ReadTableEntry(int descriptor, int32_t index, bool* ok) {
  uint8_t bytes[4];
  *ok = ReadDataFileAtOffset(descriptor, 4 + 4 * int64_t{index}, 4, bytes) != 0;
  return SdlReadLe32(bytes, sizeof bytes, 0);
}

// A section that runs past the end of its file cannot be read; finding that out before the
// block is allocated keeps a damaged size from costing gigabytes first.
bool SectionLiesInFile(const PacketSectionReader& reader) {
  if (reader.pReplacementCopy != nullptr) return true;
  const int64_t length = SdlFileLength(reader.nDescriptor);
  return length >= int64_t{reader.dwSectionOffset} + reader.dwSectionSize;
}

}  // namespace

int OpenPacketSection(const char* name, int32_t index, PacketSectionReader* reader) {
  if (reader == nullptr) {
    nPacketError = EINVAL;
    return 0;
  }
  *reader = PacketSectionReader{-1, 0, 0, 0, 0, 0, 0, nullptr};
  if (name == nullptr) {
    nPacketError = EINVAL;
    return 0;
  }
  reader->nDescriptor = OpenDataFileOrDie(name);
  if (reader->nDescriptor < 0) return 0;

  uint8_t head[8];
  if (!ReadDataFileAtOffset(reader->nDescriptor, 0, sizeof head, head)) {
    return FailOpen(reader, nPacketError);
  }
  const uint32_t fileSize = SdlReadLe32(head, sizeof head, 0);
  const uint32_t firstEntry = SdlReadLe32(head, sizeof head, 4);
  // The table has no count of its own: it ends where the first section begins. Cut to 16 bits
  // this leaves the type bits out; a first offset below 8 gives a count of 0 or -1.
  const auto count = static_cast<int16_t>(firstEntry / 4 - 1);
  reader->nSectionCount = count;
  // A negative index would read the file size as a table entry.
  if (index < 0 || index >= count) return FailOpen(reader, kPacketErrorNoSection);

  bool ok = true;
  const uint32_t entry = index == 0 ? firstEntry : ReadTableEntry(reader->nDescriptor, index, &ok);
  if (!ok) return FailOpen(reader, nPacketError);
  const uint32_t offset = entry & 0xFFFFFFu;
  uint32_t end;
  if (index == count - 1) {
    reader->bLastSection = 1;
    end = fileSize;
  } else {
    end = ReadTableEntry(reader->nDescriptor, index + 1, &ok) & 0xFFFFFFu;
    if (!ok) return FailOpen(reader, nPacketError);
  }
  // A section ending before it starts would get a size near 4 GiB.
  if (end < offset) return FailOpen(reader, kPacketErrorDamaged);
  reader->nSectionType = static_cast<int16_t>(entry >> 24);
  reader->dwSectionOffset = offset;
  reader->dwSectionSize = end - offset;
  if (SeekDataFile(reader->nDescriptor, offset, kSeekFromStart) < 0) {
    return FailOpen(reader, nPacketError);
  }
  if (!SdlPatchPacketSection(name, index, reader) ||
      !SdlTranslatePacketSection(name, index, reader)) {
    return FailOpen(reader, nPacketError);
  }
  return 1;
}

void CloseDataFileByHandle(PacketSectionReader* reader) {
  if (reader == nullptr) return;
  std::free(reader->pReplacementCopy);
  reader->pReplacementCopy = nullptr;
  if (reader->nDescriptor >= 0) CloseDataFile(reader->nDescriptor);
  reader->nDescriptor = -1;
}

int ReadPacketSectionData(PacketSectionReader* reader, void* buffer, uint32_t length) {
  if (reader == nullptr || buffer == nullptr) return 0;
  if (reader->dwReadPosition > reader->dwSectionSize) return 0;
  const uint32_t remaining = reader->dwSectionSize - reader->dwReadPosition;
  const uint32_t count = length > remaining ? remaining : length;
  if (reader->pReplacementCopy != nullptr) {
    std::memcpy(buffer, reader->pReplacementCopy + reader->dwReadPosition, count);
    reader->dwReadPosition += count;
    nPacketError = 0;
    return 1;
  }
  if (!ReadDataFileAtOffset(reader->nDescriptor,
                            int64_t{reader->dwSectionOffset} + reader->dwReadPosition, count,
                            buffer)) {
    return 0;
  }
  reader->dwReadPosition += count;
  return 1;
}

int32_t GetPacketSize(const char* name, int32_t index) {
  PacketSectionReader reader;
  if (!OpenPacketSection(name, index, &reader)) return -1;
  uint32_t size = reader.dwSectionSize;
  if (reader.nSectionType == static_cast<int16_t>(kPacketSectionLzw)) {
    uint8_t bytes[4];
    // A compressed section too short to hold its unpacked size is damaged, not a short size.
    if (reader.dwSectionSize < 4) {
      CloseDataFileByHandle(&reader);
      nPacketError = kPacketErrorDamaged;
      return -1;
    }
    if (!ReadPacketSectionData(&reader, bytes, 4)) {
      CloseKeepingError(&reader);
      return -1;
    }
    size = SdlReadLe32(bytes, sizeof bytes, 0);
  }
  CloseDataFileByHandle(&reader);
  // Larger sizes come only from damaged tables; as an int32 they could even pass for -1.
  if (size > kPacketSectionLimit) {
    nPacketError = kPacketErrorDamaged;
    return -1;
  }
  return static_cast<int32_t>(size);
}

void* PacketLoad(const char* name, int32_t index, void* block, uint32_t flags) {
  PacketSectionReader reader;
  if (!OpenPacketSection(name, index, &reader)) return nullptr;
  void* target = block;
  uint32_t loadedSize;

  if (reader.nSectionType != static_cast<int16_t>(kPacketSectionLzw)) {
    loadedSize = reader.dwSectionSize;
    if (loadedSize == 0) return FailLoad(&reader, kPacketErrorEmptySection);
    if (loadedSize > kPacketSectionLimit) return FailLoad(&reader, kPacketErrorDamaged);
    if (!SectionLiesInFile(reader)) return FailLoad(&reader, EIO);
    if (target == nullptr) {
      target = AllocateTaggedMemory(loadedSize, flags | kLoadFlagTagged);
      if (target == nullptr) return FailLoad(&reader, kPacketErrorNoTargetMemory);
      pLastPacketAllocation = target;
    }
    if (!IsPushedPacketHandle(target)) exit_squadron("qq PacketLoad with non-pushed dest");
    // The caller's block must hold the whole section.
    if (target == block && GuardedBytesAvailable(block) < int64_t{loadedSize}) {
      return FailLoad(&reader, kPacketErrorNoTargetMemory);
    }
    // A shape prepared from the block's old bytes does not show the new ones.
    if (target == block) ReleasePreparedShape(block);
    if (!ReadPacketSectionData(&reader, target, loadedSize)) {
      const int16_t error = nPacketError;
      if (target != block) {
        ReleasePacketHandle(target);
        pLastPacketAllocation = nullptr;
      }
      return FailLoad(&reader, error);
    }
  } else {
    if (reader.dwSectionSize < 4) return FailLoad(&reader, kPacketErrorDamaged);
    uint8_t bytes[4];
    if (!ReadPacketSectionData(&reader, bytes, 4)) return FailLoad(&reader, kPacketErrorDamaged);
    loadedSize = SdlReadLe32(bytes, sizeof bytes, 0);
    if (loadedSize > kPacketSectionLimit) return FailLoad(&reader, kPacketErrorDamaged);
    if (!SectionLiesInFile(reader)) return FailLoad(&reader, EIO);
    const uint32_t streamLength = reader.dwSectionSize - 4;
    auto* stream = static_cast<uint8_t*>(std::malloc(streamLength > 0 ? streamLength : 1));
    if (stream == nullptr) return FailLoad(&reader, kPacketErrorNoTempMemory);
    if (!ReadPacketSectionData(&reader, stream, streamLength)) {
      std::free(stream);
      return FailLoad(&reader, nPacketError);
    }
    if (target != nullptr) {
      // The caller's block must hold the unpacked size; a block this allocator did not hand
      // out has no size to check and is refused.
      if (GuardedBytesAvailable(target) < int64_t{loadedSize}) {
        std::free(stream);
        return FailLoad(&reader, kPacketErrorNoTargetMemory);
      }
      ReleasePreparedShape(target);
    } else {
      target = AllocateTaggedMemory(loadedSize, flags);
      if (target == nullptr) {
        std::free(stream);
        return FailLoad(&reader, kPacketErrorNoTargetMemory);
      }
      pLastPacketAllocation = target;
    }
    uint32_t produced = 0;
    const int decoded = SdlDecompressTarvexLzw(stream, streamLength, static_cast<uint8_t*>(target),
                                               loadedSize, &produced);
    std::free(stream);
    if (!decoded) {
      if (target != block) {
        ReleasePacketHandle(target);
        pLastPacketAllocation = nullptr;
      }
      return FailLoad(&reader, kPacketErrorDamaged);
    }
  }
  SdlRegisterVoicePacket(name, index, target, loadedSize);
  CloseDataFileByHandle(&reader);
  return target;
}
