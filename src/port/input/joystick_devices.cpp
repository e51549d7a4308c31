// Joystick settings, the two device slots filled from SDL's joysticks and game controllers, the
// game's joystick read, hot-plug, the retry prompt's mode and the event log.
#include "port/input/joystick_devices.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game/flight/player_controls.h"
#include "game/input/joystick_input.h"
#include "port/input/joystick_buttons.h"
#include "port/input/joystick_flight.h"
#include "port/input/joystick_slots.h"
#include "port/input/pad_bindings.h"
#include "port/input/rumble_gyro.h"
#include "port/launcher_options.h"
#include "port/program_entry.h"
#include "remake/flight/nrv_flight.h"

// Keeps up to two SDL devices open in numbered slots and turns their axes, buttons and triggers
// into the reading the game polls. Settings pick how a device is opened, as a mapped controller or
// a raw joystick, so a change that flips this choice closes the slots and may fill them again.
// SdlRefreshJoysticks is the common path for filling slots: polling, hot-plug, the retry prompt
// and setting changes go through it. The slot helpers hide the difference between the two kinds of
// device from the readers. A slot counts as filled exactly when its joystick pointer is set,
// whichever kind it holds.
SdlJoystickDevice g_aSdlJoystickDevices[kSdlJoystickSlots] = {{nullptr, nullptr, -1, 0, 0, 0, 0, 0},
                                                              {nullptr, nullptr, -1, 0, 0, 0, 0, 0}};
int32_t g_eSdlJoystickMode = kSdlModeOriginal;
int32_t g_nSdlPadPreset = 0;
int32_t g_nSdlJoystickSource = kSdlSourceAutomatic;
int32_t g_eSdlJoystickAxesMode = 0;
int32_t g_nSdlJoystickDeadZone = kSdlDefaultDeadZone;
int32_t g_bSdlJoystickMouseTurning = 0;
int32_t g_bSdlJoystickRumbleEnabled = 0;
int32_t g_bSdlJoystickDebug = 0;
int32_t g_bSdlGyroAiming = 0;
int32_t g_bSdlJoystickInputStarted = 0;
int32_t g_bSdlJoystickSpaceflightActive = 0;
int32_t joystickRetryMode = 0;
// Starts at -1 because 0 is a real slot.
int32_t g_nSdlRumblingJoystick = -1;

namespace {

// Mode and preset of each control mode text, in the order of kSdlJoystickModeNames.
struct ModeSetting {
  // The preset holds a source number, so SdlEffectiveJoystickSource can return it unchanged; 0
  // leaves the separately chosen source in force.
  int32_t mode;
  int32_t preset;
};
constexpr ModeSetting kModeSettings[kSdlJoystickModeCount] = {
    {kSdlModeOriginal, 0}, {kSdlModeTwoAxis, 0}, {kSdlModeFourAxis, 0},
    {kSdlModeCustom, 0},   {kSdlModeCustom, kSdlSourceSteamDeck}, {kSdlModeCustom, kSdlSourceSteamController}};

constexpr int32_t kCalibrationSteps = 9;
// The highest SDL axis value, 32767, after the shift by 32768 that SdlReadJoystick applies.
constexpr int32_t kAxisTop = 65535;

// Exact, case-sensitive match; a null text skips the loop and gives -1 like an unknown one, which
// the setters turn into a refusal.
int IndexOf(const char* const* names, int count, const char* text) {
  for (int i = 0; text != nullptr && i < count; ++i) {
    if (std::strcmp(text, names[i]) == 0) return i;
  }
  return -1;
}

// After a change of mode or source: the Steam Controller's hint, and the slots opened again when
// controllers are now to be opened the other way.
void ApplySourceRules(bool rawBefore) {
  // The hint goes first so that it is already in place if the slots are opened again below.
  if (g_eSdlJoystickMode == kSdlModeCustom &&
      SdlEffectiveJoystickSource() == kSdlSourceSteamController) {
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI_STEAM, "1");
  }
  // An open device keeps the kind of handle it was opened with, so the slots are only disturbed
  // when the raw choice really flipped. The caller must take rawBefore before it stores the new
  // setting, or the two values would always agree.
  if (SdlRawJoystickHandling() == rawBefore) return;
  for (int slot = 0; slot < kSdlJoystickSlots; ++slot) SdlCloseJoystickSlot(slot);
  // Before the game's first read the slots just stay empty until a later refresh fills them.
  if (g_bSdlJoystickInputStarted) SdlRefreshJoysticks();
}

