// Stand-in for the hangar scramble and the carrier launch until they are built: no hangar walk
// or boarding scene is shown, and the launch is taken as skipped, so the flight starts in the
// front cockpit view. The scramble actors and the frame of the deck are here already, as the
// landing draws its scene with them.
#include <initializer_list>

#include "game/ai/autopilot.h"
#include "game/flight/camera.h"
#include "game/render/rle_shape.h"
#include "game/render/viewport.h"
#include "game/rooms/scramble.h"
#include "game/scenes/scene_director.h"
#include "game/scenes/scene_shots.h"
#include "port/input/event_pump.h"

namespace {

// Keeps the hangar scene's actors, ship and canopy in shared globals and draws one frame of them
// through pScrambleView. A caller fills those globals and places the actors with
// ConfigureScrambleActor, then calls DrawScrambleFrame once per frame. That call also moves the
// scene on, since each actor steps its frame script and its position as it is drawn.
// ResetScrambleActors returns the placement state to its start but leaves the global shape
// pointers alone. The hangar scene calls show nothing, and LaunchPlayerShip only prepares the
// cockpit flight.
constexpr uint16_t kJump = 128;
constexpr uint16_t kRepeat = 64;
// Bits 6 and 7 of a script word tell its kind: 128 + n jumps to index n (0-63), 64 shows the word
// before it once more, and a word with both bits clear is a frame number.
constexpr uint16_t kKindMask = 0xC0;
constexpr int kLongestScriptRead = 64;  // a script of jumps only would be read for ever

// clang-format off
constexpr uint16_t ausScrambleActorAnimationA[] = {0, 1, 2, 3, 4, 5, kJump + 0, 0};
// The closing jump is needed: StepScrambleActorScript knows no script length and would read past
// the array without it.
constexpr uint16_t ausScrambleActorAnimationB[] = {0, 0, 1, 2, 2, 2, 2, 2, 1, 1, kJump + 0};
// clang-format on

struct InitialActor {
  int8_t cFrameBase;
  const uint16_t* pScript;
};
// Start values by actor. aScrambleAnimationActors repeats them for the time before the first
// reset, so both tables have to change together.
constexpr InitialActor kInitialActors[kScrambleActorCount] = {
    {2, ausScrambleActorAnimationA},
    {10, ausScrambleActorAnimationB},
    {13, ausScrambleActorAnimationB},
    {0, nullptr},
    {1, nullptr}};

// Drops the call for a missing shape, a negative frame or no view, so callers can pass optional
// parts unchecked.
void Draw(RLEShape* shape, int32_t frame, int32_t x, int32_t y) {
  if (shape != nullptr && frame >= 0 && pScrambleView != nullptr) {
    DrawSpriteDefault(pScrambleView, x, y, shape, frame);
  }
}

// Draws back to front: the pilot first, so that the hull (piece 0) covers part of him, then the
// loose pieces, and the damage marks last.
void DrawFighter() {
  const ShortPosition f = stScramblePlayerShipPos;
  const ShortPosition p = stScrambleCockpitDetail;
  const int32_t pilot = nSceneScrambleCanopyFrameValue;
  switch (nScrambleShipType) {
    case 0:
      Draw(pScramblePilotShape, pilot, f.x + 10, f.y - 25);
      Draw(pScramblePiecesShape, 0, f.x, f.y);
      // The cockpit piece needs a rotation, which Draw cannot pass on, so its null checks are
      // repeated here.
      if (pScramblePiecesShape != nullptr && pScrambleView != nullptr) {
        DrawSpriteScaled(pScrambleView, p.x, p.y, pScramblePiecesShape, 1, nScrambleCockpitAngle,
                         255, kFlipNone);
      }
      break;
    case 1:
    case 2:
    case 3: {
      // Indexed by ship type 1-3; the leading 0 is filler. For type 2 with the ship at (100, 80),
      // the pilot goes to (110, 65) and piece 2 to (248, 80).
      constexpr int16_t kPilotDy[4] = {0, -16, -15, -11};
      constexpr int16_t kFixedDx[4] = {0, 153, 148, 158};
      constexpr int16_t kFixedDy[4] = {0, 5, 0, 6};
      const int t = nScrambleShipType;
      Draw(pScramblePilotShape, pilot, f.x + 10, f.y + kPilotDy[t]);
      Draw(pScramblePiecesShape, 0, f.x, f.y);
      Draw(pScramblePiecesShape, 2, f.x + kFixedDx[t], f.y + kFixedDy[t]);
      Draw(pScramblePiecesShape, 1, p.x, p.y);
      break;
    }
    case 10:
      Draw(pScramblePilotShape, pilot, f.x + 10, f.y + 20);
      Draw(pScramblePiecesShape, 0, f.x - 110, f.y - 10);
      break;
    default: break;
  }
  // The type is the first index into aaScrambleShipDetails, so types outside that table leave
  // before the marks.
  if (nScrambleShipType < 0 || nScrambleShipType >= kScrambleDamageShipTypes) return;
  for (int m = 0; m < nScrambleShipDetailCount && m < kScrambleMostDamageMarks; ++m) {
    const int slot = acScrambleShipDetailSlots[m];
    if (slot < 0 || slot >= kScrambleDamageSlots) continue;
    const ScrambleShipDetail& mark = aaScrambleShipDetails[nScrambleShipType][slot];
    Draw(pScrambleDamageShape, mark.cFrame, f.x + mark.x, f.y + mark.y);
  }
}

}  // namespace

