// Flight from the sticks: the dead zone, step readings of SDL axes, the four-button modes' extra
// axes by axes layout, the custom mode's axis bindings and throttle, the stick read again for
// in-between frames, the end of flight input and the remake's flight sample.
#include "port/input/joystick_flight.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "game/campaign/campaign_state.h"
#include "game/combat/weapons.h"
#include "game/flight/flight_model.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"
#include "game/input/input_queue.h"
#include "game/input/joystick_input.h"
#include "port/input/event_pump.h"
#include "port/input/joystick_buttons.h"
#include "port/input/joystick_slots.h"
#include "port/input/key_bindings.h"
#include "port/input/pad_bindings.h"
#include "port/input/rumble_gyro.h"
#include "remake/flight/nrv_flight.h"

// Turns stick and pad readings into the player's rotation input and speed, once per flight step
// and again for frames in between. In custom mode SdlTakeFlightStickSample first moves the stick
// steps into the two globals below, then SdlApplyJoystickFlightControls sums them with the bound
// axes and clears them; the other modes read the steps straight from aInputDevSamples.
// SdlLiveJoystickSteering follows the same mode rules but hands its turns to the caller and leaves
// the step's own state as it was. The turns last written are remembered, so that a released axis
// is brought back to zero once and then left alone.
int32_t g_nSdlPadStickX = 0;
int32_t g_nSdlPadStickY = 0;
int32_t g_anSdlPadTurns[kSdlPadTurnAxes] = {};
uint8_t g_bSdlTwoAxisModifierActive = 0;