// The pass of SDL's joystick list a device is taken in: 0 pads and sticks (and unknown devices
// with a controller mapping), 1 other unknown devices, 2 wheels, throttles and the rest.
int PassOf(int index) {
  switch (SDL_JoystickGetDeviceType(index)) {
    case SDL_JOYSTICK_TYPE_GAMECONTROLLER:
    case SDL_JOYSTICK_TYPE_ARCADE_STICK:
    case SDL_JOYSTICK_TYPE_FLIGHT_STICK:
      return 0;
    case SDL_JOYSTICK_TYPE_UNKNOWN:
      return SDL_IsGameController(index) ? 0 : 1;
    default:
      return 2;
  }
}

// Keeps a null name from SDL away from a %s conversion, which must not receive one.
const char* OrUnknown(const char* text) { return text != nullptr ? text : "unknown"; }

// Tries the mapped controller first and falls back to a plain joystick when there is no mapping,
// raw handling is wanted or the controller fails to open. If both ways fail the slot stays empty,
// and the refresh offers it to the next device.
void OpenIntoSlot(int index, int slot, int pass) {
  SDL_GameController* controller = nullptr;
  SDL_Joystick* joystick = nullptr;
  if (SDL_IsGameController(index) && !SdlRawJoystickHandling()) {
    controller = SDL_GameControllerOpen(index);
    // This joystick handle belongs to the controller, so it must not be closed by itself;
    // SdlCloseJoystickSlot closes one or the other, never both.
    if (controller != nullptr) joystick = SDL_GameControllerGetJoystick(controller);
  }
  if (joystick == nullptr) {
    if (controller != nullptr) SDL_GameControllerClose(controller);
    controller = nullptr;
    joystick = SDL_JoystickOpen(index);
  }
  if (joystick == nullptr) return;
  SdlJoystickDevice& device = g_aSdlJoystickDevices[slot];
  // Replaces the whole record, so no trigger or rumble state of an earlier device carries over. It
  // must come before the gyro call, which does nothing for a slot that is not yet filled.
  device = SdlJoystickDevice{controller, joystick, SDL_JoystickInstanceID(joystick), 0, 0, 0, 0, 0};
  if (g_bSdlJoystickGyros && controller != nullptr) SdlSetSlotGyro(slot, true);
  if (g_bSdlJoystickRumbleEnabled) {
    const bool rumbles = SDL_JoystickHasRumble(joystick) == SDL_TRUE;
    // -1 marks a device without rumble; closing the slot sends a stop only for a state above 0.
    if (!rumbles) device.nRumbleState = -1;
    SdlJoystickPrint("SDL joystick slot %d %s rumble support\n", slot,
                     rumbles ? "exposes" : "does not expose");
  }
  if (g_bSdlJoystickDebug) {
    const char* name = controller != nullptr ? SDL_GameControllerName(controller)
                                             : SDL_JoystickName(joystick);
    SdlJoystickPrint(
        "SDL joystick slot %d opened: %s, instance %d, %s, SDL type %d (preference %d), %d axes, "
        "%d buttons, %d hats\n",
        slot, OrUnknown(name), device.nInstance,
        controller != nullptr ? "mapped controller" : "raw joystick",
        static_cast<int>(SDL_JoystickGetType(joystick)), pass, SDL_JoystickNumAxes(joystick),
        SDL_JoystickNumButtons(joystick), SDL_JoystickNumHats(joystick));
  }
}

int FirstFreeSlot() {
  for (int slot = 0; slot < kSdlJoystickSlots; ++slot) {
    if (!SdlSlotFilled(slot)) return slot;
  }
  return -1;
}

bool JoysticksAvailable() { return SDL_WasInit(SDL_INIT_JOYSTICK) != 0; }

}  // namespace

int32_t SdlEffectiveJoystickSource() {
  return g_nSdlPadPreset != 0 ? g_nSdlPadPreset : g_nSdlJoystickSource;
}

bool SdlRawJoystickHandling() {
  // Outside custom mode the source has no say here, so a mapped device is then opened as a
  // controller.
  return g_eSdlJoystickMode == kSdlModeCustom && SdlEffectiveJoystickSource() == kSdlSourceJoystick;
}

