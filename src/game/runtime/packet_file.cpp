// The game's section reader: the section table, the hooks, reads, sizes and loads.
#include "game/runtime/packet_file.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/render/rle_shape.h"
#include "game/runtime/data_file.h"
#include "game/runtime/game_exit.h"
#include "game/runtime/guarded_blocks.h"
#include "game/runtime/memory_stack.h"
#include "game/runtime/packet_load.h"
#include "port/editions/data_patches.h"
#include "port/editions/translations.h"
#include "port/editions/voices.h"
#include "port/le_bytes.h"
#include "port/paths.h"
#include "port/tarvex_lzw.h"

void* pLastPacketAllocation = nullptr;
char szPacketFault[kPacketFaultBytes] = {};

namespace {

void SetFault(const char* format, ...) __attribute__((format(printf, 1, 2)));
void SetFault(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(szPacketFault, sizeof szPacketFault, format, arguments);
  va_end(arguments);
}

// A head or table entry that could not be read: most often a file cut short or empty.
void SetReadFault(int descriptor, int64_t needed) {
  const int64_t length = SdlFileLength(descriptor);
  if (length == 0) {
    SetFault("the file is empty");
  } else if (length >= 0 && length < needed) {
    SetFault("the file is cut short (%lld bytes; its section table needs %lld)",
             static_cast<long long>(length), static_cast<long long>(needed));
  } else {
    SetFault("its section table cannot be read (%s)", std::strerror(nPacketError));
  }
}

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
  if (!*ok) SetReadFault(descriptor, 8 + 4 * int64_t{index});
  return SdlReadLe32(bytes, sizeof bytes, 0);
}

// A section that runs past the end of its file cannot be read; finding that out before the
// block is allocated keeps a damaged size from costing gigabytes first.
bool SectionLiesInFile(const PacketSectionReader& reader) {
  if (reader.pReplacementCopy != nullptr) return true;
  const int64_t length = SdlFileLength(reader.nDescriptor);
  const int64_t end = int64_t{reader.dwSectionOffset} + reader.dwSectionSize;
  if (length >= end) return true;
  SetFault("the file is cut short (%lld bytes; the section ends at byte %lld)",
           static_cast<long long>(length), static_cast<long long>(end));
  return false;
}

// A failed file operation in the host's words (a short transfer reads as an I/O error).
void SetDataFault(const char* what) { SetFault("%s (%s)", what, std::strerror(nPacketError)); }

}  // namespace

