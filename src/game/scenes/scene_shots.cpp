// The briefing room, podium, debriefing, medal and funeral shots, and the faded copy of a picture
// to the screen.
#include "game/scenes/scene_shots.h"

#include <algorithm>

#include "game/campaign/campaign_state.h"
#include "game/flight/screen_services.h"
#include "game/flight/space_flight.h"
#include "game/input/input_queue.h"
#include "game/input/key_wait.h"
#include "game/music/music_scripts.h"
#include "game/render/frame_layer.h"
#include "game/render/palette_colours.h"
#include "game/render/rle_shape.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/runtime/frame_timer.h"
#include "game/runtime/guarded_memory.h"
#include "game/runtime/packet_load.h"
#include "game/runtime/random.h"
#include "game/scenes/formatted_text.h"
#include "game/scenes/scripted_views.h"
#include "port/editions/translations.h"
#include "port/editions/voices.h"
#include "port/input/event_pump.h"
#include "port/program_entry.h"

// Builds each shot by drawing picture layers from back to front into stSceneBuffer and showing the
// buffer. PlayShot hands a shot its text and duration; the shot prints the text, steps its
// animation while watching for an escape or a closed window, and usually holds the last picture
// with the scene wait. The pictures are shared globals that the room, the medal award or the medal
// view load beforehand, though the podium shots release the pilots and borrow pTalkHeadShape.
// Pilot poses and debriefing positions also outlive a call, so the shots that move them set them
// back first. PanToScreen stands apart: it copies one viewport to another and fades its colours
// in.
const uint8_t acSmallHeadAnimation[kBriefingHeadSteps] = {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0,
                                                          0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0};
const uint8_t acLargeHeadAnimation[kBriefingHeadSteps] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1,
                                                          1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0};

namespace {

// Pilots are drawn in table order, so the last three, at scale 256, are painted over the five at
// 176.
constexpr BriefingCharacter kInitialBriefingCharacters[kBriefingPilotCount] = {
    {60, 123, 10, 95, 176, 1, 0, 2, acSmallHeadAnimation, 0},
    {316, 123, 264, 94, 176, 1, 2, 1, acSmallHeadAnimation, 0},
    {193, 123, 141, 95, 176, 1, 3, 1, acSmallHeadAnimation, 0},
    {250, 124, 199, 93, 176, 1, 4, 1, acSmallHeadAnimation, 0},
    {124, 123, 71, 94, 176, 1, 5, 1, acSmallHeadAnimation, 0},
    {103, 122, 29, 76, 256, 1, 6, 2, acLargeHeadAnimation, 0},
    {191, 122, 118, 76, 256, 1, 8, 1, acLargeHeadAnimation, 0},
    {287, 122, 212, 76, 256, 1, 9, 1, acLargeHeadAnimation, 0},
};

// Head offsets and tilt of each pilot by pose.
// clang-format off
constexpr int8_t kHeadDx[kBriefingPilotCount][kBriefingPoseCount] = {
    {0, 0, -2, -2, -1, -2, -4, -3, -5, -7, -7, -4}, {-1, 0, -2, -3, -3, -4, -3, -4, -6, -8, -7, -6},
    {0, 1, 0, 0, 0, 0, 0, -1, -2, -4, -5, -3},       {0, -1, -2, -3, -1, -3, -2, -3, -4, -4, -5, -4},
    {2, 0, 0, 0, 0, 0, 0, 0, -2, -3, -4, -2},        {1, 1, 1, 0, 1, 0, -6, -4, -4, -9, -8, -6},
    {-2, -1, -4, -4, -4, -7, -8, -7, -5, -8, -9, -7}, {0, 0, 0, 0, 0, -3, -3, -7, -5, -7, -8, -7}};
// Negative values lift the head as the pilot stands up: the first pilot's head is 6 above its base
// in pose 0 and 43 above in pose 11. The columns must stay in step with the body frames, because
// one pose number selects both.
constexpr int8_t kHeadDy[kBriefingPilotCount][kBriefingPoseCount] = {
    {-6, -2, -3, -1, -4, -10, -12, -20, -32, -38, -42, -43},
    {-5, 0, -4, -4, -7, -12, -16, -23, -32, -37, -42, -42},
    {-5, -3, 0, 1, 0, -7, -13, -23, -33, -38, -42, -42},
    {-3, -2, -1, 0, -5, -10, -16, -25, -33, -38, -41, -41},
    {-6, 0, 2, 0, -6, -11, -18, -25, -33, -39, -42, -42},
    {-8, -2, 1, -3, -6, -16, -23, -35, -46, -55, -61, -61},
    {-6, -4, -3, -5, -9, -14, -23, -34, -49, -57, -61, -62},
    {-10, -5, 0, 0, -3, -7, -24, -32, -47, -55, -59, -60}};
constexpr int16_t kHeadTilt[kBriefingPilotCount][kBriefingPoseCount] = {
    {357, 357, 357, 359, 355, 0, 352, 355, 353, 353, 355, 1},
    {355, 0, 354, 354, 352, 354, 355, 355, 352, 352, 353, 350},
    {354, 354, 359, 0, 358, 357, 357, 356, 357, 0, 0, 2},
    {354, 354, 353, 356, 358, 356, 356, 355, 356, 0, 357, 357},
    {0, 0, 0, 0, 358, 0, 358, 0, 0, 4, 0, 359},
    {0, 358, 358, 0, 357, 0, 350, 354, 357, 354, 0, 358},
    {356, 356, 352, 354, 352, 349, 350, 352, 0, 0, 0, 0},
    {0, 0, 0, 359, 0, 350, 354, 350, 356, 357, 357, 357}};
// clang-format on

constexpr int kPodiumSteps = 35;
// Dismissed takes one entry per step, so its 32 steps end on index 31, frame 7; only a cut jumps
// to the last entry.
constexpr uint8_t kPodiumFrames[kPodiumSteps] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                                 12, 13, 14, 15, 15, 15, 15, 15, 15, 15, 15, 15,
                                                 14, 13, 12, 11, 10, 9,  8,  7,  6,  5,  4};
