// The hangar scramble and the carrier launch: the pilots' walk through the hangar, the player
// climbing into his fighter (drawn with the scramble actors, which the landing scene reuses) and
// the launch through the carrier's tube from the cockpit. Escape skips the rest of a scene; a
// skip in the walk skips the boarding and the launch's animation too.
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
#include "port/graphics/video.h"
#include "port/input/event_pump.h"

namespace {

constexpr int16_t kJumpBit = 0x80;
constexpr int16_t kRepeatBit = 0x40;
constexpr int16_t kKindBits = 0xC0;
constexpr int16_t kJumpTarget = 0x3F;
constexpr uint8_t kNoScript = 255;
constexpr int kMostScriptWords = 64;  // a script of jumps alone ends its reading here

}  // namespace

const int16_t ausScrambleActorAnimationA[8] = {0, 1, 2, 3, 4, 5, kJumpBit + 0, 0};
const int16_t ausScrambleActorAnimationB[11] = {0, 0, 1, 2, 2, 2, 2, 2, 1, 1, kJumpBit + 0};
ScrambleActor aScrambleAnimationActors[kScrambleActorCount] = {
    {0, 0, 0, 0, 2, 0, 0, ausScrambleActorAnimationA, nullptr, 0, 0, 0},
    {0, 0, 0, 0, 10, 0, 0, ausScrambleActorAnimationB, nullptr, 0, 0, 0},
    {0, 0, 0, 0, 13, 0, 0, ausScrambleActorAnimationB, nullptr, 0, 0, 0},
    {0, 0, 0, 0, 0, kNoScript, 0, nullptr, nullptr, 0, 0, 0},
    {0, 0, 0, 0, 1, kNoScript, 0, nullptr, nullptr, 0, 0, 0}};
int16_t nScrambleBackgroundRightCoordX = 0;
int16_t nScrambleBackdropPositionY = 0;
Viewport* pScrambleView = &stSceneBuffer;

ScramblePoint stScramblePlayerShipPos = {};
ScramblePoint stScrambleCockpitDetail = {};
int16_t nScrambleCockpitAngle = 0;
int16_t nScrambleCanopyOffset = 0;
int16_t nSceneScrambleCanopyFrameValue = 0;
int16_t bScrambleCanopyClosed = 0;
ScramblePoint stScrambleOverlay = {kNoScrambleOverlay, 0};
int16_t nScrambleDamageMarkCount = 0;
int16_t anScrambleDamageMarkSlots[kScrambleDamageMarkCount] = {};
void* pScrambleShipPieces = nullptr;
void* pScrambleBackground = nullptr;
void* pScrambleCanopy = nullptr;
void* pScramblePilotFigure = nullptr;
void* pScrambleActorsShape = nullptr;
void* pScrambleLandingOverlay = nullptr;
void* pLaunchDoorShape = nullptr;

