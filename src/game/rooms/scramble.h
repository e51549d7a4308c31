// The hangar scramble and the carrier launch: the pilots' walk through the hangar, the player
// boarding his fighter, and the launch through the carrier's tube seen from the cockpit; and the
// scramble actors, the small sprite machinery that the boarding and the landing scenes draw with.
#pragma once

#include <cstdint>

struct RLEShape;
struct Viewport;

constexpr int kScrambleActorCount = 5;
constexpr uint8_t kScrambleNoScript = 255;
constexpr int kScrambleDamageSlots = 32;
constexpr int kScrambleDamageShipTypes = 4;
constexpr int kScrambleMostDamageMarks = 24;
constexpr int16_t kScrambleNoOverlay = -1000;
constexpr int32_t kLaunchDoorCount = 4;
constexpr int32_t kLaunchPasses = 25;

// A small sprite that the boarding and landing scenes move and animate by a frame script.
struct ScrambleActor {
  int16_t x;
  int16_t y;
  int16_t nStepX;
  int16_t nStepY;
  int8_t cFrameBase;
  uint8_t cScriptPosition;  // kScrambleNoScript: no script
  const uint16_t* pScript;  // words: a frame, 128 + t a jump to word t, 64 the frame before
  RLEShape* pShape;
  int16_t nRotation;  // degrees
  int16_t nScale;     // 256 = 1:1
  int8_t cFlip;
  int8_t cFrame;  // the frame the script gave last
};

struct ShortPosition {
  int16_t x;
  int16_t y;
};

// One damage mark of a fighter on the deck: its frame and place relative to the fighter.
struct ScrambleShipDetail {
  int8_t cFrame;
  int16_t x;
  int16_t y;
};

extern ScrambleActor aScrambleAnimationActors[kScrambleActorCount];
extern int16_t nScrambleBackgroundRightCoordX;  // the scene anchor
extern int16_t nScrambleBackdropPositionY;
extern Viewport* pScrambleView;                 // where the actors and scenes draw
extern ShortPosition stScramblePlayerShipPos;   // the fighter
extern ShortPosition stScrambleCockpitDetail;   // the moving piece of its cockpit
extern int16_t nScrambleCockpitAngle;           // the moving piece's rotation, degrees
extern int16_t nScrambleCanopyOffset;           // the canopy frame
extern int16_t nSceneScrambleCanopyFrameValue;  // the pilot figure's frame
extern int16_t bScrambleCanopyClosed;           // 0 while boarding, 1 while landing
extern ShortPosition stScrambleOverlay;         // x kScrambleNoOverlay: none
extern int16_t nScrambleShipDetailCount;        // damage marks shown
extern int8_t acScrambleShipDetailSlots[kScrambleMostDamageMarks];  // distinct slots 0-31
extern const ScrambleShipDetail (&aaScrambleShipDetails)[kScrambleDamageShipTypes][kScrambleDamageSlots];
// The pictures the boarding and landing frames draw (null while not loaded).
extern RLEShape* pScrambleBackgroundShape;
extern RLEShape* pScrambleCanopyShape;
extern RLEShape* pScramblePilotShape;
extern RLEShape* pScrambleActorShape;
extern RLEShape* pScramblePiecesShape;  // the fighter's pieces (its cockpit file's section 8)
extern RLEShape* pScrambleDamageShape;
extern RLEShape* pScrambleOverlayShape;
extern int32_t nScrambleShipType;  // the fighter drawn, 0-3 or 10
// The launch tube's door shape (file 1 section 7) while the launch runs.
extern RLEShape* pLaunchDoorShape;

// The hangar scene before the scramble.
void PlayScrambleHangarScene();
// The walkway part of the hangar walk for a number of steps: false when Escape ended it.
bool AnimateScrambleWalk(int32_t steps);
// The scramble to the ship.
void scramble();
// The launch of the player's ship from the carrier at the start of a flight.
void LaunchPlayerShip();
// One door of the launch tube at a distance.
void DrawLaunchDoorFrame(int32_t distance);
// The door's scale at a distance (6,656 / distance, 16-bit), 0 once it is below 11.
int32_t LaunchDoorScale(int32_t distance);

// Sets an actor; its script position goes back to 0 unless it has no script.
void ConfigureScrambleActor(int16_t x, int16_t y, int16_t stepX, int16_t stepY, RLEShape* shape,
                            int16_t scale, int16_t rotation, int8_t flip, int actor);
// Steps the actor's script, moves it and draws it into the scene view.
void DrawScrambleActor(int actor);
// The frame of the actor's script at its next step (the script stepped as drawing does).
int8_t StepScrambleActorScript(ScrambleActor* actor);
// One frame of the boarding or landing scene (drawn when the frame skip allows, always with
// force), presented.
void DrawScrambleFrame(bool force = false);
// The pictures of the boarding and landing frames released.
void ReleaseScramblePictures();
// The actors' scripts and frame bases and the scene state back to their start.
void ResetScrambleActors();
// All of the scramble back to the program start: the actors and scene state, and the pictures
// of the walk, the boarding and the launch released.
void ResetScramble();
