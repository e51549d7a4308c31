// Packet sizes through the guarded allocator's own record of each block.
#include "game/runtime/packet_bytes.h"

#include "game/runtime/guarded_memory.h"
#include "game/runtime/tagged_block.h"

uint32_t GetPacketByteSize(const void* handle) {
  if (handle == nullptr) return 0;
  if (uint32_t size = GetGuardedAllocationSize(handle)) return size;
  // A tagged handle points just behind its header; the address is only compared, never read.
  const auto header = reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(handle) -
                                                    kTaggedBlockHeaderSize);
  const uint32_t size = GetGuardedAllocationSize(header);
  return size > kTaggedBlockHeaderSize ? size - static_cast<uint32_t>(kTaggedBlockHeaderSize) : 0;
}
