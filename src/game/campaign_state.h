// The campaign state as the flight code reads and writes it: the player's ship type, the
// mission and series, deaths of wingmen, enemy aces, promotion points and the mission score.
#pragma once

#include <cstdint>

constexpr int kEnemyAceCount = 4;
constexpr int kWingmanCount = 8;

// The data set being played: 0 base game, 1 first expansion, 2 second (and 1.5).
extern int16_t nCampaignDataSet;

// The status byte of enemy ace 0-3 in the running campaign (null for another index): 1 alive,
// 2 killed, 4 second first-engage message, 8 message sent this flight, 0x20 may escape once.
uint8_t* CampaignAceStatus(int ace);
// The object type of the player's fighter.
int32_t* CampaignShipType();
// The current series (from 1) and mission (from 0).
int8_t* CampaignSeries();
int8_t* CampaignMission();
// The death code of wingman 0-7 (0 alive, else 4 x series + mission), null for another index.
int32_t* CampaignWingmanDeath(int wingman);
int16_t* CampaignPromotionPoints();
int16_t* CampaignMissionScore();