namespace {

// The default calibration of a full-range axis with 9 steps: centre 32767, 3639 raw units a step
// and 32751 from the centre to either end.
constexpr int32_t kCentre = 32767;
// Nine of these make up kSpan exactly (9 x 3639 = 32751), so a fully pushed axis reads 9 steps.
constexpr int32_t kStep = 3639;
constexpr int32_t kSpan = 32751;
constexpr int32_t kLowest = kCentre - kSpan;   // 16
constexpr int32_t kHighest = kCentre + kSpan;  // 65518
constexpr int32_t kMostSteps = 9;
constexpr int32_t kAxisPositions = 65535;
constexpr uint32_t kSpeedRepeatMs = 33;

// Indexes into the turns arrays, in the order g_anSdlPadTurns keeps them.
enum : int32_t { kPitchTurn = 0, kYawTurn = 1, kRollTurn = 2 };

// These three zones are handled by dropping whole steps (see SdlGetJoystickDeadZoneSteps); other
// values reshape the position instead.
bool StandardDeadZone(int32_t zone) { return zone == 11 || zone == 22 || zone == 33; }

// The steps a stick leaves the dead zone at: 1 below 23 percent, else zone x 9 / 100 (2).
int32_t ExitSteps(int32_t zone) { return zone < 23 ? 1 : zone * 9 / 100; }

int32_t Clamp(int32_t value, int32_t low, int32_t high) {
  return value < low ? low : value > high ? high : value;
}

// One axis of the dead-zone reshaping: f from the centre, b to that side's end, a its step size.
int32_t ShapeAxis(int32_t value, int32_t centre, int32_t low, int32_t high, int32_t lowStep,
                  int32_t highStep) {
  // Positions inside the zone snap to the centre, and the rest of the travel is stretched so that
  // it starts at ExitSteps and still reaches the end. With zone 50, centre 32767, end 65518 and
  // step 3639, the zone is 16375 wide; a distance of 16376 becomes 4 x 3639 + 1 = 14557, just over
  // 4 steps.
  const int32_t zone = g_nSdlJoystickDeadZone;
  const bool below = value < centre;
  const int64_t a = below ? lowStep : highStep;
  const int64_t b = below ? static_cast<int64_t>(centre) - low : static_cast<int64_t>(high) - centre;
  const int64_t f = below ? static_cast<int64_t>(centre) - value : static_cast<int64_t>(value) - centre;
  int64_t l = zone * b / 100;
  // Even a zone of 0 swallows one raw unit around the centre.
  if (l < 2) l = 1;
  if (f <= l) return centre;
  const int64_t h = ExitSteps(zone);
  // l < b keeps the divisor above zero, f < b leaves a position at or past the end as it is, and h
  // * a < b keeps the stretched part rising.
  if (l < b && f < b && h * a < b) {
    const int64_t offset = h * a + (b - h * a) * (f - l) / (b - l);
    return static_cast<int32_t>(below ? centre - offset : centre + offset);
  }
  return value;
}

int32_t MaximumSpeed() { return GetObjectTypeField(*CampaignShipType(), kOtMaxSpeed); }

// Sets the speed to position / 65535 of the ship type's top speed. Taken in 64 bits: the 32-bit
// product overflowed once a top speed passed 128.
void SetSpeedFraction(int64_t position) {
  // Speeds here carry 8 fraction bits, hence the 256. Position 32767 with a top speed of 100 gives
  // a target of 12799, a little under 50 x 256.
  const int64_t target = position * MaximumSpeed() * 256 / kAxisPositions;
  // celerate is given a change, so the current speed is taken off the target.
  celerate(kPlayerSlot, static_cast<int32_t>(target - anShipSpeed[kPlayerSlot]));
}

// Writes a turn while it is non-zero and one zero after it is released. From then on the field is
// left alone, so an idle pad does not wipe out a turn that came from other input.
void WriteTurn(int16_t* field, int32_t value, int32_t* last) {
  if (value == 0 && *last == 0) return;
  *field = static_cast<int16_t>(value);
  *last = value;
}

// A raw joystick or an empty slot reads 0, the rest position.
int32_t ControllerAxis(int slot, SDL_GameControllerAxis axis) {
  return SdlSlotIsController(slot) ? SDL_GameControllerGetAxis(g_aSdlJoystickDevices[slot].pController, axis)
                                   : 0;
}

int32_t RawAxisCount(int slot) {
  return SdlSlotFilled(slot) ? SDL_JoystickNumAxes(g_aSdlJoystickDevices[slot].pJoystick) : 0;
}

// One step of the modes other than original and custom. Rotation fields are overwritten from the
// sample, while speed changes go through accelerate or the throttle.
void FourButtonStep(int slot, int32_t mode) {
  if (SdlSlotButtonHeld(slot, kSdlPadX)) your_afterburner();
  const InputDeviceSample& stick = aInputDevSamples[slot];
  if (mode == kSdlModeTwoAxis) {
    // While Y is held the main stick rolls and changes speed in place of steering. Forward is
    // negative y, so a sample of -9 accelerates by 4.
    if (SdlSlotButtonHeld(slot, kSdlPadY)) {
      g_bSdlTwoAxisModifierActive = 1;
      stRotationInput.pitch = 0;
      stRotationInput.yaw = 0;
      stRotationInput.roll = static_cast<int16_t>(stick.x);
      accelerate(-(stick.y / 2));
    } else if (g_bSdlTwoAxisModifierActive) {
      // Runs in the one step after Y is released: roll is stopped and the stick's present position
      // is put back into yaw and pitch.
      g_bSdlTwoAxisModifierActive = 0;
      stRotationInput.roll = 0;
      stRotationInput.yaw = static_cast<int16_t>(SdlScaleJoystickTurn(stick.x));
      stRotationInput.pitch = static_cast<int16_t>(SdlScaleJoystickTurn(-stick.y));
    }
    // Two-axis mode ends here, so extra axes and the axes layout have no effect on it.
    return;
  }
  int32_t first = 0;
  int32_t second = 0;
  const int count = SdlReadExtraJoystickAxes(&first, &second);
  if (count == 0) return;
  const bool two = count == 2;
  const int16_t e = static_cast<int16_t>(SdlNormalizeFlightAxis(first));
  // Halved like the modifier's speed steps, so full deflection changes speed by 4 a step.
  const int32_t f = two ? SdlNormalizeFlightAxis(second) / 2 : 0;
  const int16_t stickX = static_cast<int16_t>(stick.x);
  const int16_t scaledE = static_cast<int16_t>(SdlScaleJoystickTurn(e));
  // The layout decides what the extra axes do. In 0, 3 and 6 the first one rolls; in 1, 2 and 5 it
  // yaws and the main stick's x rolls instead. A second axis accelerates in 0 and 1 and sets the
  // speed outright in 2 and 3.
  switch (g_eSdlJoystickAxesMode) {
    case 0:
      stRotationInput.roll = e;
      if (two) accelerate(-f);
      break;
    case 1:
      stRotationInput.roll = stickX;
      stRotationInput.yaw = scaledE;
      if (two) accelerate(-f);
      break;
    case 2:
      stRotationInput.roll = stickX;
      stRotationInput.yaw = scaledE;
      if (two) SdlApplyLinearThrottle(second);
      break;
    case 3:
      stRotationInput.roll = e;
      if (two) SdlApplyLinearThrottle(second);
      break;
    case 4:
      // A controller's second extra axis is the vertical one and serves as throttle; a raw
      // joystick uses its first extra axis.
      SdlApplyLinearThrottle(two && SdlSlotIsController(slot) ? second : first);
      break;
    case 5:
      stRotationInput.roll = stickX;
      stRotationInput.yaw = scaledE;
      break;
    case 6:
      stRotationInput.roll = e;
      break;
    default:
      break;
  }
}

// Held speed keys repeat every 33 ms once their first due time (250 ms after the press) came.
void RepeatSpeedKeys(int slot) {
  // Walks all pad controls, so two controls bound to the same speed action each keep their own
  // repeat time.
  const uint32_t now = SDL_GetTicks();
  for (int code = 0; code < kSdlPadControlCount; ++code) {
    const SdlPadBinding& binding = g_aSdlPadBindings[code];
    if (binding.nKind != kSdlPadBindAction ||
        (binding.nIndex != kSdlActionSpeedUp && binding.nIndex != kSdlActionSlowDown)) {
      continue;
    }
    // The signed difference survives the wrap of the 32-bit tick count: with now at 4294967290 and
    // a due time of 5 it is -11, so the key is not yet due.
    if (!SdlPadControlHeld(slot, code) || static_cast<int32_t>(now - g_adwSdlPadRepeats[code]) < 0) {
      continue;
    }
    // The game's own key for the action is queued, whatever key the player has bound to it.
    SdlQueueScanCodePress(SdlTranslateScanCode(g_aSdlKeyActions[binding.nIndex].nGameKey));
    // Counted from now and not from the old due time, so a late step does not cause a burst of
    // catch-up presses.
    g_adwSdlPadRepeats[code] = now + kSpeedRepeatMs;
  }
}

// The custom mode's axis bindings as the rotation input takes them: pitch and yaw held within
// -9..9 and scaled for mouse-like turning, roll held only; the speed sum and throttle as summed.
struct PadTurns {
  int32_t pitch;
  int32_t yaw;
  int32_t roll;
  int32_t speed;
  int32_t throttle;  // -1 when no throttle is bound
};

// Shared by the flight step, which passes the stored stick steps, and the in-between read, which
// passes fresh ones. It sums into locals and leaves writing the turns to the caller.
PadTurns BoundTurns(int slot, int32_t stickX, int32_t stickY) {
  int32_t turns[kSdlPadTurnAxes] = {0, 0, 0};
  PadTurns bound{0, 0, 0, 0, -1};
  SdlAddPadAxes(slot, stickX, stickY, turns, &bound.speed, &bound.throttle);
  // Clamped before scaling: two axes bound to pitch that both read 9 sum to 18, are held to 9 and
  // become 5 under mouse turning.
  bound.pitch = SdlScaleJoystickTurn(Clamp(turns[kPitchTurn], -kMostSteps, kMostSteps));
  bound.yaw = SdlScaleJoystickTurn(Clamp(turns[kYawTurn], -kMostSteps, kMostSteps));
  bound.roll = Clamp(turns[kRollTurn], -kMostSteps, kMostSteps);
  return bound;
}

void CustomStep(int slot) {
  if (SdlPadActionHeld(slot, g_nSdlPadAfterburner)) your_afterburner();
  const PadTurns bound = BoundTurns(slot, g_nSdlPadStickX, g_nSdlPadStickY);
  WriteTurn(&stRotationInput.pitch, bound.pitch, &g_anSdlPadTurns[kPitchTurn]);
  WriteTurn(&stRotationInput.yaw, bound.yaw, &g_anSdlPadTurns[kYawTurn]);
  WriteTurn(&stRotationInput.roll, bound.roll, &g_anSdlPadTurns[kRollTurn]);
  // Clamped first, then halved towards zero, so a sum of 18 gives 4 and a sum of 1 gives no
  // change.
  if (bound.speed != 0) accelerate(Clamp(bound.speed, -kMostSteps, kMostSteps) / 2);
  // The throttle sets an absolute speed, so it comes after the relative change above. Position 0
  // is a valid reading and means stop, which is why -1 marks an unbound throttle.
  if (bound.throttle >= 0) SetSpeedFraction(bound.throttle);
  RepeatSpeedKeys(slot);
  // Each latch runs down by one a step; the test stops the unsigned byte from wrapping from 0 to
  // 255.
  for (uint8_t& latch : g_abSdlPadLatches) {
    if (latch > 0) --latch;
  }
  // The steps are used up here, so a step without a new sample does not steer with the old one.
  g_nSdlPadStickX = 0;
  g_nSdlPadStickY = 0;
}

// Zero counts as positive, which does no harm because its only caller multiplies the sign by a
// magnitude of 0.
int32_t Sign(int32_t value) { return value < 0 ? -1 : 1; }

}  // namespace

