// Fuzz target of the carrier visit's story and bar roster: on a remake installation and window
// set up once, the input after its first two bytes is written as the data file, and an ordinary
// visit before a mission runs on it with the data set, series and mission the first byte picks
// and the wingmen the second byte's bits mark dead. The visit reads its story chunk, the
// campaign table and the roster, seats the pilots at the bar and draws the rec room with them,
// each seat chosen in turn with Tab, and Escape leaves. It ends by leaving, or with
// "NRV carrier: " and why, and puts the campaign table back as it was.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_stages.h"
#include "game/campaign/campaign_state.h"
#include "game/scenes/scene_shots.h"
#include "remake/campaign/nrv_saves.h"
#include "remake/output/nrv_options.h"
#include "remake/rooms/nrv_carrier.h"

// The rec room paces its frames with waits of its own; here each frame is the next step.
extern "C" void SDL_Delay(Uint32) {}

namespace {

constexpr int kMostFrames = 8;

void Check(bool holds) {
  if (!holds) std::abort();
}

zv_fixtures::RemakeStage& Stage() { return zv_fixtures::FuzzRemakeStage("nrv_bar_roster_fuzz"); }

// The first frame shown is the fade's first, which Tab cuts short; Tab steps the choice over the
// bartender and the seats (an empty one passed over), whose figure, outline and label show, and
// Escape leaves the rec room. A visit that shows more frames than that is asked to quit.
int gFrames = 0;

void NextStep(SDL_Renderer*) {
  const int frame = gFrames++;
  if (frame < 3) zv_fixtures::PushRemakeKeyStroke(SDLK_TAB);
  if (frame == 3) zv_fixtures::PushRemakeKeyStroke(SDLK_ESCAPE);
  if (frame >= kMostFrames) zv_fixtures::PushRemakeQuit();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv_fixtures::RemakeStage& stage = Stage();
  if (size < 2) return 0;
  const std::string path = stage.root() + "/CMFs/Data.CMF";
  zv_fixtures::WriteFuzzInput(path.c_str(), data + 2, size - 2);
  InitCampaignState();
  CorrectPointers();
  NrvResetSaves();
  const uint8_t pick = data[0];
  nCampaignDataSet = static_cast<int16_t>(pick % 3);
  stCampaignState.nDataSet = nCampaignDataSet;
  stCampaignState.cSeries = static_cast<int8_t>(1 + pick / 3 % 13);
  stCampaignState.cMission = static_cast<int8_t>(pick / 39 % 4);
  for (int w = 0; w < 8; ++w) stCampaignState.anWingmanDeaths[w] = (data[1] >> w & 1) != 0 ? 1 : 0;
  nCurrentConversationMedalIndex = -1;
  nrvOptions.Text = 1;

  void* const table = pMissionCampaignInfo;
  const uint32_t tableBytes = nMissionCampaignInfoBytes;
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  gFrames = 0;
  pNrvFrameHook = NextStep;
  const int result = SdlRunNrvCarrier(stage.window(), stage.renderer(), path.c_str(), stage.resources().c_str(),
                                      kNrvVisitBeforeMission);
  pNrvFrameHook = nullptr;
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  Check(pMissionCampaignInfo == table && nMissionCampaignInfoBytes == tableBytes);
  Check(result == kNrvCarrierToTitle || result == 2 ||
        (result == -1 && std::strncmp(SDL_GetError(), "NRV carrier: ", 13) == 0));
  return 0;
}
