// Stand-in for the guarded allocator until the packet layer's is merged: zero-filled blocks
// with their sizes kept in a list, null on failure, unknown pointers ignored (no guard zones).
#include <cstdlib>
#include <vector>

#include "game/guarded_memory.h"

int32_t nGuardedAllocationBytes = 0;
int32_t nGuardedAllocationPeakBytes = 0;
int32_t nGuardedAllocationTotalBytes = 0;

namespace {

struct LiveBlock {
  void* pBlock;
  uint32_t nSize;
};

// Never destroyed, so blocks still live at exit stay reachable (as with the real allocator's list).
std::vector<LiveBlock>& LiveBlocks() {
  static auto* blocks = new std::vector<LiveBlock>;
  return *blocks;
}

}  // namespace

void* AllocateGuardedMemory(uint32_t size) {
  void* block = std::calloc(size == 0 ? 1 : size, 1);
  if (block == nullptr) return nullptr;
  LiveBlocks().push_back({block, size});
  nGuardedAllocationBytes += static_cast<int32_t>(size);
  nGuardedAllocationTotalBytes += static_cast<int32_t>(size);
  if (nGuardedAllocationBytes > nGuardedAllocationPeakBytes) {
    nGuardedAllocationPeakBytes = nGuardedAllocationBytes;
  }
  return block;
}

void FreeGuardedAllocation(void* block) {
  std::vector<LiveBlock>& blocks = LiveBlocks();
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i].pBlock != block) continue;
    nGuardedAllocationBytes -= static_cast<int32_t>(blocks[i].nSize);
    std::free(block);
    blocks[i] = blocks.back();
    blocks.pop_back();
    return;
  }
}

uint32_t GetGuardedAllocationSize(const void* block) {
  for (const LiveBlock& live : LiveBlocks()) {
    if (live.pBlock == block) return live.nSize;
  }
  return 0;
}
