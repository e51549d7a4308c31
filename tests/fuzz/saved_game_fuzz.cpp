// Fuzz target of the saved-game reader: the input is the saved-game file in the current folder.
// Every slot is loaded; a loaded campaign is made current and scored against the input read as
// a series table; then the file is repaired (the whole slots kept) and loaded again.
#include <cstdio>
#include <cstring>

#include "fuzz/fuzz_files.h"
#include "game/campaign/campaign_state.h"
#include "game/campaign/campaign_step.h"
#include "game/campaign/mission_scoring.h"
#include "game/campaign/saved_games.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zv_fixtures::EnterFuzzFolder("zv-saved-game-fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::remove("SAVEGAME.WLD.bak");
  zv_fixtures::WriteFuzzInput("SAVEGAME.WLD", data, size);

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
