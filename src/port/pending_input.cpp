// Stand-ins for the joystick layer, the bindings and the event pump until they are built: the
// settings are checked and kept, and the pump only answers the window's close request.
#include <SDL.h>

#include <cstring>

#include "port/event_pump.h"
#include "port/joystick_devices.h"
#include "port/key_bindings.h"
#include "port/launcher_options.h"
#include "port/pad_bindings.h"
#include "port/program_entry.h"

// Checks joystick settings against the launcher's tables and ranges, keeps the values declared
// here, and turns the window's close request into the end of the run. The setters that check
// answer 1 for a value they accept and 0 for one they refuse. SdlStartEventPump has to run before
// the frame loop, since PumpWindowMessages returns the flag it raises.
int32_t g_nSdlJoystickDeadZone = kSdlDefaultDeadZone;
int32_t g_bSdlJoystickDebug = 0;

namespace {
SdlFlightFpsSaver pFlightFpsSaver = nullptr;

// A null text matches nothing, since the loop condition fails before strcmp.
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
  // A refused percentage leaves the earlier dead zone in place.
  if (percent < 0 || percent > kSdlMaxDeadZone) return 0;
  g_nSdlJoystickDeadZone = percent;
  return 1;
}
void SdlSetJoystickMouseTurning(int32_t) {}
void SdlEnableJoystickRumble() {}
void SdlEnableJoystickDebug() { g_bSdlJoystickDebug = 1; }
void SdlSetGyroAiming(int32_t) {}
void SdlShutdownJoysticks() {}

void SdlSetPadBindings(const char*) {}
void SdlSetKeyBindings(const char*) {}

void SdlStartEventPump() { bMainWindowAlive = 1; }

void SdlPumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // ShutdownGameWindow exits the process, so events queued behind the close request are not
    // read.
    if (event.type == SDL_QUIT) ShutdownGameWindow();
  }
}

void SdlSetFlightFpsSaver(SdlFlightFpsSaver saver) { pFlightFpsSaver = saver; }
void SdlSetMouseGrab(int32_t) {}

void SdlPumpEventsWhileWaiting() { SdlPumpEvents(); }
void SdlEndJoystickSpaceflight() {}
