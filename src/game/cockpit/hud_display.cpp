// The player's target and the head-up display: picking and cycling the target, its brackets
// with the rotating lock marker, the speaker's brackets, the cross-hair, the pending message and
// the pointer over the space view, erasing them again, and the nav pointer in space.
#include "game/cockpit/hud_display.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "game/ai/ai_predicates.h"
#include "game/ai/autopilot.h"
#include "game/campaign/campaign_state.h"
#include "game/cockpit/cockpit.h"
#include "game/cockpit/cockpit_damage.h"
#include "game/cockpit/comm_menu.h"
#include "game/cockpit/hud_messages.h"
#include "game/cockpit/missile_lock.h"
#include "game/cockpit/vdu_modes.h"
#include "game/combat/damage.h"
#include "game/flight/camera.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/player_controls.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/input/mouse_cursor.h"
#include "game/music/wave_effects.h"
#include "game/render/palette_colours.h"
#include "game/render/projection.h"
#include "game/render/rle_shape.h"
#include "game/render/viewport.h"
#include "game/rooms/training_simulator.h"
#include "game/runtime/fixed_math.h"
#include "port/editions/translations.h"
#include "port/graphics/hires_hud.h"
#include "port/graphics/interpolation.h"
#include "remake/flight/nrv_flight.h"

// Picks the player's target and draws the head-up display into the space buffer. check_target and
// cycle_onscreen_targets choose from the list of build_your_target_list and switch through
// ChangeTarget. overlay_head_up_display draws the marks and records where they lie;
// RestoreTransientCockpitGraphics later uses those records to paint them over in the background
// colour or to put saved pixels back. The nav pointer works differently: it takes an object slot,
// and draw_nav_pointer only sets that object's place on the screen.
TargetBracketBounds stTargetBracketBounds = {kNoBracket, 0, 0, 0};
// Holds the brackets round the speaking ship, not an earlier place of the target's. In both
// records a left edge of kNoBracket means that there is nothing to erase.
TargetBracketBounds stPreviousTargetBracketBounds = {kNoBracket, 0, 0, 0};
// The speaker whose brackets were drawn last, not a former target.
uint8_t cLastTargetObject = kNoSlotByte;
// Flipped to make the target's marks blink once the lock countdown stands at 0.
uint8_t bTargetBracketVisible = 0;
// kNoBracket here means that no lock marker is on the view.
int16_t nTargetLockMarkerX = kNoBracket;
int16_t nTargetLockMarkerY = 0;
uint8_t cTargetDisplayObject = kNoSlotByte;
int32_t nStoredMouseCursorPosX = 0;
int32_t nSavedMouseCursorY = 0;
uint8_t abMouseCursorBackground[kFlightCursorBackgroundBytes] = {};
int16_t wHudClearedFlag = 0;

