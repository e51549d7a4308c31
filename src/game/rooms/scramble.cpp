// The hangar scramble and the carrier launch: the pilots' walk through the hangar, the player
// climbing into his fighter (drawn with the scramble actors, which the landing scene reuses with
// its damage marks and overlay) and the launch through the carrier's tube from the cockpit.
// Escape skips the rest of a scene; a skip in the walk skips the boarding and the launch's
// animation too.
#include "game/rooms/scramble.h"

#include <cstdint>
#include <initializer_list>

#include "game/ai/autopilot.h"
#include "game/campaign/campaign_state.h"
#include "game/cockpit/cockpit.h"
#include "game/flight/camera.h"
#include "game/flight/screen_services.h"
#include "game/flight/ship_shapes.h"
#include "game/flight/space_flight.h"
#include "game/input/key_wait.h"
#include "game/music/music_scripts.h"
#include "game/music/wave_effects.h"
#include "game/render/frame_layer.h"
#include "game/render/projection.h"
#include "game/render/rle_shape.h"
#include "game/render/viewport.h"
#include "game/runtime/fixed_math.h"
#include "game/runtime/packet_load.h"
#include "game/runtime/random.h"
#include "game/scenes/scene_director.h"
#include "game/scenes/scene_shots.h"
#include "port/graphics/video.h"
#include "port/input/event_pump.h"