// Speeds for the first twelve steps of the dismissal. Afterwards the podium and right panel keep
// their last speed, and the left panel keeps 4 until it slows down.
constexpr int kVelocitySteps = 12;
constexpr int8_t kLeftPanelVelocity[kVelocitySteps] = {1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4};
constexpr int8_t kPodiumVelocity[kVelocitySteps] = {1, 2, 2, 3, 3, 4, 4, 4, 5, 5, 5, 6};
constexpr int8_t kRightPanelVelocity[kVelocitySteps] = {2, 2, 3, 4, 4, 4, 5, 5, 5, 6, 7, 8};
constexpr int kPanSteps = 48;
// One number drives all five debriefing layers; DebriefingEstablishingShot adds a different amount
// for each.
constexpr int8_t kPanDeltas[kPanSteps] = {-2, -2, -1, -1, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1,  1,
                                          1,  1,  1,  1,  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  1,
                                          1,  1,  1,  1,  0, 1, 0, 1, 0, 1, 0, 1, 0, 0, -1, -1};
constexpr int16_t kMedalX[kMedalCount] = {191, 199, 207, 216, 228};
constexpr int16_t kMedalMusic[kMedalCount] = {39, 39, 40, 38, 40};
constexpr int16_t kRibbonX[4] = {188, 199, 210, 221};
constexpr int16_t kFirstRibbonRowY = 78;

constexpr int16_t kPodiumSection = 2;
constexpr int16_t kMedalSceneSection = 8;
constexpr int16_t kMedalBackdropSection = 10;
// A section of the campaign's briefing file, not of the room file in which the podium is also
// section 2.
constexpr int16_t kMedalCeremonySection = 2;
constexpr int32_t kBriefingEndTrack = 25;
constexpr int32_t kPilotsRiseTrack = 26;
constexpr int16_t kAurivex = 3;
constexpr int16_t kRoomAnimationX = 241;
constexpr int16_t kRoomAnimationY = 60;
constexpr int16_t kRoomAnimationLowerY = 64;
constexpr int16_t kRoomAnimationLowerFrame = 22;
// The steps double as room animation frames 0 to 21, so the shot ends on the frame
// DrawBriefingLongShot uses.
constexpr int kEstablishingSteps = 22;
constexpr int kPilotsRiseSteps = 40;
constexpr int kDismissalSteps = 32;
// The last pose from which a pilot still advances, so poses stop at 11, the final column of the
// head tables.
constexpr int kLastPose = 10;

void DrawScaled(RLEShape* shape, int32_t frame, int32_t x, int32_t y, int32_t rotation,
                int32_t scale, int32_t flip) {
  if (shape != nullptr && frame >= 0) {
    DrawSpriteScaled(&stSceneBuffer, x, y, shape, frame, rotation, scale, flip);
  }
}

// The podium shots release these pictures, so any shot that draws pilots calls this first. The
// sections are the same ones LoadBriefingRoom uses.
void EnsurePilotShapes() {
  if (pBriefingBodiesShape == nullptr) pBriefingBodiesShape = LoadSceneShape(kBriefingRoomFile, 4);
  if (pBriefingHeadsShape == nullptr) pBriefingHeadsShape = LoadSceneShape(kBriefingRoomFile, 5);
}