namespace {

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
constexpr int32_t kShipTypeDw2 = 10;
constexpr int32_t kDoorScaleFactor = 6656;
constexpr int32_t kNearestDoor = 11;
constexpr int32_t kAllGraphicsMemory = 2;

// Overlay frames of the walkers by pair, left then right.
constexpr int16_t kWalkerOverlays[4][2] = {{3, 4}, {5, 3}, {4, 6}, {6, 3}};

struct Walk {
  int16_t offset;
  int16_t leftX;
  int16_t rightX;
  int16_t leftFrame;
  int16_t rightFrame;
  int pair;
};
Walk stWalk = {};
void* pWalkwayShape = nullptr;

RLEShape* Shape(void* packet) { return static_cast<RLEShape*>(packet); }

void* Load(int16_t file, int16_t section) { return FetchDiskPacketRetrying(file, section, kPictureFlags); }

// Counts the frame skip down: true on the passes that draw.
bool DrawThisPass() {
  nFrameSkipCounter = static_cast<int16_t>(nFrameSkipCounter - 1);
  if (nFrameSkipCounter > 0) return false;
  nFrameSkipCounter = nFrameSkip > 0 ? nFrameSkip : 1;
  return true;
}

bool Escaped() { return bEscapePressedFlag != 0; }

void PresentScene() {
  if (ViewportIsUsable(&stSceneBuffer) && ViewportIsUsable(&stScreenView)) {
    CopyViewportContents(&stSceneBuffer, &stScreenView);
  }
  DIBslam();
  DIBslamReal();
}

void Draw(void* shape, int32_t frame, int32_t x, int32_t y) {
  if (shape != nullptr && ViewportIsUsable(pScrambleView)) {
    DrawSpriteDefault(pScrambleView, x, y, Shape(shape), frame);
  }
}

int16_t BottomExtent(void* shape, int32_t frame) {
  int16_t width = 0;
  int16_t height = 0;
  int16_t left = 0;
  int16_t top = 0;
  if (shape == nullptr || !GetShapeFrameExtents(Shape(shape), frame, &width, &height, &left, &top)) {
    return 0;
  }
  return static_cast<int16_t>(height - top - 1);
}

void DrawWalker(int16_t x, int16_t baseline, int16_t frame, int16_t overlay) {
  const int32_t y = baseline - BottomExtent(pWalkwayShape, frame);
  Draw(pWalkwayShape, frame, x, y);
  Draw(pWalkwayShape, overlay, x, y);
}

void NextFrame(int16_t* frame, int16_t first, int16_t last) {
  *frame = static_cast<int16_t>(*frame + 1);
  if (*frame > last) *frame = first;
}

// The second room of the walk: its own walkway frame and the walkers' second frame sets.
bool WalkSecondRoom() {
  stWalk.leftX = 90;
  stWalk.rightX = 200;
  stWalk.leftFrame = kFirstRoomFrame;
  stWalk.rightFrame = kSecondRoomRightFrame;
  constexpr int16_t kRoomY = -14;
  for (int32_t step = 0; step < kWalkSteps; ++step) {
    if (Escaped()) return false;
    if (DrawThisPass()) {
      for (int16_t i = 0; i < 3; ++i) Draw(pWalkwayShape, 2, stWalk.offset + 320 * i, 0);
      Draw(pWalkwayShape, stWalk.leftFrame, stWalk.leftX, kRoomY);
      Draw(pWalkwayShape, stWalk.rightFrame, stWalk.rightX, kRoomY);
      PresentScene();
      NextFrame(&stWalk.leftFrame, kFirstRoomFrame, kLastRoomFrame);
      NextFrame(&stWalk.rightFrame, kFirstRoomFrame, kLastRoomFrame);
    }
    stWalk.offset = static_cast<int16_t>(stWalk.offset + kWalkwayStep);
    stWalk.leftX = static_cast<int16_t>(stWalk.leftX + 2);
    stWalk.rightX = static_cast<int16_t>(stWalk.rightX + 3);
  }
  return !Escaped();
}

struct BoardingStart {
  int32_t nShipType;
  ScramblePoint stShip;
  ScramblePoint stPiece;
  int16_t nRotation;
};
constexpr BoardingStart kBoardingStarts[] = {
    {0, {-40, 96}, {-95, 71}, 316}, {1, {-30, 80}, {-15, 76}, 0}, {2, {-40, 86}, {4, 83}, 0},
    {3, {-40, 80}, {-22, 67}, 0},   {10, {-40, 96}, {4, 96}, 0}};

int32_t PlayerShipType() { return stCampaignState.nShipType; }

void ReleaseBoardingPictures() {
  for (void** picture : {&pScrambleShipPieces, &pScrambleBackground, &pScrambleCanopy,
                         &pScramblePilotFigure, &pScrambleActorsShape}) {
    FreePacketAndClear(picture, 0);
  }
}

void MovePair(ScramblePoint* a, ScramblePoint* b, int16_t dx, int16_t dy) {
  for (ScramblePoint* p : {a, b}) {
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
    if (nSceneScrambleCanopyFrameValue <= 24) ++nSceneScrambleCanopyFrameValue;
  }
  FlushSoundEffects();
  --nScrambleCanopyOffset;
  PlaySfxWaveFileByNumber(kCanopySound, -1, 0);
  for (int32_t pass = 0; pass < kClosePasses; ++pass) {
    if (Escaped()) return false;
    DrawScrambleFrame(pass == kClosePasses - 1);
    if (type == 0) {
      nScrambleCockpitAngle = static_cast<int16_t>(nScrambleCockpitAngle + 2);
    } else if (type == 2 && pass == kClosePasses - 2) {
      ++stScrambleCockpitDetail.y;
    } else {
      stScrambleCockpitDetail.x = static_cast<int16_t>(stScrambleCockpitDetail.x - 2);
    }
    if (nSceneScrambleCanopyFrameValue <= 34) ++nSceneScrambleCanopyFrameValue;
  }
  return true;
}

// The fighter's pieces by ship type (F the fighter, P the moving piece).
void DrawFighter(int32_t type) {
  const ScramblePoint f = stScramblePlayerShipPos;
  const ScramblePoint p = stScrambleCockpitDetail;
  struct Pieces {
    int16_t figureDy;
    int16_t fixedX;  // where frame 2 sits from F (-1000: none)
    int16_t fixedY;
  };
  const Pieces* pieces = nullptr;
  static constexpr Pieces kPieces[4] = {{-25, -1000, 0}, {-16, 153, 5}, {-15, 148, 0}, {-11, 158, 6}};
  if (type >= 0 && type <= 3) pieces = &kPieces[type];
  if (type == kShipTypeDw2) {
    Draw(pScramblePilotFigure, nSceneScrambleCanopyFrameValue, f.x + 10, f.y + 20);
    Draw(pScrambleShipPieces, 0, f.x - 110, f.y - 10);
    return;
  }
  if (pieces == nullptr) return;
  Draw(pScramblePilotFigure, nSceneScrambleCanopyFrameValue, f.x + 10, f.y + pieces->figureDy);
  Draw(pScrambleShipPieces, 0, f.x, f.y);
  if (type == 0) {
    if (pScrambleShipPieces != nullptr && ViewportIsUsable(pScrambleView)) {
      DrawSpriteScaled(pScrambleView, p.x, p.y, Shape(pScrambleShipPieces), 1, nScrambleCockpitAngle,
                       255, 0);
    }
    return;
  }
  Draw(pScrambleShipPieces, 2, f.x + pieces->fixedX, f.y + pieces->fixedY);
  Draw(pScrambleShipPieces, 1, p.x, p.y);
}

void DrawLaunchSprite(RLEShape* shape, int32_t frame, int32_t x, int32_t y, int32_t scale) {
  if (!SdlRecordSpaceSprite(&stSpaceBufferViewport, shape, frame, 0, scale, 0,
                            static_cast<float>(x), static_cast<float>(y))) {
    DrawSpriteScaled(&stSpaceBufferViewport, x, y, shape, frame, 0, scale, 0);
  }
}

}  // namespace