bool SdlRawJoysticksIgnored() {
  return g_nSdlPadPreset == 0 &&
         (g_nSdlJoystickSource == kSdlSourceGamepad || g_nSdlJoystickSource == kSdlSourceSteamDeck ||
          g_nSdlJoystickSource == kSdlSourceSteamController);
}

int SdlJoystickSlotOfInstance(int32_t instance) {
  for (int slot = 0; slot < kSdlJoystickSlots; ++slot) {
    // An empty slot holds instance -1, so without the filled test a search for -1 would find it.
    if (SdlSlotFilled(slot) && g_aSdlJoystickDevices[slot].nInstance == instance) return slot;
  }
  return -1;
}

// The game's device number can name an emptied slot or none at all; both come back as -1, so a
// result of 0 or more can be used as an index at once.
int SdlActiveJoystickSlot() {
  const int slot = nCurrentActiveInputDevice;
  return slot >= 0 && slot < kSdlJoystickSlots && SdlSlotFilled(slot) ? slot : -1;
}

bool SdlSlotFilled(int slot) {
  return slot >= 0 && slot < kSdlJoystickSlots && g_aSdlJoystickDevices[slot].pJoystick != nullptr;
}

bool SdlSlotIsController(int slot) {
  return SdlSlotFilled(slot) && g_aSdlJoystickDevices[slot].pController != nullptr;
}

// Accepts a slot of -1 and does nothing, which lets the removal event pass on a failed instance
// lookup. Closing an empty slot is harmless too.
void SdlCloseJoystickSlot(int slot) {
  if (slot < 0 || slot >= kSdlJoystickSlots) return;
  SdlJoystickDevice& device = g_aSdlJoystickDevices[slot];
  // The motors are stopped while the handle is still open; after the close it could no longer be
  // used.
  if (device.pJoystick != nullptr && device.nRumbleState > 0) SDL_JoystickRumble(device.pJoystick, 0, 0, 0);
  if (g_nSdlRumblingJoystick == slot) g_nSdlRumblingJoystick = -1;
  if (device.pController != nullptr) {
    SDL_GameControllerClose(device.pController);
  } else if (device.pJoystick != nullptr) {
    SDL_JoystickClose(device.pJoystick);
  }
  device = SdlJoystickDevice{nullptr, nullptr, -1, 0, 0, 0, 0, 0};
}

int32_t SdlSlotAxis(int slot, int axis) {
  if (!SdlSlotFilled(slot)) return 0;
  const SdlJoystickDevice& device = g_aSdlJoystickDevices[slot];
  // On a controller axes 0 and 1 mean the left stick by SDL's mapping, whatever their raw order.
  // Higher numbers fall through to the raw joystick axes, and one the device lacks reads as
  // centred.
  if (device.pController != nullptr && (axis == 0 || axis == 1)) {
    return SDL_GameControllerGetAxis(device.pController,
                                     axis == 0 ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_LEFTY);
  }
  if (axis < 0 || axis >= SDL_JoystickNumAxes(device.pJoystick)) return 0;
  return SDL_JoystickGetAxis(device.pJoystick, axis);
}

bool SdlSlotButtonHeld(int slot, int button) {
  if (!SdlSlotFilled(slot)) return false;
  const SdlJoystickDevice& device = g_aSdlJoystickDevices[slot];
  if (device.pController != nullptr) {
    // On a controller the button number is a pad control code and has to be translated; a negative
    // result means no SDL button stands behind it, so it reads as not held. On a raw joystick the
    // number is the device's own button index.
    const int sdlButton = SdlControllerButtonOfCode(button);
    return sdlButton >= 0 &&
           SDL_GameControllerGetButton(device.pController,
                                       static_cast<SDL_GameControllerButton>(sdlButton)) != 0;
  }
  return button >= 0 && button < SDL_JoystickNumButtons(device.pJoystick) &&
         SDL_JoystickGetButton(device.pJoystick, button) != 0;
}

// Two thresholds keep a trigger from flickering: above the press value the bit is set, at or below
// the release value it is cleared, and in between it keeps its last state. The answer therefore
// depends on earlier calls with the same bits.
bool SdlUpdateTriggerBit(uint8_t* bits, uint8_t bit, int32_t value) {
  if (value > kSdlTriggerPressValue) {
    *bits = static_cast<uint8_t>(*bits | bit);
  } else if (value <= kSdlTriggerReleaseValue) {
    *bits = static_cast<uint8_t>(*bits & ~bit);
  }
  return (*bits & bit) != 0;
}

