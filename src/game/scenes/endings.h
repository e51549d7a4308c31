// The campaign's endings.
#pragma once

#include <cstdint>

// The carrier's escape.
void ShowArdentGaleEscapeScene();
// The victory sequence.
void ShowCampaignVictorySequence();
// "The End", won (1) or not (0).
void ShowTheEndScreen(int32_t won);
