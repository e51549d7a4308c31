// The ceremony and death shots the campaign step plays.
#pragma once

#include <cstdint>

// The death of the player in flight.
void death_sequence();
// The ceremony of medal 0-4; the medal is counted in the campaign state.
void AwardCampaignMedal(int16_t medal);
