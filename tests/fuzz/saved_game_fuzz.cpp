// Fuzz target of the saved-game reader: the input is the saved-game file in the current folder.
// Every slot is loaded; a loaded campaign is made current and scored against the input read as
// a series table; then the file is repaired (the whole slots kept) and loaded again.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/campaign_state.h"
#include "game/campaign_step.h"
#include "game/mission_scoring.h"
#include "game/saved_games.h"

namespace {

std::string folder;

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

void WriteFile(const char* name, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(name, "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (folder.empty()) {
    char pattern[] = "/tmp/zv-saved-game-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    folder = pattern;
    if (chdir(folder.c_str()) != 0) std::abort();
    std::atexit(RemoveFolder);
  }
  std::remove("SAVEGAME.WLD.bak");
  WriteFile("SAVEGAME.WLD", data, size);

  InitCampaignState();
  static SaveGameRecord record;
  for (int slot = 0; slot < kSaveGameSlotCount; ++slot) {
    if (!LoadGame(slot, &record)) continue;
    ApplySaveGameRecord(&record);
    // The same bytes as the campaign's series table: every index it holds is checked.
    static uint8_t table[kSaveGameFileSize];
    const size_t tableBytes = size < sizeof table ? size : sizeof table;
    std::memcpy(table, data, tableBytes);
    pMissionCampaignInfo = table;
    nMissionCampaignInfoBytes = static_cast<uint32_t>(tableBytes);
    ResetCampaignStepFlags();
    SeriesRecord series;
    GetCurrentSeriesRecord(&series);
    PostMission();
    UpdateSeries();
    RollForPromotion();
    AdvanceCampaignDate(1);
  }
  AnySavedGames();
  EnsureSaveGameFile();
  for (int slot = 0; slot < kSaveGameSlotCount; ++slot) LoadGame(slot, &record);
  InitCampaignState();
  return 0;
}
