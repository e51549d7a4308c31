// Reading the player's input for a flight frame: held navigation keys, queued keys, mouse
// buttons, pointer steering and the joystick, into the rotation input and the current key;
// and the rotation rates the input gives.
#include <cstdint>
#include <cstring>

#include "game/campaign/campaign_state.h"
#include "game/cockpit/cockpit.h"
#include "game/combat/weapons.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"
#include "game/flight/screen_services.h"
#include "game/flight/space_flight.h"
#include "game/input/input_queue.h"
#include "game/input/mouse_cursor.h"
#include "game/music/music_scripts.h"
#include "game/render/projection.h"
#include "game/render/viewport.h"
#include "port/editions/translations.h"
#include "port/input/joystick_buttons.h"
#include "port/input/joystick_flight.h"
#include "port/program_entry.h"
#include "remake/flight/nrv_flight.h"

// Turns held keys, queued events, mouse and joystick into three deflections and one current key,
// then into the player's rotation rates. get_player_input samples the joystick and queues it;
// player_input saves last frame's state, applies held keys and button state, then drains the
// queue, so a later source overrides an earlier one. players_flight_dynamics reads the resulting
// deflections and so belongs after player_input. Everything passes through the globals below, and
// bit 7 of the key bytes means that no key is active.
RotationInput stRotationInput = {0, 0, 0};
RotationInput stPreviousRotationInput = {0, 0, 0};
uint8_t bCurrentKey = kNoKey;
uint8_t cPreviousKey = kNoKey;
uint16_t wCurrentInputModifiers = 0;
int32_t bMouseCursorVisible = 0;
int32_t bMouseAfterburnerControl = 0;
int16_t nMouseYawInput = 0;
int16_t nMousePitchInput = 0;
// An offset of 40 pixels passes 10 and 37 and gives 2. Six thresholds yield at most 6, so the full
// 8 comes only from the edge test in HandlePointer.
const int16_t asMouseYawThresholds[kMouseThresholdCount] = {10, 37, 52, 57, 62, 1070};
const int16_t asMousePitchThresholds[kMouseThresholdCount] = {5, 18, 27, 35, 38, 1040};
uint8_t bAfterburnerButtonLatched = 0;
uint32_t dwLastSecondaryButtonPress = 0;
// Twenty ticks of a 60 Hz counter are a third of a second.
int32_t nInputTickScale = 20;
InputDeviceSample stLastPolledFlightInput = {0, 0, 0};
InputDeviceSample stPreviousFlightInput = {0, 0, 0};
uint8_t bFlightRollLatch = 0;
uint8_t bInputPollingGuard = 0;

