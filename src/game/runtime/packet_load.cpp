// The packet-loading front end: retries, the sacrifice of the view buffers when memory runs
// short, the fatal load report, packet release and packet lists.
#include "game/runtime/packet_load.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "game/flight/ship_resources.h"
#include "game/input/input_queue.h"
#include "game/render/rle_shape.h"
#include "game/render/viewport.h"
#include "game/runtime/data_file.h"
#include "game/runtime/disk_prompt.h"
#include "game/runtime/game_exit.h"
#include "game/runtime/guarded_memory.h"
#include "game/runtime/install_table.h"
#include "game/runtime/memory_stack.h"
#include "game/runtime/packet_file.h"
#include "port/editions/voices.h"
#include "port/printable_text.h"

void* aapPacketReferences[kShipResourceRows][kShipResourcePackets] = {};

namespace {

constexpr int kLoadAttempts = 5;
// Clear colours of the rebuilt view buffers: the space view's background and black.
constexpr int32_t kSpaceViewClearColour = 191;
constexpr int32_t kSceneBufferClearColour = 0;
constexpr int32_t kSpaceViewAllocationFlags = 32;

// The empty-section code counts as success for retries and reports.
int MaskedPacketError() { return nPacketError & 0xFFF7; }

bool ViewportAllocated(const Viewport& viewport) { return viewport.pOwningBlock != nullptr; }

// The report's own line after the game's text, which blames memory for every failure of its
// main loader and leaves out the cause: the file, the section and what was wrong with it.
std::string LoadFaultLine(int32_t fileId, int32_t section, const char* tag) {
  // The size check and the rebuilt view buffers fail before or after the load itself.
  if (std::strcmp(tag, "LP1") == 0) {
    char fault[kPacketFaultBytes];
    std::snprintf(fault, sizeof fault, "the section is larger than the game's %ld bytes of memory",
                  long{kPacketFreeMemoryFigure});
    return DescribePacketLoadFailure(fileId, section, fault);
  }
  if (std::strcmp(tag, "LP2") == 0 || std::strcmp(tag, "LP3") == 0) {
    return DescribePacketLoadFailure(fileId, section,
                                     "there is no memory left to rebuild a view buffer after it");
  }
  return DescribePacketLoadFailure(fileId, section);
}

class LoadAttempts {
 public:
  LoadAttempts(const char* name, int32_t section, uint32_t flags)
      : name_(name), section_(section), flags_(flags) {}

  // One attempt, then more while the error persists and attempts of the first five are left.
  void Run() {
    do {
      if (packet_ != nullptr) {
        ReleasePacketHandle(packet_);
        packet_ = nullptr;
      }
      packet_ = PacketLoad(name_, section_, nullptr, flags_);
      --left_;
    } while (left_ > 0 && MaskedPacketError() != 0);
  }
  void* packet() const { return packet_; }

 private:
  const char* name_;
  int32_t section_;
  uint32_t flags_;
  int left_ = kLoadAttempts;
  void* packet_ = nullptr;
};

}  // namespace

void* FetchDiskPacketRetrying(int32_t fileId, int32_t section, uint32_t flags) {
  PromptInsertNumberedDisk(fileId);
  const char* name = DiskFileName(fileId);
  if (flags == 0 && GetPacketSize(name, section) > kPacketFreeMemoryFigure) {
    ReportPacketLoadError(nullptr, fileId, flags, section, "LP1");
  }
  LoadAttempts attempts(name, section, flags);
  attempts.Run();
  if (attempts.packet() == nullptr && ViewportAllocated(stSpaceBufferViewport)) {
    free_viewport(&stSpaceBufferViewport);
    attempts.Run();
    if (!AllocateViewport(&stSpaceBufferViewport, kSpaceViewClearColour, kSpaceViewAllocationFlags)) {
      ReportPacketLoadError(nullptr, fileId, flags, section, "LP2");
    }
  }
  if (attempts.packet() == nullptr && ViewportAllocated(stSceneBuffer)) {
    free_viewport(&stSceneBuffer);
    attempts.Run();
    if (!AllocateViewport(&stSceneBuffer, kSceneBufferClearColour, 0)) {
      ReportPacketLoadError(nullptr, fileId, flags, section, "LP3");
    }
  }
  if (attempts.packet() == nullptr && (flags & kLoadFlagQuiet) == 0 && MaskedPacketError() != 0) {
    ReportPacketLoadError(nullptr, fileId, flags, section, "LP4");
  }
  ClearInputKeyStatePreservingModifiers();
  return attempts.packet();
}

void* LoadPacketAllocated(int32_t fileId, int32_t section) {
  PromptInsertNumberedDisk(fileId);
  const char* name = DiskFileName(fileId);
  // The whole section goes into the block, so the block gets the whole size (once it was cut to
  // 16 bits and a section from 32,768 bytes up overran it).
  const int32_t size = GetPacketSize(name, section);
  void* block = nullptr;
  if (size >= 0) {
    block = AllocateTaggedMemory(static_cast<uint32_t>(size), kLoadFlagTagged);
    if (block == nullptr) {
      nPacketError = kPacketErrorNoTargetMemory;
      std::snprintf(szPacketFault, sizeof szPacketFault, "there is no memory for its %d bytes", size);
    }
  }
  if (block != nullptr) {
    for (int attempt = 0; attempt < kLoadAttempts; ++attempt) {
      PacketLoad(name, section, block, 0);
      if (MaskedPacketError() == 0) break;
    }
  }
  ReportPacketLoadError(block, fileId, 0, section, "LPN");
  return block;
}

