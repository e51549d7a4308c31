// The scenes that end a flight and mourn the dead: the carrier approach and the deck, the
// ejection, the drift of a stranded pilot, the funerals, and the developer's animation demo.
#pragma once

#include <cstdint>

struct RLEShape;

constexpr int kLandingDamageLevels = 4;
constexpr int8_t kCanopyListEnd = 64;
constexpr int kFuneralSmokePuffs = 7;
constexpr int16_t kLastAnimationDemo = 25;

// Damage marks shown on the deck for damage level 0-3.
extern const int16_t anLandingDamageDetailCounts[kLandingDamageLevels];
// The canopy's frames by damage level, each ended by kCanopyListEnd.
extern const int8_t* const apLandingCanopyFrames[kLandingDamageLevels];
extern const int16_t asCarrierLaunchViewData[];
extern const int16_t asEjectionViewScript[];
// The player's first funeral speech by series 1-13 (other series use 0).
extern const int16_t asFuneralSceneBySeries[13];
// 0: the funeral's closing does not wait for its music to end.
extern int32_t nWaitForMusicEnabled;

// The funeral's picture and its moving parts.
struct FuneralState {
  int16_t nCasketX;
  int16_t nCasketY;
  int32_t nCasketDistance;  // drawn at scale 28,672 / distance
  int16_t nGroundX;
  int16_t nGroundY;
  int16_t nForegroundX;
  int16_t nForegroundY;
  int16_t nGuardFrame;
  int16_t nRifleFrame;
  int32_t nSmokeDistance;  // drawn at scale 4,096 / distance
  int16_t asSmokeX[kFuneralSmokePuffs];  // 0: none
  int16_t asSmokeY[kFuneralSmokePuffs];
};
extern FuneralState stFuneral;
extern int32_t bFuneralShowTheEnd;
extern int32_t nFuneralSequenceFrames;  // funeral frames drawn by the running funeral

// The carrier approach around the object the player touched last (-1 none).
void ShowCarrierLaunchSequence(int8_t object);
// The landing scene for the ship's damage level 0-3.
void landing(int16_t damageLevel);
void ejection_sequence();
void stranded_sequence();
// The funeral of a wingman (0) or of the player (1).
void funeral_sequence(int32_t player);
// One funeral frame, shown.
void funeral_player();
// The scene director's line over the funeral: the text shown while funeral frames play for
// sixtieths, or until Escape, a key or a click.
void funeral_wingman(const char* text, int16_t sixtieths);
// Plays animation demo n; ends the program through the exit routine.
[[noreturn]] void RunAnimationDemoLoop(int32_t demo);

// Picks count distinct damage-mark slots 0-31 at random into slots.
void ChooseLandingDamageMarks(int16_t count, int8_t* slots);
// The secondary ejection sprite of seat step 0-9: drawn on steps 2 and 4 only (-1 none).
int16_t EjectionSecondaryFrame(int32_t step);

void ResetLanding();
