// The space-flight loop: the start of a flight, one frame after another until a result, and
// the end of the flight.
#include "game/flight/space_flight.h"

#include <cstdint>

#include "game/cockpit/cockpit.h"
#include "game/cockpit/objectives.h"
#include "game/flight/camera.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/player_controls.h"
#include "game/flight/screen_services.h"
#include "game/input/input_queue.h"
#include "game/input/key_wait.h"
#include "game/input/mouse_cursor.h"
#include "game/music/music_scripts.h"
#include "game/render/projection.h"
#include "game/render/viewport.h"
#include "game/rooms/training_simulator.h"
#include "port/audio/audio_devices.h"
#include "port/editions/towns.h"
#include "port/graphics/hires_hud.h"
#include "port/graphics/interpolation.h"
#include "port/graphics/video.h"
#include "port/input/event_pump.h"
#include "port/program_entry.h"

// Runs one flight from set-up to tear-down. The loop goes on while nArcadeState is kFlightRunning,
// so any code that writes another value there ends the flight and chooses its result. A pass goes
// through hook, controls, world update, drawing, cockpit and present in that order. RunSpaceFlight
// takes over shared state such as the mouse grab, the event pump and the cursor's viewport, and
// EndFlight gives it back, so both ways out of the loop must reach EndFlight.
int32_t nArcadeState = kFlightRunning;
int16_t nCurrentSpaceFrameValue = 0;
int16_t nRenderedSpaceFrame = 0;
int16_t nPlayerCollisionObject = -1;
int16_t nFrameSkip = 1;
int16_t nFrameSkipCounter = 1;
int32_t bCockpitlessView = 0;
int16_t asDamageFlashColour[3] = {0, 0, 32};
PaletteRgbWords aPaletteFadeEntries[kShieldHitLightCount] = {};
SpaceFlightFrameHook pSpaceFlightFrameHook = nullptr;

namespace {

constexpr int16_t kPointerHomeX = 160;
constexpr int16_t kPointerHomeY = 100;
constexpr int32_t kObjectiveKindLanding = 1;

void PresentFrame() {
  SdlDeferFlightFrame(1);
  DIBslam();
  DIBslamReal();
}

// The flight starts without cockpit art: the space buffer takes the whole view for the front
// view, then the screen is laid out afresh (the layout number is moved on first so that the
// set-up does not take it for the one already drawn).
void SetUpCockpitlessView() {
  MakeSpaceBufferFullSize();
  new_view(0, 0);
  GetScreenUpdateFlag();
  SetSpaceViewBufferSize(kScreenWidth, kScreenHeight);
  // The cast wraps 255 to 0, so the stored number differs from layout whatever its value.
  const uint8_t layout = cScreenViewMode;
  cScreenViewMode = static_cast<uint8_t>(layout + 1);
  initialize_cockpit(layout);
  WarpMouseTo(nCurrentViewCenterPosX, nCurrentViewCenterPosY);
  initialize_view_buffer();
  FlushInputEvents();
}

// When the header's player index is no mission ship, -1 itself goes on to set_up_action_sphere.
int32_t StartNavPoint(int32_t navPoint) {
  if (navPoint != -1) return navPoint;
  const int32_t player = stCurrentMissionHeader.asWords[kHeaderPlayerShip];
  if (!IsMissionShipIndex(player)) return navPoint;
  return GetMissionShipField(&aMissionShips[player], kMsNavPoint);
}

void EndFlight(Viewport* previousCursorViewport) {
  SdlSetMouseGrab(0);
  SdlEndHiResHudFlight();
  SdlResetFrameInterpolation();
  SdlCancelSpaceFrame();
  if (SdlUsingTarvexFxSoundEffects() || SdlUsingTownsData()) SdlStopDosSoundEffects();
  SetCinematicFrameTiming();
  SetSpaceViewBufferSize(nScreenWidth, nScreenHeight);
  bCockpitlessView = 0;
  // The result must still stand in nArcadeState here, because it decides the landing objective and
  // is returned after this call. With no such objective the search gives -1 and nothing is
  // flagged.
  if (nArcadeState == kFlightLanded) {
    const int16_t objective = find_objective(kObjectiveKindLanding, -1);
    if (objective != -1) flag_objective(objective, kObjectiveAchieved);
  }
  ResetCockpitPaletteEntries();
  stMouseCursorState.pViewport = previousCursorViewport;
  free_inflight_music();
  pCurrentEventManagerPump = nullptr;
  bMouseCursorVisible = 0;
  QueueInputEvent(kInputPointerMoved, kPointerHomeX, kPointerHomeY, 0, 0, 0);
  ResetMouseCursorFrame();
}

}  // namespace

