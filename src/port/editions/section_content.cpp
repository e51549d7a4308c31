// Reading a packet section whole for the patch and translation hooks.
#include "port/editions/section_content.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "game/runtime/packet_file.h"
#include "port/le_bytes.h"
#include "port/tarvex_lzw.h"

// Loads a packet section into one allocated buffer, unpacking it if needed. SdlReadSectionContent
// gets the stored bytes through SdlReadFileBytes, whose pread leaves the descriptor's own file
// position unmoved. The caller owns the buffer and releases it with free; after a failure the
// pointer is null and the size 0.
bool SdlReadFileBytes(int descriptor, uint32_t offset, uint8_t* buffer, uint32_t size) {
  uint32_t done = 0;
  while (done < size) {
    const ssize_t got = pread(descriptor, buffer + done, size - done, off_t{offset} + done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<uint32_t>(got);
  }
  return true;
}

bool SdlReadSectionContent(const PacketSectionReader* reader, uint8_t** content, uint32_t* size) {
  *content = nullptr;
  *size = 0;
  const uint32_t stored = reader->dwSectionSize;
  if (stored == 0 || stored > kPacketSectionLimit) return false;
  auto* raw = static_cast<uint8_t*>(std::malloc(stored));
  if (raw == nullptr) return false;
  if (!SdlReadFileBytes(reader->nDescriptor, reader->dwSectionOffset, raw, stored)) {
    std::free(raw);
    return false;
  }
  if (reader->nSectionType != static_cast<int16_t>(kPacketSectionLzw)) {
    *content = raw;
    *size = stored;
    return true;
  }
  // A section too short for the size field counts as unpacking to 0, so decoded stays null and the
  // subtraction stored - 4 below is not reached.
  const uint32_t unpacked = stored >= 4 ? SdlReadLe32(raw, stored, 0) : 0;
  uint8_t* decoded = unpacked >= 1 && unpacked <= kPacketSectionLimit
                         ? static_cast<uint8_t*>(std::malloc(unpacked))
                         : nullptr;
  uint32_t produced = 0;
  const bool ok = decoded != nullptr &&
                  SdlDecompressTarvexLzw(raw + 4, stored - 4, decoded, unpacked, &produced);
  std::free(raw);
  if (!ok) {
    std::free(decoded);
    return false;
  }
  *content = decoded;
  *size = unpacked;
  return true;
}