void FreePilotShapes() {
  FreeSceneShape(&pBriefingBodiesShape);
  FreeSceneShape(&pBriefingHeadsShape);
}

// The room with its two animation frames.
void DrawRoom(int32_t animationFrame) {
  DrawScenePicture(pCurrentConversationBackdropShapePtr, 0, 0, 0);
  DrawScenePicture(pBriefingRoomAnimShape, animationFrame, kRoomAnimationX, kRoomAnimationY);
  DrawScenePicture(pBriefingRoomAnimShape, kRoomAnimationLowerFrame, kRoomAnimationX,
                   kRoomAnimationLowerY);
}

// Shows the scene buffer, then the shot ends with the scene wait: -1 when the player cut it
// short, else the record's duration.
void EndShot(bool cut, int16_t duration) { WaitForSceneAdvance(cut ? -1 : duration); }

// The loops treat this like an escape. Without it ViewMedals would wait for input that a closed
// window can no longer deliver.
bool WindowGone() { return bMainWindowAlive == 0; }

// Before any award the index is -1; falling back to 0 keeps the lookups in kMedalX and kMedalMusic
// inside their tables.
int16_t CurrentMedal() {
  const int16_t medal = nCurrentConversationMedalIndex;
  return medal >= 0 && medal < kMedalCount ? medal : 0;
}

}  // namespace

// A working copy, because ReturnToBriefingLongShot changes the poses; ResetSceneShots restores it
// from the constant table.
BriefingCharacter aBriefingCharacters[kBriefingPilotCount] = {
    kInitialBriefingCharacters[0], kInitialBriefingCharacters[1], kInitialBriefingCharacters[2],
    kInitialBriefingCharacters[3], kInitialBriefingCharacters[4], kInitialBriefingCharacters[5],
    kInitialBriefingCharacters[6], kInitialBriefingCharacters[7]};
RLEShape* pBriefingRoomAnimShape = nullptr;
RLEShape* pBriefingCloseUpShape = nullptr;
RLEShape* pBriefingBodiesShape = nullptr;
RLEShape* pBriefingHeadsShape = nullptr;
RLEShape* pMedalSceneShape = nullptr;
int16_t nCurrentConversationMedalIndex = -1;
// The start of the debriefing pan. The same five numbers appear in DebriefingEstablishingShot and
// ResetSceneShots and must agree with these.
int16_t nDebriefingLeft = 0;
int16_t nDebriefingPilot = 80;
int16_t nDebriefingPodium = 344;
int16_t nDebriefingOfficer = 200;
int16_t nDebriefingRight = 278;

void ShowSceneBuffer() {
  RefreshMemoryStatusOverlay();
  DIBslamReal();
}

// p is the pilot, k the pose and h the head frame. Values of p or k outside the tables draw
// nothing.
void DrawBriefingCharacter(int p, int k, int h) {
  if (p < 0 || p >= kBriefingPilotCount || k < 0 || k >= kBriefingPoseCount) return;
  const BriefingCharacter& pilot = aBriefingCharacters[p];
  if (!pilot.bShown) return;
  // A head frame the pilot does not have becomes his first, so the shared head animation can ask a
  // pilot with a single head for frame 1.
  const int32_t head = pilot.cFirstHeadFrame + (h >= 0 && h < pilot.cHeadFrameCount ? h : 0);
  // The head goes first so that the body, whose frame number is the pose itself, covers its lower
  // edge.
  DrawScaled(pBriefingHeadsShape, head, pilot.nHeadX + kHeadDx[p][k], pilot.nHeadY + kHeadDy[p][k],
             kHeadTilt[p][k], pilot.nScale, kFlipNone);
  DrawScaled(pBriefingBodiesShape, k, pilot.nBodyX, pilot.nBodyY + 10, 0, pilot.nScale, kFlipNone);
}

void DrawBriefingLongShot() {
  EnsurePilotShapes();
  DrawRoom(21);
  for (int p = 0; p < kBriefingPilotCount; ++p) DrawBriefingCharacter(p, 0, 0);
  ShowSceneBuffer();
}

void EstablishingShot(const char* text, int16_t duration) {
  FlushInputEvents();
  ShowConversationText(text);
  EnsurePilotShapes();
  bool cut = false;
  // The head animation is read at the step number, so each table needs at least 22 entries.
  for (int i = 0; i < kEstablishingSteps && !cut; ++i) {
    DrawRoom(i);
    for (int p = 0; p < kBriefingPilotCount; ++p) {
      DrawBriefingCharacter(p, 0, aBriefingCharacters[p].pHeadAnimation[i]);
    }
    ShowSceneBuffer();
    cut = CheckEscaped() != 0 || WindowGone();
  }
  EndShot(cut, duration);
  spacetrack(kBriefingEndTrack, 1, 0);
}