namespace {

constexpr int32_t kCrossHairFrame = 0;
constexpr int32_t kLockMarkerFrame = 1;
constexpr int16_t kNavPointerFrame = 3;
constexpr int16_t kNaturalScreenScale = 256;
constexpr int32_t kLockCheckPeriod = 8;
constexpr int32_t kSpeakerMargin = 2;
constexpr int32_t kTargetMargin = 1;
constexpr int kCallNameBytes = 40;

// The pointer as it was drawn over the view, so that exactly those pixels go back.
RLEShape* pDrawnFlightCursorShape = nullptr;
int16_t nDrawnFlightCursorFrame = 0;
bool bFlightCursorDrawn = false;

RLEShape* Marks() { return static_cast<RLEShape*>(pTgtLockShapePtr); }
Viewport* Buffer() { return &stSpaceBufferViewport; }
bool BufferUsable() { return ViewportIsUsable(Buffer()) != 0; }

// Returns a reference, so assigning to Target() writes the target table itself.
uint8_t& Target() { return acShipTargetTable[kPlayerSlot]; }

bool IsTargetShip(uint8_t slot) {
  return IsShipSlot(slot) &&
         (aeObjectClass[slot] == kClassFighter || aeObjectClass[slot] == kClassCapitalShip);
}

bool LeavingBattle(uint8_t slot) {
  return IsShipSlot(slot) && aeSpecialManeuvers[slot] == kSpecialBreakingUp;
}

bool OwnSide(uint8_t slot) { return aeShipSide[slot] == aeShipSide[kPlayerSlot]; }

void DropLeavingTarget() {
  if (LeavingBattle(Target())) Target() = kNoSlotByte;
}

// A new target sets the countdown to -1, at which no lock marker is drawn. Losing the target also
// ends the lock mode, while a switch from one ship to another keeps it. Choosing the same target
// again leaves a running countdown alone.
void ChangeTarget(uint8_t next) {
  if (next == Target()) return;
  if (next == kNoSlotByte && IsShipSlot(Target())) nTargetLockMode = 0;
  Target() = next;
  nTargetLockCountdown = -1;
}

void Stroke(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t colour) {
  DrawViewportLine(Buffer(), x1, y1, x2, y2, colour);
}

void DrawBracketShape(const TargetBracketBounds& r, int32_t box, uint8_t colour) {
  if (box) {
    DrawViewportBorder(Buffer(), r.left, r.top, r.right, r.bottom, colour);
    return;
  }
  // Without a box each corner gets two strokes of about a sixth of the side. With left 10 and
  // right 70, w is 10, and the horizontal strokes run from 10 to 21 and from 70 to 59.
  const int32_t w = (r.right - r.left) / 6;
  const int32_t h = (r.bottom - r.top) / 6;
  for (int32_t y : {static_cast<int32_t>(r.top), static_cast<int32_t>(r.bottom)}) {
    Stroke(r.left, y, r.left + w + 1, y, colour);
    Stroke(r.right, y, r.right - (w + 1), y, colour);
  }
  for (int32_t x : {static_cast<int32_t>(r.left), static_cast<int32_t>(r.right)}) {
    Stroke(x, r.top, x, r.top + h + 1, colour);
    Stroke(x, r.bottom, x, r.bottom - (h + 1), colour);
  }
}

// Draws the marker's own shape in one colour at the recorded place, then forgets the place.
void EraseLockMarker(uint8_t colour) {
  if (nTargetLockMarkerX != kNoBracket && Marks() != nullptr) {
    DrawSolidColourSprite(Buffer(), nTargetLockMarkerX, nTargetLockMarkerY, Marks(),
                          kLockMarkerFrame, colour);
  }
  nTargetLockMarkerX = kNoBracket;
}

void DrawLockMarker(int32_t cx, int32_t cy) {
  if (nTargetLockCountdown < 0 || Marks() == nullptr) return;
  // The marker turns by the player's roll and pitch rotation. The remainder keeps its sign in C++,
  // so a sum of -30 gives -30 and is stored as 330; the stored angle stays within 0-359.
  const int32_t angle = (nTargetLockMarkerAngle + anObjectRollRotationList[kPlayerSlot] +
                         anObjPitchRot[kPlayerSlot]) % 360;
  nTargetLockMarkerAngle = static_cast<int16_t>(angle < 0 ? angle + 360 : angle);
  const int32_t count = nTargetLockCountdown;
  // The countdown is also the distance from the target's centre: the marker closes in as it falls
  // and sits on the centre at 0. Multiplying before dividing keeps the fraction.
  const int32_t x = cx + count * CosFixed(nTargetLockMarkerAngle) / 128;
  const int32_t y = cy + count * SinFixed(nTargetLockMarkerAngle) / 128;
  DrawSpriteDefault(Buffer(), x, y, Marks(), kLockMarkerFrame);
  nTargetLockMarkerX = static_cast<int16_t>(x);
  nTargetLockMarkerY = static_cast<int16_t>(y);
}

void CrossHair() {
  if (Marks() == nullptr) return;
  int32_t y = nCurrentViewCenterPosY;
  if (bCockpitlessView != 0) {
    // Without the cockpit the height is adjusted per view: view 1 one pixel up, view 3 14 pixels
    // down, and a view outside 0-3 gets no cross-hair. With the cockpit shown there is no
    // adjustment.
    switch (cCurrentCockpitView) {
      case 0:
      case 2:
        break;
      case 1:
        y -= 1;
        break;
      case 3:
        y += 14;
        break;
      default:
        return;
    }
  }
  DrawSpriteDefault(Buffer(), nCurrentViewCenterPosX, y, Marks(), kCrossHairFrame);
}

void DrawFlightCursor() {
  bFlightCursorDrawn = false;
  RLEShape* shape = stMouseCursorState.pShape;
  if (bMouseCursorVisible == 0 || shape == nullptr) return;
  // Place, shape and frame are noted because the live pointer may have moved or changed by the
  // time the background is put back.
  nStoredMouseCursorPosX = stMouseCursorState.x;
  nSavedMouseCursorY = stMouseCursorState.y;
  pDrawnFlightCursorShape = shape;
  nDrawnFlightCursorFrame = stMouseCursorState.nFrame;
  // The save area holds 1,024 bytes: the capture keeps the first runs of a larger frame, and
  // only those are put back.
  CaptureSpriteBackground(Buffer(), abMouseCursorBackground, sizeof abMouseCursorBackground,
                          nStoredMouseCursorPosX, nSavedMouseCursorY, shape,
                          nDrawnFlightCursorFrame);
  DrawSpriteDefault(Buffer(), nStoredMouseCursorPosX, nSavedMouseCursorY, shape,
                    nDrawnFlightCursorFrame);
  bFlightCursorDrawn = true;
  SdlNoteHiResFlightPointer();
}

// Works from the noted values, not the live pointer, and clears the flag so that the saved pixels
// go back once.
void RestoreFlightCursor() {
  if (!bFlightCursorDrawn || bMouseCursorVisible == 0) return;
  bFlightCursorDrawn = false;
  RestoreSpriteBackground(Buffer(), abMouseCursorBackground, sizeof abMouseCursorBackground,
                          nStoredMouseCursorPosX, nSavedMouseCursorY, pDrawnFlightCursorShape,
                          nDrawnFlightCursorFrame);
}

// Two sets of conditions. With SdlNrvFlightActive the pointer needs mission objectives, no
// training simulator and the front view; otherwise the right VDU must show navigation, and the
// chase view counts too. The autopilot scene rules it out in both.
bool NavPointerWanted() {
  if (SdlNrvFlightActive()) {
    return cMissionObjectiveCountValue != 0 && nTrainSimActive == 0 &&
           nCameraViewMode == kViewFront && nCannedSceneMode != kCannedModeAutopilot;
  }
  return get_mode(kRightVdu) == kVduModeNavigation && nCannedSceneMode != kCannedModeAutopilot &&
         (nCameraViewMode == kViewFront || nCameraViewMode == kViewChase);
}

}  // namespace

