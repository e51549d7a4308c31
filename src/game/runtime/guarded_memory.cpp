// The guarded allocator: zero-filled blocks between two guard zones of 0xAB, listed in
// allocation order and checked when they are freed.
#include "game/runtime/guarded_memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "game/runtime/guarded_blocks.h"
#include "port/program_entry.h"

int32_t nGuardedAllocationBytes = 0;
int32_t nGuardedAllocationPeakBytes = 0;
int32_t nGuardedAllocationTotalBytes = 0;

namespace {

struct GuardedNode {
  uint8_t* pStart;  // the lower guard zone's first byte
  uint32_t dwSize;  // the caller's bytes
  GuardedNode* pNext;
  GuardedNode* pPrevious;  // linked both ways so a block leaves the list without a walk
};

GuardedNode* pGuardedHead = nullptr;
GuardedNode* pGuardedTail = nullptr;

// The live nodes by the address of the caller's bytes. The list keeps allocation order; this
// index keeps lookups from walking it, since the shape and font readers ask for a block's size
// on every draw.
std::map<uintptr_t, GuardedNode*>& NodesByAddress() {
  static std::map<uintptr_t, GuardedNode*> nodes;
  return nodes;
}

uintptr_t CallerAddress(const GuardedNode* node) {
  return reinterpret_cast<uintptr_t>(node->pStart) + kGuardZoneBytes;
}

// The live node whose caller's area holds address (its end included), or null.
GuardedNode* NodeHolding(uintptr_t address) {
  auto& nodes = NodesByAddress();
  auto after = nodes.upper_bound(address);
  if (after == nodes.begin()) return nullptr;
  GuardedNode* node = std::prev(after)->second;
  return address <= CallerAddress(node) + node->dwSize ? node : nullptr;
}

// The statistics are 32-bit counters; a long run may carry the total past 2 GiB, so they
// wrap instead of overflowing.
int32_t AddBytes(int32_t counter, int64_t bytes) {
  return static_cast<int32_t>(static_cast<uint32_t>(counter) + static_cast<uint32_t>(bytes));
}

int32_t CountDamagedWords(const uint8_t* zone) {
  int32_t damaged = 0;
  for (int32_t i = 0; i < kGuardZoneWords; ++i) {
    uint32_t word;
    std::memcpy(&word, zone + 4 * i, sizeof word);
    if (word != 0xABABABABu) ++damaged;
  }
  return damaged;
}

}  // namespace

void* AllocateGuardedMemory(uint32_t size) {
  auto* node = static_cast<GuardedNode*>(std::malloc(sizeof(GuardedNode)));
  if (node == nullptr) return nullptr;
  // calloc hands large blocks out as fresh zero pages, so a big section costs nothing until it
  // is read into.
  auto* start = static_cast<uint8_t*>(std::calloc(1, size_t{size} + 2 * kGuardZoneBytes));
  if (start == nullptr) {
    std::free(node);
    return nullptr;
  }
  std::memset(start, kGuardZoneByte, kGuardZoneBytes);
  std::memset(start + kGuardZoneBytes + size, kGuardZoneByte, kGuardZoneBytes);
  *node = GuardedNode{start, size, nullptr, pGuardedTail};
  try {
    NodesByAddress().emplace(CallerAddress(node), node);
  } catch (...) {
    std::free(start);
    std::free(node);
    return nullptr;
  }
  if (pGuardedTail != nullptr) {
    pGuardedTail->pNext = node;
  } else {
    pGuardedHead = node;
  }
  pGuardedTail = node;
  nGuardedAllocationBytes = AddBytes(nGuardedAllocationBytes, size);
  nGuardedAllocationTotalBytes = AddBytes(nGuardedAllocationTotalBytes, size);
  if (nGuardedAllocationBytes > nGuardedAllocationPeakBytes) {
    nGuardedAllocationPeakBytes = nGuardedAllocationBytes;
  }
  return start + kGuardZoneBytes;
}

void FreeGuardedAllocation(void* block) {
  if (block == nullptr) return;
  const auto address = reinterpret_cast<uintptr_t>(block);
  auto found = NodesByAddress().find(address);
  if (found == NodesByAddress().end()) return;
  GuardedNode* node = found->second;
  GuardZoneDamage damage = CheckGuardZones(node->pStart + kGuardZoneBytes, node->dwSize);
  if (damage.nDamagedWords != 0) {
    char text[128];
    FormatGuardZoneNotice(text, sizeof text, block, damage);
    // The box may not show (no display); the line on standard error always does.
    std::fprintf(stderr, "%s\n", text);
    ShowNoticeMessageBox(text);
  }
  nGuardedAllocationBytes = AddBytes(nGuardedAllocationBytes, -int64_t{node->dwSize});
  std::free(node->pStart);
  NodesByAddress().erase(found);
  GuardedNode* previous = node->pPrevious;
  if (node->pNext != nullptr) node->pNext->pPrevious = previous;
  if (previous != nullptr) {
    previous->pNext = node->pNext;
  } else {
    pGuardedHead = node->pNext;
  }
  if (pGuardedTail == node) pGuardedTail = previous;
  std::free(node);
}

int64_t GuardedBytesAvailable(const void* pointer) {
  const auto address = reinterpret_cast<uintptr_t>(pointer);
  const GuardedNode* node = NodeHolding(address);
  return node != nullptr ? static_cast<int64_t>(CallerAddress(node) + node->dwSize - address) : -1;
}

uint32_t GetGuardedAllocationSize(const void* block) {
  auto found = NodesByAddress().find(reinterpret_cast<uintptr_t>(block));
  return found != NodesByAddress().end() ? found->second->dwSize : 0;
}

GuardZoneDamage CheckGuardZones(const uint8_t* callerBytes, uint32_t size) {
  int32_t lower = CountDamagedWords(callerBytes - kGuardZoneBytes);
  if (lower != 0) return GuardZoneDamage{0, lower};
  return GuardZoneDamage{1, CountDamagedWords(callerBytes + size)};
}

void FormatGuardZoneNotice(char* text, size_t size, const void* callerBytes,
                           GuardZoneDamage damage) {
  const int32_t words = damage.nDamagedWords;
  const char* severity = words >= 193 ? "EXTREME" : words >= 129 ? "SEVERE" : words >= 65 ? "BAD"
                                                                                       : "NAUGHTY";
  std::snprintf(text, size, "Memory at %p %swritten. Corruption : (%i/%i) %s", callerBytes,
                damage.bUpperZone ? "over" : "under", words, kGuardZoneWords, severity);
}