int OpenPacketSection(const char* name, int32_t index, PacketSectionReader* reader) {
  if (reader == nullptr) {
    nPacketError = EINVAL;
    return 0;
  }
  *reader = PacketSectionReader{-1, 0, 0, 0, 0, 0, 0, nullptr};
  szPacketFault[0] = '\0';
  if (name == nullptr) {
    nPacketError = EINVAL;
    return 0;
  }
  reader->nDescriptor = OpenDataFileOrDie(name);
  if (reader->nDescriptor < 0) {
    SetDataFault("the file cannot be opened");
    return 0;
  }

  uint8_t head[8];
  if (!ReadDataFileAtOffset(reader->nDescriptor, 0, sizeof head, head)) {
    SetReadFault(reader->nDescriptor, sizeof head);
    return FailOpen(reader, nPacketError);
  }
  const uint32_t fileSize = SdlReadLe32(head, sizeof head, 0);
  const uint32_t firstEntry = SdlReadLe32(head, sizeof head, 4);
  // The table has no count of its own: it ends where the first section begins. Cut to 16 bits
  // this leaves the type bits out; a first offset below 8 gives a count of 0 or -1.
  const auto count = static_cast<int16_t>(firstEntry / 4 - 1);
  reader->nSectionCount = count;
  // A negative index would read the file size as a table entry.
  if (index < 0 || index >= count) {
    if (count > 0) {
      SetFault("the file has only %d sections", count);
    } else {
      SetFault("its section table is damaged");
    }
    return FailOpen(reader, kPacketErrorNoSection);
  }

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
  if (end < offset) {
    SetFault("its section table is damaged (the section ends at byte %u, before it starts at %u)",
             end, offset);
    return FailOpen(reader, kPacketErrorDamaged);
  }
  reader->nSectionType = static_cast<int16_t>(entry >> 24);
  reader->dwSectionOffset = offset;
  reader->dwSectionSize = end - offset;
  if (SeekDataFile(reader->nDescriptor, offset, kSeekFromStart) < 0) {
    SetDataFault("the section cannot be reached");
    return FailOpen(reader, nPacketError);
  }
  if (!SdlPatchPacketSection(name, index, reader) ||
      !SdlTranslatePacketSection(name, index, reader)) {
    SetFault("the section does not take its built-in patch or translation");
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
      SetFault("the compressed section is too short to hold its size");
      nPacketError = kPacketErrorDamaged;
      return -1;
    }
    if (!ReadPacketSectionData(&reader, bytes, 4)) {
      SetDataFault("the section cannot be read");
      CloseKeepingError(&reader);
      return -1;
    }
    size = SdlReadLe32(bytes, sizeof bytes, 0);
  }
  CloseDataFileByHandle(&reader);
  // Larger sizes come only from damaged tables; as an int32 they could even pass for -1.
  if (size > kPacketSectionLimit) {
    SetFault("the section's size of %u bytes is damaged", size);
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
    if (loadedSize == 0) {
      SetFault("the section is empty");
      return FailLoad(&reader, kPacketErrorEmptySection);
    }
    if (loadedSize > kPacketSectionLimit) {
      SetFault("the section's size of %u bytes is damaged", loadedSize);
      return FailLoad(&reader, kPacketErrorDamaged);
    }
    if (!SectionLiesInFile(reader)) return FailLoad(&reader, EIO);
    if (target == nullptr) {
      target = AllocateTaggedMemory(loadedSize, flags | kLoadFlagTagged);
      if (target == nullptr) {
        SetFault("there is no memory for its %u bytes", loadedSize);
        return FailLoad(&reader, kPacketErrorNoTargetMemory);
      }
      pLastPacketAllocation = target;
    }
    if (!IsPushedPacketHandle(target)) exit_squadron("qq PacketLoad with non-pushed dest");
    // The caller's block must hold the whole section.
    if (target == block && GuardedBytesAvailable(block) < int64_t{loadedSize}) {
      SetFault("its %u bytes do not fit the block given for them", loadedSize);
      return FailLoad(&reader, kPacketErrorNoTargetMemory);
    }
    // A shape prepared from the block's old bytes does not show the new ones.
    if (target == block) ReleasePreparedShape(block);
    if (!ReadPacketSectionData(&reader, target, loadedSize)) {
      SetDataFault("the section cannot be read");
      const int16_t error = nPacketError;
      if (target != block) {
        ReleasePacketHandle(target);
        pLastPacketAllocation = nullptr;
      }
      return FailLoad(&reader, error);
    }
  } else {
    if (reader.dwSectionSize < 4) {
      SetFault("the compressed section is too short to hold its size");
      return FailLoad(&reader, kPacketErrorDamaged);
    }
    uint8_t bytes[4];
    if (!ReadPacketSectionData(&reader, bytes, 4)) {
      SetDataFault("the section cannot be read");
      return FailLoad(&reader, kPacketErrorDamaged);
    }
    loadedSize = SdlReadLe32(bytes, sizeof bytes, 0);
    if (loadedSize > kPacketSectionLimit) {
      SetFault("the section's unpacked size of %u bytes is damaged", loadedSize);
      return FailLoad(&reader, kPacketErrorDamaged);
    }
    if (!SectionLiesInFile(reader)) return FailLoad(&reader, EIO);
    const uint32_t streamLength = reader.dwSectionSize - 4;
    auto* stream = static_cast<uint8_t*>(std::malloc(streamLength > 0 ? streamLength : 1));
    if (stream == nullptr) {
      SetFault("there is no memory to unpack the section");
      return FailLoad(&reader, kPacketErrorNoTempMemory);
    }
    if (!ReadPacketSectionData(&reader, stream, streamLength)) {
      SetDataFault("the section cannot be read");
      std::free(stream);
      return FailLoad(&reader, nPacketError);
    }
    if (target != nullptr) {
      // The caller's block must hold the unpacked size; a block this allocator did not hand
      // out has no size to check and is refused.
      if (GuardedBytesAvailable(target) < int64_t{loadedSize}) {
        SetFault("its %u unpacked bytes do not fit the block given for them", loadedSize);
        std::free(stream);
        return FailLoad(&reader, kPacketErrorNoTargetMemory);
      }
      ReleasePreparedShape(target);
    } else {
      target = AllocateTaggedMemory(loadedSize, flags);
      if (target == nullptr) {
        SetFault("there is no memory for its %u unpacked bytes", loadedSize);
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
      SetFault("the compressed section is damaged and does not unpack to its %u bytes", loadedSize);
      return FailLoad(&reader, kPacketErrorDamaged);
    }
  }
  SdlRegisterVoicePacket(name, index, target, loadedSize);
  CloseDataFileByHandle(&reader);
  return target;
}
