// Mission scoring after a completed flight: ribbons and pilot records, the mission and series
// scores, series branching, the medal of the mission and the promotion roll.
#pragma once

#include <cstdint>

extern int16_t nPreviousPlayerShipType;  // ship type of the series that just ended
// 1 when the series just ended was won (its score reached the threshold), 0 when it was lost;
// the name is the game's own.
extern uint8_t bSeriesFailed;
extern int16_t stSavedCampaignDate[2];   // day and year when the medal was earned

// Ribbons, sorties and kills of the player and the wingmen.
void PostMission();
// The sum of the current mission's 16 objective points.
int FullMissionScore();
// The points of the objectives the player achieved, summed in 16 bits.
int16_t PlayersMissionScore();
// Scores the mission and, at a series end, branches to the next series: 0.
int UpdateSeries();
// The promotion roll after a landing: 1 when a promotion is due.
int RollForPromotion();
// The results above back to the program start.
void ResetMissionScoring();
