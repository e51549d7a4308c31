// Stand-in for the title sequence until it is built: no opening, no space scene and no menu,
// only the title's music, which plays on into the new campaign as the opening is skipped.
// The first visit chooses a new campaign; a return to the title has no menu to offer, so the
// run ends there through the game's normal exit, as quitting in the barracks does.
#include "game/scenes/title.h"

#include "game/music/music_scripts.h"
#include "game/runtime/game_exit.h"
#include "port/input/event_pump.h"

int32_t bIntroSecondaryScene = 0;

namespace {
constexpr int32_t kTitleMusicTrack = 23;
bool bTitleShown = false;
}  // namespace

int16_t Title_Sequence() {
  if (bTitleShown) QuitSquadron("back at the title");
  bTitleShown = true;
  spacetrack(kTitleMusicTrack, kMusicQueueSwitch, 0);
  bEscapePressedFlag = 0;
  return kTitleNewCampaign;
}
