// Data forks and resources of the remake's Mac files, whichever form the copy to Linux left them
// in. Every header, entry and offset is checked against what holds it before it is read.
#include "remake/data/nrv_mac_fork.h"

#include <SDL.h>
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "port/paths.h"
#include "port/whole_file.h"
#include "remake/data/nrv_bytes.h"
#include "remake/data/nrv_mac_pictures.h"

namespace {

constexpr size_t kMacBinaryHeader = 128;
constexpr uint32_t kAppleDoubleMagic = 0x00051607;
constexpr uint32_t kAppleDoubleVersion = 0x00020000;
// Magic number, version, 16 filler bytes and the entry count at offset 24.
constexpr size_t kAppleDoubleHeader = 26;
constexpr size_t kAppleDoubleEntry = 12;
constexpr uint32_t kAppleDoubleResourceFork = 2;
constexpr size_t kForkHeader = 16;
constexpr size_t kSmallestMap = 28;
constexpr size_t kSmallestResourceFile = 16;
constexpr size_t kLargestApplicationFork = 16u << 20;

// 0 stays 0, 1 becomes 128 and 128 stays 128. In 64 bits, a length near the 32-bit limit does not
// wrap.
uint64_t RoundUp128(uint64_t value) { return (value + 127) / 128 * 128; }

// The CRC of the MacBinary II standard: polynomial 0x1021, initial 0, no reflection.
uint16_t MacBinaryCrc(const uint8_t* bytes, size_t count) {
  uint16_t crc = 0;
  for (size_t i = 0; i < count; ++i) {
    // The shift binds tighter than the exclusive or, so the byte enters at the top of the
    // register; the cast drops what is shifted past 16 bits.
    crc = static_cast<uint16_t>(crc ^ bytes[i] << 8);
    for (int bit = 0; bit < 8; ++bit) {
      crc = static_cast<uint16_t>(crc & 0x8000 ? crc << 1 ^ 0x1021 : crc << 1);
    }
  }
  return crc;
}

void Clear(NrvBuffer* buffer) {
  buffer->pBytes = nullptr;
  buffer->nSize = 0;
}

}  // namespace

int NrvLoadFile(const char* path, size_t largest, NrvBuffer* out) {
  Clear(out);
  uint8_t* bytes = nullptr;
  size_t size = 0;
  // The callback allocates once the size is known and keeps the pointer in bytes, so it can still
  // be freed here if the read fails. An empty file gets one byte, so null means the allocation
  // failed.
  const SdlBoundedRead read = SdlReadBoundedFile(path, 0, largest, [&](size_t measured) {
    size = measured;
    bytes = static_cast<uint8_t*>(SDL_malloc(measured > 0 ? measured : 1));
    return bytes;
  });
  switch (read) {
    case SdlBoundedRead::kRead:
      out->pBytes = bytes;
      out->nSize = size;
      return 0;
    case SdlBoundedRead::kCannotOpen:
      if (errno == EISDIR) return SDL_SetError("Cannot read NRV file %s: not a regular file", path);
      return SDL_SetError("Cannot read NRV file %s: %s", path, std::strerror(errno));
    case SdlBoundedRead::kWrongSize:
      SDL_SetError("NRV file is too large: %s", path);
      // A code of its own, so that NrvCMOpen and NrvReadResourceFrom can report an oversized file
      // in their own words.
      return kNrvFileTooLarge;
    case SdlBoundedRead::kFailed:
      break;
  }
  // Still null means there was no memory for the file; otherwise the read itself failed and the
  // buffer must be released.
  if (bytes == nullptr) return SDL_OutOfMemory();
  SDL_free(bytes);
  return SDL_SetError("Cannot read NRV file %s: it changed while it was read", path);
}

int NrvLoadDataForkUpTo(const char* path, size_t largest, NrvBuffer* out) {
  const int loaded = NrvLoadFile(path, largest, out);
  if (loaded != 0) return loaded;
  NrvSpan data{};
  NrvSpan resources{};
  if (NrvMacBinaryForks(out->pBytes, out->nSize, &data, &resources)) {
    // The data fork moves to the front of the same allocation, so pBytes stays the pointer to
    // free. The ranges can overlap, which rules out memcpy.
    std::memmove(out->pBytes, data.pBytes, data.nSize);
    out->nSize = data.nSize;
  }
  return 0;
}

int NrvLoadDataFork(const char* path, NrvBuffer* out) {
  // Folds the too-large code into -1, so callers see only success or failure.
  return NrvLoadDataForkUpTo(path, kNrvLargestFile, out) == 0 ? 0 : -1;
}

