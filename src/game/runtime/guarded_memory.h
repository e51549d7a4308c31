// The guarded allocator behind the game's data: zero-filled blocks between two 1,024-byte guard
// zones of 0xAB that are checked when the block is freed.
#pragma once

#include <cstdint>

extern int32_t nGuardedAllocationBytes;       // live bytes
extern int32_t nGuardedAllocationPeakBytes;   // highest live total so far
extern int32_t nGuardedAllocationTotalBytes;  // all bytes ever allocated

// A zero-filled block of size bytes, or null.
void* AllocateGuardedMemory(uint32_t size);
// Checks both guard zones and frees the block; a pointer not handed out here is ignored.
void FreeGuardedAllocation(void* block);
// The size the caller asked for when block was handed out, or 0 for a pointer not handed out
// here (the shape and font readers bound their reads with it).
uint32_t GetGuardedAllocationSize(const void* block);