void ReturnToBriefingLongShot(const char* text, int16_t duration) {
  ShowConversationText(text);
  spacetrack(kPilotsRiseTrack, 1, 0);
  EnsurePilotShapes();
  bool moving[kBriefingPilotCount] = {};
  // An earlier rise leaves the pilots standing, so all are seated again before the first step.
  for (BriefingCharacter& pilot : aBriefingCharacters) pilot.cPose = 0;
  bool cut = false;
  for (int step = 0; step < kPilotsRiseSteps && !cut; ++step) {
    DrawRoom(0);
    for (int p = 0; p < kBriefingPilotCount; ++p) {
      BriefingCharacter& pilot = aBriefingCharacters[p];
      // Each pilot starts on the step where his draw gives 0 and then keeps rising.
      if (!moving[p]) moving[p] = RandomBelowOrEqual(5) == 0;
      DrawBriefingCharacter(p, pilot.cPose, 0);
      // The pose advances after drawing: a pilot who starts at step 7 is drawn in pose 0 there and
      // in pose 11 at step 18. One who starts after step 28 is not fully up when the loop ends.
      if (moving[p] && pilot.cPose <= kLastPose) ++pilot.cPose;
    }
    ShowSceneBuffer();
    if (CheckEscaped() || WindowGone()) {
      StopMusic(0);
      cut = true;
    }
  }
  // The text goes before the wait, so the record's duration passes with an empty text line.
  ClearViewport(&stCurrentConvTextViewport, cBlackColour);
  EndShot(cut, duration);
}

// The podium is loaded into pTalkHeadShape, which drops any loaded face; that is why
// SelectShotInForce forgets the face number after this call.
void DrawPodiumShot() {
  FreeTalkingHead();
  FreePilotShapes();
  pTalkHeadShape = LoadSceneShape(kBriefingRoomFile, kPodiumSection);
  RLEShape* room = pCurrentConversationBackdropShapePtr;
  // The positions -96, 224, 240 and 252 are also where Dismissed starts, so its slide continues
  // from this picture without a jump.
  DrawScenePicture(room, 1, -96, 0);
  DrawScenePicture(room, 2, 224, 0);
  DrawScenePicture(pTalkHeadShape, 0, 240, 127);
  DrawScenePicture(room, 3, 252, 127);
  ShowSceneBuffer();
  FreeTalkingHead();
}

void Dismissed(const char* text, int16_t duration) {
  ShowConversationText(text);
  FreeTalkingHead();
  FreePilotShapes();
  pTalkHeadShape = LoadSceneShape(kBriefingRoomFile, kPodiumSection);
  RLEShape* room = pCurrentConversationBackdropShapePtr;
  int32_t left = -96;
  int32_t podium = 240;
  int32_t right = 252;
  int32_t frameStep = 0;
  int32_t leftVelocity = 0;
  int32_t podiumVelocity = 0;
  int32_t rightVelocity = 0;
  // Makes the first step pass SceneFrameSkipAllows.
  nFrameSkipCounter = 1;
  for (int j = 0; j < kDismissalSteps; ++j) {
    if (CheckEscaped() || WindowGone()) {
      // A cut puts everything at its end position and makes this the last step, so the picture is
      // still drawn once. Played in full, the slide ends with the podium at 398 and the right
      // panel at 459; in both cases they are beyond x 320.
      right = 348;
      podium = 336;
      frameStep = kPodiumSteps - 1;
      j = kDismissalSteps - 1;
      left = 0;
    }
    // The last step is drawn whatever the frame skip says, or the shot could stop on an earlier
    // picture.
    if (SceneFrameSkipAllows() || j == kDismissalSteps - 1) {
      DrawScenePicture(room, 1, left, 0);
      DrawScenePicture(room, 2, left + 320, 0);
      DrawScenePicture(pTalkHeadShape, kPodiumFrames[frameStep], podium, 127);
      DrawScenePicture(room, 3, right, 127);
      ShowSceneBuffer();
    }
    if (frameStep < kPodiumSteps - 1) ++frameStep;
    if (j < kVelocitySteps) {
      leftVelocity = kLeftPanelVelocity[j];
      podiumVelocity = kPodiumVelocity[j];
      rightVelocity = kRightPanelVelocity[j];
    } else if (j >= 25) {
      // Reads the speeds backwards to slow the left panel: step 25 takes entry 10 and step 30
      // entry 5. Over the whole run the panel moves 95, from -96 to -1.
      leftVelocity = kLeftPanelVelocity[35 - j];
    }
    if (j < kDismissalSteps - 1) {
      podium += podiumVelocity;
      right += rightVelocity;
      left += leftVelocity;
    }
  }
  // A click shows the end state at once, and the record's duration still follows.
  WaitForSceneAdvance(duration);
  FreeTalkingHead();
  pCurTextContext = &stCurrentConvTxtCtx;
}

