// Fuzz target of the remake's save file: the input is written as "nrv-saves.dat" in a private
// preference folder beside the fixtures' data file and read at start-up; a file taken as ready
// has each used slot loaded into the campaign and saved again, and a refused one must stay as it
// was with nothing written.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fixtures/nrv_campaign_data.h"
#include "fuzz/fuzz_files.h"
#include "game/campaign/campaign_state.h"
#include "remake/campaign/nrv_saves.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = [] {
    zv_fixtures::EnterFuzzFolder("nrv_saves_fuzz");
    const zv_fixtures::Bytes cmf = zv_fixtures::BuildNrvDataCmf();
    zv_fixtures::WriteFuzzInput("Data.CMF", cmf.data(), cmf.size());
    const std::string here = std::filesystem::current_path().string();
    setenv("XDG_DATA_HOME", here.c_str(), 1);
    std::filesystem::create_directories(here + "/Tarvex Systems/ZV Mazrukai Yorn");
    return here + "/Tarvex Systems/ZV Mazrukai Yorn/";
  }();
  const std::string path = folder + "nrv-saves.dat";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  InitCampaignState();
  if (SdlLoadNrvSaves("Data.CMF", 1) != 0) {
    uint8_t slot[828] = {};
    if (SdlWriteNrvSaveGame(0, slot) != 0 || nNrvContinueSlot != -1) std::abort();
    std::ifstream in(path, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (kept.size() != size || (size > 0 && kept.compare(0, size, reinterpret_cast<const char*>(data), size) != 0)) {
      std::abort();
    }
    return 0;
  }
  for (int s = 0; s < kNrvSaveSlots; ++s) {
    uint8_t slot[828];
    if (!SdlReadNrvSaveGame(s, slot)) continue;
    if (SdlLoadNrvGame(s) != 0) std::abort();
    // A campaign loaded from a slot the file's checks passed saves back, unless the sequence
    // numbers have run out.
    if (SdlSaveNrvGame(s) != 0 && std::string(SDL_GetError()) != "Cannot prepare NRV save file") std::abort();
  }
  NrvResetSaves();
  return 0;
}
