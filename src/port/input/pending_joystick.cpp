// Stand-ins for the joystick layer (devices, pad bindings, buttons, rumble and gyro) until the
// joystick issue builds it: the settings are checked and kept, no device opens, and the events
// the pump hands on are ignored.
#include <cstring>

#include "game/cockpit/comm_menu.h"
#include "game/flight/player_controls.h"
#include "port/input/joystick_buttons.h"
#include "port/input/joystick_devices.h"
#include "port/input/pad_bindings.h"
#include "port/input/rumble_gyro.h"
#include "port/launcher_options.h"
#include "port/program_entry.h"
#include "remake/nrv_flight.h"

int32_t g_nSdlJoystickDeadZone = kSdlDefaultDeadZone;
int32_t g_bSdlJoystickDebug = 0;
int32_t g_bSdlJoystickSpaceflightActive = 0;

namespace {

bool IsOneOf(const char* text, const char* const* names, int count) {
  for (int i = 0; text != nullptr && i < count; ++i) {
    if (std::strcmp(text, names[i]) == 0) return true;
  }
  return false;
}

}  // namespace

int SdlSetJoystickMode(const char* mode) {
  return IsOneOf(mode, kSdlJoystickModeNames, kSdlJoystickModeCount) ? 1 : 0;
}
int SdlSetJoystickSource(int32_t source) { return source >= 0 && source <= 4 ? 1 : 0; }
int SdlSetJoystickAxesMode(const char* layout) {
  return IsOneOf(layout, kSdlJoystickAxesNames, kSdlJoystickAxesCount) ? 1 : 0;
}
int SdlSetJoystickDeadZone(int32_t percent) {
  if (percent < 0 || percent > kSdlMaxDeadZone) return 0;
  g_nSdlJoystickDeadZone = percent;
  return 1;
}
void SdlSetJoystickMouseTurning(int32_t) {}
void SdlEnableJoystickRumble() {}
void SdlEnableJoystickDebug() { g_bSdlJoystickDebug = 1; }
void SdlSetGyroAiming(int32_t) {}
void SdlShutdownJoysticks() { g_bSdlJoystickSpaceflightActive = 0; }
void SdlSetJoystickRetryMode(int32_t) {}
void SdlEndJoystickSpaceflight() { g_bSdlJoystickSpaceflightActive = 0; }

// The whole rule already: the flight-control steps that set the flag come with the joystick
// layer.
int SdlSpaceflightInputActive() {
  return g_bSdlJoystickSpaceflightActive && pCurrentEventManagerPump == get_player_input &&
                 !SdlNrvFlightActive()
             ? 1
             : 0;
}

void SdlHandleJoystickDeviceEvent(uint32_t, int32_t) {}
void SdlLogJoystickEvent(const SDL_Event*) {}

void SdlSetPadBindings(const char*) {}

void SdlHandleJoystickButtonEvent(int32_t, int32_t, int32_t, int32_t) {}
void SdlHandleJoystickHatEvent(int32_t, int32_t, int32_t) {}
void SdlHandleJoystickTriggerEvent(int32_t, int32_t, int32_t) {}
const uint8_t* SdlPadKeyboardState(const uint8_t* state) { return state; }
void SdlTranslateNrvJoystickEvent(SDL_Event*, int32_t) {}

void SdlHandleGyroEvent(const SDL_Event*) {}

// Without a pad the selection never moves from the first line.
int32_t SdlGetCommunicationMenuSelection() { return nCommMenuChoiceCount > 0 ? 0 : -1; }
