// The header in front of every tagged block of the guarded allocator: the loaded packets whose
// prepared form the shape code keeps beside them.
#pragma once

#include <cstddef>
#include <cstdint>

// 16 bytes: the prepared form's address, then the tag word. The handle handed out for a tagged
// block points just behind this header.
struct TaggedBlockHeader {
  void* pPreparedData;  // the shape's prepared form; null until the shape code prepares it
  uint64_t qwTag;       // low four bytes kTaggedBlockTag, high four bytes 0
};
static_assert(sizeof(TaggedBlockHeader) == 16, "the tagged block header is 16 bytes");

constexpr size_t kTaggedBlockHeaderSize = sizeof(TaggedBlockHeader);

// The four ASCII letters "ZVPK" in memory order, written by the allocator and checked by the
// shape code.
constexpr uint64_t kTaggedBlockTag = 0x4B50565Au;

// The header of a tagged block's handle.
inline TaggedBlockHeader* TaggedBlockHeaderOf(void* handle) {
  return reinterpret_cast<TaggedBlockHeader*>(static_cast<uint8_t*>(handle) - kTaggedBlockHeaderSize);
}

// 1 when the header in front of handle carries the tag.
inline int HasTaggedBlockHeader(void* handle) {
  return handle != nullptr && TaggedBlockHeaderOf(handle)->qwTag == kTaggedBlockTag ? 1 : 0;
}