namespace {

constexpr uint16_t kModifierSecondary = 0x0004;
constexpr uint16_t kKeyedEvent = 5;  // a key event whose code travels in x
constexpr int16_t kStickFrame = 2;   // the pointer frame while it steers
constexpr int16_t kMouseLimit = 8;
constexpr int16_t kEdgeMargin = 4;
constexpr int16_t kKeyFullDeflection = 9;
constexpr int32_t kButtonPrimary = 1;
constexpr int32_t kButtonSecondary = 2;
constexpr int32_t kButtonBoth = 3;

// A game key held on the keyboard, or by a pad control bound to its action (the pad's held
// actions never enter the key-state table: their presses reach the queue as taps).
bool Down(uint8_t key) { return abInputKeyStateArray[key] != 0 || SdlPadHoldsGameKey(key) != 0; }
bool ShiftDown() { return Down(kKeyLeftShift) || Down(kKeyRightShift); }

bool IsDirectionKey(uint8_t key) {
  switch (key) {
    case kKeyHome:
    case kKeyUp:
    case kKeyPageUp:
    case kKeyLeft:
    case kKeyRight:
    case kKeyEnd:
    case kKeyDown:
    case kKeyPageDown:
      return true;
    default:
      return false;
  }
}

// Ctrl as the port reports it in flight: not held while one of the eight direction keys is
// handled, so the arrows steer with Ctrl held and their volume chords are not reached.
bool ControlForKey(uint8_t key) { return Down(kKeyCtrl) && !IsDirectionKey(key); }

// The direction the held navigation keys give, from the game's key-state table (which the
// event pump fills through the key bindings), as a keypad scan code; 0 for none.
uint8_t HeldNavigationKey() {
  if (Down(kKeyHome)) return kKeyHome;
  if (Down(kKeyPageUp)) return kKeyPageUp;
  if (Down(kKeyEnd)) return kKeyEnd;
  if (Down(kKeyPageDown)) return kKeyPageDown;
  // Roll keys are tested before the plain arrows, so a held roll key hides a held arrow here.
  // Comma and period are reported as Insert and Delete.
  if (Down(kKeyInsert) || Down(kKeyComma)) return kKeyInsert;
  if (Down(kKeyDelete) || Down(kKeyPeriod)) return kKeyDelete;
  if (Down(kKeyPad5)) return kKeyPad5;
  // Two arrows merge into a diagonal: Up with Left gives Home, which process_player_input splits
  // again into pitch and yaw. Up wins over Down, and Left over Right.
  if (Down(kKeyUp)) return Down(kKeyLeft) ? kKeyHome : Down(kKeyRight) ? kKeyPageUp : kKeyUp;
  if (Down(kKeyDown)) return Down(kKeyLeft) ? kKeyEnd : Down(kKeyRight) ? kKeyPageDown : kKeyDown;
  if (Down(kKeyLeft)) return kKeyLeft;
  if (Down(kKeyRight)) return kKeyRight;
  return 0;
}

// player_input zeroes an axis when none of its keys is held. The four diagonal keys count for both
// pitch and yaw.
bool PitchKeyHeld() {
  return Down(kKeyUp) || Down(kKeyDown) || Down(kKeyHome) || Down(kKeyPageUp) || Down(kKeyEnd) ||
         Down(kKeyPageDown);
}
bool YawKeyHeld() {
  return Down(kKeyLeft) || Down(kKeyRight) || Down(kKeyHome) || Down(kKeyPageUp) ||
         Down(kKeyEnd) || Down(kKeyPageDown);
}
bool RollKeyHeld() {
  return Down(kKeyInsert) || Down(kKeyComma) || Down(kKeyDelete) || Down(kKeyPeriod);
}

// One step of a key deflection toward direction (+1 or -1).
void Step(int16_t* deflection, int direction) {
  // A reversal passes through zero first: 6 stepped toward -1 becomes 0 now and -1 on the next
  // step.
  if (*deflection * direction < 0) {
    *deflection = 0;
    return;
  }
  int magnitude = *deflection * direction;
  // Shift skips the build-up. A fresh press then gives 10, and holding the key gives 8.
  if (ShiftDown()) magnitude = kKeyFullDeflection;
  // Without Shift the value climbs by one per step to 9. From there it drops to 8 while last frame
  // had a key and climbs again, so a held key hovers between 8 and 9; only a step after a keyless
  // frame reaches 10.
  if (magnitude <= 8) {
    ++magnitude;
  } else if ((cPreviousKey & kNoKey) != 0) {
    ++magnitude;
  } else {
    --magnitude;
  }
  *deflection = static_cast<int16_t>(magnitude * direction);
}

int32_t Clamped(int32_t value) {
  return value < 0 ? 0 : value > kVolumeSettingMax ? kVolumeSettingMax : value;
}

void ChangeEffectsVolume(int32_t step) {
  SetVolumeSetting(&nSfxVolumeSetting, Clamped(nSfxVolumeSetting + step), "SFX VOLUME: %d.",
                   SetSoundEffectsVolume);
}

void ChangeMusicVolume(int32_t step) {
  SetVolumeSetting(&nMusicVolumeSetting, Clamped(nMusicVolumeSetting + step), "MUSIC VOLUME: %d.",
                   SetMusicStreamVolume);
}

// Returns false when the key handling ends (the music chord).
bool ApplyNavigation(uint8_t key, bool control) {
  // Keys take over from the pointer. player_input reads held keys only while this is 0, so leaving
  // it set would stop a held key from repeating.
  bMouseCursorVisible = 0;
  switch (key) {
    case kKeyUp:
      if (control) {
        ChangeEffectsVolume(1);
      } else {
        Step(&stRotationInput.pitch, 1);
      }
      return true;
    case kKeyDown:
      if (control) {
        ChangeEffectsVolume(-1);
      } else {
        Step(&stRotationInput.pitch, -1);
      }
      return true;
    case kKeyLeft:
      if (!control) {
        Step(&stRotationInput.yaw, -1);
        return true;
      }
      ChangeMusicVolume(-1);
      return false;
    case kKeyRight:
      if (!control) {
        Step(&stRotationInput.yaw, 1);
        return true;
      }
      ChangeMusicVolume(1);
      return false;
    case kKeyComma:
    case kKeyInsert:
      Step(&stRotationInput.roll, -1);
      return true;
    case kKeyPeriod:
    case kKeyDelete:
      Step(&stRotationInput.roll, 1);
      return true;
    default:
      return true;
  }
}

int32_t PayloadOf(const InputEventRecord& record) {
  int32_t value = 0;
  // The payload is a byte array; copying avoids reading it through a misaligned or wrongly typed
  // pointer.
  std::memcpy(&value, record.abPayload, sizeof value);
  return value;
}

// Counts the thresholds reached and gives the result the sign of the offset: -40 on the yaw table
// becomes -2.
int16_t MouseDeflection(int32_t offset, const int16_t* thresholds) {
  const int32_t magnitude = offset < 0 ? -offset : offset;
  int16_t steps = 0;
  for (int i = 0; i < kMouseThresholdCount; ++i) {
    if (thresholds[i] <= magnitude) ++steps;
  }
  if (steps > kMouseLimit) steps = kMouseLimit;
  return static_cast<int16_t>(offset < 0 ? -steps : steps);
}

void ViewCentre(int16_t* x, int16_t* y) {
  *x = nCurrentViewCenterPosX;
  *y = nCurrentViewCenterPosY;
}

void HandleButton(const InputEventRecord& record) {
  switch (PayloadOf(record)) {
    case kButtonPrimary:
      bCurrentKey = kKeySpace;
      // Primary pressed with secondary held means Enter, except during the afterburner, where
      // secondary is already in use and the guns fire instead.
      if ((wCurrentInputModifiers & kModifierSecondary) != 0) {
        if (aeSpecialManeuvers[kPlayerSlot] == kSpecialAfterburner) {
          fire_players_lasers();
        } else {
          bCurrentKey = kKeyEnter;
        }
      }
      break;
    case kButtonSecondary:
      // A second press inside the window starts the afterburner: with the last event at tick 100,
      // tick 115 counts and tick 120 does not. The unsigned difference stays right when the
      // counter wraps. The latch blocks another start until player_input sees both buttons up.
      if (!bAfterburnerButtonLatched &&
          static_cast<uint32_t>(nTickCount60Hz) - dwLastSecondaryButtonPress <
              static_cast<uint32_t>(nInputTickScale)) {
        bCurrentKey = kKeyTab;
        bAfterburnerButtonLatched = 1;
      }
      // Keeps an afterburner that was active last frame going.
      if (cPreviousKey == kKeyTab) bCurrentKey = kKeyTab;
      break;
    case kButtonBoth:
      bCurrentKey = kKeyEnter;
      break;
    default:
      break;
  }
  // Taken after the test above, which needs the previous time, and for every button event, primary
  // ones included.
  dwLastSecondaryButtonPress = static_cast<uint32_t>(nTickCount60Hz);
}

void HandleJoystick(bool noRollKey) {
  bMouseCursorVisible = 0;
  bMouseAfterburnerControl = 0;
  // The queued event carries no buttons, so the whole sample is read from here and not from the
  // record.
  const InputDeviceSample& stick = stLastPolledFlightInput;
  const bool afterburning = aeSpecialManeuvers[kPlayerSlot] == kSpecialAfterburner;
  const bool first = (stick.nButtons & 1) != 0;
  const bool second = (stick.nButtons & 2) != 0;
  if (first && second) {
    if (afterburning) {
      fire_players_lasers();
    } else {
      bCurrentKey = kKeyEnter;
    }
  } else if (first) {
    fire_players_lasers();
  }
  // With the second button held the stick rolls and works the throttle, leaving yaw and pitch as
  // they were. A y of -8 calls accelerate(4); the division drops a y of 1 or -1 to no change.
  if (second && !afterburning) {
    stRotationInput.roll = static_cast<int16_t>(stick.x);
    accelerate(-(stick.y / 2));
  } else {
    // Clears roll left over from the second button, unless a roll key is producing it or the latch
    // is set. The -1 makes the next test succeed, so yaw and pitch are written again even with a
    // centred stick.
    if (noRollKey && bFlightRollLatch == 0 && stRotationInput.roll != 0) {
      stRotationInput.roll = 0;
      stPreviousFlightInput.x = -1;
    }
    // A stick resting at the centre must not overwrite deflections set by keys. When it has just
    // returned there, the previous sample still differs and the turn is written once more.
    if (stick.x != stPreviousFlightInput.x || stick.x != 0 || stick.y != 0 ||
        stPreviousFlightInput.y != 0) {
      stRotationInput.yaw = static_cast<int16_t>(SdlScaleJoystickTurn(stick.x));
      stRotationInput.pitch = static_cast<int16_t>(SdlScaleJoystickTurn(-stick.y));
    }
  }
  const int16_t device = nCurrentActiveInputDevice;
  // The device number can lie outside the array, so it is checked before it is used as an index.
  if (device >= 0 && device < kInputDeviceCount && asInputButton2DoubleClick[device]) {
    bCurrentKey = kKeyTab;
  }
  if (cPreviousKey == kKeyTab && second) bCurrentKey = kKeyTab;
}

void HandlePointer(const InputEventRecord& record) {
  bMouseCursorVisible = 1;
  SetMouseCursorShape(stMouseCursorState.pShape, kStickFrame);
  const Viewport& view = stSpaceBufferViewport;
  int32_t x = record.x;
  int32_t y = record.y;
  // Distance from the middle of the view. With left 0 and right 319, x = 158 gives 0 and x = 200
  // gives 42, which is two steps of yaw.
  int32_t dx = x + (view.left - view.right) / 2 + 1;
  int32_t dy = 0;
  // Without the cockpit the vertical centre is the projection's own, and views 0 and 1 shift the
  // pointer by a fixed number of rows first.
  if (bCockpitlessView) {
    if (cCurrentCockpitView == 0) y -= 10;
    if (cCurrentCockpitView == 1) y -= 25;
    dy = y - nCurrentViewCenterPosY;
  } else {
    dy = y + (view.top - view.bottom) / 2;
  }
  int16_t yaw = MouseDeflection(dx, asMouseYawThresholds);
  int16_t pitch = MouseDeflection(dy, asMousePitchThresholds);
  // Within four pixels of an edge the deflection is forced to full. The raw record position is
  // used here, not the shifted y.
  if (record.x <= view.left + kEdgeMargin) yaw = -kMouseLimit;
  if (record.x >= view.right - kEdgeMargin) yaw = kMouseLimit;
  if (record.y <= view.top + kEdgeMargin) pitch = -kMouseLimit;
  if (record.y >= view.bottom - kEdgeMargin) pitch = kMouseLimit;
  // The secondary button turns sideways movement into roll and vertical movement into throttle, as
  // on the joystick. During the afterburner the pointer keeps steering.
  if ((record.wModifier & kModifierSecondary) != 0 &&
      aeSpecialManeuvers[kPlayerSlot] != kSpecialAfterburner) {
    bMouseAfterburnerControl = 1;
    stRotationInput.roll = yaw;
    accelerate(-(pitch / 2));
    nMousePitchInput = static_cast<int16_t>(-pitch);
    return;
  }
  stRotationInput.roll = 0;
  // The button was just released with the pointer possibly far from the centre. Steering is zeroed
  // and the pointer recentred; otherwise the offset used for the throttle would at once become a
  // sharp turn.
  if (bMouseAfterburnerControl) {
    bMouseAfterburnerControl = 0;
    nMouseYawInput = 0;
    nMousePitchInput = 0;
    stRotationInput.pitch = 0;
    stRotationInput.yaw = 0;
    int16_t cx = 0;
    int16_t cy = 0;
    ViewCentre(&cx, &cy);
    WarpMouseTo(cx, cy);
  } else {
    stRotationInput.yaw = yaw;
    stRotationInput.pitch = pitch;
  }
}

void HandleEvent(uint16_t type, const InputEventRecord& record, bool noRollKey) {
  switch (type) {
    case kInputButtonDown:
      HandleButton(record);
      break;
    case kInputKeyDown:
    case kKeyedEvent:
      bMouseAfterburnerControl = 0;
      // The two key events carry their code in different places. Each one replaces the current
      // key, so the last in the queue wins.
      bCurrentKey = static_cast<uint8_t>(type == kInputKeyDown ? PayloadOf(record) : record.x);
      // The result is not needed: a key that is not for navigation simply stays in bCurrentKey.
      process_player_input();
      break;
    case kInputJoystickSample:
      HandleJoystick(noRollKey);
      break;
    case kInputPointerMoved:
      HandlePointer(record);
      break;
    default:
      break;
  }
}

}  // namespace