const char* ShipCallName(int16_t slot) {
  // A pilot's call sign is returned in this one buffer, so the next such call overwrites it; use
  // or copy the text before asking for another name.
  static char name[kCallNameBytes];
  if (!IsShipSlot(slot)) return "";
  // Read as a signed byte, so 255 becomes -1 and falls through to the object type's name unless it
  // lies in the ace range.
  const int8_t rating = static_cast<int8_t>(acShipRating[slot]);
  if (rating >= 0 && rating < kWingmanCount) {
    const PilotEntry& pilot = aPilotEntriesList[rating];
    // The precision stops the copy at the end of the field, even if the call sign fills it without
    // a terminator.
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof pilot.szCallSign),
                  pilot.szCallSign);
    return name;
  }
  if (rating >= kFirstAceRating && rating < kFirstAceRating + kEnemyAceCount) {
    const char* ace = apszMazrukaiAceNames[rating - kFirstAceRating];
    return ace != nullptr ? ace : "";
  }
  const char* type = GetObjectTypeName(aeObjectTypeList[slot]);
  return SdlTranslateText("", type != nullptr ? type : "");
}

// Lists the ships that are on screen, within range and not breaking up, and tells through enemy
// (which may be null) whether one of them is on another side than the player.
void build_your_target_list(bool* enemy) {
  bool anyEnemy = false;
  cViableTargetCount = 0;
  for (int16_t slot = kFirstShipSlot; slot <= kLastShipSlot; ++slot) {
    if (!IsTargetShip(static_cast<uint8_t>(slot)) || LeavingBattle(static_cast<uint8_t>(slot)) ||
        !OnScreen(slot)) {
      continue;
    }
    // The table's 16 bits are read as unsigned: a distance of 40000 is held as -25536 and would
    // pass the range test if it were taken as signed.
    const uint16_t distance = static_cast<uint16_t>(asObjDistancesTable[slot]);
    if (distance > kViableTargetRange) continue;
    acViableTargetList[cViableTargetCount] = static_cast<uint8_t>(slot);
    asViableTgtDistList[cViableTargetCount] = static_cast<int16_t>(distance);
    ++cViableTargetCount;
    if (!OwnSide(static_cast<uint8_t>(slot))) anyEnemy = true;
  }
  // The end mark comes after the last entry, so the list needs room for one more byte than there
  // are ship slots.
  acViableTargetList[cViableTargetCount] = kNoSlotByte;
  sort_viable_target_list();
  if (enemy != nullptr) *enemy = anyEnemy;
}