void* LoadPacketIntoBuffer(int32_t fileId, int32_t section, void* block) {
  PromptInsertNumberedDisk(fileId);
  PacketLoad(DiskFileName(fileId), section, block, 0);
  ReportPacketLoadError(block, fileId, 0, section, "RP");
  return block;
}

std::string DescribePacketLoadFailure(int32_t fileId, int32_t section, const char* fault) {
  char line[kPacketFaultBytes + 128];
  if (!DiskFileNamed(fileId)) {
    // The record's id is the index + 1 (the table's base is one record on).
    std::snprintf(line, sizeof line,
                  "Cannot load section %d of file %d: INSTALL.DAT has no entry for that file.",
                  static_cast<int>(section), static_cast<int>(fileId + 1));
    return line;
  }
  if (fault == nullptr) fault = szPacketFault;
  const char* name = DiskFileName(fileId);
  const std::string shown = SdlPrintableText(name, std::strlen(name));
  if (fault[0] == '\0') {
    std::snprintf(line, sizeof line, "Cannot load section %d of %s (error %d).",
                  static_cast<int>(section), shown.c_str(), static_cast<int>(nPacketError));
  } else {
    // A fault that ends its own sentence gets no second full stop.
    const size_t length = std::strlen(fault);
    const bool stop = length > 0 && fault[length - 1] == '.';
    std::snprintf(line, sizeof line, "Cannot load section %d of %s: %s%s",
                  static_cast<int>(section), shown.c_str(), fault, stop ? "" : ".");
  }
  return line;
}

void ReportPacketLoadError(void* block, int32_t fileId, uint32_t flags, int32_t section,
                           const char* tag) {
  if (block != nullptr ? MaskedPacketError() == 0 : nPacketError == kPacketErrorEmptySection) return;
  const int16_t error = nPacketError;
  // Taken before the size below reopens the section.
  const std::string cause = LoadFaultLine(fileId, section, tag != nullptr ? tag : "");
  const char* name = DiskFileName(fileId);
  const long size = section == -1 ? long{error} : long{GetPacketSize(name, section)};
  LogMemoryUsage();
  nPacketError = error;
  FatalErrorWithCauseAndExit(
      cause.c_str(),
      "Sorry, an error has occured while %s.\nPlease note the following information:\n"
      "%s #%d (ERR %d  PS%ld  LB%ld  FL%d) at %s\n"
      "Check your configuration.  If this problem persists, please\n"
      "call Tarvex Systems' service line.  We are sorry for the inconvenience.",
      block == nullptr || section == -1 ? "allocating memory" : "reading from disk", name,
      static_cast<int>(section), static_cast<int>(error), size, long{kPacketFreeMemoryFigure},
      static_cast<int>(flags), tag != nullptr ? tag : "");
}

void ReleasePacketHandle(void* handle) {
  if (handle == nullptr) return;
  // Everything kept for the packet by its address goes with it.
  ReleasePreparedShape(handle);
  SdlForgetVoicePacket(handle);
  for (auto& row : aapPacketReferences) {
    for (void*& reference : row) {
      if (reference == handle) reference = nullptr;
    }
  }
  FreeGuardedAllocation(MapPacketHandleToBlock(handle));
}

void FreePacketAndClear(void** slot, uint32_t flags) {
  if (slot == nullptr) return;
  ReleasePacketHandle(*slot);
  *slot = nullptr;
}

int LoadShapeSet(PacketResourceDescriptor* list, uint32_t flags, int32_t defaultFile) {
  if (list == nullptr) return 1;
  for (PacketResourceDescriptor* entry = list; entry->ppTarget != nullptr; ++entry) {
    if (*entry->ppTarget != nullptr) continue;
    const int32_t fileId = entry->nFileId == -1 ? defaultFile : entry->nFileId;
    *entry->ppTarget = FetchDiskPacketRetrying(fileId, entry->nSection, flags);
    if (*entry->ppTarget == nullptr) return 0;
  }
  return 1;
}

int32_t LoadPacketResourceList(PacketResourceDescriptor* list, uint32_t flags, int32_t value) {
  if (list == nullptr) return value;
  for (PacketResourceDescriptor* entry = list; entry->ppTarget != nullptr; ++entry) {
    if (*entry->ppTarget != nullptr) continue;
    PromptInsertNumberedDisk(entry->nFileId);
    *entry->ppTarget = FetchDiskPacketRetrying(entry->nFileId, entry->nSection, flags);
    if (*entry->ppTarget == nullptr) break;
  }
  return value;
}

int FreeShapeSet(PacketResourceDescriptor* list, uint32_t flags) {
  if (list == nullptr) return 0;
  for (PacketResourceDescriptor* entry = list; entry->ppTarget != nullptr; ++entry) {
    FreePacketAndClear(entry->ppTarget, flags);
  }
  return 0;
}