void ResetSpaceFlight() {
  nArcadeState = kFlightRunning;
  nCurrentSpaceFrameValue = 0;
  nRenderedSpaceFrame = 0;
  nPlayerCollisionObject = -1;
  nFrameSkip = 1;
  nFrameSkipCounter = 1;
  bCockpitlessView = 0;
  asDamageFlashColour[0] = 0;
  asDamageFlashColour[1] = 0;
  asDamageFlashColour[2] = 32;
  for (PaletteRgbWords& entry : aPaletteFadeEntries) entry = PaletteRgbWords{0, 0, 0};
  pSpaceFlightFrameHook = nullptr;
}

int32_t RunSpaceFlight(int32_t navPoint) {
  // An active training simulator keeps the cockpit even when bCockpitEnabled is 0.
  bCockpitlessView = nTrainSimActive == 0 && bCockpitEnabled == 0 ? 1 : 0;
  nFrameSkipCounter = 1;
  bInputModeState = 1;
  SdlSetMouseGrab(1);
  SdlBeginHiResHudFlight();
  SdlResetFrameInterpolation();
  pCurrentEventManagerPump = get_player_input;
  Viewport* previousCursorViewport = stMouseCursorState.pViewport;
  stMouseCursorState.pViewport = &stSpaceBufferViewport;
  init_inflight_music();

  set_up_action_sphere(StartNavPoint(navPoint));
  if (bCockpitlessView) SetUpCockpitlessView();

  copy_frame(kPlayerSlot, kPlayerFrameCopySlot);
  // The centre is taken only now because the cockpitless set-up above resizes the space buffer.
  // Edges 0 and 319 give 159.
  WarpMouseTo(static_cast<int16_t>((stSpaceBufferViewport.left + stSpaceBufferViewport.right) / 2),
              static_cast<int16_t>((stSpaceBufferViewport.top + stSpaceBufferViewport.bottom) / 2));
  FlushInputEvents();
  bMouseAfterburnerControl = 0;
  bMouseCursorVisible = 0;
  // Set again after the set-up, so a result left by earlier code cannot keep the loop from
  // starting.
  nArcadeState = kFlightRunning;
  // The flight's pacing comes first: the present below would otherwise wait out the deadline
  // that the scenes' 62 ms pacing left.
  SetSpaceFlightFrameTiming();
  DIBslam();
  DIBslamReal();
  FlushInputEvents();
  bPtrMovedByKeyboardState = 1;

  for (bool firstFrame = true; nArcadeState == kFlightRunning; firstFrame = false) {
    if (pSpaceFlightFrameHook != nullptr) pSpaceFlightFrameHook();
    if (HandleSpaceFlightControls() == -1) {
      nArcadeState = kFlightAborted;
      break;
    }
    // The controls can end the flight themselves; the world is then not updated again. On the
    // first pass one frame is still presented, while later passes leave at once.
    if (nArcadeState != kFlightRunning) {
      if (firstFrame) PresentFrame();
      break;
    }
    // The poses are captured before the update moves the objects, and the view only after the
    // frame has been rendered with it.
    SdlCaptureFlightPoses();
    Update_Kelvra();
    // A skipped frame returns 0: the cockpit is still updated and only the present is left out. A
    // result set by the world update does not cut the pass short, so its last frame is drawn
    // before the loop ends.
    const int drawn = RenderSpaceViewFrame();
    SdlCaptureFlightView();
    update_cockpit();
    if (drawn) PresentFrame();
  }
  EndFlight(previousCursorViewport);
  return nArcadeState;
}