void DrawDebriefingLongShot() {
  RLEShape* room = pCurrentConversationBackdropShapePtr;
  DrawScenePicture(room, 2, nDebriefingLeft, 0);
  DrawScenePicture(room, 3, nDebriefingLeft + 320, 0);
  DrawScenePicture(room, 4, nDebriefingPilot - 1, 127);
  DrawScenePicture(room, 5, nDebriefingPilot, 127);
  DrawScenePicture(room, 8, nDebriefingPodium, 127);
  const int16_t personality = nDebriefingPersonality;
  const int32_t* death = CampaignWingmanDeath(personality);
  // Once a death is recorded for this personality, neither the officer nor the side table is
  // drawn. A null entry counts as alive.
  if (death == nullptr || *death == 0) {
    // The side table (frame 6) goes with every officer, between his two pictures.
    if (personality != 0) DrawScenePicture(room, personality + 9, nDebriefingOfficer, 32);
    DrawScenePicture(room, 6, nDebriefingOfficer, 32);
    // Personality 0 is drawn after the table and so stands in front of it. The others come before
    // it and so behind: personality 3 is frame 12, then the table.
    if (personality == 0) DrawScenePicture(room, 9, nDebriefingOfficer, 32);
  }
  DrawScenePicture(room, 7, nDebriefingRight, 127);
  ShowSceneBuffer();
}

void DebriefingEstablishingShot(const char* text, int16_t duration) {
  ShowConversationText(text);
  // The pan changes these globals and they keep their last values, so a second debriefing has to
  // start from the beginning again.
  nDebriefingPilot = 80;
  nDebriefingRight = 278;
  nDebriefingLeft = 0;
  nDebriefingOfficer = 200;
  nDebriefingPodium = 344;
  nFrameSkipCounter = 1;
  bool cut = false;
  for (int i = 0; i < kPanSteps && !cut; ++i) {
    // Each layer adds its own amount to d and never moves back, which gives depth: at d = 1 the
    // layers move 1, 2, 3, 4 and 4, while at d = -2 only the officer and right layers move, by 1.
    // A full pan ends at left -30, pilot 8, podium 226, officer 34 and right 112.
    const int32_t d = kPanDeltas[i];
    nDebriefingLeft = static_cast<int16_t>(nDebriefingLeft - std::max(d, 0));
    nDebriefingPilot = static_cast<int16_t>(nDebriefingPilot - std::max(d + 1, 0));
    nDebriefingPodium = static_cast<int16_t>(nDebriefingPodium - std::max(d + 2, 0));
    nDebriefingOfficer = static_cast<int16_t>(nDebriefingOfficer - std::max(d + 3, 0));
    nDebriefingRight = static_cast<int16_t>(nDebriefingRight - std::max(d + 3, 0));
    if (SceneFrameSkipAllows() || i == kPanSteps - 1) DrawDebriefingLongShot();
    cut = CheckEscaped() != 0 || WindowGone();
  }
  EndShot(cut, duration);
}

void DrawMedals() {
  DrawScenePicture(pCurrentConversationBackdropShapePtr, 1, 0, 0);
  RLEShape* medals = pMedalSceneShape;
  DrawScenePicture(medals, 11, 0, 0);
  const PilotEntry& player = aPilotEntriesList[kPlayerRosterEntry];
  // The clamp keeps the insignia frame, rank + 33, within the rank pictures.
  const int16_t rank = std::clamp<int16_t>(player.nRank, 0, kRankCount - 1);
  DrawScenePicture(medals, rank + 33, 253, 38);
  DrawScaled(medals, rank + 33, 67, 38, 0, 255, kFlipLeftRight);
  int shown = 0;
  for (int ribbon = 0; ribbon < kRibbonCount; ++ribbon) {
    if (stCampaignState.acRibbons[ribbon] == 0) continue;
    // Places go by ribbons shown, not by ribbon number, so missing ones leave no gap. The sixth
    // ribbon owned has shown = 5 and lands at x 199, y 81.
    DrawScenePicture(medals, ribbon + 13, kRibbonX[shown % 4], kFirstRibbonRowY + 3 * (shown / 4));
    ++shown;
  }
  // The medals hang below the last ribbon row, and having no ribbons counts as one row: y is 83
  // with up to four ribbons and 86 with six.
  const int rows = shown == 0 ? 1 : (shown + 3) / 4;
  const int16_t y = static_cast<int16_t>(kFirstRibbonRowY + 3 * (rows - 1) + 5);
  for (int m = 0; m < kMedalCount; ++m) {
    const int count = stCampaignState.acMedals[m];
    if (count == 0) continue;
    int16_t at = y;
    // The first three medals get one bar per award, each 2 lower, with the medal under the last:
    // three awards put bars at y, y + 2 and y + 4 and the medal at y + 6. The other two look the
    // same however often they were awarded.
    if (m <= 2) {
      for (int award = 0; award < count; ++award) {
        DrawScenePicture(medals, m + 25, kMedalX[m], at);
        at = static_cast<int16_t>(at + 2);
      }
    }
    DrawScenePicture(medals, m + 28, kMedalX[m], at);
  }
  ShowSceneBuffer();
}

