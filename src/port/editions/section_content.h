// The whole content of an open packet section as the packet hooks read it.
#pragma once

#include <cstdint>

struct PacketSectionReader;

// Reads all size bytes at offset of the open file, through short reads: true, or false when a
// read returns nothing or fails.
bool SdlReadFileBytes(int descriptor, uint32_t offset, uint8_t* buffer, uint32_t size);
// The section's bytes from its file, decoded when it is LZW-compressed (a u32 unpacked size of
// 1 to 16 MiB, then a code stream giving exactly that), in a new buffer of the C library's
// allocator: true, or false for a section that cannot be read or decoded.
bool SdlReadSectionContent(const PacketSectionReader* reader, uint8_t** content, uint32_t* size);
