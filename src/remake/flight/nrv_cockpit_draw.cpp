// Drawing the remake cockpit's instruments each frame: lights, scanner, the two VDUs and the
// video portrait, the gauges and the speed readouts.
#include <SDL.h>

#include <cstdio>

#include "game/cockpit/cockpit_damage.h"
#include "game/cockpit/comm_menu.h"
#include "game/cockpit/missile_lock.h"
#include "game/cockpit/readouts.h"
#include "game/cockpit/vdu_modes.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/space_flight.h"
#include "game/render/text_fonts.h"
#include "remake/flight/nrv_cockpit_state.h"

namespace {

// Draws the instruments for one frame from the game's ship, target and damage tables and the
// cockpit state. SdlDrawNrvCockpit clears the held result, fixes the sway offset and then runs the
// groups in turn, from lights to readouts. Most of these helpers return nothing: the first failure
// is held in the state, later draws are skipped, and the entry point returns the held result.
// Target hulls and portraits are loaded here when first needed, while the other pictures must be
// in place from set-up. The speed readouts take a longer way, through the game's own readout code
// and back into the cockpit's hook.
int32_t OffsetX() { return stNrvCockpit.anDrawOffset[0]; }
int32_t OffsetY() { return stNrvCockpit.anDrawOffset[1]; }
const NrvModelLayout& Layout() { return nrvModelLayouts[stNrvCockpit.nModel]; }

// Without a position the picture lands where its frame header places it, moved by the sway.
void Draw(int slot, int32_t frame, const int32_t* at = nullptr) {
  const int32_t x = (at != nullptr ? at[0] : 0) + OffsetX();
  const int32_t y = (at != nullptr ? at[1] : 0) + OffsetY();
  NrvDrawCockpitFrame(&nrvCockpitShapes[slot], frame, x, y);
}

int32_t Smaller(int32_t a, int32_t b) { return a < b ? a : b; }

void Lights() {
  if (stNrvCockpit.bAutopilotLight) Draw(kNrvAutopilotLight, 0);
  if (stNrvCockpit.bMissileLight) Draw(kNrvMissileLight, 0);
  // The light blinks off for one frame in thirty.
  if (stNrvCockpit.bDamageLight && nCurrentSpaceFrameValue % 30 != 0) {
    Draw(kNrvDamageLight, 0, Layout().anDamageLight);
  }
}

void Scanner() {
  // A non-zero damage state leaves the scanner undrawn, face included.
  if (anCockpitDamageState[0] != 0) return;
  for (int s = kFirstShipSlot; s <= kLastShipSlot; ++s) {
    if (stNrvCockpit.anBlipFrames[s] < 0) continue;
    const int32_t at[2] = {asScannerObjectPositionX[s], asScannerObjectY[s]};
    Draw(kNrvBlips, stNrvCockpit.anBlipFrames[s], at);
  }
  if (nNavPointerObject != kNoSlot && NrvObjectiveValid()) {
    // The marker is moved three pixels left and up from its contact position.
    const int32_t at[2] = {asScannerObjectPositionX[kScannerNavMarkerContact] - 3,
                           asScannerObjectY[kScannerNavMarkerContact] - 3};
    Draw(kNrvBlips, 0, at);
  }
  // Drawn last, so the face lies over the blips.
  Draw(kNrvScannerFace, 0, Layout().anScannerFace);
}

// Shields show while front (or rear) x 11 / the type's maximum is above 0.
bool ShieldShows(int32_t shield, int32_t maximum) { return maximum > 0 && shield * 11 / maximum > 0; }

// Low means under half, without losing the odd unit to division: of 9, armour 4 is low and 5 is
// not.
bool ArmourLow(int32_t armour, int32_t maximum) { return armour * 2 < maximum; }

// Armour sides 0, 3, 2, 1 in frame order.
constexpr int kSideOfFrame[4] = {0, 3, 2, 1};

void LeftVdu() {
  if (anCockpitDamageState[1] != 0) return;
  const int16_t mode = get_mode(kLeftVdu);
  // A dead VDU shows static whatever its mode.
  if (stNrvCockpit.abVduDead[0] || mode == kVduModeStatic) {
    NrvDrawVduShape(0, &nrvDeadVduShapes[0], stNrvCockpit.anVduStatic[0]);
    return;
  }
  if (mode != kVduModeWeapons) return;
  const int32_t type = aeObjectTypeList[kPlayerSlot];
  // In this picture frame 2 is the hull, 0 and 1 the front and rear shields, and 3 to 6 the armour
  // sides.
  Draw(kNrvOwnShip, 2);
  // Low armour flashes: shown for five frames, hidden for five.
  if (nCurrentSpaceFrameValue % 10 <= 4) {
    for (int k = 0; k < 4; ++k) {
      const int side = kSideOfFrame[k];
      if (ArmourLow(aasShipArmor[kPlayerSlot][side], GetObjectTypeFieldAt(type, kOtArmour, side))) Draw(kNrvOwnShip, 3 + k);
    }
  }
  if (ShieldShows(aasShipShield[kPlayerSlot][0], GetObjectTypeFieldAt(type, kOtShield, 0))) Draw(kNrvOwnShip, 0);
  if (ShieldShows(aasShipShield[kPlayerSlot][1], GetObjectTypeFieldAt(type, kOtShield, 1))) Draw(kNrvOwnShip, 1);
}

// Returns the hull picture of an object type, loading it at first use, or null for a type out of
// range or a failed load. The range is the length of nrvTargetShapes.
NrvCockpitShape* TargetShape(int32_t type) {
  if (type < 0 || type >= 83) return nullptr;
  NrvCockpitShape* shape = &nrvTargetShapes[type];
  if (shape->pFrames != nullptr) return shape;
  char name[8];
  const bool capital = GetObjectTypeField(type, kOtClass) == kClassCapitalShip;
  // A capital ship of type 7 is "SH07", another type 7 would be "ST07"; the chunk number differs
  // as well.
  std::snprintf(name, sizeof name, "%s%02d", capital ? "SH" : "ST", static_cast<int>(type));
  if (NrvLoadCockpitShape(stNrvCockpit.pCockpitFile, name, capital ? 38 : 2, 5, shape) != 0) {
    NrvHoldDrawFailure(-1);
    return nullptr;
  }
  return shape;
}

void TargetDisplay() {
  const int32_t target = acShipTargetTable[kPlayerSlot];
  if (!NrvValidTarget(target)) return;
  const int32_t type = aeObjectTypeList[target];
  NrvCockpitShape* hull = TargetShape(type);
  if (hull == nullptr) return;
  const int32_t* at = Layout().anTargetHull;
  const int32_t x = at[0] + OffsetX();
  const int32_t y = at[1] + OffsetY();
  // Target pictures are ordered differently from the player's: 4 is the hull and 0 to 3 the armour
  // sides.
  NrvDrawCockpitFrame(hull, 4, x, y);
  if (nCurrentSpaceFrameValue % 10 <= 4) {
    for (int k = 0; k < 4; ++k) {
      const int side = kSideOfFrame[k];
      if (ArmourLow(aasShipArmor[target][side], GetObjectTypeFieldAt(type, kOtArmour, side))) {
        NrvDrawCockpitFrame(hull, k, x, y);
      }
    }
  }
  if (ShieldShows(aasShipShield[target][0], GetObjectTypeFieldAt(type, kOtShield, 0))) Draw(kNrvTargetShields, 0);
  if (ShieldShows(aasShipShield[target][1], GetObjectTypeFieldAt(type, kOtShield, 1))) Draw(kNrvTargetShields, 1);
}

void Portrait() {
  const int32_t portrait = nCommPortraitIndex;
  if (portrait < 0 || portrait >= kNrvCommPortraits) return;
  NrvCockpitShape* shape = &nrvCommShapes[portrait];
  // Runs on each draw but reads the file just once per portrait. Chunk numbers start at 1, so
  // portrait 0 is chunk 1.
  if (NrvLoadCockpitShape(stNrvCockpit.pCockpitFile, "WGMN", static_cast<uint32_t>(portrait + 1), 2, shape) != 0) {
    NrvHoldDrawFailure(-1);
    return;
  }
  NrvDrawVduShape(2, shape, 0);
  // The open mouth is a second frame laid over the face.
  if (stNrvCockpit.bMouthOpen) NrvDrawVduShape(2, shape, 1);
}

void RightVdu() {
  if (anCockpitDamageState[2] != 0) return;
  const int16_t mode = get_mode(kRightVdu);
  if (stNrvCockpit.abVduDead[1] || mode == kVduModeStatic) {
    NrvDrawVduShape(1, &nrvDeadVduShapes[1], stNrvCockpit.anVduStatic[1]);
  } else if (mode == kVduModeTarget) {
    TargetDisplay();
  } else if (mode == kVduModeVideo) {
    Portrait();
  }
}

// Scales value to a frame number, capped at the last frame: with 11 frames, 250 of 500 gives 5. An
// empty shape, a negative value or a maximum of 0 gives frame 0.
int32_t GaugeFrame(int slot, int64_t value, int64_t full) {
  const int64_t last = static_cast<int64_t>(nrvCockpitShapes[slot].nCount) - 1;
  if (last < 0 || full <= 0 || value < 0) return 0;
  return static_cast<int32_t>(Smaller(static_cast<int32_t>(value * last / full), static_cast<int32_t>(last)));
}

void Gauges() {
  const int32_t type = aeObjectTypeList[kPlayerSlot];
  const int32_t energyLast = static_cast<int32_t>(nrvCockpitShapes[kNrvEnergyGauge].nCount) - 1;
  // Energy counts as a percentage: with a last frame of 10, an energy of 55 shows frame 5.
  int32_t energy = energyLast * asShipWpnEnergyList[kPlayerSlot] / 100;
  if (energy < 0) energy = 0;
  Draw(kNrvEnergyGauge, Smaller(energy, energyLast));
  Draw(kNrvSpeedGauge, GaugeFrame(kNrvSpeedGauge, anShipSpeed[kPlayerSlot] / 256, GetObjectTypeField(type, kOtMaxSpeed)));
  const int32_t fuelLast = static_cast<int32_t>(nrvCockpitShapes[kNrvFuelGauge].nCount) - 1;
  const int32_t fuelFull = GetObjectTypeField(type, kOtFuel);
  const int32_t fuel = anShipFuelsTable[kPlayerSlot];
  int32_t fuelFrame = 0;
  if (fuel >= 0 && fuelFull > 0) {
    // The added 1 keeps frame 0 for a negative fuel value or a type without a maximum. With a last
    // frame of 14, half a tank shows frame 8, and a full one is capped at 14.
    fuelFrame = Smaller(static_cast<int32_t>(int64_t{fuel} * fuelLast / fuelFull) + 1, fuelLast);
  }
  Draw(kNrvFuelGauge, fuelFrame);
}

void Readouts() {
  // The text context is put back afterwards, so whatever the readout code selects does not reach
  // later text.
  TextContext* context = pCurTextContext;
  stNrvCockpit.bDrawingReadouts = 1;
  update_digital_readouts();
  stNrvCockpit.bDrawingReadouts = 0;
  pCurTextContext = context;
}

}  // namespace

int SdlDrawNrvCockpit() {
  if (stNrvCockpit.nModel < 0) return 0;
  stNrvCockpit.nDrawResult = 0;
  // Copied once, so the instruments of one frame share the same sway.
  stNrvCockpit.anDrawOffset[0] = nrvCockpitOffset[0];
  stNrvCockpit.anDrawOffset[1] = nrvCockpitOffset[1];
  Lights();
  Scanner();
  LeftVdu();
  RightVdu();
  Gauges();
  Readouts();
  return stNrvCockpit.nDrawResult;
}