void SdlJoystickPrint(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vprintf(format, arguments);
  va_end(arguments);
  // Flushed at once so that lines show up in step with the input even when standard output is
  // buffered.
  std::fflush(stdout);
}

void SdlSetSlotGyro(int slot, bool on) {
  if (!SdlSlotIsController(slot)) return;
  SDL_GameController* controller = g_aSdlJoystickDevices[slot].pController;
  // True only if the sensor exists and SDL accepted the switch, so the log's "missing" also covers
  // a refused switch.
  const bool done = SDL_GameControllerHasSensor(controller, SDL_SENSOR_GYRO) == SDL_TRUE &&
                    SDL_GameControllerSetSensorEnabled(controller, SDL_SENSOR_GYRO,
                                                       on ? SDL_TRUE : SDL_FALSE) == 0;
  if (g_bSdlJoystickDebug) {
    SdlJoystickPrint("SDL joystick instance %d gyroscope %s\n", g_aSdlJoystickDevices[slot].nInstance,
                     !done ? "missing" : on ? "on" : "off");
  }
}

// The name's position selects the row of kModeSettings: the sixth name, index 5, gives custom mode
// with preset 4. Modes without a preset set it back to 0, which makes the chosen source count
// again.
int SdlSetJoystickMode(const char* mode) {
  const int index = IndexOf(kSdlJoystickModeNames, kSdlJoystickModeCount, mode);
  if (index < 0) return 0;
  const bool rawBefore = SdlRawJoystickHandling();
  g_eSdlJoystickMode = kModeSettings[index].mode;
  g_nSdlPadPreset = kModeSettings[index].preset;
  ApplySourceRules(rawBefore);
  return 1;
}

int SdlSetJoystickSource(int32_t source) {
  // A negative source was once taken as it came; it is refused like one above the last.
  if (source < 0 || source >= kSdlJoystickSourceCount) return 0;
  const bool rawBefore = SdlRawJoystickHandling();
  g_nSdlJoystickSource = source;
  // In the other modes the source is only stored; it takes effect when SdlSetJoystickMode later
  // selects custom mode and applies the rules.
  if (g_eSdlJoystickMode == kSdlModeCustom) ApplySourceRules(rawBefore);
  return 1;
}

int SdlSetJoystickAxesMode(const char* layout) {
  const int index = IndexOf(kSdlJoystickAxesNames, kSdlJoystickAxesCount, layout);
  if (index < 0) return 0;
  g_eSdlJoystickAxesMode = index;
  return 1;
}

int SdlSetJoystickDeadZone(int32_t percent) {
  if (percent < 0 || percent > kSdlMaxDeadZone) return 0;
  g_nSdlJoystickDeadZone = percent;
  return 1;
}

void SdlSetJoystickMouseTurning(int32_t flag) { g_bSdlJoystickMouseTurning = flag != 0 ? 1 : 0; }
void SdlEnableJoystickRumble() { g_bSdlJoystickRumbleEnabled = 1; }
void SdlEnableJoystickDebug() { g_bSdlJoystickDebug = 1; }
void SdlSetGyroAiming(int32_t flag) { g_bSdlGyroAiming = flag != 0 ? 1 : 0; }

// Devices already in a slot stay there, and only free slots are filled, lowest first. With both
// slots empty, a throttle at index 0 and a gamepad at index 1, pass 0 puts the gamepad in slot 0
// and pass 2 the throttle in slot 1.
void SdlRefreshJoysticks() {
  for (int slot = 0; slot < kSdlJoystickSlots; ++slot) {
    // Gone devices are closed first so that their slots are free for the search below.
    if (SdlSlotFilled(slot) && !SDL_JoystickGetAttached(g_aSdlJoystickDevices[slot].pJoystick)) {
      SdlCloseJoystickSlot(slot);
    }
  }
  if (!JoysticksAvailable()) return;
  const int count = SDL_NumJoysticks();
  for (int pass = 0; pass < 3; ++pass) {
    for (int index = 0; index < count; ++index) {
      // Looked up anew for each device, since the previous one may have taken the slot or failed
      // to open.
      const int slot = FirstFreeSlot();
      if (slot < 0) return;
      if (PassOf(index) != pass) continue;
      const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(index);
      // The instance check keeps one device from being opened into both slots, as the list still
      // contains those already in use.
      if (instance < 0 || SdlJoystickSlotOfInstance(instance) >= 0) continue;
      OpenIntoSlot(index, slot, pass);
    }
  }
}