ScrambleActor aScrambleAnimationActors[kScrambleActorCount] = {
    {0, 0, 0, 0, 2, 0, ausScrambleActorAnimationA, nullptr, 0, 256, 0, 0},
    {0, 0, 0, 0, 10, 0, ausScrambleActorAnimationB, nullptr, 0, 256, 0, 0},
    {0, 0, 0, 0, 13, 0, ausScrambleActorAnimationB, nullptr, 0, 256, 0, 0},
    {0, 0, 0, 0, 0, kScrambleNoScript, nullptr, nullptr, 0, 256, 0, 0},
    {0, 0, 0, 0, 1, kScrambleNoScript, nullptr, nullptr, 0, 256, 0, 0}};
int16_t nScrambleBackgroundRightCoordX = 0;
int16_t nScrambleBackdropPositionY = 0;
Viewport* pScrambleView = &stSceneBuffer;
ShortPosition stScramblePlayerShipPos = {};
ShortPosition stScrambleCockpitDetail = {};
int16_t nScrambleCockpitAngle = 0;
int16_t nScrambleCanopyOffset = 0;
int16_t nSceneScrambleCanopyFrameValue = 0;
int16_t bScrambleCanopyClosed = 0;
ShortPosition stScrambleOverlay = {kScrambleNoOverlay, 0};
int16_t nScrambleShipDetailCount = 0;
int8_t acScrambleShipDetailSlots[kScrambleMostDamageMarks] = {};
RLEShape* pScrambleBackgroundShape = nullptr;
RLEShape* pScrambleCanopyShape = nullptr;
RLEShape* pScramblePilotShape = nullptr;
RLEShape* pScrambleActorShape = nullptr;
RLEShape* pScramblePiecesShape = nullptr;
RLEShape* pScrambleDamageShape = nullptr;
RLEShape* pScrambleOverlayShape = nullptr;
int32_t nScrambleShipType = 0;

// Places an actor but keeps its script and base frame. The script restarts from 0, while an actor
// without one keeps its kScrambleNoScript mark. Scale comes before rotation here, the reverse of
// DrawSpriteScaled.
void ConfigureScrambleActor(int16_t x, int16_t y, int16_t stepX, int16_t stepY, RLEShape* shape,
                            int16_t scale, int16_t rotation, int8_t flip, int actor) {
  if (actor < 0 || actor >= kScrambleActorCount) return;
  ScrambleActor& a = aScrambleAnimationActors[actor];
  a.x = x;
  a.y = y;
  a.nStepX = stepX;
  a.nStepY = stepY;
  a.pShape = shape;
  a.nScale = scale;
  a.nRotation = rotation;
  a.cFlip = flip;
  if (a.cScriptPosition != kScrambleNoScript) a.cScriptPosition = 0;
}