void ViewMedals() {
  pMedalSceneShape = LoadSceneShape(kBriefingRoomFile, kMedalSceneSection);
  RLEShape* backdrop = pCurrentConversationBackdropShapePtr;
  // With the backdrop pointer null, DrawMedals skips its backdrop layer. The caller's picture is
  // only set aside and goes back before the return.
  pCurrentConversationBackdropShapePtr = nullptr;
  InitializeConversationText();
  // No backdrop will cover the old picture, so the buffer is blanked first.
  if (stSceneBuffer.pPixels != nullptr) ClearViewport(&stSceneBuffer, cBlackColour);
  const uint8_t previousMode = bInputModeState;
  bInputModeState = 1;
  const char* caption = SdlTranslateText("font0", "$R $N, aka $C.\n$S system, dateline $D.");
  const uint8_t colour = nConvTextColorValue;
  while (!IsInputEventQueued(kInputButtonDown) && !IsInputEventQueued(kInputButtonLike) &&
         !IsInputEventQueued(kInputKeyDown) && !WindowGone()) {
    // The loop has to pump messages itself, or no key, click or window close would ever reach its
    // condition.
    PumpWindowMessages();
    DrawMedals();
    // ShowConversationText takes its colour from this global, so it is swapped for the caption and
    // put back on each pass.
    nConvTextColorValue = cViewportClearColour;
    ShowConversationText(caption);
    nConvTextColorValue = colour;
  }
  FreeSceneShape(&pMedalSceneShape);
  pCurrentConversationBackdropShapePtr = backdrop;
  WaitForInputKey();
  bInputModeState = previousMode;
  // Keeps the press that closed the view from acting on the screen that follows.
  FlushInputEvents();
}

// Returns 0 whether the medal was awarded or refused, so the result tells the caller nothing.
int32_t AwardCampaignMedal(int16_t medal) {
  if (medal < 0 || medal >= kMedalCount) return 0;
  // This medal can be held only once; the others add up.
  if (medal == kAurivex && stCampaignState.acMedals[kAurivex] != 0) return 0;
  spacetrack(kMedalMusic[medal], 1, 0);
  void* packet = nullptr;
  // A data set outside the file list leaves the packet null. The ceremony is then an empty scene,
  // but the medal still counts.
  if (nCampaignDataSet >= 0 && nCampaignDataSet < kBriefingFileCount) {
    packet = FetchDiskPacketRetrying(asCampaignBriefingFiles[nCampaignDataSet],
                                     kMedalCeremonySection, 0);
  }
  InitializeConversationViewport();
  InitializeConversationText();
  pMedalSceneShape = LoadSceneShape(kBriefingRoomFile, kMedalSceneSection);
  pCurrentConversationBackdropShapePtr = LoadSceneShape(kBriefingRoomFile, kMedalBackdropSection);
  // Counted before the scene, so the chest drawn by DrawMedals already includes it and escaping
  // the ceremony does not lose it.
  ++stCampaignState.acMedals[medal];
  // Must be set before the scene runs, because the medal shots look up their position and music
  // through CurrentMedal.
  nCurrentConversationMedalIndex = medal;
  SceneScript scene;
  SceneFromPacket(packet, 0, &scene);
  SceneDirector(kSceneMedal, scene);
  // An escape ends the ceremony only and is not passed on to the caller.
  bEscapePressedFlag = 0;
  FreeSceneShape(&pMedalSceneShape);
  FreeSceneShape(&pCurrentConversationBackdropShapePtr);
  // The scene points into this packet, so it can be released only after SceneDirector has
  // returned.
  if (packet != nullptr) ReleasePacketHandle(packet);
  StopMusic(0);
  ReleaseTextFont(0);
  ResetScreenClipToFullHeight();
  return 0;
}

