// The remake cockpit's step: the sway, the pilot's hand, the weapon notices, the lights, the
// VDU static, the damage display and the scanner with its arrow towards the nearest enemy.
#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/cockpit/cockpit_damage.h"
#include "game/cockpit/missile_lock.h"
#include "game/cockpit/objectives.h"
#include "game/cockpit/vdu_modes.h"
#include "game/combat/damage.h"
#include "game/flight/mission_records.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/player_controls.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/render/palette_colours.h"
#include "game/runtime/random.h"
#include "remake/flight/nrv_cockpit_state.h"
#include "remake/flight/nrv_flight.h"
#include "remake/output/nrv_sound.h"

// Advances the cockpit by one step per call of SdlUpdateNrvCockpit, turning the player's controls,
// damage and target tables into frame numbers and flags in stNrvCockpit. Each helper fills its own
// part of that state, and -1 in a frame field means nothing is shown. Order matters: VduStatic
// decides which displays are dead before DamageDisplay reads it. The scanner holds on to one enemy
// between steps, and the arrow points to that one.
int32_t anNrvWeaponNoticeTicks[2] = {};

namespace {

constexpr int32_t kStaticSound = 23;
constexpr int32_t kDamageBeepSound = 32;
constexpr int32_t kScannerReach = 7679999;  // 30,000 units x 256
constexpr int32_t kDamageDisplaySteps = 30;

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

int32_t Toward(int32_t value, int32_t target) { return value < target ? value + 1 : value > target ? value - 1 : value; }

// Moves the cockpit picture at most one pixel per axis and step towards a target set by the turn
// rate. A yaw of 1 aims at 6, a yaw of 2 gives 12 and is capped at 8, and anything below -1 aims
// at -8.
void Sway() {
  const int32_t yaw = anObjectYawRotation[kPlayerSlot];
  const int32_t pitch = anObjPitchRot[kPlayerSlot];
  const int32_t tx = yaw < -1 ? -8 : (6 * yaw < 8 ? 6 * yaw : 8);
  const int32_t ty = pitch < -1 ? -6 : (6 * pitch < 6 ? 6 * pitch : 6);
  nrvCockpitOffset[0] = Toward(nrvCockpitOffset[0], tx);
  nrvCockpitOffset[1] = Toward(nrvCockpitOffset[1], ty);
}

// Yaw wins over pitch, and inputs from -1 to 1 show no hand. Yaw 2 to 8 gives frames 0 to 3, yaw
// -2 to -8 frames 4 to 7, pitch 2 to 8 frames 8 to 11 and pitch -2 to -8 frames 12 to 15.
int32_t HandFrame() {
  const int32_t pitch = Clamp(stRotationInput.pitch, -8, 8);
  const int32_t yaw = Clamp(stRotationInput.yaw, -8, 8);
  if (yaw >= 2) return yaw / 2 - 1;
  if (yaw <= -2) return 3 - yaw / 2;
  if (pitch >= 2) return pitch / 2 + 7;
  if (pitch <= -2) return 11 - pitch / 2;
  return -1;
}

// The lights are re-evaluated on every seventh frame and hold their value in between, so the beep
// below may act on a value a few frames old.
void Lights() {
  const int16_t frame = nCurrentSpaceFrameValue;
  if (frame % 7 == 0) {
    stNrvCockpit.bAutopilotLight = NrvObjectiveValid() && auto_pilot_valid(0) ? 1 : 0;
    stNrvCockpit.bMissileLight = missile_on_tail(kPlayerSlot) ? 1 : 0;
    stNrvCockpit.bDamageLight =
        aasShipShield[kPlayerSlot][0] + aasShipShield[kPlayerSlot][1] < 10 && calculate_damage_level() > 2 ? 1 : 0;
  }
  if (frame % 30 == 0 && stNrvCockpit.bDamageLight) SdlPlayNrvSound(kDamageBeepSound, 255);
}

// A display goes dead only while its own damage state is 0, either because its mode is static or
// because the component behind its current mode malfunctions. One sound serves both displays, so
// it stops only when neither is dead.
void VduStatic() {
  const int16_t left = get_mode(kLeftVdu);
  const int16_t right = get_mode(kRightVdu);
  stNrvCockpit.abVduDead[0] = anCockpitDamageState[1] == 0 &&
                              (left == kVduModeStatic || (left == kVduModeWeapons && SdlNrvComponentMalfunction(3)));
  stNrvCockpit.abVduDead[1] =
      anCockpitDamageState[2] == 0 &&
      (right == kVduModeStatic || (right == kVduModeTarget && SdlNrvComponentMalfunction(5)) ||
       (right == kVduModeVideo && SdlNrvComponentMalfunction(4)));
  for (int vdu = 0; vdu < 2; ++vdu) {
    if (stNrvCockpit.abVduDead[vdu]) stNrvCockpit.anVduStatic[vdu] = RandomBelowOrEqual(2);
  }
  if (stNrvCockpit.abVduDead[0] || stNrvCockpit.abVduDead[1]) {
    SdlPlayNrvSound(kStaticSound, 199);
  } else {
    SdlStopNrvSound(kStaticSound);
  }
}

// While another mode, a dead display or damage hides the list, the countdown stands still and
// resumes where it stopped.
void DamageDisplay() {
  if (anCockpitDamageState[1] != 0 || stNrvCockpit.abVduDead[0] || get_mode(kLeftVdu) != kVduModeWeapons) return;
  // Starting from 0 the first call moves on at once; after that each component stays for 30
  // counted steps.
  if (--stNrvCockpit.nDamageCountdown > 0) return;
  stNrvCockpit.nDamageCountdown = kDamageDisplaySteps;
  stNrvCockpit.nDamageShown = NextDamagedComponent(stNrvCockpit.nDamageShown);
}

bool EnemyOfPlayer(int32_t slot) { return NrvValidTarget(slot) && aeShipSide[slot] != aeShipSide[kPlayerSlot]; }

// The frames returned are odd because the even frame after each one is the version Scanner uses
// for the current target.
int32_t BlipFrame(uint8_t colour) {
  if (colour == cRedColour) return 11;
  if (colour == cBlueColour) return 9;
  if (colour == cOrangeColour) return 5;
  if (colour == cDarkGreyColour) return 1;
  if (colour == cYellowColour) return 7;
  return 3;
}

void Scanner() {
  for (int32_t& blip : stNrvCockpit.anBlipFrames) blip = -1;
  stNrvCockpit.nEnemyArrow = -1;
  if (anCockpitDamageState[0] != 0) return;
  const int32_t target = acShipTargetTable[kPlayerSlot];
  const bool validTarget = NrvValidTarget(target);
  // An enemy target takes over as scanner enemy. Otherwise the old one stays while it is still
  // valid and hostile, and failing that the loop takes the first enemy in slot order.
  if (validTarget && EnemyOfPlayer(target)) stNrvCockpit.nScannerEnemy = target;
  if (!EnemyOfPlayer(stNrvCockpit.nScannerEnemy)) stNrvCockpit.nScannerEnemy = -1;
  for (int16_t s = kFirstShipSlot; s <= kLastShipSlot; ++s) {
    if (stNrvCockpit.nScannerEnemy == -1 && EnemyOfPlayer(s)) stNrvCockpit.nScannerEnemy = s;
    uint8_t colour = 0;
    if (!get_color(s, &colour)) continue;
    FixedVector offset;
    SubtractFixedVectors(&aShipPositionsArray[s], &aShipPositionsArray[kPlayerSlot], &offset);
    FixedVector local;
    // The offset is taken from the player's ship but turned into the eye's frame, so the blips
    // follow the direction of view.
    transform_to_objects_frame(&offset, &local, kEyeSlot);
    SphericalPosition position{};
    rectangular_to_spherical(&local, &position);
    if (position.nRange > kScannerReach || position.nRange < 0) continue;
    rotational_pos_to_scanner_pos(s, &position);
    int32_t frame = BlipFrame(colour);
    if (validTarget && s == target) {
      // The target's blip stays at -1 on even frames, which makes it blink. If the target is also
      // the scanner enemy, the arrow blinks with it.
      if ((nCurrentSpaceFrameValue & 1) == 0) continue;
      ++frame;
    }
    stNrvCockpit.anBlipFrames[s] = frame;
  }
  const int32_t enemy = stNrvCockpit.nScannerEnemy;
  // Without a blip in this step the scanner position of that slot was not refreshed, so no arrow
  // is derived from it.
  if (enemy < kFirstShipSlot || enemy > kLastShipSlot || stNrvCockpit.anBlipFrames[enemy] < 0) return;
  const int32_t dx = asScannerObjectPositionX[enemy] - stNrvCockpitScanner.nCentreX;
  const int32_t dy = asScannerObjectY[enemy] - stNrvCockpitScanner.nCentreY;
  stNrvCockpit.nEnemyArrow = NrvEnemyArrow(dx, dy);
}

}  // namespace