void ConfigureScrambleActor(int16_t x, int16_t y, int16_t stepX, int16_t stepY, void* shape,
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
  if (a.cScriptPosition != kNoScript) a.cScriptPosition = 0;
}

int32_t DrawScrambleActor(int actor) {
  if (actor < 0 || actor >= kScrambleActorCount) return 0;
  ScrambleActor& a = aScrambleAnimationActors[actor];
  int32_t frame = 0;
  if (a.pScript != nullptr && a.cScriptPosition != kNoScript) {
    int32_t r = a.cScriptPosition + 1;
    for (int reads = 0; reads < kMostScriptWords; ++reads) {
      const int16_t word = a.pScript[r];
      if ((word & kKindBits) == kJumpBit) {
        a.cScriptPosition = static_cast<uint8_t>(word & kJumpTarget);
        r = word & kJumpTarget;
      } else if ((word & kKindBits) == kRepeatBit) {
        r = r - 1;
      } else {
        a.cScriptPosition = static_cast<uint8_t>(a.cScriptPosition + 1);
        frame = word;
        break;
      }
    }
  }
  a.x = static_cast<int16_t>(a.x + a.nStepX);
  a.y = static_cast<int16_t>(a.y + a.nStepY);
  if (a.pShape != nullptr && ViewportIsUsable(pScrambleView)) {
    DrawSpriteScaled(pScrambleView, a.x + nScrambleBackgroundRightCoordX,
                     a.y + nScrambleBackdropPositionY, Shape(a.pShape),
                     static_cast<uint8_t>(frame + a.cFrameBase), a.nRotation, a.nScale, a.cFlip);
  }
  return frame;
}