int NrvMacBinaryForks(const uint8_t* image, size_t size, NrvSpan* dataFork, NrvSpan* resourceFork) {
  if (image == nullptr || size < kMacBinaryHeader) return 0;
  // These bytes are zero in every MacBinary header, which together with the name test below tells
  // a wrapped file from a plain one.
  if (image[0] != 0 || image[74] != 0 || image[82] != 0) return 0;
  const uint8_t nameLength = image[1];
  if (nameLength < 1 || nameLength > 63) return 0;
  for (int i = 0; i < nameLength; ++i) {
    // Control characters and the colon, the Mac's path separator, cannot be part of the name.
    if (image[2 + i] < 32 || image[2 + i] == ':') return 0;
  }
  uint64_t dataStart = kMacBinaryHeader;
  // A matching CRC marks a MacBinary II header, which may be followed by a secondary header padded
  // to 128 bytes: a secondary length of 10 puts the data at 256.
  if (MacBinaryCrc(image, 124) == NrvReadBe16(image, size, 124)) {
    dataStart += RoundUp128(NrvReadBe16(image, size, 120));
  } else {
    // Without a matching CRC only the older form is left, and it must have zeros here.
    for (size_t i = 99; i <= 125; ++i) {
      if (image[i] != 0) return 0;
    }
  }
  const uint64_t dataLength = NrvReadBe32(image, size, 83);
  const uint64_t resourceLength = NrvReadBe32(image, size, 87);
  if (!NrvFits(size, dataStart, dataLength)) return 0;
  // The data fork is padded to 128 bytes: 300 bytes from offset 128 put the resource fork at 128 +
  // 384 = 512.
  const uint64_t resourceStart = dataStart + RoundUp128(dataLength);
  // With no resource fork its position is not tested, so the file may end without the data fork's
  // padding.
  if (resourceLength > 0 && !NrvFits(size, resourceStart, resourceLength)) return 0;
  dataFork->pBytes = image + dataStart;
  dataFork->nSize = static_cast<size_t>(dataLength);
  resourceFork->pBytes = resourceLength > 0 ? image + resourceStart : nullptr;
  resourceFork->nSize = static_cast<size_t>(resourceLength);
  return 1;
}

int NrvResourceForkOf(const uint8_t* file, size_t size, NrvSpan* fork) {
  // A file too short for the magic reads as 0 and goes on to the other forms.
  if (NrvReadBe32(file, size, 0) == kAppleDoubleMagic) {
    if (size < kAppleDoubleHeader || NrvReadBe32(file, size, 4) != kAppleDoubleVersion) return 0;
    const uint16_t entries = NrvReadBe16(file, size, 24);
    if (!NrvFits(size, kAppleDoubleHeader, uint64_t{entries} * kAppleDoubleEntry)) return 0;
    for (uint16_t e = 0; e < entries; ++e) {
      const size_t at = kAppleDoubleHeader + e * kAppleDoubleEntry;
      if (NrvReadBe32(file, size, at) != kAppleDoubleResourceFork) continue;
      const uint32_t offset = NrvReadBe32(file, size, at + 4);
      const uint32_t length = NrvReadBe32(file, size, at + 8);
      if (offset >= size || length < kForkHeader || !NrvFits(size, offset, length)) return 0;
      fork->pBytes = file + offset;
      fork->nSize = length;
      return 1;
    }
    // An AppleDouble file without a resource entry has no fork to give; it is not tried as a bare
    // one.
    return 0;
  }
  NrvSpan data{};
  if (NrvMacBinaryForks(file, size, &data, fork)) return fork->nSize >= kForkHeader ? 1 : 0;
  // Neither wrapper fits, so the whole file is taken as a bare resource fork, and NrvFindResource
  // checks its header.
  fork->pBytes = file;
  fork->nSize = size;
  return 1;
}

// Gives 1 when found, 0 when the fork is sound but lacks the resource, and -1 when it is
// malformed. The result points into the fork's bytes.
int NrvFindResource(const uint8_t* fork, size_t size, const char* type, int id, NrvSpan* out) {
  if (size < kForkHeader) return -1;
  const uint32_t dataOffset = NrvReadBe32(fork, size, 0);
  const uint32_t mapOffset = NrvReadBe32(fork, size, 4);
  const uint32_t dataLength = NrvReadBe32(fork, size, 8);
  const uint32_t mapLength = NrvReadBe32(fork, size, 12);
  if (mapLength < kSmallestMap || !NrvFits(size, dataOffset, dataLength) ||
      !NrvFits(size, mapOffset, mapLength)) {
    return -1;
  }
  const uint8_t* map = fork + mapOffset;
  const uint8_t* data = fork + dataOffset;
  const uint16_t typeList = NrvReadBe16(map, mapLength, 24);
  // The map is at least 28 bytes, so the subtraction cannot wrap; two bytes are needed for the
  // type count.
  if (typeList < kSmallestMap || typeList > mapLength - 2) return -1;
  const uint16_t typesLess1 = NrvReadBe16(map, mapLength, typeList);
  // The count is stored less one, so 0xFFFF stands for no types at all.
  if (typesLess1 == 0xFFFF) return 0;
  const uint64_t types = uint64_t{typesLess1} + 1;
  if (!NrvFits(mapLength, typeList + 2u, types * 8)) return -1;
  for (uint64_t t = 0; t < types; ++t) {
    const size_t entry = typeList + 2 + static_cast<size_t>(t) * 8;
    if (std::memcmp(map + entry, type, 4) != 0) continue;
    const uint64_t references = uint64_t{NrvReadBe16(map, mapLength, entry + 4)} + 1;
    // Reference lists are located from the start of the type list, not from the start of the map.
    const uint64_t list = uint64_t{typeList} + NrvReadBe16(map, mapLength, entry + 6);
    if (!NrvFits(mapLength, list, references * 12)) return -1;
    for (uint64_t r = 0; r < references; ++r) {
      const size_t reference = static_cast<size_t>(list + r * 12);
      if (NrvReadBeS16(map, mapLength, reference) != id) continue;
      // The top byte of this field holds attributes; the low 24 bits are the offset into the data
      // area.
      const uint32_t offset = NrvReadBe32(map, mapLength, reference + 4) & 0x00FFFFFF;
      if (!NrvFits(dataLength, offset, 4)) return -1;
      // The resource's length comes before its bytes: at offset 0x100 the length is at 0x100 and
      // the contents start at 0x104.
      const uint32_t length = NrvReadBe32(data, dataLength, offset);
      if (length < 1 || !NrvFits(dataLength, uint64_t{offset} + 4, length)) return -1;
      out->pBytes = data + offset + 4;
      out->nSize = length;
      return 1;
    }
  }
  return 0;
}