// Keeps a locked target, and without a lock an enemy that is still on screen. In other cases it
// chooses anew, and an empty list leaves the player without a target.
void check_target() {
  DropLeavingTarget();
  // The tracker is tested for failure on every eighth rendered frame, and only while the lock mode
  // is on.
  if (nTargetLockMode != 0 && nRenderedSpaceFrame % kLockCheckPeriod == 0 &&
      malf(kComponentTargetTrack)) {
    nTargetLockMode = 0;
    PlaySfxWaveFileByNumber(kTargetTrackerFailureSound, -1, 0);
  }
  const uint8_t current = Target();
  if (current == kNoSlotByte) {
    nTargetLockMode = 0;
  } else {
    if (nTargetLockMode != 0) return;
    if (IsShipSlot(current) && OnScreen(current) && !OwnSide(current)) return;
  }
  bool enemy = false;
  build_your_target_list(&enemy);
  uint8_t next = kNoSlotByte;
  if (cViableTargetCount != 0) {
    // A friendly target stays while it is on screen and the list holds no enemy. Otherwise the
    // first enemy in the sorted order wins, or the first entry if there is none.
    if (IsShipSlot(current) && !enemy && OwnSide(current) &&
        (nTargetLockMode != 0 || OnScreen(current))) {
      next = current;
    } else {
      next = acViableTargetList[0];
      for (int i = 0; i < cViableTargetCount; ++i) {
        if (!OwnSide(acViableTargetList[i])) {
          next = acViableTargetList[i];
          break;
        }
      }
    }
  }
  ChangeTarget(next);
}

void cycle_onscreen_targets() {
  bool enemy = false;
  build_your_target_list(&enemy);
  const int count = cViableTargetCount;
  if (count == 0) {
    ChangeTarget(kNoSlotByte);
    return;
  }
  int index = count;
  for (int i = 0; i < count; ++i) {
    if (acViableTargetList[i] == Target()) index = i;
  }
  // With an enemy in the list this ends at one; without, the first step ends it.
  for (int steps = 0; steps < count; ++steps) {
    index = (index + 1) % count;
    if (!enemy || !OwnSide(acViableTargetList[index])) break;
  }
  ChangeTarget(acViableTargetList[index]);
}

