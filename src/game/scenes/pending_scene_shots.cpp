// Stand-in for the ceremony and death shots until they are built: nothing is shown, but an
// awarded medal is counted, as the ceremony does.
#include "game/scenes/scene_shots.h"

#include "game/campaign/campaign_state.h"

void death_sequence() {}

void AwardCampaignMedal(int16_t medal) {
  if (medal >= 0 && medal < kMedalCount) ++stCampaignState.acMedals[medal];
}