// Moves the script on by one frame and returns that frame. cScriptPosition holds the index last
// shown, so reading starts one past it: a freshly placed actor on script A begins with index 1,
// not 0.
int8_t StepScrambleActorScript(ScrambleActor* actor) {
  if (actor->pScript == nullptr || actor->cScriptPosition == kScrambleNoScript) {
    actor->cFrame = 0;
    return 0;
  }
  int r = actor->cScriptPosition + 1;
  for (int reads = 0; reads < kLongestScriptRead; ++reads) {
    const uint16_t word = actor->pScript[r];
    const uint16_t kind = word & kKindMask;
    if (kind == kJump) {
      const int t = word & 0x3F;
      // After a jump the target word is shown and the position still goes up by one. On script A
      // the jump at index 6 shows frame 0 and leaves position 1, so the next call reads index 2.
      actor->cScriptPosition = static_cast<uint8_t>(t);
      r = t;
    } else if (kind == kRepeat) {
      r = r > 0 ? r - 1 : 0;
    } else {
      actor->cScriptPosition = static_cast<uint8_t>(actor->cScriptPosition + 1);
      actor->cFrame = static_cast<int8_t>(word);
      return actor->cFrame;
    }
  }
  // Reached only when the read limit runs out; the actor then keeps the frame it had.
  return actor->cFrame;
}

void DrawScrambleActor(int actor) {
  if (actor < 0 || actor >= kScrambleActorCount) return;
  ScrambleActor& a = aScrambleAnimationActors[actor];
  // Script and position advance before the shape is tested, so an actor without a shape still
  // keeps time with the others.
  const int8_t frame = StepScrambleActorScript(&a);
  a.x = static_cast<int16_t>(a.x + a.nStepX);
  a.y = static_cast<int16_t>(a.y + a.nStepY);
  if (a.pShape == nullptr || pScrambleView == nullptr) return;
  const auto drawn = static_cast<uint8_t>(frame + a.cFrameBase);
  DrawSpriteScaled(pScrambleView, a.x + nScrambleBackgroundRightCoordX,
                   a.y + nScrambleBackdropPositionY, a.pShape, drawn, a.nRotation, a.nScale,
                   a.cFlip);
}

void DrawScrambleFrame() {
  // On a skipped frame the actors do not move either, because their steps happen inside the
  // drawing. The buffer is shown in both cases.
  if (SceneFrameSkipAllows()) {
    const int32_t ax = nScrambleBackgroundRightCoordX;
    const int32_t ay = nScrambleBackdropPositionY;
    Draw(pScrambleBackgroundShape, 0, ax - 1, ay);
    Draw(pScrambleBackgroundShape, 1, ax, ay);
    // List order is drawing order, so later actors cover earlier ones. Actor 1 is not drawn here.
    for (int actor : {0, 3, 4, 2}) DrawScrambleActor(actor);
    const ShortPosition f = stScramblePlayerShipPos;
    // An open canopy is drawn before the fighter and follows the ship's position; a closed one is
    // drawn after it, at a fixed place on the screen.
    if (!bScrambleCanopyClosed) Draw(pScrambleCanopyShape, nScrambleCanopyOffset, f.x + 40, f.y - 40);
    DrawFighter();
    if (bScrambleCanopyClosed) {
      if (stScrambleOverlay.x != kScrambleNoOverlay) {
        Draw(pScrambleOverlayShape, 0, stScrambleOverlay.x, stScrambleOverlay.y);
      }
      Draw(pScrambleCanopyShape, nScrambleCanopyOffset, 100, 127);
    }
  }
  ShowSceneBuffer();
}

void ResetScrambleActors() {
  for (int i = 0; i < kScrambleActorCount; ++i) {
    ScrambleActor& a = aScrambleAnimationActors[i];
    a = ScrambleActor{};
    a.cFrameBase = kInitialActors[i].cFrameBase;
    a.pScript = kInitialActors[i].pScript;
    a.cScriptPosition = a.pScript != nullptr ? 0 : kScrambleNoScript;
    a.nScale = 256;
  }
  nScrambleBackgroundRightCoordX = 0;
  nScrambleBackdropPositionY = 0;
  pScrambleView = &stSceneBuffer;
  stScramblePlayerShipPos = {};
  stScrambleCockpitDetail = {};
  nScrambleCockpitAngle = 0;
  nScrambleCanopyOffset = 0;
  nSceneScrambleCanopyFrameValue = 0;
  bScrambleCanopyClosed = 0;
  stScrambleOverlay = {kScrambleNoOverlay, 0};
  // With a count of 0 the old slot numbers are not read, so they need no clearing.
  nScrambleShipDetailCount = 0;
  nScrambleShipType = 0;
}

void PlayScrambleHangarScene() {}
void scramble() {}

// A skipped launch still leaves what the flight relies on: the cockpit's view and its space
// view buffer set up (without them the cockpit flight shows nothing), no scripted flight and
// no pending Escape.
void LaunchPlayerShip() {
  force_view(kViewFront, 0);
  nCannedSceneMode = 0;
  bEscapePressedFlag = 0;
}
