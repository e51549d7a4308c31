// The frame throttle: in-between frames and a sleep until the deadline, the flight and
// cinematic intervals and the in-flight rate keys.
#include <cstdio>
#include <cstring>

#include "game/cockpit/hud_messages.h"
#include "game/input/mouse_cursor.h"
#include "game/render/frame_layer.h"
#include "game/render/palette_colours.h"
#include "game/render/viewport.h"
#include "port/editions/translations.h"
#include "port/graphics/interpolation.h"
#include "port/graphics/video.h"
#include "port/input/event_pump.h"
#include "port/program_entry.h"
#include "port/win32_calls.h"

int32_t nFrameIntervalMs = kCinematicFrameIntervalMs;
int32_t nFrameDeadlineMs = 0;
int32_t bSpaceFlightFrameTiming = 0;
float fSpaceFlightFrameRate = 20.0f;
char szSpaceFlightFpsCapMessage[64] = {};
uint32_t dwLastThrottleTicks = 0;

namespace {

constexpr int16_t kRateMessageColour = 80;
constexpr int16_t kRateMessageFrames = 20;

int32_t FlightIntervalMs() { return static_cast<int32_t>(1000.0 / fSpaceFlightFrameRate); }

bool PointerFollowsMouse() {
  const Viewport* viewport = stMouseCursorState.pViewport;
  return viewport != nullptr && ViewportIsOnScreen(viewport) && nMouseCursorShowCount > 0 &&
         stMouseCursorState.pShape != nullptr;
}

// The frame-rate switch measures the rate but hands it to a text call that draws nothing, as
// the game did.
void MeasureFrameRate(uint32_t now) {
  if (!bShowFrameRate) return;
  const uint32_t elapsed = now - dwLastThrottleTicks;
  if (elapsed != 0) {
    char text[32];
    std::snprintf(text, sizeof text, "%f", 1000.0 / elapsed);
    SdlTextOutA(nullptr, 0, 0, text, static_cast<int>(std::strlen(text)));
  }
}

}  // namespace

// The wait sleeps once to the deadline. Only while the pointer follows the mouse does it wake
// every millisecond, to pump the events and redraw the pointer, and sleep the rest.
void ThrottleFrameAndDrawFps(TextContext*) {
  SdlPresentInterpolatedFlightFrames(nFrameDeadlineMs, nFrameIntervalMs);
  const uint32_t deadline = static_cast<uint32_t>(nFrameDeadlineMs);
  for (uint32_t now = SdlGetTicks(); now < deadline; now = SdlGetTicks()) {
    if (!PointerFollowsMouse()) {
      SdlSleep(deadline - now);
      continue;
    }
    SdlPumpEventsWhileWaiting();
    RefreshMouseCursorDisplay();
    SdlSleep(1);
  }
  const uint32_t now = SdlGetTicks();
  MeasureFrameRate(now);
  dwLastThrottleTicks = now;
  nFrameDeadlineMs = static_cast<int32_t>(now + static_cast<uint32_t>(nFrameIntervalMs));
}

void SetSpaceFlightFrameTiming() {
  bSpaceFlightFrameTiming = 1;
  nFrameIntervalMs = FlightIntervalMs();
  nFrameDeadlineMs = 0;
}

void SetCinematicFrameTiming() {
  bSpaceFlightFrameTiming = 0;
  nFrameIntervalMs = kCinematicFrameIntervalMs;
  nFrameDeadlineMs = 0;
}

void ReportSpaceFlightMaxFps(float step) {
  float rate = fSpaceFlightFrameRate + step;
  if (rate < kSpaceFlightSlowestRate) rate = kSpaceFlightSlowestRate;
  if (rate > kSpaceFlightFastestRate) rate = kSpaceFlightFastestRate;
  fSpaceFlightFrameRate = rate;
  const char* format = SdlTranslateFormat("", "Space Flight Max FPS : %.1f");
  std::snprintf(szSpaceFlightFpsCapMessage, sizeof szSpaceFlightFpsCapMessage, format,
                static_cast<double>(rate));
  SetHudMessageText(szSpaceFlightFpsCapMessage, kRateMessageColour, kRateMessageFrames);
  if (bSpaceFlightFrameTiming) {
    nFrameIntervalMs = FlightIntervalMs();
    nFrameDeadlineMs = 0;
  }
}

void ResetFrameLayer() {
  DIBunInstall();
  ResetPaletteFade();
  std::memset(abDIBPaletteQuads, 0, sizeof abDIBPaletteQuads);
  std::memset(awPaletteRgbWordsList, 0, sizeof awPaletteRgbWordsList);
  bPendingDIBSlam = 0;
  hDIBParentWindow = nullptr;
  szDIBFailureString[0] = '\0';
  nFrameIntervalMs = kCinematicFrameIntervalMs;
  nFrameDeadlineMs = 0;
  bSpaceFlightFrameTiming = 0;
  fSpaceFlightFrameRate = 20.0f;
  szSpaceFlightFpsCapMessage[0] = '\0';
  dwLastThrottleTicks = 0;
}
