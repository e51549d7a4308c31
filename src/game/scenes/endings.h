// The campaign's endings: the victory sequence, the carrier's escape and the closing screen.
#pragma once

#include <cstdint>

constexpr int kVictoryCaptionCount = 3;
constexpr int kEscapeCaptionCount = 3;
constexpr int kVictoryProjectileCount = 16;

// A shot of the carrier at the planet: a position in front of the eye (z the depth), where it
// was drawn, its flip and scale (-1: free).
struct VictoryProjectile {
  int32_t x;
  int32_t y;
  int32_t z;
  int16_t nScreenX;
  int16_t nScreenY;
  int16_t nFlip;
  int32_t nScale;
};

extern const char* const apszCampaignVictoryText[kVictoryCaptionCount];
extern const char* const apszArdentGaleEscapeText[kEscapeCaptionCount];
// The scripted views of the two space scenes (ended by -1).
extern const int16_t asCampaignVictoryViewScript[];
extern const int16_t asArdentGaleEscapeViewScript[];
extern VictoryProjectile aVictoryProjectiles[kVictoryProjectileCount];

// The carrier's escape after a lost campaign.
void ShowArdentGaleEscapeScene();
// The carrier closes in on the enemy's last planet, then the victory picture.
void ShowCampaignVictorySequence();
// "The End", with fireworks when won is not 0.
void ShowTheEndScreen(int32_t won);