// The colour decides the job. In the view's background colour it erases what the record holds and
// ignores the slot; in any other colour it draws round the object and fills the record for the
// later erasing.
void draw_target_box(uint8_t colour, int16_t slot, int32_t box, int32_t marker, int32_t margin,
                     TargetBracketBounds* record) {
  if (record == nullptr || !BufferUsable()) return;
  if (colour == cPrimaryViewBufferColour) {
    if (record->left != kNoBracket) DrawBracketShape(*record, box, colour);
    if (marker) EraseLockMarker(colour);
    record->left = kNoBracket;
    return;
  }
  // Cleared before the tests below, so an object that is off screen or has no bounds leaves
  // nothing to erase.
  record->left = kNoBracket;
  if (!IsObjectSlot(slot) || !OnScreen(slot)) return;
  // Object screen positions count from the view's centre.
  const int32_t cx = nCurrentViewCenterPosX + asObjectScreenXList[slot];
  const int32_t cy = nCurrentViewCenterPosY + asObjectScreenYArray[slot];
  ShortRect bounds{};
  RLEShape* shape = static_cast<RLEShape*>(apObjShapeArray[slot]);
  if (shape == nullptr ||
      !GetTransformedShapeBounds(Buffer(), cx, cy, shape, asObjectViewFrames[slot],
                                 asObjScreenAngles[slot], asObjScreenScalesArray[slot],
                                 asObjectFlipArray[slot], &bounds)) {
    return;
  }
  const TargetBracketBounds r{static_cast<int16_t>(bounds.left - margin),
                              static_cast<int16_t>(bounds.top - margin),
                              static_cast<int16_t>(bounds.right + margin),
                              static_cast<int16_t>(bounds.bottom + margin)};
  // Red turns blue for a ship of the player's side; the speaker's yellow is not affected.
  if (colour == cRedColour && IsShipSlot(slot) && aeShipSide[slot] == kSidePlayer) {
    colour = cBlueColour;
  }
  DrawBracketShape(r, box, colour);
  if (marker) DrawLockMarker(cx, cy);
  *record = r;
}

// Draws from the brackets up to the pointer. On interpolated frames it draws too, but neither the
// locking nor the blinking moves on, so both keep the pace of the real frames.
void overlay_head_up_display() {
  wHudClearedFlag = 0;
  const uint8_t target = Target();
  const bool interpolated = SdlDrawingInterpolatedFrame();
  if (!interpolated) target_locking(target == kNoSlotByte ? -1 : target);
  if (!BufferUsable()) return;
  if (message_showing() && nCommSpeakerObject != -1) {
    cLastTargetObject = static_cast<uint8_t>(nCommSpeakerObject);
    draw_target_box(cYellowColour, nCommSpeakerObject, 0, 0, kSpeakerMargin,
                    &stPreviousTargetBracketBounds);
  }
  bool shown = true;
  if (nTargetLockCountdown == 0) {
    // Flipped on even frames, so the marks show for two frames and vanish for two. While they are
    // hidden, the lock marker is left out as well.
    if (!interpolated && (nRenderedSpaceFrame & 1) == 0) bTargetBracketVisible ^= 1;
    shown = bTargetBracketVisible != 0;
  }
  if (shown && target != kNoSlotByte) {
    draw_target_box(cRedColour, target, nTargetLockMode, 1, kTargetMargin, &stTargetBracketBounds);
  }
  CrossHair();
  print_message_text(pszPendingHudMessage, nPendingHudMessageColour);
  // Drawn last, so the pointer lies on top and its saved background contains the marks and the
  // message beneath it.
  DrawFlightCursor();
}

void RestoreTransientCockpitGraphics() {
  if (BufferUsable()) {
    // The pointer must go first: its saved pixels include brackets and text, and putting them back
    // after those were erased would bring pieces of them back.
    RestoreFlightCursor();
    const uint8_t background = cPrimaryViewBufferColour;
    draw_target_box(background, cLastTargetObject, 0, 0, kSpeakerMargin,
                    &stPreviousTargetBracketBounds);
    cLastTargetObject = kNoSlotByte;
    draw_target_box(background, Target(), nTargetLockMode, 1, kTargetMargin,
                    &stTargetBracketBounds);
  }
  // A message that is still pending stays on the view; it is painted over only once another text,
  // or none, has taken its place.
  if (pszDisplayedHudMessage != pszPendingHudMessage) {
    print_message_text(pszDisplayedHudMessage, cPrimaryViewBufferColour);
  }
  RedrawCockpitExplosion();
  ForcePilotHandRedraw();
}

void remove_nav_pointer() {
  if (nNavPointerObject == kNoSlot) return;
  if (IsObjectSlot(nNavPointerObject)) remove_object(nNavPointerObject);
  nNavPointerObject = kNoSlot;
}

