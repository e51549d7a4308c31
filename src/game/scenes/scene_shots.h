// The hand-animated shots of scenes: the briefing room with its eight pilots and the podium, the
// debriefing room, the medal ceremony and the medal case, the funeral backdrops, the player's
// death in flight, and the colour-faded copy of a picture to the screen.
#pragma once

#include <cstdint>

#include "game/scenes/talking_heads.h"

struct RLEShape;
struct Viewport;

constexpr int kBriefingPilotCount = 8;
constexpr int kBriefingPoseCount = 12;
constexpr int kBriefingHeadSteps = 24;
constexpr int16_t kBriefingRoomFile = 4;

// One of the briefing room's pilots.
struct BriefingCharacter {
  int16_t nBodyX;
  int16_t nBodyY;
  int16_t nHeadX;
  int16_t nHeadY;
  int16_t nScale;  // 256 = 1:1
  uint8_t bShown;
  uint8_t cFirstHeadFrame;
  uint8_t cHeadFrameCount;
  const uint8_t* pHeadAnimation;  // 24 steps of head frame offsets
  uint8_t cPose;                  // 0-11
};

extern BriefingCharacter aBriefingCharacters[kBriefingPilotCount];
// The briefing room's shapes besides the backdrop (pCurrentConversationBackdropShapePtr).
extern RLEShape* pBriefingRoomAnimShape;  // 4/1
extern RLEShape* pBriefingCloseUpShape;   // 4/3
extern RLEShape* pBriefingBodiesShape;    // 4/4
extern RLEShape* pBriefingHeadsShape;     // 4/5
extern RLEShape* pMedalSceneShape;        // 4/8
// The medal being presented, 0-4 (-1 none).
extern int16_t nCurrentConversationMedalIndex;
// The debriefing room's positions: left panel, pilot, podium, officer, right panel.
extern int16_t nDebriefingLeft;
extern int16_t nDebriefingPilot;
extern int16_t nDebriefingPodium;
extern int16_t nDebriefingOfficer;
extern int16_t nDebriefingRight;

// The head frame offsets of the small and the large pilots, steps 0-23.
extern const uint8_t acSmallHeadAnimation[kBriefingHeadSteps];
extern const uint8_t acLargeHeadAnimation[kBriefingHeadSteps];

// Draws pilot p in pose k with head step value h into the scene buffer.
void DrawBriefingCharacter(int p, int k, int h);

// Briefing room.
void DrawBriefingLongShot();
void EstablishingShot(const char* text, int16_t duration);
void ReturnToBriefingLongShot(const char* text, int16_t duration);
void DrawPodiumShot();
void Dismissed(const char* text, int16_t duration);
// Debriefing room.
void DrawDebriefingLongShot();
void DebriefingEstablishingShot(const char* text, int16_t duration);
// Medals.
void DrawMedals();
void ViewMedals();
// The ceremony of medal 0-4; the medal is counted in the campaign state: 0 (at once for a second
// "Aurivex").
int32_t AwardCampaignMedal(int16_t medal);
void DrawMedalLongShot(const char* text, const SceneAnimationList& mouth, int16_t duration);
void MedalEstablish(const char* text, int16_t duration);
void PinMedal(const char* text, int16_t duration);
void DrawMedalChest(const char* text, int16_t duration);
// Funerals: code 9 the still, 12-15 the long shot with overlay frame code - 8.
void DrawFuneralLongShot(int16_t code, const char* text, int16_t duration);
// The death of the player in flight.
void death_sequence();

// Clip rectangle of a viewport.
void SetViewportRect(Viewport* viewport, int16_t left, int16_t top, int16_t right, int16_t bottom);
// Copies the source into the destination with its colours faded in from the destination's
// top-left colour.
void PanToScreen(Viewport* source, Viewport* destination);
// The scene buffer on the screen, presented.
void ShowSceneBuffer();

void ResetSceneShots();
