// Packet files: the numbered sections of the game's data files, stored or LZW-compressed, read
// through the data-patch and translation hooks.
#pragma once

#include <cstdint>

// An open section, usually on its caller's stack.
struct PacketSectionReader {
  int32_t nDescriptor;        // the open data file; a host descriptor, so not cut to 16 bits
  int16_t bLastSection;       // 1 when the section is the file's last
  int16_t nSectionCount;      // the file's section count as its table gives it (16 bits)
  int16_t nSectionType;       // 1 LZW-compressed, anything else stored
  uint32_t dwSectionOffset;   // from the file's start
  uint32_t dwReadPosition;    // within the section
  uint32_t dwSectionSize;     // bytes in the file, or in the replacement copy
  // The whole content as a hook replaced it (the C library's allocator; freed on close), or
  // null when the section is read from the file.
  uint8_t* pReplacementCopy;
};

// ReadPacketSectionData's length for "the rest of the section".
constexpr uint32_t kReadRestOfSection = 0xFFFFFFFFu;

extern void* pLastPacketAllocation;  // the block PacketLoad allocated last; null after a failure
constexpr int kPacketFaultBytes = 160;
// What was wrong when the last OpenPacketSection, GetPacketSize or PacketLoad failed, in words
// for the load report ("the file is empty"); empty from the start of every open.
extern char szPacketFault[kPacketFaultBytes];

// Opens section index of the named file and offers it to the data-patch hook and then the
// translation hook: 1, or 0 with nPacketError set (3 no such section, 6 a damaged table or a
// failed hook, else the data-file error).
int OpenPacketSection(const char* name, int32_t index, PacketSectionReader* reader);
// Frees the replacement copy and closes the file.
void CloseDataFileByHandle(PacketSectionReader* reader);
// Reads up to length bytes at the read position and advances it: 1, or 0.
int ReadPacketSectionData(PacketSectionReader* reader, void* buffer, uint32_t length);
// The bytes the section occupies once loaded (the unpacked size of a compressed one), or -1.
int32_t GetPacketSize(const char* name, int32_t index);
// Loads the section into block, or into a new block when block is null (tagged and registered
// for a stored section; for a compressed one only with kLoadFlagTagged in flags). The block
// holding it, or null with nPacketError set: 8 for an empty stored section, 6 for a damaged
// compressed one, 4 when no block could be had or the caller's block is too small.
void* PacketLoad(const char* name, int32_t index, void* block, uint32_t flags);