// Maps 0..9 steps to 0..5: 9 gives 49 / 9 = 5, 5 gives 3 and 1 still gives 1. The sign is taken
// off first because adding 4 to a negative number would round the two directions differently.
int32_t SdlScaleJoystickTurn(int32_t turn) {
  if (!g_bSdlJoystickMouseTurning) return turn;
  return Sign(turn) * ((5 * std::abs(turn) + 4) / 9);
}

// The highest step count that still reads as rest: 11, 22 and 33 give 0, 1 and 2. For other zones
// it is one below ExitSteps, so a reshaped position just outside the zone passes; zone 50 gives 3
// against 4.
int32_t SdlGetJoystickDeadZoneSteps() {
  const int32_t zone = g_nSdlJoystickDeadZone;
  if (StandardDeadZone(zone)) return zone / 11 - 1;
  return zone < 23 ? 0 : zone * 9 / 100 - 1;
}

void SdlShapeJoystickDeadZone(int32_t* x, int32_t* y) {
  // Standard zones leave the raw position untouched, as they are applied later to the step count.
  if (StandardDeadZone(g_nSdlJoystickDeadZone)) return;
  *x = ShapeAxis(*x, nJoystickCentreX, nStickMinimumPositionX, nStickMaxX, nCurrentJoystickLeftScale,
                 nJoystickRightScale);
  *y = ShapeAxis(*y, nJoystickCentreY, nStickMinimumPositionY, nStickMaxY, nJoystickUpScale,
                 nJoystickDownScaleValue);
}