// When it returns 0 the reading is left untouched, so the caller must check the result before
// using it.
int SdlReadJoystick(int32_t slot, SdlJoystickReading* reading) {
  // A negative slot once indexed in front of the two slots; only 0 and 1 are read.
  if (slot < 0 || slot >= kSdlJoystickSlots || reading == nullptr) return 0;
  // From here on a change of raw handling refills the slots, and a newly added device may load the
  // calibration.
  g_bSdlJoystickInputStarted = 1;
  if (JoysticksAvailable()) SDL_JoystickUpdate();
  SdlRefreshJoysticks();
  if (!SdlSlotFilled(slot)) return 0;
  // Shifts SDL's signed range to start at 0: -32768 becomes 0, the centre 32768 and 32767 becomes
  // 65535.
  reading->x = SdlSlotAxis(slot, 0) + 32768;
  reading->y = SdlSlotAxis(slot, 1) + 32768;
  reading->z = 0;
  const bool flight = SdlSpaceflightInputActive() != 0;
  const bool controller = SdlSlotIsController(slot);
  // Both triggers are read every time so that their hysteresis follows the travel.
  const bool right = flight && controller && SdlReadJoystickTrigger(slot, 0);
  const bool left = flight && controller && SdlReadJoystickTrigger(slot, 1);
  bool first = false;
  bool second = false;
  // With enhanced controls in flight only the first button is reported; the second stays clear.
  // Custom mode takes it from the controls bound to g_nSdlPadFireGuns, the four-button modes from
  // button 0 or trigger 0.
  if (flight && SdlJoystickHasEnhancedControls()) {
    if (g_eSdlJoystickMode == kSdlModeCustom && !SdlNrvFlightActive()) {
      first = SdlPadActionHeld(slot, g_nSdlPadFireGuns);
    } else {
      first = SdlSlotButtonHeld(slot, 0) || right;
    }
  } else {
    first = SdlSlotButtonHeld(slot, 0) || right;
    second = SdlSlotButtonHeld(slot, 1) || left;
  }
  const int32_t bits = (first ? 1 : 0) | (second ? 2 : 0);
  // Both buttons held give 3 for slot 0 and 12 for slot 1, so the two slots' bits can be combined
  // without overlap.
  reading->nButtons = slot == 1 ? bits << 2 : bits;
  return 1;
}

// An empty slot writes zeros rather than leaving the outputs alone; a null pointer skips that
// output.
int SdlReadJoystickAxisRange(int32_t slot, int32_t* minimumX, int32_t* maximumX,
                             int32_t* minimumY, int32_t* maximumY) {
  const bool present = SdlSlotFilled(slot);
  const int32_t top = present ? kAxisTop : 0;
  if (minimumX != nullptr) *minimumX = 0;
  if (maximumX != nullptr) *maximumX = top;
  if (minimumY != nullptr) *minimumY = 0;
  if (maximumY != nullptr) *maximumY = top;
  return present ? 1 : 0;
}

void SdlHandleJoystickDeviceEvent(uint32_t eventType, int32_t which) {
  // On removal SDL passes an instance id, but on adding a device index, so only the removal looks
  // it up. The refresh that follows may give the freed slot to another waiting device.
  if (eventType == SDL_JOYDEVICEREMOVED) SdlCloseJoystickSlot(SdlJoystickSlotOfInstance(which));
  SdlRefreshJoysticks();
  if (SdlNrvFlightActive()) {
    // In this flight a lost or unset active device is replaced at once by the first filled slot,
    // or -1 when both are empty, and no calibration is loaded.
    if (SdlActiveJoystickSlot() < 0) {
      nCurrentActiveInputDevice = SdlSlotFilled(0) ? 0 : SdlSlotFilled(1) ? 1 : -1;
    }
    return;
  }
  // Calibration is loaded only when the game has already read a joystick and has no active device,
  // so plugging in a second one leaves the current setup alone.
  if (eventType == SDL_JOYDEVICEADDED && g_bSdlJoystickInputStarted && nCurrentActiveInputDevice < 0) {
    const int32_t band = SdlGetJoystickDeadZoneSteps();
    LoadJoystickCalibrationFile(kCalibrationSteps, kCalibrationSteps, band, band);
  }
}