void ResetPlayerControls() {
  stRotationInput = RotationInput{0, 0, 0};
  stPreviousRotationInput = RotationInput{0, 0, 0};
  bCurrentKey = kNoKey;
  cPreviousKey = kNoKey;
  wCurrentInputModifiers = 0;
  bMouseCursorVisible = 0;
  bMouseAfterburnerControl = 0;
  nMouseYawInput = 0;
  nMousePitchInput = 0;
  bAfterburnerButtonLatched = 0;
  dwLastSecondaryButtonPress = 0;
  nInputTickScale = 20;
  stLastPolledFlightInput = InputDeviceSample{0, 0, 0};
  stPreviousFlightInput = InputDeviceSample{0, 0, 0};
  bFlightRollLatch = 0;
  bInputPollingGuard = 0;
  eSelectedGunType = -1;
  nSelectedReleaseWeaponIndex = -1;
  nTargetLockMode = 0;
  bMissileCameraEnabled = 0;
  bVideoImagesSuppressed = 0;
}

int process_player_input() {
  const uint8_t key = bCurrentKey;
  const bool control = ControlForKey(key);
  switch (key) {
    case kKeyHome:
      // A diagonal key takes one step on both axes, pitch first.
      if (ApplyNavigation(kKeyUp, control)) ApplyNavigation(kKeyLeft, control);
      return 1;
    case kKeyPageUp:
      if (ApplyNavigation(kKeyUp, control)) ApplyNavigation(kKeyRight, control);
      return 1;
    case kKeyEnd:
      if (ApplyNavigation(kKeyDown, control)) ApplyNavigation(kKeyLeft, control);
      return 1;
    case kKeyPageDown:
      if (ApplyNavigation(kKeyDown, control)) ApplyNavigation(kKeyRight, control);
      return 1;
    case kKeyUp:
    case kKeyDown:
    case kKeyLeft:
    case kKeyRight:
    case kKeyComma:
    case kKeyInsert:
    case kKeyPeriod:
    case kKeyDelete:
      ApplyNavigation(key, control);
      return 1;
    case kKeyPad5: {
      bMouseCursorVisible = 0;
      // Keypad 5 centres everything. The pointer is moved to the centre as well, so that its next
      // event does not bring the old turn back.
      stRotationInput = RotationInput{0, 0, 0};
      init_player_input();
      return 1;
    }
    default:
      return 0;
  }
}

