// Fuzz target of the remake's chunk files: the input is written as "CMFs/Data.CMF" and opened;
// every chunk of the directory is read (unpacked when coded), and the input's tail is run through
// the chunk run-length decoder for the size its first bytes give.
#include <SDL.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_files.h"
#include "remake/data/nrv_chunk_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool entered = (zv_fixtures::EnterFuzzFolder("nrv_chunk_file_fuzz"), mkdir("CMFs", 0700), true);
  (void)entered;
  zv_fixtures::WriteFuzzInput("CMFs/Data.CMF", data, size);
  NrvCMFile file{};
  if (NrvCMOpen("CMFs/Data.CMF", &file) == 0) {
    for (uint32_t i = 0; i < file.nEntries && i < 256; ++i) {
      const NrvCMChunkEntry& entry = file.pEntries[i];
      if (uint64_t{entry.nOffset} + entry.nSize > file.nSize) std::abort();
      // A directory may name one type and number twice: the first in directory order is read.
      const NrvCMChunkEntry* first = &entry;
      for (uint32_t j = 0; j < i; ++j) {
        const NrvCMChunkEntry& earlier = file.pEntries[j];
        if (earlier.nId == entry.nId && std::memcmp(earlier.acType, entry.acType, 4) == 0) {
          first = &earlier;
          break;
        }
      }
      NrvCMChunk chunk{};
      if (NrvCMGetChunk(&file, entry.acType, entry.nId, &chunk) == 0) {
        if ((first->nFlags & kNrvChunkRleFlag) == 0 && chunk.nSize != first->nSize) std::abort();
        if (chunk.nSize > kNrvLargestUnpackedChunk) std::abort();
        SDL_free(chunk.pBytes);
      }
    }
    NrvCMClose(&file);
  }
  if (size >= 2) {
    const size_t wanted = (size_t{data[0]} << 8 | data[1]) * 4;
    std::vector<uint8_t> out(wanted + 1, 0xA5);
    NrvDecompressRLE(data + 2, size - 2, out.data(), wanted);
    if (out[wanted] != 0xA5) std::abort();
  }
  return 0;
}