void SdlSetJoystickRetryMode(int32_t enabled) {
  // Only the change from off to on flushes; repeated calls while the prompt waits would otherwise
  // throw away its answer.
  if (enabled != 0 && !joystickRetryMode) {
    SdlRefreshJoysticks();
    // Drops presses queued before the prompt appeared, so they cannot answer it. A mapped pad
    // reports a press as both a joystick and a controller event, hence both ranges.
    SDL_FlushEvents(SDL_JOYBUTTONDOWN, SDL_JOYBUTTONUP);
    SDL_FlushEvents(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP);
  }
  joystickRetryMode = enabled != 0 ? 1 : 0;
}

// Clears the running state but keeps the settings such as mode, source and dead zone;
// SdlResetJoysticks puts those back as well.
void SdlShutdownJoysticks() {
  for (int slot = 0; slot < kSdlJoystickSlots; ++slot) SdlCloseJoystickSlot(slot);
  SdlResetPadFlightState();
  SdlResetRumbleQueue();
  g_bSdlJoystickGyros = 0;
  g_bSdlJoystickInputStarted = 0;
  g_bSdlJoystickSpaceflightActive = 0;
  g_nSdlCommunicationMenuSelection = 0;
  joystickRetryMode = 0;
}

int SdlSpaceflightInputActive() {
  // The flag alone is not enough: the pump must also be the flight input routine, so another pump,
  // such as one for a different screen, makes the answer 0.
  return g_bSdlJoystickSpaceflightActive && pCurrentEventManagerPump == get_player_input &&
                 !SdlNrvFlightActive()
             ? 1
             : 0;
}

int SdlJoystickHasEnhancedControls() { return g_eSdlJoystickMode != kSdlModeOriginal ? 1 : 0; }

void SdlLogJoystickEvent(const SDL_Event* event) {
  if (!g_bSdlJoystickDebug || event == nullptr) return;
  switch (event->type) {
    case SDL_JOYAXISMOTION:
      SdlJoystickPrint("SDL joystick %d axis %u = %d\n", event->jaxis.which, event->jaxis.axis,
                       event->jaxis.value);
      break;
    case SDL_JOYHATMOTION:
      SdlJoystickPrint("SDL joystick %d hat %u = 0x%02x\n", event->jhat.which, event->jhat.hat,
                       event->jhat.value);
      break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      SdlJoystickPrint("SDL joystick %d button %u %s\n", event->jbutton.which, event->jbutton.button,
                       event->type == SDL_JOYBUTTONDOWN ? "down" : "up");
      break;
    case SDL_CONTROLLERAXISMOTION:
      SdlJoystickPrint(
          "SDL controller %d axis %s (%u) = %d\n", event->caxis.which,
          OrUnknown(SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(event->caxis.axis))),
          event->caxis.axis, event->caxis.value);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      SdlJoystickPrint("SDL controller %d button %s (%u) %s\n", event->cbutton.which,
                       OrUnknown(SDL_GameControllerGetStringForButton(
                           static_cast<SDL_GameControllerButton>(event->cbutton.button))),
                       event->cbutton.button, event->type == SDL_CONTROLLERBUTTONDOWN ? "down" : "up");
      break;
    default:
      break;
  }
}

void SdlResetJoysticks() {
  // The slots are closed before the settings change. The mode is then assigned directly, not
  // through SdlSetJoystickMode, so nothing is opened again here.
  for (int slot = 0; slot < kSdlJoystickSlots; ++slot) SdlCloseJoystickSlot(slot);
  g_eSdlJoystickMode = kSdlModeOriginal;
  g_nSdlPadPreset = 0;
  g_nSdlJoystickSource = kSdlSourceAutomatic;
  g_eSdlJoystickAxesMode = 0;
  g_nSdlJoystickDeadZone = kSdlDefaultDeadZone;
  g_bSdlJoystickMouseTurning = 0;
  g_bSdlJoystickRumbleEnabled = 0;
  g_bSdlJoystickDebug = 0;
  g_bSdlGyroAiming = 0;
  g_bSdlJoystickInputStarted = 0;
  g_bSdlJoystickSpaceflightActive = 0;
  joystickRetryMode = 0;
  g_nSdlRumblingJoystick = -1;
  g_nSdlCommunicationMenuSelection = 0;
  SdlResetPadFlightState();
  SdlResetRumbleGyro();
  SdlSetPadBindings(nullptr);
}