void SetVolumeSetting(int32_t* setting, int32_t value, const char* format, void (*apply)(int32_t)) {
  *setting = value;
  SaveVolumeSettingsToRegistry();
  // Two settings share one level: 6 and 7 both select entry 3. The value is not checked here, so
  // callers must clamp it before it becomes an index.
  apply(anVolumeLevels[*setting / 2]);
  ShowOnScreenMessage(0, 0, SdlTranslateFormat("", format), *setting / 2);
}

void init_player_input() {
  int16_t x = 0;
  int16_t y = 0;
  ViewCentre(&x, &y);
  WarpMouseTo(x, y);
  bMouseCursorVisible = 0;
}

// The first event of the frame is taken for its modifier word; the pointer, joystick and button
// state it carried is queued again from the polled state, and a key it carried is handled with
// the queued events so that a single press is not lost.
void player_input() {
  // Saved before anything below changes them. Step and the afterburner checks compare against last
  // frame's key and would otherwise see this frame's.
  cPreviousKey = bCurrentKey;
  stPreviousRotationInput = stRotationInput;
  InputEventRecord polled{};
  const uint16_t polledType = PollInputEvent(&polled, 255);
  wCurrentInputModifiers = polled.wModifier;
  if (polledType != 0) TranslatePolledInputEvent(polledType);
  // Marks the key as none by setting bit 7 and keeps the low bits: Tab, 15, becomes 143.
  bCurrentKey = static_cast<uint8_t>(bCurrentKey | kNoKey);
  bool noRollKey = true;

  // While the pointer steers, held keys are ignored and the deflections keep their last values
  // until an event changes them.
  if (!bMouseCursorVisible) {
    const uint8_t key = HeldNavigationKey();
    if (key != 0) {
      // Axes whose keys were released go to zero before the held key takes its step, so changing
      // from Up to Left does not keep the old pitch.
      if (!PitchKeyHeld()) stRotationInput.pitch = 0;
      if (!YawKeyHeld()) stRotationInput.yaw = 0;
      if (!RollKeyHeld()) stRotationInput.roll = 0;
      bMouseAfterburnerControl = 0;
      bCurrentKey = key;
      process_player_input();
      noRollKey = key != kKeyComma && key != kKeyPeriod && key != kKeyInsert && key != kKeyDelete;
    } else {
      // No key held means centred controls; a joystick sample handled further down can still fill
      // them in.
      stRotationInput = RotationInput{0, 0, 0};
      bFlightRollLatch = 0;
    }
  }

  // A waiting press is left to HandleButton. This branch covers buttons that stay down, using the
  // same 1, 2 and 3 as the event payload.
  if (!IsInputEventQueued(kInputButtonDown)) {
    const int32_t buttons =
        (stMouseCursorState.cSecondaryButton ? 2 : 0) + (stMouseCursorState.cPrimaryButton ? 1 : 0);
    if (buttons == 0) {
      bAfterburnerButtonLatched = 0;
    } else if (buttons == kButtonPrimary) {
      bCurrentKey = kKeySpace;
      fire_players_lasers();
      // Zero has bit 7 clear and is not Tab, so for the rest of the frame Step sees no fresh press
      // and the joystick code does not carry on an afterburner.
      cPreviousKey = 0;
    } else if (buttons == kButtonBoth) {
      bCurrentKey = kKeyEnter;
    } else if (cPreviousKey == kKeyTab) {
      bCurrentKey = kKeyTab;
    }
  }

  if (polledType == kInputKeyDown || polledType == kKeyedEvent) {
    HandleEvent(polledType, polled, noRollKey);
  }
  InputEventRecord record{};
  while (const uint16_t type = GetNextInputEvent(&record)) HandleEvent(type, record, noRollKey);

  SdlApplyJoystickFlightControls();
  // Must follow the queue, because HandleJoystick compares the new sample with last frame's. It
  // also replaces the -1 marker left there.
  stPreviousFlightInput = stLastPolledFlightInput;
}