NrvResourceRead NrvReadResourceFrom(const char* path, const char* type, int id, NrvBuffer* out) {
  Clear(out);
  NrvBuffer file{};
  const int loaded = NrvLoadFile(path, kNrvLargestFile, &file);
  if (loaded == kNrvFileTooLarge) {
    SDL_SetError("Malformed Mac resource fork: %s", path);
    return NrvResourceRead::kMalformed;
  }
  if (loaded != 0) return NrvResourceRead::kUnreadable;
  NrvResourceRead result = NrvResourceRead::kMalformed;
  NrvSpan fork{};
  NrvSpan resource{};
  // A file below 16 bytes, or one without a usable fork, counts as malformed rather than as
  // lacking the resource.
  const int found = file.nSize >= kSmallestResourceFile && NrvResourceForkOf(file.pBytes, file.nSize, &fork)
                        ? NrvFindResource(fork.pBytes, fork.nSize, type, id, &resource)
                        : -1;
  if (found < 0) {
    SDL_SetError("Malformed Mac resource fork: %s", path);
  } else if (found == 0) {
    SDL_SetError("Resource %.4s/%d not found in %s", type, id, path);
    result = NrvResourceRead::kNotFound;
  } else {
    // Copied out because the span points into the file image, which is freed below. The length is
    // at least 1 here.
    out->pBytes = static_cast<uint8_t*>(SDL_malloc(resource.nSize));
    if (out->pBytes == nullptr) {
      SDL_OutOfMemory();
      // Running out of memory says nothing about the file, so it is not reported as malformed.
      result = NrvResourceRead::kUnreadable;
    } else {
      std::memcpy(out->pBytes, resource.pBytes, resource.nSize);
      out->nSize = resource.nSize;
      result = NrvResourceRead::kFound;
    }
  }
  SDL_free(file.pBytes);
  return result;
}

int NrvReadResource(const char* path, const char* type, int id, NrvBuffer* out) {
  return NrvReadResourceFrom(path, type, id, out) == NrvResourceRead::kFound ? 0 : -1;
}

// Takes the first file, in directory order, that holds both the marker resource and a readable
// palette 251, whatever its name.
int NrvFindApplicationFork(const char* folder, char* path, size_t size) {
  DIR* directory = opendir(folder);
  if (directory != nullptr) {
    while (const dirent* entry = readdir(directory)) {
      if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
      char candidate[kSdlPathSize];
      const int length = std::snprintf(candidate, sizeof candidate, "%s/%s", folder, entry->d_name);
      if (length < 0 || static_cast<size_t>(length) >= sizeof candidate) continue;
      struct stat status {};
      // Sorted out before opening, since each candidate is read whole. stat follows links, so a
      // link to a regular file qualifies.
      if (stat(candidate, &status) != 0 || !S_ISREG(status.st_mode) ||
          static_cast<uint64_t>(status.st_size) > kLargestApplicationFork) {
        continue;
      }
      NrvBuffer marker{};
      if (NrvReadResource(candidate, "MoeT", 0, &marker) != 0) continue;
      // Only the marker's presence matters, so its contents are released at once; the palette is
      // likewise read only as a test.
      SDL_free(marker.pBytes);
      uint8_t palette[256 * 4];
      if (NrvReadPalette(candidate, 251, palette) != 0) continue;
      // A path that does not fit the caller's buffer is passed over and the search goes on.
      if (static_cast<size_t>(length) >= size) continue;
      std::memcpy(path, candidate, static_cast<size_t>(length) + 1);
      closedir(directory);
      return 1;
    }
    closedir(directory);
  }
  // Replaces whatever error the last rejected candidate left, and also covers a folder that could
  // not be opened.
  SDL_SetError("No NRV application resources in %s", folder);
  return 0;
}