// Draws nothing itself. It keeps one backdrop object with the pointer's frame and moves it to
// where the current objective lies in the view.
void draw_nav_pointer() {
  if (!NavPointerWanted()) {
    remove_nav_pointer();
    return;
  }
  int16_t slot = nNavPointerObject;
  // Slots are reused at once: a pointer slot something else took is not the pointer any more.
  if (slot != kNoSlot && (!IsObjectSlot(slot) || aeObjectClass[slot] != kClassBackdrop ||
                          apObjShapeArray[slot] != pTgtLockShapePtr)) {
    nNavPointerObject = kNoSlot;
    slot = kNoSlot;
  }
  if (slot == kNoSlot) {
    slot = find_vacant_3d_object();
    // With no free slot there is no pointer this time; the next call tries again.
    if (slot == kNoSlot) return;
    aeObjectClass[slot] = kClassBackdrop;
    aeObjectTypeList[slot] = 0;
    asObjectViewFrames[slot] = kNavPointerFrame;
    asObjScreenAngles[slot] = 0;
    asObjScreenScalesArray[slot] = kNaturalScreenScale;
    asObjectFlipArray[slot] = 0;
    apObjShapeArray[slot] = pTgtLockShapePtr;
    acObjOwnersTable[slot] = kNoSlotByte;
    nNavPointerObject = slot;
  }
  // Parked off screen first, so each early return below leaves the pointer hidden.
  asObjectScreenXList[slot] = kOffScreen;
  asObjDistancesTable[slot] = 0;
  if (cMissionObjectiveCountValue == 0 || !IsObjectiveIndex(cCurrentObjective)) return;
  FixedVector destination{};
  GetObjectivePosition(&aMissionObjectivesArray[cCurrentObjective], &destination);
  FixedVector v{};
  SubtractFixedVectors(&destination, &aShipPositionsArray[kEyeSlot], &v);
  // Times 256 brings the radius to the fixed-point scale of the distance it is compared with.
  const int64_t radius = static_cast<int64_t>(asObjectCollisionRadius[kEyeSlot]) * 256;
  const int32_t length = Vector_magnitude(&v);
  // Within the eye object's own radius nothing is shown. This also rules out a length of 0 before
  // the division below.
  if (length <= radius) return;
  FixedVector local{};
  transform_to_objects_frame(&v, &local, kEyeSlot);
  // local.z * 256 / length is 256 times the cosine of the angle off the nose: 256 dead ahead, 128
  // at 60 degrees. Objectives behind, or too far to the side, keep the pointer hidden. The 64-bit
  // product cannot overflow.
  if (local.z < radius || static_cast<int64_t>(local.z) * 256 / length < kNavPointerConeLimit) {
    return;
  }
  // Half the width scales both axes, so the picture is not stretched. With a width of 320, a point
  // whose x is a quarter of its z lands 160 / 4 = 40 pixels right of the centre.
  const int64_t half = nScreenWidth / 2;
  asObjectScreenXList[slot] = static_cast<int16_t>(half * local.x / local.z);
  asObjectScreenYArray[slot] = static_cast<int16_t>(half * local.y / local.z);
  asObjDistancesTable[slot] = kNavPointerDistance;
}

// Forgets the records without erasing anything from the view. The saved pointer background may
// keep its old bytes, as it is not used while bFlightCursorDrawn is false.
void ResetHeadUpDisplay() {
  stTargetBracketBounds = TargetBracketBounds{kNoBracket, 0, 0, 0};
  stPreviousTargetBracketBounds = TargetBracketBounds{kNoBracket, 0, 0, 0};
  cLastTargetObject = kNoSlotByte;
  bTargetBracketVisible = 0;
  nTargetLockMarkerX = kNoBracket;
  nTargetLockMarkerY = 0;
  cTargetDisplayObject = kNoSlotByte;
  nStoredMouseCursorPosX = 0;
  nSavedMouseCursorY = 0;
  wHudClearedFlag = 0;
  pDrawnFlightCursorShape = nullptr;
  nDrawnFlightCursorFrame = 0;
  bFlightCursorDrawn = false;
}