void DrawMedalLongShot(const char* text, const SceneAnimationList& mouth, int16_t duration) {
  ShowConversationText(text);
  SceneAnimationCursor cursor;
  StartAnimationList(&cursor);
  bool cut = false;
  for (;;) {
    int16_t frame;
    // While the voice plays the mouth follows it and the cursor stands still. Without a voice, or
    // after it, the list is stepped, and its end ends the loop.
    if (SdlVoicePlaying()) {
      frame = VoiceMouthFrame(mouth);
    } else {
      if (AnimationListAtEnd(mouth, cursor)) break;
      frame = StepAnimationList(mouth, &cursor);
    }
    DrawScenePicture(pCurrentConversationBackdropShapePtr, 0, 0, 0);
    DrawScenePicture(pMedalSceneShape, 0, 0, 0);
    // Picture 0 is the scene itself, so mouth frame n is picture n + 1. A negative frame draws no
    // mouth.
    if (frame >= 0) DrawScenePicture(pMedalSceneShape, frame + 1, 121, 8);
    ShowSceneBuffer();
    if (CheckEscaped() || WindowGone()) {
      cut = true;
      break;
    }
  }
  // One more picture without a mouth, so that the speaker does not hold a half-open one during the
  // wait.
  DrawScenePicture(pCurrentConversationBackdropShapePtr, 0, 0, 0);
  DrawScenePicture(pMedalSceneShape, 0, 0, 0);
  ShowSceneBuffer();
  EndShot(cut, duration);
}

void MedalEstablish(const char* text, int16_t duration) {
  ShowConversationText(text);
  int32_t x = kMedalX[CurrentMedal()];
  int32_t c = 200;
  bool cut = false;
  // Over 32 steps the medal sinks from y 87 to 149, drifts 31 to the left and grows, its scale
  // going from 51200 / 200 = 256 to 51200 / 169 = 302.
  for (int32_t y = 87; y <= 149 && !cut; y += 2) {
    DrawMedals();
    DrawScaled(pMedalSceneShape, 12, x, y, 0, 51200 / c, kFlipNone);
    ShowSceneBuffer();
    --x;
    --c;
    cut = CheckEscaped() != 0 || WindowGone();
  }
  EndShot(cut, duration);
}

void PinMedal(const char* text, int16_t duration) {
  ShowConversationText(text);
  ClearViewport(&stSceneBuffer, cBlackColour);
  SetMultimediaTimerCallback(duration);
  // Starting at 1, the hands run through frames 39, 40 and 38, over and over, until the timer for
  // the record's duration elapses.
  for (int32_t b = 1; !IsFrameTickElapsed(); ++b) {
    DrawScenePicture(pCurrentConversationBackdropShapePtr, 0, 0, 0);
    DrawScenePicture(pMedalSceneShape, 0, 0, 0);
    DrawScenePicture(pMedalSceneShape, b % 3 + 38, 0, 0);
    ShowSceneBuffer();
    if (CheckEscaped() || WindowGone()) {
      WaitForSceneAdvance(-1);
      break;
    }
  }
  // The record's wait follows the hands' own, so the shot stands for twice its duration.
  WaitForSceneAdvance(duration);
}

void DrawMedalChest(const char* text, int16_t duration) {
  ShowConversationText(text);
  bool cut = false;
  // The two middle pictures slide apart in steps of 2, from 92 to -68 and from 228 to 388. Frame
  // 42 and its mirror image are drawn after them and so cover them at the sides.
  for (int32_t i = 0; i <= 160 && !cut; i += 2) {
    DrawScenePicture(pMedalSceneShape, 41, 0, 0);
    DrawScenePicture(pMedalSceneShape, 43, 92 - i, 64);
    DrawScenePicture(pMedalSceneShape, 44, 228 + i, 64);
    DrawScenePicture(pMedalSceneShape, 42, 0, 64);
    DrawScaled(pMedalSceneShape, 42, 319, 64, 0, 256, kFlipLeftRight);
    ShowSceneBuffer();
    cut = CheckEscaped() != 0 || WindowGone();
  }
  EndShot(cut, duration);
  // The medal's music starts only when the wait is over, so it accompanies what follows this shot.
  spacetrack(kMedalMusic[CurrentMedal()], 1, 0);
}