void players_flight_dynamics() {
  const int32_t type = *CampaignShipType();
  const int32_t pitchRate = GetObjectTypeField(type, kOtPitchRate);
  const int32_t yawRate = GetObjectTypeField(type, kOtYawRate);
  const int32_t rollRate = GetObjectTypeField(type, kOtRollRate);
  if (aeSpecialManeuvers[kPlayerSlot] != kSpecialOutOfControl) {
    // A deflection of 8 gives the ship type's full rate: with a rate of 40, input 4 gives 20 and
    // input 10 gives 50. Multiplying first keeps the fraction until the division.
    anObjPitchRot[kPlayerSlot] = static_cast<int16_t>(pitchRate * stRotationInput.pitch / 8);
    // Yaw and roll change sign: input to the right is positive, while positive yaw turns left.
    anObjectYawRotation[kPlayerSlot] = static_cast<int16_t>(-(yawRate * stRotationInput.yaw / 8));
    anObjectRollRotationList[kPlayerSlot] =
        static_cast<int16_t>(-(rollRate * stRotationInput.roll / 8));
  } else if (asObjectCounterArray[kPlayerSlot] == -1) {
    // Once the counter is -1, control returns only when all three rates are below the type's
    // limits; a rate equal to its limit is still too fast. Before that the deflections do not
    // touch the rates.
    const auto below = [](int16_t rate, int32_t limit) { return (rate < 0 ? -rate : rate) < limit; };
    if (below(anObjectYawRotation[kPlayerSlot], yawRate) &&
        below(anObjPitchRot[kPlayerSlot], pitchRate) &&
        below(anObjectRollRotationList[kPlayerSlot], rollRate)) {
      aeSpecialManeuvers[kPlayerSlot] = kSpecialNone;
    } else {
      // With a yaw rate of 60 and input 8 this call leaves 52. Roll has no such correction here.
      anObjectYawRotation[kPlayerSlot] =
          static_cast<int16_t>(anObjectYawRotation[kPlayerSlot] - stRotationInput.yaw);
      anObjPitchRot[kPlayerSlot] =
          static_cast<int16_t>(anObjPitchRot[kPlayerSlot] - stRotationInput.pitch);
    }
  }
  SdlApplyGyroAiming();
}

