// The barracks: eight bunks for the saved-game slots, the way to the hangar, the bar, the
// medal case and out of the game, and the pilot transfer into an expansion.
#pragma once

#include <cstdint>

#include "game/rooms/room_menus.h"

constexpr int16_t kBarracksBackToTitle = 6;
constexpr int16_t kBarracksToMission = 7;  // also: the transferred pilot goes on
constexpr int16_t kBarracksToBar = 8;

constexpr int kBarracksRegionCount = 22;  // 21 regions and the end
constexpr int kBarracksLabelCount = 21;
constexpr int kBunkCount = 8;
constexpr int16_t kBarracksHangarRegion = 16;
constexpr int16_t kBarracksBarRegion = 17;
constexpr int16_t kBarracksQuitRegion = 18;
constexpr int16_t kBarracksMedalRegion = 19;
constexpr int16_t kBarracksPosterRegion = 20;
constexpr int16_t kNoDrop = -99;
constexpr int16_t kNoSplash = 49;

extern MenuRegion aBarracksMenuRegions[kBarracksRegionCount];
extern const char* apszBarracksMenuLabels[kBarracksLabelCount];

// A bunk as the last refresh found it, and its light's blinking.
struct BunkState {
  int16_t bOccupied;
  int16_t nPhase;
  int16_t nPeriod;
  int32_t nLastStep;
};
// The room's animation: the drip, its splash, the flickering lamp and the label strip.
struct BarracksAnimation {
  BunkState aBunks[kBunkCount];
  int16_t nDripCountdown;
  int32_t nDropHeight;  // kNoDrop when none
  int32_t nDropSpeed;
  int16_t nSplashFrame;  // kNoSplash when none
  int16_t nFlickerCountdown;
  int16_t bLampOn;
  int16_t nLastTwentieth;
  const char* pszLabelSeen;
};
extern BarracksAnimation stBarracksAnimation;

// One visit of the barracks: 6 back to the title, 7 on to the mission (or the transferred pilot
// goes on), 8 back to the bar. Quitting ends the program.
int16_t BarracksScreen();
// A slot 0-7 into the running campaign with its panel: 1 when it was loaded.
int LoadGameFromSlot(int slot);
// The running campaign into slot 0-7 under a name the player types: 1 when saved.
int SaveGameWithNamePrompt(int slot);
// The questions, each 1 for yes.
int ConfirmQuitZerovane();
int ConfirmAwakenAfterBadData(int slot);
int ConfirmReplaceFaultyData(int slot);
void WarnLoadGameFirst();

// Refreshes the bunks from the file: occupied flags and labels.
void GetBunkInfo();
// The room's animation back to its start (bunk phases and periods drawn at random).
void InitializeBarracksAnimation();
// One animation step at the tick count sixtieths, drawn onto the screen with the barracks shape
// (nothing is drawn without one).
void AnimateBarracks(int32_t sixtieths);
// The default save name a bunk's awaken label proposes (empty for an empty bunk): the text
// after its first blank, cut at its first full stop, at most 16 characters.
void DefaultSaveNameFromLabel(const char* label, char out[17]);

void ResetBarracks();
