// Stand-in for the title sequence until it is built: no opening, no space scene and no menu.
// The first visit chooses a new campaign; a return to the title has no menu to offer, so the
// run ends there through the game's normal exit, as quitting in the barracks does.
#include "game/scenes/title.h"

#include "game/runtime/game_exit.h"
#include "port/input/event_pump.h"

int32_t bIntroSecondaryScene = 0;

namespace {
bool bTitleShown = false;
}  // namespace

int16_t Title_Sequence() {
  if (bTitleShown) QuitSquadron("back at the title");
  bTitleShown = true;
  bEscapePressedFlag = 0;
  return kTitleNewCampaign;
}
