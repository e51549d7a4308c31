// The title sequence between campaigns.
#pragma once

#include <cstdint>

// 1 while the title's opening flies through its hazard field (the player follows the eye).
extern int32_t bIntroSecondaryScene;

constexpr int16_t kTitleNewCampaign = 0;
constexpr int16_t kTitleContinue = 1;

// The opening flight, the credits and the title menu: the chosen entry.
int16_t Title_Sequence();
