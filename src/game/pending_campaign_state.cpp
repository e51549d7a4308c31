// Stand-in for the campaign state until it is built: the fields the flight reads and writes,
// as a new base-game campaign has them.
#include <cstdint>

#include "game/campaign_state.h"

int16_t nCampaignDataSet = 0;

namespace {

uint8_t abAceStatus[kEnemyAceCount] = {1, 1, 1, 1};
int32_t nShipType = 0;
int8_t cSeries = 1;
int8_t cMission = 0;
int32_t anWingmanDeaths[kWingmanCount] = {};
int16_t nPromotionPoints = 0;
int16_t nMissionScore = 0;

}  // namespace

uint8_t* CampaignAceStatus(int ace) {
  if (ace < 0 || ace >= kEnemyAceCount) return nullptr;
  return &abAceStatus[ace];
}

int32_t* CampaignShipType() { return &nShipType; }
int8_t* CampaignSeries() { return &cSeries; }
int8_t* CampaignMission() { return &cMission; }

int32_t* CampaignWingmanDeath(int wingman) {
  if (wingman < 0 || wingman >= kWingmanCount) return nullptr;
  return &anWingmanDeaths[wingman];
}

int16_t* CampaignPromotionPoints() { return &nPromotionPoints; }
int16_t* CampaignMissionScore() { return &nMissionScore; }