int32_t SdlNormalizeFlightAxis(int32_t value) {
  const int32_t zone = g_nSdlJoystickDeadZone;
  // Moves SDL's -32768..32767 to 0..65535. SDL's 0 lands on 32768, one unit above kCentre, and
  // still reads as 0 steps.
  int64_t c = static_cast<int64_t>(value) + 32768;
  if (!StandardDeadZone(zone)) {
    const int64_t f = c > kCentre ? c - kCentre : kCentre - c;
    // The same reshaping as ShapeAxis, worked on the default calibration in place of the game's.
    int64_t d = static_cast<int64_t>(zone) * kSpan / 100;
    if (d < 2) d = 1;
    const int64_t g = ExitSteps(zone);
    if (f <= d) {
      c = kCentre;
    } else if (d <= kSpan - 1 && f <= kSpan - 1 && g <= kMostSteps - 1) {
      // With zone 50 an SDL value of 16375 lies 16376 from the centre, becomes 14557 and reads as
      // 4 steps; one unit less reads as 0.
      const int64_t offset = g * kStep + (kSpan - g * kStep) * (f - d) / (kSpan - d);
      c = c > kCentre ? kCentre + offset : kCentre - offset;
    }
  }
  // Holds the ends to 16 and 65518, so that neither side can exceed 9 steps.
  c = c < kLowest ? kLowest : c > kHighest ? kHighest : c;
  const int64_t n = (c > kCentre ? c - kCentre : kCentre - c) / kStep;
  // With zone 22 a value of 7000 is 1 step and reads 0, while 7278 reaches 2 steps and reads 2.
  if (n <= SdlGetJoystickDeadZoneSteps()) return 0;
  return static_cast<int32_t>(c > kCentre ? n : -n);
}

