// The game's packet-loading front end: loads by install-table file id with disk prompts,
// retries and the fatal load report; the release of packets; lists of packets that load into
// pointer fields.
#pragma once

#include <cstdint>
#include <string>

// Load flag: a failure returns null without the fatal report, so the caller can handle it.
constexpr uint32_t kLoadFlagQuiet = 4;
// The fixed free-memory figure: with load flags 0 a larger section is refused before loading.
constexpr int32_t kPacketFreeMemoryFigure = 4096000;

// One entry of a packet list, a table ended by an entry whose target is null.
struct PacketResourceDescriptor {
  void** ppTarget;   // the pointer field that receives the loaded packet
  int16_t nFileId;   // install-table file index; -1 = the list's default file
  int16_t nSection;
};

// The main loader: a new block holding the section, or null (an empty section, or a failure
// with kLoadFlagQuiet). Other failures end the game through the load report.
void* FetchDiskPacketRetrying(int32_t fileId, int32_t section, uint32_t flags);
// A new tagged block of the section's loaded size holding it; failures end the game.
void* LoadPacketAllocated(int32_t fileId, int32_t section);
// Loads the section into the caller's block and returns it; failures end the game.
void* LoadPacketIntoBuffer(int32_t fileId, int32_t section, void* block);
// The fatal load report: returns when the last load counts as a success (with a block: an
// error of 0 or 8; without one: exactly 8), else ends the game with the report's text.
void ReportPacketLoadError(void* block, int32_t fileId, uint32_t flags, int32_t section,
                           const char* tag);

// The line that names a failed load, "Cannot load section S of NAME: FAULT.", with the fault
// given (what was wrong with the loaded data) or, without one, the fault the packet reader
// found in the last load, else its error number.
std::string DescribePacketLoadFailure(int32_t fileId, int32_t section, const char* fault = nullptr);

// Releases a packet (or any block of the guarded allocator): its prepared shape form is freed,
// the voice layer forgets it, the ship packet references to it are cleared, its registrations
// removed and its block freed.
void ReleasePacketHandle(void* handle);
// Releases the packet *slot holds and clears the slot.
void FreePacketAndClear(void** slot, uint32_t flags);

// Loads every entry whose target is empty (file -1: defaultFile): 1, or 0 at the first null.
int LoadShapeSet(PacketResourceDescriptor* list, uint32_t flags, int32_t defaultFile);
// Loads every empty target after a disk prompt for its file, stopping at the first null;
// returns value.
int32_t LoadPacketResourceList(PacketResourceDescriptor* list, uint32_t flags, int32_t value);
// Releases and clears every loaded target: 0.
int FreeShapeSet(PacketResourceDescriptor* list, uint32_t flags);
