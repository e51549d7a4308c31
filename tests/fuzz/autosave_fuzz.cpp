// Fuzz target of the autosave's reading of slot 8: the input's first byte chooses whether the
// saved-game file is missing, whether this game owns slot 8 already and the campaign's series;
// the rest is the saved-game file. A running campaign is autosaved as a campaign step does it.
// A file of the wrong length, or another game's autosave that the player does not agree to
// replace (no key says yes), must be left as it was with autosave off; otherwise the file keeps
// its length and its other slots byte for byte and slot 8 holds the campaign as "autosave".
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_screen.h"
#include "game/campaign/campaign_state.h"
#include "game/campaign/saved_games.h"
#include "game/rooms/training_simulator.h"
#include "port/autosave.h"

namespace {

constexpr const char* kFile = "SAVEGAME.WLD";
constexpr uint8_t kMissing = 1;
constexpr uint8_t kOwned = 2;

int nFailureBoxes = 0;

}  // namespace

// The failure's message box, counted here: SDL would start a helper program for it, there being
// no window. Every box of the program goes through SDL's one call.
extern "C" int SDL_ShowMessageBox(const SDL_MessageBoxData*, int*) {
  ++nFailureBoxes;
  return -1;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zv_fixtures::EnterFuzzFolder("zv-autosave-fuzz");
  // The question before another game's autosave is replaced is shown on the screen.
  zv_fixtures::UseOffDisplayScreen();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  for (const char* name : {kFile, "SAVEGAME.WLD.bak"}) std::remove(name);
  if ((mode & kMissing) == 0) zv_fixtures::WriteFuzzInput(kFile, data + 1, size - 1);
  std::string before;
  const bool existed = zv_fixtures::ReadFuzzFile(kFile, &before);

  InitCampaignState();
  SdlResetAutosaveState();
  SdlConfigureAutosave(1);
  if ((mode & kOwned) != 0) SdlResumeAutosave(1);
  const int32_t permission = autosavePermission;
  bCampaignActive = 1;
  nTrainSimActive = 0;
  stCampaignState.cSeries = static_cast<int8_t>(1 + (mode >> 2) % 9);
  nFailureBoxes = 0;
  SdlAutosaveCampaign();

  std::string after;
  const bool exists = zv_fixtures::ReadFuzzFile(kFile, &after);
  const bool whole = !existed || before.size() == kSaveGameFileSize;
  const bool asked = existed && whole && permission == 0 &&
                     before[kAutosaveSlot * kSaveGameSlotSize + kSaveSlotInUseOffset] != 0;
  if (!whole || asked) {
    if (autosavePermission != -1 || !exists || after != before || nFailureBoxes != (whole ? 0 : 1)) {
      std::abort();
    }
  } else {
    if (autosavePermission != 1 || after.size() != kSaveGameFileSize || nFailureBoxes != 0) std::abort();
    const size_t kept = kAutosaveSlot * kSaveGameSlotSize;
    if (existed && after.compare(0, kept, before, 0, kept) != 0) std::abort();
    static SaveGameRecord record;
    if (!LoadGame(kAutosaveSlot, &record) || std::strcmp(record.szName, "autosave") != 0 ||
        record.stState.cSeries != stCampaignState.cSeries) {
      std::abort();
    }
  }
  InitCampaignState();
  return 0;
}