void DrawScrambleFrame(bool force) {
  if (!DrawThisPass() && !force) return;
  const int32_t ax = nScrambleBackgroundRightCoordX;
  const int32_t ay = nScrambleBackdropPositionY;
  Draw(pScrambleBackground, 0, ax - 1, ay);
  Draw(pScrambleBackground, 1, ax, ay);
  for (int actor : {0, 3, 4, 2}) DrawScrambleActor(actor);
  if (bScrambleCanopyClosed == 0) {
    Draw(pScrambleCanopy, nScrambleCanopyOffset, stScramblePlayerShipPos.x + 40,
         stScramblePlayerShipPos.y - 40);
  }
  DrawFighter(PlayerShipType());
  if (bScrambleCanopyClosed != 0) {
    if (stScrambleOverlay.x != kNoScrambleOverlay) {
      Draw(pScrambleLandingOverlay, 0, stScrambleOverlay.x, stScrambleOverlay.y);
    }
    Draw(pScrambleCanopy, nScrambleCanopyOffset, 100, 127);
  }
  PresentScene();
}

bool AnimateScrambleWalk(int32_t steps) {
  for (int32_t step = 0; step < steps; ++step) {
    if (Escaped()) return false;
    if (DrawThisPass()) {
      for (int16_t i = 0; i < 4; ++i) Draw(pWalkwayShape, i % 2, stWalk.offset + 320 * i, 0);
      DrawWalker(stWalk.leftX, 127, stWalk.leftFrame, kWalkerOverlays[stWalk.pair][0]);
      DrawWalker(stWalk.rightX, 137, stWalk.rightFrame, kWalkerOverlays[stWalk.pair][1]);
      PresentScene();
      NextFrame(&stWalk.leftFrame, kFirstWalkFrame, kLastWalkFrame);
      NextFrame(&stWalk.rightFrame, kFirstWalkFrame, kLastWalkFrame);
    }
    stWalk.offset = static_cast<int16_t>(stWalk.offset + kWalkwayStep);
    stWalk.rightX = static_cast<int16_t>(stWalk.rightX + 3);
    stWalk.leftX = static_cast<int16_t>(stWalk.leftX + 2);
  }
  return !Escaped();
}

void PlayScrambleHangarScene() {
  spacetrack(kHangarTrack, 1, -1);
  InitializeConversationViewport();
  pScrambleView = &stSceneBuffer;
  stWalk = Walk{0, 70, 170, kFirstWalkFrame, kFirstRightWalkFrame, 0};
  pWalkwayShape = Load(kScrambleFile, kWalkwaySection);
  stWalk.pair = (RandomWord() - 1) & 3;
  PlaySfxWaveFileByNumber(kWalkSound, -1, 0);
  bEscapePressedFlag = 0;
  if (AnimateScrambleWalk(kWalkSteps) && WalkSecondRoom()) {
    stWalk.leftFrame = kFirstWalkFrame;
    stWalk.rightFrame = kFirstRightWalkFrame;
    AnimateScrambleWalk(kWalkSteps);
  }
  FlushSoundEffects();
  FreePacketAndClear(&pWalkwayShape, 0);
  ResetScreenClipToFullHeight();
}