void DrawFuneralLongShot(int16_t code, const char* text, int16_t duration) {
  ShowConversationText(text);
  RLEShape* backdrop = pCurrentConversationBackdropShapePtr;
  if (code == kShotFuneralStill) {
    DrawScenePicture(backdrop, 0, 0, 0);
    ShowSceneBuffer();
    WaitForSceneAdvance(duration);
    return;
  }
  SetMultimediaTimerCallback(duration);
  // The timer carries the duration here, so there is no scene wait after the loop, and a cut
  // simply returns.
  while (!IsFrameTickElapsed()) {
    // The stars come first because the funeral pictures are laid over them.
    if (bConversationConstellation) DrawConstellationField();
    DrawScenePicture(backdrop, 3, 0, 0);
    // Codes 12 to 15 select frames 4 to 7.
    DrawScenePicture(backdrop, code - 8, 0, 0);
    DrawScenePicture(backdrop, 8, 80, 127);
    ShowSceneBuffer();
    if (CheckEscaped() || WindowGone()) return;
  }
}

void SetViewportRect(Viewport* viewport, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  viewport->left = left;
  viewport->top = top;
  viewport->right = right;
  viewport->bottom = bottom;
}

// Sets every colour the source uses to the colour at the destination's top left corner, copies the
// picture while it is still that one flat colour, then steps each entry to its real value. The
// picture thus emerges from what was on the screen.
void PanToScreen(Viewport* source, Viewport* destination) {
  auto* indices = static_cast<uint8_t*>(AllocateGuardedMemory(kPaletteEntries));
  auto* values =
      static_cast<int16_t*>(AllocateGuardedMemory(kPaletteEntries * 3 * sizeof(int16_t)));
  auto* targets =
      static_cast<int16_t*>(AllocateGuardedMemory(kPaletteEntries * 3 * sizeof(int16_t)));
  // If a buffer is lacking, nothing is copied and the palette stays untouched.
  if (indices == nullptr || values == nullptr || targets == nullptr) {
    FreeGuardedAllocation(indices);
    FreeGuardedAllocation(values);
    FreeGuardedAllocation(targets);
    return;
  }
  const int32_t count = CollectActivePaletteIndices(source, indices, kPaletteEntries);
  const int32_t corner = GetViewportPixel(destination, destination->left, destination->top);
  PaletteRgbWords start = {0, 0, 0};
  // Without a readable corner pixel the fade starts from black.
  if (corner >= 0) GetPaletteEntryAsWords(corner, &start);
  for (int32_t i = 0; i < count; ++i) {
    PaletteRgbWords entry;
    // The real colour must be read before SetPaletteEntry overwrites it below, as it is the target
    // of the fade. Each colour takes three words, so colour 2 fills places 6 to 8.
    GetPaletteEntryAsWords(indices[i], &entry);
    targets[3 * i] = entry.red;
    targets[3 * i + 1] = entry.green;
    targets[3 * i + 2] = entry.blue;
    values[3 * i] = start.red;
    values[3 * i + 1] = start.green;
    values[3 * i + 2] = start.blue;
    SetPaletteEntry(indices[i], &start);
  }
  DIBwaitForVerticalBlank();
  // The flattened palette goes out before the copy; the other way round the picture would flash up
  // in its full colours.
  DIBramPalette();
  CopyViewportContents(source, destination);
  DIBslam();
  DIBslamReal();
  // A source with no collected colours skips the fade. Otherwise each pass moves all the values
  // one step, until the call reports that nothing is left to change.
  while (count > 0 && StepPaletteTransition(values, targets, count * 3)) {
    for (int32_t i = 0; i < count; ++i) {
      const PaletteRgbWords entry = {values[3 * i], values[3 * i + 1], values[3 * i + 2]};
      SetPaletteEntry(indices[i], &entry);
    }
    DIBwaitForVerticalBlank();
    DIBramPalette();
    if (WindowGone()) break;
  }
  DIBslam();
  DIBslamReal();
  FreeGuardedAllocation(indices);
  FreeGuardedAllocation(values);
  FreeGuardedAllocation(targets);
}

// Releases the pictures this file holds; the conversation backdrop is not among them and stays
// with whoever loaded it.
void ResetSceneShots() {
  std::copy(std::begin(kInitialBriefingCharacters), std::end(kInitialBriefingCharacters),
            aBriefingCharacters);
  FreeSceneShape(&pBriefingRoomAnimShape);
  FreeSceneShape(&pBriefingCloseUpShape);
  FreePilotShapes();
  FreeSceneShape(&pMedalSceneShape);
  nCurrentConversationMedalIndex = -1;
  nDebriefingLeft = 0;
  nDebriefingPilot = 80;
  nDebriefingPodium = 344;
  nDebriefingOfficer = 200;
  nDebriefingRight = 278;
}
