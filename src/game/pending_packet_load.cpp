// Stand-in for packet loading until the packet layer's is merged: nothing can be loaded, and a
// release frees the guarded block behind a plain or a tagged handle.
#include "game/data_file.h"
#include "game/guarded_memory.h"
#include "game/packet_load.h"
#include "game/tagged_block.h"

void* FetchDiskPacketRetrying(int16_t, int16_t, int32_t) {
  nPacketError = kPacketErrorNoSection;
  return nullptr;
}

void ReleasePacketHandle(void* handle) {
  if (handle == nullptr) return;
  if (GetGuardedAllocationSize(handle) != 0) {
    FreeGuardedAllocation(handle);
    return;
  }
  FreeGuardedAllocation(TaggedBlockHeaderOf(handle));
}