namespace {

// Plays three scenes in turn: the hangar walk, the boarding and the launch. They hand
// bEscapePressedFlag on: the walk leaves it set when skipped, scramble then returns at once, and
// LaunchPlayerShip goes straight to the front view and clears it. The boarding keeps its positions
// and frames in globals that Board advances after each picture and DrawScrambleFrame reads.
// Pictures are loaded at the start of a scene and freed at its end.
constexpr uint16_t kJump = 128;
// A script word carries its kind in bits 6 and 7. A jump keeps its target in the low six bits, so
// it reaches positions 0-63. A repeat shows the word before it once more.
constexpr uint16_t kRepeat = 64;
constexpr uint16_t kKindMask = 0xC0;
constexpr int kLongestScriptRead = 64;  // a script of jumps only would be read for ever

// clang-format off
constexpr uint16_t ausScrambleActorAnimationA[] = {0, 1, 2, 3, 4, 5, kJump + 0, 0};
constexpr uint16_t ausScrambleActorAnimationB[] = {0, 0, 1, 2, 2, 2, 2, 2, 1, 1, kJump + 0};
// clang-format on

struct InitialActor {
  int8_t cFrameBase;
  const uint16_t* pScript;
};
// ResetScrambleActors rebuilds the actors from this table, so it must agree with the initial
// values of aScrambleAnimationActors. Entries without a script show their base frame unchanged.
constexpr InitialActor kInitialActors[kScrambleActorCount] = {
    {2, ausScrambleActorAnimationA},
    {10, ausScrambleActorAnimationB},
    {13, ausScrambleActorAnimationB},
    {0, nullptr},
    {1, nullptr}};

constexpr int16_t kScrambleFile = 1;
constexpr int16_t kWalkwaySection = 0;
constexpr int16_t kBackgroundSection = 1;
constexpr int16_t kCanopySection = 2;
constexpr int16_t kPilotFigureSection = 3;
constexpr int16_t kActorsSection = 4;
constexpr int16_t kDoorSection = 7;
constexpr int16_t kShipPiecesSection = 8;
constexpr uint32_t kPictureFlags = kLoadFlagQuiet;
constexpr int32_t kHangarTrack = 27;
constexpr int32_t kWalkSound = 14;
constexpr int32_t kCanopySound = 15;
constexpr int32_t kCanopyShutSound = 16;
constexpr int32_t kBoardingSound = 17;
constexpr int32_t kLaunchSound = 20;
constexpr int32_t kWalkSteps = 24;
constexpr int16_t kFirstWalkFrame = 7;
constexpr int16_t kLastWalkFrame = 19;
constexpr int16_t kFirstRightWalkFrame = 10;
constexpr int16_t kFirstRoomFrame = 21;
constexpr int16_t kLastRoomFrame = 26;
constexpr int16_t kSecondRoomRightFrame = 24;
constexpr int16_t kWalkwayStep = -12;
constexpr int32_t kBoardingWaitTicks = 60;
constexpr int32_t kRollInPasses = 10;
constexpr int32_t kClimbPasses = 27;
constexpr int32_t kClosePasses = 23;
constexpr int32_t kDoorScaleFactor = 6656;
constexpr int32_t kNearestDoor = 11;

// Overlay frames of the walkers by pair, left then right.
constexpr int16_t kWalkerOverlays[4][2] = {{3, 4}, {5, 3}, {4, 6}, {6, 3}};

// State shared by all three stretches of the walk. The offset is not reset between them, so it
// runs from 0 to -288, -576 and -864 at 24 steps of -12 each.
struct Walk {
  int16_t offset;
  int16_t leftX;
  int16_t rightX;
  int16_t leftFrame;
  int16_t rightFrame;
  int pair;
};
Walk stWalk = {};
RLEShape* pWalkwayShape = nullptr;

// The scene pictures are loaded quietly: a missing one is simply not drawn.
RLEShape* Load(int16_t file, int16_t section) {
  return static_cast<RLEShape*>(FetchDiskPacketRetrying(file, section, kPictureFlags));
}

bool Escaped() { return bEscapePressedFlag != 0; }

void Draw(RLEShape* shape, int32_t frame, int32_t x, int32_t y) {
  if (shape != nullptr && frame >= 0 && ViewportIsUsable(pScrambleView)) {
    DrawSpriteDefault(pScrambleView, x, y, shape, frame);
  }
}

// Rows from the frame's origin down to its lowest row, or 0 when the picture or its extents are
// not available. A height of 60 with top 20 gives 39.
int16_t BottomExtent(RLEShape* shape, int32_t frame) {
  int16_t width = 0;
  int16_t height = 0;
  int16_t left = 0;
  int16_t top = 0;
  if (shape == nullptr || !GetShapeFrameExtents(shape, frame, &width, &height, &left, &top)) {
    return 0;
  }
  return static_cast<int16_t>(height - top - 1);
}

// Subtracting the bottom extent keeps the feet on the baseline whatever the frame's height:
// baseline 127 and extent 39 put the origin at 88. The overlay uses the body's position, not its
// own extent, so the two stay joined.
void DrawWalker(int16_t x, int16_t baseline, int16_t frame, int16_t overlay) {
  const int32_t y = baseline - BottomExtent(pWalkwayShape, frame);
  Draw(pWalkwayShape, frame, x, y);
  Draw(pWalkwayShape, overlay, x, y);
}

// With the walkway's range 7-19, frame 19 is followed by 7. The walkers start at 7 and 10 and
// advance together, which keeps them three frames out of step.
void NextFrame(int16_t* frame, int16_t first, int16_t last) {
  *frame = static_cast<int16_t>(*frame + 1);
  if (*frame > last) *frame = first;
}

// Steps of the walk: per step, when drawing, the picture and the walkers' next frames (back to
// first after last); every step the walkway and the walkers move on. False when Escape ended it.
bool WalkSteps(int32_t steps, void (*draw)(), int16_t first, int16_t last) {
  for (int32_t step = 0; step < steps; ++step) {
    if (Escaped()) return false;
    if (SceneFrameSkipAllows()) {
      draw();
      ShowSceneBuffer();
      NextFrame(&stWalk.leftFrame, first, last);
      NextFrame(&stWalk.rightFrame, first, last);
    }
    // Movement happens on skipped steps too, so frame skipping does not shorten the distance
    // walked. 24 steps move the left walker 48 and the right walker 72 to the right.
    stWalk.offset = static_cast<int16_t>(stWalk.offset + kWalkwayStep);
    stWalk.leftX = static_cast<int16_t>(stWalk.leftX + 2);
    stWalk.rightX = static_cast<int16_t>(stWalk.rightX + 3);
  }
  // Tests again because Escape may arrive during the last step, after the loop's own test.
  return !Escaped();
}

void DrawWalkway() {
  // Four pieces 320 apart, with frames 0 and 1 in turn, are enough for the whole walk: at the
  // final offset of -864 the row still ends at 416, beyond the 320-wide picture.
  for (int16_t i = 0; i < 4; ++i) Draw(pWalkwayShape, i % 2, stWalk.offset + 320 * i, 0);
  DrawWalker(stWalk.leftX, 127, stWalk.leftFrame, kWalkerOverlays[stWalk.pair][0]);
  DrawWalker(stWalk.rightX, 137, stWalk.rightFrame, kWalkerOverlays[stWalk.pair][1]);
}

// The second room of the walk: its own walkway frame, the walkers at y -14.
void DrawSecondRoom() {
  constexpr int16_t kRoomY = -14;
  for (int16_t i = 0; i < 3; ++i) Draw(pWalkwayShape, 2, stWalk.offset + 320 * i, 0);
  Draw(pWalkwayShape, stWalk.leftFrame, stWalk.leftX, kRoomY);
  Draw(pWalkwayShape, stWalk.rightFrame, stWalk.rightX, kRoomY);
}

bool WalkSecondRoom() {
  stWalk.leftX = 90;
  stWalk.rightX = 200;
  stWalk.leftFrame = kFirstRoomFrame;
  stWalk.rightFrame = kSecondRoomRightFrame;
  return WalkSteps(kWalkSteps, DrawSecondRoom, kFirstRoomFrame, kLastRoomFrame);
}

// The pilot is drawn first so that the ship's pieces cover him. Types 0-3 have a piece with its
// own position, stScrambleCockpitDetail: type 0 turns it by an angle, the others draw it upright.
// Type 10 has no such piece, and an unlisted type draws no ship.
void DrawFighter() {
  const ShortPosition f = stScramblePlayerShipPos;
  const ShortPosition p = stScrambleCockpitDetail;
  const int32_t pilot = nSceneScrambleCanopyFrameValue;
  switch (nScrambleShipType) {
    case 0:
      Draw(pScramblePilotShape, pilot, f.x + 10, f.y - 25);
      Draw(pScramblePiecesShape, 0, f.x, f.y);
      if (pScramblePiecesShape != nullptr && pScrambleView != nullptr) {
        DrawSpriteScaled(pScrambleView, p.x, p.y, pScramblePiecesShape, 1, nScrambleCockpitAngle,
                         255, kFlipNone);
      }
      break;
    case 1:
    case 2:
    case 3: {
      // Indexed directly by ship type; entry 0 is not read because type 0 has its own case.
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
  // The type is checked before it indexes the damage table, and each slot is checked below for the
  // same reason. Boarding sets the mark count to 0, so marks appear only when another scene fills
  // the slots.
  if (nScrambleShipType < 0 || nScrambleShipType >= kScrambleDamageShipTypes) return;
  for (int m = 0; m < nScrambleShipDetailCount && m < kScrambleMostDamageMarks; ++m) {
    const int slot = acScrambleShipDetailSlots[m];
    if (slot < 0 || slot >= kScrambleDamageSlots) continue;
    const ScrambleShipDetail& mark = aaScrambleShipDetails[nScrambleShipType][slot];
    Draw(pScrambleDamageShape, mark.cFrame, f.x + mark.x, f.y + mark.y);
  }
}

struct BoardingStart {
  int32_t nShipType;
  ShortPosition stShip;
  ShortPosition stPiece;
  int16_t nRotation;
};
// Start positions per ship type. scramble sets defaults before searching, so a type missing here
// starts at (-40, 96) with its piece at (-95, 71) and angle 0.
constexpr BoardingStart kBoardingStarts[] = {
    {0, {-40, 96}, {-95, 71}, 316}, {1, {-30, 80}, {-15, 76}, 0}, {2, {-40, 86}, {4, 83}, 0},
    {3, {-40, 80}, {-22, 67}, 0},   {10, {-40, 96}, {4, 96}, 0}};

int32_t PlayerShipType() { return stCampaignState.nShipType; }

// Moves both by the same amount, which keeps the piece in its place on the ship while the ship
// rolls in.
void MovePair(ShortPosition* a, ShortPosition* b, int16_t dx, int16_t dy) {
  for (ShortPosition* p : {a, b}) {
    p->x = static_cast<int16_t>(p->x + dx);
    p->y = static_cast<int16_t>(p->y + dy);
  }
}

// The boarding's passes; false when Escape ended them.
bool Board() {
  const int32_t type = PlayerShipType();
  for (int32_t pass = 0; pass < kRollInPasses; ++pass) {
    if (Escaped()) return false;
    DrawScrambleFrame();
    MovePair(&stScramblePlayerShipPos, &stScrambleCockpitDetail, 4, -2);
    --nScrambleBackgroundRightCoordX;
  }
  for (int32_t pass = 0; pass < kClimbPasses; ++pass) {
    if (Escaped()) return false;
    DrawScrambleFrame();
    MovePair(&stScramblePlayerShipPos, &stScrambleCockpitDetail, 4, 0);
    --nScrambleBackgroundRightCoordX;
    ++nScrambleCanopyOffset;
    // The pilot's frame stops at 25 here, and the closing stage carries it on to 35.
    if (nSceneScrambleCanopyFrameValue <= 24) ++nSceneScrambleCanopyFrameValue;
  }
  FlushSoundEffects();
  // The last climb pass drew frame 26 and then raised the value to 27. Stepping back holds frame
  // 26 through the closing passes.
  --nScrambleCanopyOffset;
  PlaySfxWaveFileByNumber(kCanopySound, -1, 0);
  for (int32_t pass = 0; pass < kClosePasses; ++pass) {
    if (Escaped()) return false;
    // The last picture is forced past frame skipping because it stays on screen during the wait
    // that follows.
    DrawScrambleFrame(pass == kClosePasses - 1);
    if (type == 0) {
      // Type 0 closes by turning, from 316 to 362 over 23 passes, where the other types slide
      // their piece left.
      nScrambleCockpitAngle = static_cast<int16_t>(nScrambleCockpitAngle + 2);
    } else if (type == 2 && pass == kClosePasses - 2) {
      // On the last pass but one, type 2 drops its piece by one row instead of sliding it, so the
      // forced final picture shows it lowered.
      ++stScrambleCockpitDetail.y;
    } else {
      stScrambleCockpitDetail.x = static_cast<int16_t>(stScrambleCockpitDetail.x - 2);
    }
    if (nSceneScrambleCanopyFrameValue <= 34) ++nSceneScrambleCanopyFrameValue;
  }
  return true;
}

// The sprite is offered to the recorder first and painted into the space buffer only when that
// declines, so it is not drawn twice.
void DrawLaunchSprite(RLEShape* shape, int32_t frame, int32_t x, int32_t y, int32_t scale) {
  if (!SdlRecordSpaceSprite(&stSpaceBufferViewport, shape, frame, 0, scale, 0,
                            static_cast<float>(x), static_cast<float>(y))) {
    DrawSpriteScaled(&stSpaceBufferViewport, x, y, shape, frame, 0, scale, 0);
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
// An x of kScrambleNoOverlay means there is no overlay. It is looked at only while
// bScrambleCanopyClosed is set.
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

RLEShape* pLaunchDoorShape = nullptr;

// Places an actor and restarts its script. Frame base and script stay as they were, and an actor
// marked as having no script keeps that mark.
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

int8_t StepScrambleActorScript(ScrambleActor* actor) {
  if (actor->pScript == nullptr || actor->cScriptPosition == kScrambleNoScript) {
    actor->cFrame = 0;
    return 0;
  }
  // Reading starts one past the current position, so a freshly configured actor shows word 1
  // first.
  int r = actor->cScriptPosition + 1;
  for (int reads = 0; reads < kLongestScriptRead; ++reads) {
    const uint16_t word = actor->pScript[r];
    const uint16_t kind = word & kKindMask;
    if (kind == kJump) {
      // Jumping sets the position and reads the target in the same call. Script A at position 5
      // reads the jump at 6, goes to 0, shows frame 0 and ends at position 1.
      const int t = word & 0x3F;
      actor->cScriptPosition = static_cast<uint8_t>(t);
      r = t;
    } else if (kind == kRepeat) {
      // Steps back to the word before. Several repeats in a row lead back to the same frame, while
      // the position still moves on by one per call.
      r = r > 0 ? r - 1 : 0;
    } else {
      actor->cScriptPosition = static_cast<uint8_t>(actor->cScriptPosition + 1);
      actor->cFrame = static_cast<int8_t>(word);
      return actor->cFrame;
    }
  }
  return actor->cFrame;
}

// Each call is one animation step: script and position advance before drawing, even without a
// picture. Actor 0 starts at x 130 with step 1, so with the background at 64 it first appears at
// 195. Calling this twice for one picture would double its speed.
void DrawScrambleActor(int actor) {
  if (actor < 0 || actor >= kScrambleActorCount) return;
  ScrambleActor& a = aScrambleAnimationActors[actor];
  const int8_t frame = StepScrambleActorScript(&a);
  a.x = static_cast<int16_t>(a.x + a.nStepX);
  a.y = static_cast<int16_t>(a.y + a.nStepY);
  if (a.pShape == nullptr || pScrambleView == nullptr) return;
  const auto drawn = static_cast<uint8_t>(frame + a.cFrameBase);
  DrawSpriteScaled(pScrambleView, a.x + nScrambleBackgroundRightCoordX,
                   a.y + nScrambleBackdropPositionY, a.pShape, drawn, a.nRotation, a.nScale,
                   a.cFlip);
}

void DrawScrambleFrame(bool force) {
  // Actors advance inside this branch, so they pause on skipped frames, while the ship's movement
  // in Board goes on.
  if (SceneFrameSkipAllows() || force) {
    const int32_t ax = nScrambleBackgroundRightCoordX;
    const int32_t ay = nScrambleBackdropPositionY;
    Draw(pScrambleBackgroundShape, 0, ax - 1, ay);
    Draw(pScrambleBackgroundShape, 1, ax, ay);
    // Later actors cover earlier ones, so the order of this list sets their depth. Actor 1 takes
    // no part here.
    for (int actor : {0, 3, 4, 2}) DrawScrambleActor(actor);
    const ShortPosition f = stScramblePlayerShipPos;
    // With the flag clear, this picture follows the ship and lies behind it. With it set, it is
    // drawn last, in front of everything, at a fixed place.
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

// The actors hold their own copies of the picture pointer, so they must be configured again before
// they are drawn after this call.
void ReleaseScramblePictures() {
  for (RLEShape** shape : {&pScrambleBackgroundShape, &pScrambleCanopyShape, &pScramblePilotShape,
                           &pScrambleActorShape, &pScramblePiecesShape, &pScrambleDamageShape,
                           &pScrambleOverlayShape}) {
    FreeSceneShape(shape);
  }
}

bool AnimateScrambleWalk(int32_t steps) {
  return WalkSteps(steps, DrawWalkway, kFirstWalkFrame, kLastWalkFrame);
}

void PlayScrambleHangarScene() {
  spacetrack(kHangarTrack, 1, -1);
  InitializeConversationViewport();
  pScrambleView = &stSceneBuffer;
  stWalk = Walk{0, 70, 170, kFirstWalkFrame, kFirstRightWalkFrame, 0};
  pWalkwayShape = Load(kScrambleFile, kWalkwaySection);
  // The mask keeps the pair within 0-3 for every random word; even 0 gives 3.
  stWalk.pair = (RandomWord() - 1) & 3;
  PlaySfxWaveFileByNumber(kWalkSound, -1, 0);
  // Cleared before the walk so that an earlier key press does not skip it. It is not cleared
  // afterwards, because scramble reads it to learn of a skip.
  bEscapePressedFlag = 0;
  if (AnimateScrambleWalk(kWalkSteps) && WalkSecondRoom()) {
    // Room frames 21-26 lie above the walkway's range. Without this, both walkers would wrap to
    // frame 7 together and fall into step. Their x positions carry on from the room.
    stWalk.leftFrame = kFirstWalkFrame;
    stWalk.rightFrame = kFirstRightWalkFrame;
    AnimateScrambleWalk(kWalkSteps);
  }
  FlushSoundEffects();
  FreeSceneShape(&pWalkwayShape);
  ResetScreenClipToFullHeight();
}

void scramble() {
  nScrambleCanopyOffset = 0;
  nSceneScrambleCanopyFrameValue = 0;
  stScrambleOverlay = ShortPosition{kScrambleNoOverlay, 0};
  nScrambleShipDetailCount = 0;
  // Leaves the flag set after a skipped walk so that the launch sees it too. No picture has been
  // loaded at this point.
  if (Escaped()) return;
  InitializeConversationViewport();
  pScrambleView = &stSceneBuffer;
  const int32_t type = PlayerShipType();
  nScrambleShipType = type;
  // The ship's pieces come from the file of its own cockpit, unlike the other pictures, which
  // share the scramble file.
  pScramblePiecesShape = Load(CockpitLogicalFile(type), kShipPiecesSection);
  pScrambleBackgroundShape = Load(kScrambleFile, kBackgroundSection);
  pScrambleCanopyShape = Load(kScrambleFile, kCanopySection);
  bScrambleCanopyClosed = 0;
  pScramblePilotShape = Load(kScrambleFile, kPilotFigureSection);
  pScrambleActorShape = Load(kScrambleFile, kActorsSection);
  nScrambleBackgroundRightCoordX = 64;
  nScrambleBackdropPositionY = 0;
  ConfigureScrambleActor(130, 94, 1, 0, pScrambleActorShape, 256, 0, 0, 0);
  ConfigureScrambleActor(160, 120, 0, 0, pScrambleActorShape, 256, 0, 0, 2);
  // Actors 3 and 4 get the same place and step and differ in base frame, 0 and 1, so their two
  // frames travel as one figure.
  ConfigureScrambleActor(260, 100, -3, 0, pScrambleActorShape, 255, 0, kFlipLeftRight, 3);
  ConfigureScrambleActor(260, 100, -3, 0, pScrambleActorShape, 255, 0, kFlipLeftRight, 4);
  PlaySfxWaveFileByNumber(kBoardingSound, -1, 0);
  bEscapePressedFlag = 0;
  stScramblePlayerShipPos = ShortPosition{-40, 96};
  stScrambleCockpitDetail = ShortPosition{-95, 71};
  nScrambleCockpitAngle = 0;
  for (const BoardingStart& start : kBoardingStarts) {
    if (start.nShipType != type) continue;
    stScramblePlayerShipPos = start.stShip;
    stScrambleCockpitDetail = start.stPiece;
    nScrambleCockpitAngle = start.nRotation;
  }
  if (Board()) {
    FlushSoundEffects();
    PlaySfxWaveFileByNumber(kCanopyShutSound, -1, 0);
    WaitForSceneAdvance(kBoardingWaitTicks);
  }
  // Cleared so that skipping the boarding does not skip the launch as well.
  bEscapePressedFlag = 0;
  ReleaseScramblePictures();
  stop_all_sounds();
  ResetScreenClipToFullHeight();
  if (nMemoryConfig == 0) StopMusic(0);
}

// Scale grows as the distance shrinks: 50 gives 133, 26 gives 256 and 11 gives 605. Anything
// nearer, including negative distances, gives 0, which means the door has been passed and is not
// drawn.
int32_t LaunchDoorScale(int32_t distance) {
  if (distance < kNearestDoor) return 0;
  return static_cast<uint16_t>(static_cast<uint16_t>(kDoorScaleFactor) /
                               static_cast<uint16_t>(distance));
}

// Frame 1 sits at the view centre, and its scaled bounds place frames 0 and 2 against its left and
// right edges, so the three stay joined at every scale.
void DrawLaunchDoorFrame(int32_t distance) {
  const int32_t scale = LaunchDoorScale(distance);
  RLEShape* shape = pLaunchDoorShape;
  if (scale == 0 || shape == nullptr || !ViewportIsUsable(&stSpaceBufferViewport)) return;
  const int32_t cx = nCurrentViewCenterPosX;
  const int32_t cy = nCurrentViewCenterPosY;
  ShortRect bounds{};
  if (!GetTransformedShapeBounds(&stSpaceBufferViewport, cx, cy, shape, 1, 0, scale, 0, &bounds)) {
    // The centre frame lies outside the view: the doors beside it are drawn from its place.
    bounds = ShortRect{static_cast<int16_t>(cx), static_cast<int16_t>(cy),
                       static_cast<int16_t>(cx), static_cast<int16_t>(cy)};
  }
  DrawLaunchSprite(shape, 0, bounds.left - 1, cy, scale);
  DrawLaunchSprite(shape, 1, cx, cy, scale);
  DrawLaunchSprite(shape, 2, bounds.right, cy, scale);
}

void LaunchPlayerShip() {
  const int32_t track = changetrack();
  spacetrack(track, 1, -1);
  if (Escaped()) {
    force_view(kViewFront, 0);
  } else {
    pLaunchDoorShape = Load(kScrambleFile, kDoorSection);
    nCannedSceneMode = 1;
    force_view(kViewFront, 0);
    PlaySfxWaveFileByNumber(kLaunchSound, -1, 0);
    bEscapePressedFlag = 0;
    // Listed from far to near, so nearer doors are painted over farther ones. Subtracting the same
    // speed from each keeps that order.
    int32_t distances[kLaunchDoorCount] = {50, 40, 30, 20};
    int32_t speed = 1;
    for (int32_t k = 0; k < kLaunchPasses; ++k) {
      const int16_t rendered = nRenderedSpaceFrame;
      RefreshCockpitStatus();
      // Doors are drawn and brought closer only when a new space frame was rendered; painting over
      // an old frame would leave the earlier doors visible. The pass still counts towards the loop
      // and the speed.
      if (nRenderedSpaceFrame != rendered) {
        for (int32_t& distance : distances) {
          DrawLaunchDoorFrame(distance);
          distance -= speed;
        }
        dump_buffer_to_screen();
        update_cockpit();
      }
      DIBslam();
      DIBslamReal();
      if (Escaped()) {
        StopMusic(0);
        spacetrack(track, 1, -1);
        break;
      }
      // Pass 0 uses speed 1, passes 1-5 speed 2 and passes 6-10 speed 3. If every pass renders,
      // the door at 20 is last drawn at distance 11, on pass 5.
      if (k % 5 == 0) ++speed;
    }
  }
  // Both the skipped and the played launch end here, so canned mode, sound state and the Escape
  // flag are settled before flight either way.
  FreeSceneShape(&pLaunchDoorShape);
  DIBslam();
  DIBslamReal();
  clear_view_buffer();
  nCannedSceneMode = 0;
  ResetSoundState();
  bEscapePressedFlag = 0;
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
  nScrambleShipDetailCount = 0;
  nScrambleShipType = 0;
}

// The actors are reset before the pictures are freed, so they no longer refer to a picture when it
// goes. The walkway and door pictures are freed separately because ReleaseScramblePictures does
// not cover them.
void ResetScramble() {
  ResetScrambleActors();
  for (int8_t& slot : acScrambleShipDetailSlots) slot = 0;
  ReleaseScramblePictures();
  FreeSceneShape(&pWalkwayShape);
  FreeSceneShape(&pLaunchDoorShape);
  stWalk = Walk{};
}