void scramble() {
  nScrambleCanopyOffset = 0;
  nSceneScrambleCanopyFrameValue = 0;
  stScrambleOverlay = ScramblePoint{kNoScrambleOverlay, 0};
  nScrambleDamageMarkCount = 0;
  if (Escaped()) return;
  InitializeConversationViewport();
  pScrambleView = &stSceneBuffer;
  const int32_t type = PlayerShipType();
  pScrambleShipPieces = Load(CockpitLogicalFile(type), kShipPiecesSection);
  pScrambleBackground = Load(kScrambleFile, kBackgroundSection);
  pScrambleCanopy = Load(kScrambleFile, kCanopySection);
  bScrambleCanopyClosed = 0;
  pScramblePilotFigure = Load(kScrambleFile, kPilotFigureSection);
  pScrambleActorsShape = Load(kScrambleFile, kActorsSection);
  nScrambleBackgroundRightCoordX = 64;
  nScrambleBackdropPositionY = 0;
  ConfigureScrambleActor(130, 94, 1, 0, pScrambleActorsShape, 256, 0, 0, 0);
  ConfigureScrambleActor(160, 120, 0, 0, pScrambleActorsShape, 256, 0, 0, 2);
  ConfigureScrambleActor(260, 100, -3, 0, pScrambleActorsShape, 255, 0, kFlipLeftRight, 3);
  ConfigureScrambleActor(260, 100, -3, 0, pScrambleActorsShape, 255, 0, kFlipLeftRight, 4);
  PlaySfxWaveFileByNumber(kBoardingSound, -1, 0);
  bEscapePressedFlag = 0;
  stScramblePlayerShipPos = ScramblePoint{-40, 96};
  stScrambleCockpitDetail = ScramblePoint{-95, 71};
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
  bEscapePressedFlag = 0;
  ReleaseBoardingPictures();
  stop_all_sounds();
  ResetScreenClipToFullHeight();
  if (nMemoryConfig == 0) StopMusic(0);
}

int32_t LaunchDoorScale(int32_t distance) {
  if (distance < kNearestDoor) return 0;
  return static_cast<uint16_t>(static_cast<uint16_t>(kDoorScaleFactor) /
                               static_cast<uint16_t>(distance));
}

void DrawLaunchDoorFrame(int32_t distance) {
  const int32_t scale = LaunchDoorScale(distance);
  RLEShape* shape = Shape(pLaunchDoorShape);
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
    int32_t distances[kLaunchDoorCount] = {50, 40, 30, 20};
    int32_t speed = 1;
    for (int32_t k = 0; k < kLaunchPasses; ++k) {
      const int16_t rendered = nRenderedSpaceFrame;
      RefreshCockpitStatus();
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
      if (k % 5 == 0) ++speed;
    }
  }
  FreePacketAndClear(&pLaunchDoorShape, 0);
  DIBslam();
  DIBslamReal();
  clear_view_buffer();
  nCannedSceneMode = 0;
  ResetSoundState();
  bEscapePressedFlag = 0;
}

void ResetScramble() {
  for (ScrambleActor& actor : aScrambleAnimationActors) actor = ScrambleActor{};
  const struct {
    int8_t base;
    const int16_t* script;
  } kStarts[kScrambleActorCount] = {{2, ausScrambleActorAnimationA},
                                    {10, ausScrambleActorAnimationB},
                                    {13, ausScrambleActorAnimationB},
                                    {0, nullptr},
                                    {1, nullptr}};
  for (int i = 0; i < kScrambleActorCount; ++i) {
    aScrambleAnimationActors[i].cFrameBase = kStarts[i].base;
    aScrambleAnimationActors[i].pScript = kStarts[i].script;
    aScrambleAnimationActors[i].cScriptPosition = kStarts[i].script != nullptr ? 0 : kNoScript;
  }
  nScrambleBackgroundRightCoordX = 0;
  nScrambleBackdropPositionY = 0;
  pScrambleView = &stSceneBuffer;
  stScramblePlayerShipPos = ScramblePoint{};
  stScrambleCockpitDetail = ScramblePoint{};
  nScrambleCockpitAngle = 0;
  nScrambleCanopyOffset = 0;
  nSceneScrambleCanopyFrameValue = 0;
  bScrambleCanopyClosed = 0;
  stScrambleOverlay = ScramblePoint{kNoScrambleOverlay, 0};
  nScrambleDamageMarkCount = 0;
  for (int16_t& slot : anScrambleDamageMarkSlots) slot = 0;
  ReleaseBoardingPictures();
  FreePacketAndClear(&pScrambleLandingOverlay, 0);
  FreePacketAndClear(&pWalkwayShape, 0);
  FreePacketAndClear(&pLaunchDoorShape, 0);
  stWalk = Walk{};
}
