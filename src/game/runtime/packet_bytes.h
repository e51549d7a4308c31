// The byte size of a loaded packet, for readers that must not look past its end.
#pragma once

#include <cstdint>

// The packet's size in bytes: its guarded block's size, less the tagged header when the handle
// sits behind one; 0 when the handle is not a live block of the guarded allocator.
uint32_t GetPacketByteSize(const void* handle);
