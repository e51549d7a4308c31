// Packet loading as the drawing code calls it.
#pragma once

#include <cstdint>

// Loads a section of a data file (file id from the install table) into a new block: the block,
// or null (after an empty section, or with load flag 4); other failures end the game.
void* FetchDiskPacketRetrying(int16_t fileId, int16_t section, int32_t flags);
// Releases a loaded packet (or any block of the guarded allocator); null does nothing.
void ReleasePacketHandle(void* handle);
