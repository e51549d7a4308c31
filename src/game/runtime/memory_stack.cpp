// Tagged blocks of the guarded allocator and the memory stack of live packet handles.
#include "game/runtime/memory_stack.h"

#include <new>

#include "game/runtime/game_exit.h"
#include "game/runtime/guarded_memory.h"
#include "game/runtime/tagged_block.h"

// Two parallel arrays, filled from index 0 without gaps, pair each registered handle with its
// signed delta. Tagged allocation pushes a handle here, and ReleasePacketHandle maps it back to
// the block start before freeing.
void* apPacketHandlesList[kMemoryStackSize] = {};
int32_t aiPktHandleDeltas[kMemoryStackSize] = {};
int32_t nPacketHandleTotal = 0;

namespace {

// Widening before the negation keeps INT32_MIN from overflowing.
int64_t Magnitude(int32_t delta) { return delta < 0 ? -int64_t{delta} : int64_t{delta}; }

int FindHandle(const void* handle) {
  for (int32_t i = 0; i < nPacketHandleTotal; ++i) {
    if (apPacketHandlesList[i] == handle) return i;
  }
  return -1;
}

}  // namespace

void* AllocateTaggedMemory(uint32_t size, uint32_t flags) {
  if ((flags & kLoadFlagTagged) == 0) return AllocateGuardedMemory(size);
  // A damaged size near 4 GiB must not wrap into a tiny block.
  if (size > UINT32_MAX - kTaggedBlockHeaderSize) return nullptr;
  void* block = AllocateGuardedMemory(static_cast<uint32_t>(size + kTaggedBlockHeaderSize));
  if (block == nullptr) return nullptr;
  new (block) TaggedBlockHeader{nullptr, kTaggedBlockTag};
  // The negative sign is what IsPushedPacketHandle tests; a request for 100 bytes takes 116 and
  // returns block + 16.
  return PushMemoryStackFrame(block, -static_cast<int32_t>(kTaggedBlockHeaderSize));
}

void* PushMemoryStackFrame(void* address, int32_t delta) {
  if (delta == 0) return address;
  if (nPacketHandleTotal >= kMemoryStackSize) exit_squadron("qq mem push overflow");
  void* handle = static_cast<uint8_t*>(address) + Magnitude(delta);
  apPacketHandlesList[nPacketHandleTotal] = handle;
  aiPktHandleDeltas[nPacketHandleTotal] = delta;
  ++nPacketHandleTotal;
  return handle;
}

int IsPushedPacketHandle(const void* handle) {
  int index = FindHandle(handle);
  return index >= 0 && aiPktHandleDeltas[index] < 0 ? 1 : 0;
}

void* MapPacketHandleToBlock(void* handle) {
  // The result may itself be a registered handle, so the search repeats: with 1016 pushed at -16
  // and 1024 at 8, 1024 unwinds to 1016, then 1000.
  for (int index = FindHandle(handle); index >= 0; index = FindHandle(handle)) {
    handle = static_cast<uint8_t*>(handle) - Magnitude(aiPktHandleDeltas[index]);
    --nPacketHandleTotal;
    // The total is already lowered, so it indexes the last entry; if that is the one removed, it
    // copies onto itself and is then cleared.
    apPacketHandlesList[index] = apPacketHandlesList[nPacketHandleTotal];
    aiPktHandleDeltas[index] = aiPktHandleDeltas[nPacketHandleTotal];
    apPacketHandlesList[nPacketHandleTotal] = nullptr;
    aiPktHandleDeltas[nPacketHandleTotal] = 0;
  }
  return handle;
}