int SdlReadJoystickTrigger(int slot, int which) {
  if (!SdlSlotIsController(slot)) return 0;
  const bool right = which == 0;
  const int32_t value =
      ControllerAxis(slot, right ? SDL_CONTROLLER_AXIS_TRIGGERRIGHT : SDL_CONTROLLER_AXIS_TRIGGERLEFT);
  // Reading also updates the stored bit, so the answer depends on earlier reads: 10000 counts as
  // held only if the trigger was already held.
  return SdlUpdateTriggerBit(&g_aSdlJoystickDevices[slot].cTriggerPolled,
                             right ? kSdlRightTriggerBit : kSdlLeftTriggerBit, value)
             ? 1
             : 0;
}

// Tries the active device's own extra axes first and falls back to the other slot's main stick.
// Callers must go by the count, since an output beyond it is not written.
int SdlReadExtraJoystickAxes(int32_t* first, int32_t* second) {
  const int slot = SdlActiveJoystickSlot();
  if (slot < 0) return 0;
  if (SdlSlotIsController(slot)) {
    SDL_GameController* controller = g_aSdlJoystickDevices[slot].pController;
    if (SDL_GameControllerHasAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX)) {
      *first = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX);
      if (!SDL_GameControllerHasAxis(controller, SDL_CONTROLLER_AXIS_RIGHTY)) return 1;
      *second = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTY);
      return 2;
    }
  } else if (RawAxisCount(slot) > 2) {
    *first = SdlSlotAxis(slot, 2);
    if (RawAxisCount(slot) < 4) return 1;
    *second = SdlSlotAxis(slot, 3);
    return 2;
  }
  // With two slots, 1 - slot names the other one.
  const int other = 1 - slot;
  if (!SdlSlotFilled(other)) return 0;
  *first = SdlSlotAxis(other, 0);
  *second = SdlSlotAxis(other, 1);
  return 2;
}

// Turns the axis round: fully forward (-32768) gives 65535, the top speed, and fully back (32767)
// gives 0.
void SdlApplyLinearThrottle(int32_t value) { SetSpeedFraction(32767 - static_cast<int64_t>(value)); }

