// Tagged blocks and the memory stack: the table of live packet handles of the guarded
// allocator's blocks.
#pragma once

#include <cstdint>

// Live handles the stack can hold; registering one more ends the game.
constexpr int32_t kMemoryStackSize = 4096;

// Load flag that makes a block tagged (a TaggedBlockHeader in front) and registered.
constexpr uint32_t kLoadFlagTagged = 0x40;

extern void* apPacketHandlesList[kMemoryStackSize];  // live handles, unordered, 0..total - 1
extern int32_t aiPktHandleDeltas[kMemoryStackSize];  // block start minus handle (-16 tagged)
extern int32_t nPacketHandleTotal;                   // entries in use, 0..4096

// With kLoadFlagTagged: a guarded block of size + 16 bytes led by its header, the handle
// behind the header registered and returned. Without it: a plain guarded block. Null when
// memory was not had.
void* AllocateTaggedMemory(uint32_t size, uint32_t flags);
// Registers address + |delta| with delta and returns that handle; a delta of 0 registers
// nothing and returns address. The 4,097th live entry ends the game ("qq mem push overflow").
void* PushMemoryStackFrame(void* address, int32_t delta);
// 1 when handle is registered with a negative delta.
int IsPushedPacketHandle(const void* handle);
// The block start behind handle, unwinding and removing every registration on the way (the
// last entry moves into each freed place). An unregistered handle comes back unchanged.
void* MapPacketHandleToBlock(void* handle);
