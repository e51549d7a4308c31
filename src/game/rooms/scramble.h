// The hangar scramble and the carrier launch: the pilots' walk through the hangar, the player
// boarding his fighter, and the launch through the carrier's tube seen from the cockpit; and the
// scramble actors, the small sprite machinery the boarding and landing scenes draw with.
#pragma once

#include <cstdint>

struct Viewport;

constexpr int kScrambleActorCount = 5;
constexpr int16_t kNoScrambleOverlay = -1000;
constexpr int kScrambleDamageMarkCount = 4;
constexpr int32_t kLaunchDoorCount = 4;
constexpr int32_t kLaunchPasses = 25;

// A scramble actor: its place, its step per pass, the frame base, the script position (255: no
// script), the frame script (int16 words: a frame, 128 + t a jump to word t, 64 the frame before
// again), its shape, rotation (degrees), scale (256 = 1:1) and flip (16 mirrored).
struct ScrambleActor {
  int16_t x;
  int16_t y;
  int16_t nStepX;
  int16_t nStepY;
  int8_t cFrameBase;
  uint8_t cScriptPosition;
  uint8_t cSpare;
  const int16_t* pScript;
  void* pShape;
  int16_t nRotation;
  int16_t nScale;
  int8_t cFlip;
};

struct ScramblePoint {
  int16_t x;
  int16_t y;
};

extern ScrambleActor aScrambleAnimationActors[kScrambleActorCount];
extern const int16_t ausScrambleActorAnimationA[8];
extern const int16_t ausScrambleActorAnimationB[11];
// The scene anchor the actors are drawn from, and the view they are drawn into.
extern int16_t nScrambleBackgroundRightCoordX;
extern int16_t nScrambleBackdropPositionY;
extern Viewport* pScrambleView;

// The boarding and landing scene: the fighter, its moving cockpit piece and that piece's
// rotation, the canopy frame, the pilot figure's frame, 1 while landing (canopy closed), the
// landing overlay's place (x kNoScrambleOverlay none) and the damage marks.
extern ScramblePoint stScramblePlayerShipPos;
extern ScramblePoint stScrambleCockpitDetail;
extern int16_t nScrambleCockpitAngle;
extern int16_t nScrambleCanopyOffset;
extern int16_t nSceneScrambleCanopyFrameValue;
extern int16_t bScrambleCanopyClosed;
extern ScramblePoint stScrambleOverlay;
extern int16_t nScrambleDamageMarkCount;
extern int16_t anScrambleDamageMarkSlots[kScrambleDamageMarkCount];
// The pictures of the boarding and landing scene: the fighter's pieces (its cockpit file's
// section 8), the background, the canopy, the pilot figure, the actors' shape and the landing
// overlay (null while not loaded).
extern void* pScrambleShipPieces;
extern void* pScrambleBackground;
extern void* pScrambleCanopy;
extern void* pScramblePilotFigure;
extern void* pScrambleActorsShape;
extern void* pScrambleLandingOverlay;
// The launch tube's door shape (file 1 section 7) while the launch runs.
extern void* pLaunchDoorShape;

// The hangar scene before the scramble.
void PlayScrambleHangarScene();
// The walkway part of the hangar walk for a number of steps: false when Escape ended it.
bool AnimateScrambleWalk(int32_t steps);
// The scramble to the ship.
void scramble();
// Sets an actor; its script position goes back to 0 unless it has no script.
void ConfigureScrambleActor(int16_t x, int16_t y, int16_t stepX, int16_t stepY, void* shape,
                            int16_t scale, int16_t rotation, int8_t flip, int actor);
// Steps an actor's script, moves it and draws it: the frame shown (before its base).
int32_t DrawScrambleActor(int actor);
// Draws one frame of the boarding or landing scene (when the frame skip allows, always with
// force) and presents it.
void DrawScrambleFrame(bool force = false);
// The launch of the player's ship from the carrier at the start of a flight.
void LaunchPlayerShip();
// One door of the launch tube at a distance.
void DrawLaunchDoorFrame(int32_t distance);
// The door's scale at a distance (6,656 / distance, 16-bit), 0 once it is below 11.
int32_t LaunchDoorScale(int32_t distance);

// The actors' scripts and the scene state back to the program start.
void ResetScramble();