void SdlAddPadAxes(int slot, int32_t stickX, int32_t stickY, int32_t turns[kSdlPadTurnAxes],
                   int32_t* speed, int32_t* throttle) {
  if (!SdlSlotFilled(slot)) return;
  const bool controller = SdlSlotIsController(slot);
  if (!controller && SdlRawJoysticksIgnored()) return;
  bool rollAndSpeed = false;
  // Looked up before any axis is summed, because the held modifier changes the meaning of all
  // bindings, including those with lower codes.
  for (int code = 0; code < kSdlPadControlCount && !rollAndSpeed; ++code) {
    rollAndSpeed = g_aSdlPadBindings[code].nKind == kSdlPadBindRollAndSpeed && SdlPadControlHeld(slot, code);
  }
  int32_t first = 0;
  int32_t second = 0;
  const int extra = SdlReadExtraJoystickAxes(&first, &second);
  bool throttleTaken = false;
  for (int code = 0; code < kSdlPadControlCount; ++code) {
    const SdlPadBinding& binding = g_aSdlPadBindings[code];
    if (binding.nKind != kSdlPadBindAxis) continue;
    // Codes from kSdlPadFirstRaw on belong to raw joysticks and the lower ones to controllers;
    // bindings for the other kind of device are passed over.
    if ((code >= kSdlPadFirstRaw) == controller) continue;
    // Each axis is read twice over: e in steps for turning and speed, p as a position from 0 for
    // the throttle.
    int32_t e = 0;
    int32_t p = 0;
    if (code == kSdlPadLeftTrigger || code == kSdlPadRightTrigger) {
      const int32_t value = ControllerAxis(
          slot, code == kSdlPadLeftTrigger ? SDL_CONTROLLER_AXIS_TRIGGERLEFT : SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
      e = SdlNormalizeFlightAxis(value);
      // A trigger runs from 0 to 32767, so it is doubled to cover nearly the whole throttle range,
      // up to 65534.
      p = value > 0 ? 2 * value : 0;
    } else if (code == kSdlPadLeftStickX || code == kSdlPadAxis1) {
      // The main stick's steps come from the caller, but a throttle on it needs the finer raw
      // position, which is read afresh.
      e = stickX;
      p = SdlSlotAxis(slot, 0) + 32768;
    } else if (code == kSdlPadLeftStickY || code == kSdlPadAxis1 + 1) {
      // SDL's y grows towards the player, so both readings are turned round to make forward
      // positive.
      e = -stickY;
      p = 32767 - SdlSlotAxis(slot, 1);
    } else if (code == kSdlPadRightStickX) {
      if (extra < 1) continue;
      e = SdlNormalizeFlightAxis(first);
      p = first + 32768;
    } else if (code == kSdlPadRightStickY) {
      if (extra < 2) continue;
      e = -SdlNormalizeFlightAxis(second);
      p = 32767 - second;
    } else {
      const int axis = code - kSdlPadAxis1;
      // A binding may name an axis this joystick does not have; it then adds nothing.
      if (axis >= RawAxisCount(slot)) continue;
      const int32_t value = SdlSlotAxis(slot, axis);
      // axis-4, axis-6 and axis-8 count the other way, like the main stick's y.
      const bool inverted = axis % 2 == 1;
      e = inverted ? -SdlNormalizeFlightAxis(value) : SdlNormalizeFlightAxis(value);
      p = inverted ? 32767 - value : value + 32768;
    }
    int32_t function = binding.nIndex;
    // While the modifier is held, yaw bindings roll and pitch bindings change speed; roll, speed
    // and throttle bindings keep their meaning.
    if (rollAndSpeed && function == kSdlPadYaw) function = kSdlPadRoll;
    else if (rollAndSpeed && function == kSdlPadPitch) function = kSdlPadSpeed;
    const int32_t signedStep = e * binding.nSign;
    switch (function) {
      case kSdlPadPitch: turns[kPitchTurn] += signedStep; break;
      case kSdlPadYaw: turns[kYawTurn] += signedStep; break;
      case kSdlPadRoll: turns[kRollTurn] += signedStep; break;
      case kSdlPadSpeed: *speed += signedStep; break;
      case kSdlPadThrottle:
        // Positions cannot be summed sensibly, so the lowest bound code wins. A negative sign
        // mirrors it: 10000 becomes 55535.
        if (!throttleTaken) *throttle = binding.nSign < 0 ? kAxisPositions - p : p;
        throttleTaken = true;
        break;
      default:
        break;
    }
  }
}

void SdlApplyJoystickFlightControls() {
  // Set even when no device steers; SdlLiveJoystickSteering gives no turns until this has run.
  g_bSdlJoystickSpaceflightActive = 1;
  const bool remake = SdlNrvFlightActive() != 0;
  const int32_t slot = nCurrentActiveInputDevice;
  const bool flying = SdlSpaceflightInputActive() != 0 || remake;
  if (g_eSdlJoystickMode != kSdlModeOriginal && flying && slot >= 0 && slot < kSdlJoystickSlots) {
    int32_t mode = g_eSdlJoystickMode;
    // In the remake custom mode flies as four-axis mode, so the pad's axis bindings are not used
    // there.
    if (remake && mode == kSdlModeCustom) mode = kSdlModeFourAxis;
    if (mode == kSdlModeCustom) {
      CustomStep(slot);
    } else {
      FourButtonStep(slot, mode);
    }
  }
  // Outside the test above, so rumble is kept up to date in original mode and without a device
  // too.
  SdlUpdateJoystickRumble();
}

void SdlTakeFlightStickSample() {
  const int32_t slot = nCurrentActiveInputDevice;
  if (g_eSdlJoystickMode != kSdlModeCustom || !SdlSpaceflightInputActive() || slot < 0 ||
      slot >= kSdlJoystickSlots) {
    return;
  }
  // Has to run before the flight step, which uses these up. The sample is zeroed so the same
  // deflection does not steer twice, once through the game and once through the bindings.
  g_nSdlPadStickX = aInputDevSamples[slot].x;
  g_nSdlPadStickY = aInputDevSamples[slot].y;
  aInputDevSamples[slot].x = 0;
  aInputDevSamples[slot].y = 0;
}

int SdlLiveJoystickSteering(int32_t* pitch, int32_t* yaw) {
  const int slot = SdlActiveJoystickSlot();
  // A zero scale in any direction counts as no calibration and ends the read before the steps are
  // worked out.
  if (slot < 0 || !g_bSdlJoystickSpaceflightActive || !SdlSpaceflightInputActive() ||
      SdlNrvFlightActive() || nCurrentJoystickLeftScale == 0 || nJoystickRightScale == 0 ||
      nJoystickUpScale == 0 || nJoystickDownScaleValue == 0) {
    return 0;
  }
  SdlJoystickDevice& device = g_aSdlJoystickDevices[slot];
  // Trigger reads below change these bits. They are put back at the end, so that extra frames do
  // not disturb the hysteresis seen by the flight steps.
  const uint8_t triggers = device.cTriggerPolled;
  if (SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_JoystickUpdate();
  int32_t stepX = 0;
  int32_t stepY = 0;
  CalibratedJoystickSteps(SdlSlotAxis(slot, 0) + 32768, SdlSlotAxis(slot, 1) + 32768, &stepX, &stepY);
  int result = 0;
  const int32_t mode = g_eSdlJoystickMode;
  if (mode == kSdlModeCustom) {
    const PadTurns bound = BoundTurns(slot, stepX, stepY);
    // A zero is also reported while the last flight step's turn was not zero, so that letting go
    // of the stick shows at once.
    if (bound.pitch != 0 || g_anSdlPadTurns[kPitchTurn] != 0) {
      *pitch = bound.pitch;
      result = 1;
    }
    if (bound.yaw != 0 || g_anSdlPadTurns[kYawTurn] != 0) {
      *yaw = bound.yaw;
      result = 1;
    }
  } else if (mode == kSdlModeTwoAxis && SdlSlotButtonHeld(slot, kSdlPadY)) {
    *pitch = 0;
    *yaw = 0;
    // With Y held the stick rolls and changes speed, so steering is held at zero as in
    // FourButtonStep.
    result = 1;
  } else if (mode == kSdlModeOriginal &&
             (SdlSlotButtonHeld(slot, kSdlPadB) || SdlReadJoystickTrigger(slot, 1)) &&
             aeSpecialManeuvers[kPlayerSlot] != kSpecialAfterburner) {
    // In original mode B or the left trigger leaves both outputs unwritten, except during the
    // afterburner manoeuvre.
    result = 0;
  } else {
    // A centred stick still writes its zeros if the previous flight input was turned or the
    // modifier was active in the last step.
    if (stepX != 0 || stepY != 0 || stPreviousFlightInput.x != 0 || stPreviousFlightInput.y != 0 ||
        g_bSdlTwoAxisModifierActive) {
      *yaw = SdlScaleJoystickTurn(stepX);
      *pitch = SdlScaleJoystickTurn(-stepY);
      result = 1;
    }
    const int32_t layout = g_eSdlJoystickAxesMode;
    int32_t first = 0;
    int32_t second = 0;
    // In these layouts the main stick's x rolls, so the yaw written above is replaced by the first
    // extra axis; pitch stays with the stick.
    if (mode == kSdlModeFourAxis && (layout == 1 || layout == 2 || layout == 5) &&
        SdlReadExtraJoystickAxes(&first, &second) > 0) {
      *yaw = SdlScaleJoystickTurn(SdlNormalizeFlightAxis(first));
      result = 1;
    }
  }
  device.cTriggerPolled = triggers;
  return result;
}

void SdlEndJoystickSpaceflight() {
  // Stops the in-between steering until the next SdlApplyJoystickFlightControls.
  g_bSdlJoystickSpaceflightActive = 0;
  SdlResetPadFlightState();
  SdlResetRumbleQueue();
  SdlStopJoystickRumble();
  SdlEnableJoystickGyros(0);
}

void SdlResetPadFlightState() {
  g_bSdlTwoAxisModifierActive = 0;
  std::memset(g_abSdlPadLatches, 0, sizeof g_abSdlPadLatches);
  std::memset(g_adwSdlPadRepeats, 0, sizeof g_adwSdlPadRepeats);
  // A turn left over here would make WriteTurn put a stray zero into the next flight's rotation.
  std::memset(g_anSdlPadTurns, 0, sizeof g_anSdlPadTurns);
  g_nSdlPadStickX = 0;
  g_nSdlPadStickY = 0;
}

int SdlReadNrvJoystickFlightSample(InputDeviceSample* sample) {
  if (SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_JoystickUpdate();
  SdlRefreshJoysticks();
  if (SdlActiveJoystickSlot() < 0) {
    // Takes the first filled slot when the active device is gone, or -1 when neither holds one.
    nCurrentActiveInputDevice = SdlSlotFilled(0) ? 0 : SdlSlotFilled(1) ? 1 : -1;
  }
  const int slot = SdlActiveJoystickSlot();
  // A null sample is refused only now, so the call still refreshes the devices and picks the
  // active one.
  if (slot < 0 || sample == nullptr) return 0;
  // Both triggers are read before the tests below, since || would skip the read while the button
  // is held and leave the stored bit out of date.
  const bool right = SdlReadJoystickTrigger(slot, 0) != 0;
  const bool left = SdlReadJoystickTrigger(slot, 1) != 0;
  int32_t bits = 0;
  if (SdlSlotButtonHeld(slot, 0) || right) bits |= 1;
  if (SdlSlotButtonHeld(slot, 1) || left) bits |= 2;
  if (SdlSlotButtonHeld(slot, 2)) bits |= 4;
  if (SdlSlotButtonHeld(slot, 3)) bits |= 8;
  *sample = InputDeviceSample{SdlNormalizeFlightAxis(SdlSlotAxis(slot, 0)),
                              SdlNormalizeFlightAxis(SdlSlotAxis(slot, 1)), bits};
  // Kept so that FourButtonStep, which reads this array, steers with the same steps the caller
  // received.
  aInputDevSamples[slot] = *sample;
  return 1;
}