// Offsets of -2 to 4 on both axes count as the centre and give -1. For example dx 12, dy -6 falls
// in row 0, column 2 and gives arrow 1.
int32_t NrvEnemyArrow(int32_t dx, int32_t dy) {
  static constexpr int32_t kArrows[3][3] = {{7, 0, 1}, {6, -1, 2}, {5, 4, 3}};  // [row][column]
  const int row = dy < -2 ? 0 : dy >= 5 ? 2 : 1;
  const int column = dx < -2 ? 0 : dx >= 5 ? 2 : 1;
  return kArrows[row][column];
}

// The slot range is tested first, so an empty target such as -1 never indexes the object tables.
bool NrvValidTarget(int32_t slot) {
  return slot >= kFirstShipSlot && slot <= kLastShipSlot && aeObjectClass[slot] >= kClassFighter &&
         aeSpecialManeuvers[slot] != kSpecialBreakingUp;
}

bool NrvObjectiveValid() {
  return cMissionObjectiveCountValue != 0 && IsObjectiveIndex(cCurrentObjective) &&
         cCurrentObjective < cMissionObjectiveCountValue;
}

void SdlUpdateNrvCockpit() {
  NrvUpdateTargetAndLock();
  NrvUpdateGlare();
  Sway();
  stNrvCockpit.nHandFrame = HandFrame();
  for (int i = 0; i < 2; ++i) {
    // Visibility is taken before the count drops, so a notice set to n ticks shows for exactly n
    // steps.
    stNrvCockpit.abNoticeVisible[i] = anNrvWeaponNoticeTicks[i] > 0 ? 1 : 0;
    if (anNrvWeaponNoticeTicks[i] > 0) --anNrvWeaponNoticeTicks[i];
  }
  if (NrvObjectiveValid()) set_objective_range(1);
  Lights();
  VduStatic();
  NrvUpdateMessagesAndRadio();
  DamageDisplay();
  Scanner();
  NrvUpdateLeadPipAndSpark();
}
