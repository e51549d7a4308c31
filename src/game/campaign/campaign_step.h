// One campaign step: bar and barracks, briefing, scramble, flight, the outcome scenes, scoring,
// ceremonies, the date advance and the autosave.
#pragma once

#include <cstdint>

// Per-step outcomes, reset at every pass through the bar and barracks.
extern int16_t nPostSeriesSequence;         // sequence to play after the series, -1 none
extern int32_t bPlayerEjectedThisMission;   // the player ejected and did not retry
extern int32_t bPromotionPending;           // the rank rises after the debriefing
extern int16_t nPendingMedalIndex;          // medal 0-4 to award after the step, -1 none
extern int32_t bOfficeVisitPending;         // the commanding officer wants to see the player
extern int32_t bPlayerShipTypeChanged;      // the next series flies another ship type

constexpr int16_t kPostSeriesVictory = 64;
constexpr int16_t kPostSeriesCarrierEscape = 65;

// One step: 1 when it completed and the campaign goes on, 0 back to the title.
int16_t GameFlow();
// Adds days to a date of day (1-365) and year, wrapping into the next year.
void AddCampaignDays(int16_t date[2], int32_t days);
// The date advance of a completed step: 0 or 1 day, 5 more when a new series begins; the days
// added.
int32_t AdvanceCampaignDate(int32_t newSeriesBegins);
// The outcomes back to the start of a step.
void ResetCampaignStepFlags();