void get_player_input() {
  const int16_t device = nCurrentActiveInputDevice;
  if (device < 0 || device >= kInputDeviceCount) return;
  if (SdlNrvFlightActive()) {
    // In this mode every call queues a sample, centred or not, and the guard is not used.
    stLastPolledFlightInput = aInputDevSamples[device];
    QueueInputEvent(kInputJoystickSample, static_cast<int16_t>(stLastPolledFlightInput.x),
                    static_cast<int16_t>(stLastPolledFlightInput.y), 0, 0, 0);
    return;
  }
  // Stops a nested call from sampling again while the device update below is still running.
  if (bInputPollingGuard) return;
  bInputPollingGuard = 1;
  UpdateInputDeviceTransitions(0);
  SdlTakeFlightStickSample();
  const InputDeviceSample sample = aInputDevSamples[device];
  const InputDeviceSample& last = stLastPolledFlightInput;
  // A centred, idle stick queues nothing, but its first centred sample after a deflection or
  // button is queued; without it the ship would keep turning.
  if (sample.x != 0 || sample.y != 0 || sample.nButtons != 0 || last.x != 0 || last.y != 0 ||
      last.nButtons != 0) {
    QueueInputEvent(kInputJoystickSample, static_cast<int16_t>(sample.x),
                    static_cast<int16_t>(sample.y), 0, 0, 0);
    // HandleJoystick reads this copy, so it has to be current when the queued event is handled.
    stLastPolledFlightInput = sample;
  }
  bInputPollingGuard = 0;
}
