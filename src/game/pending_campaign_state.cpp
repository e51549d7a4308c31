// Stand-in for the campaign state until it is built: four aces, alive as a new campaign has them.
#include <cstdint>

#include "game/campaign_state.h"

namespace {

uint8_t abAceStatus[kEnemyAceCount] = {1, 1, 1, 1};

}  // namespace

uint8_t* CampaignAceStatus(int ace) {
  if (ace < 0 || ace >= kEnemyAceCount) return nullptr;
  return &abAceStatus[ace];
}
