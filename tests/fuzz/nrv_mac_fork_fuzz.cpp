// Fuzz target of the remake's Mac file forms: the input is written as a file and read as a data
// fork and for the resources the remake asks for (raw fork, MacBinary or AppleDouble), and its
// folder is searched for the application file; every resource found must lie inside the input.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_files.h"
#include "remake/data/nrv_mac_fork.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool entered = (zv_fixtures::EnterFuzzFolder("nrv_mac_fork_fuzz"), true);
  (void)entered;
  zv_fixtures::WriteFuzzInput("Nyrovane", data, size);
  NrvSpan dataFork{}, resourceFork{};
  if (NrvMacBinaryForks(data, size, &dataFork, &resourceFork)) {
    if (dataFork.pBytes < data || dataFork.pBytes + dataFork.nSize > data + size) std::abort();
    if (resourceFork.nSize > 0 && (resourceFork.pBytes < data || resourceFork.pBytes + resourceFork.nSize > data + size)) {
      std::abort();
    }
  }
  NrvBuffer fork{};
  if (NrvLoadDataFork("Nyrovane", &fork) == 0) {
    if (fork.nSize > size) std::abort();
    SDL_free(fork.pBytes);
  }
  static const struct {
    const char* type;
    int id;
  } kWanted[] = {{"MoeT", 0}, {"clut", 251}, {"PICT", 129}, {"PICT", 128}, {"snd ", 1}, {"FOND", 21}, {"moov", 128}};
  for (const auto& wanted : kWanted) {
    NrvBuffer resource{};
    if (NrvReadResource("Nyrovane", wanted.type, wanted.id, &resource) == 0) {
      if (resource.nSize == 0 || resource.nSize > size) std::abort();
      SDL_free(resource.pBytes);
    }
  }
  char path[4096];
  NrvFindApplicationFork(".", path, sizeof path);
  return 0;
}
