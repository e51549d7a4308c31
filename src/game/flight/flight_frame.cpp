// One world update of the flight with its house-keeping of nav points and shield lights, and
// the drawing of a flight frame into the space view and onto the screen.
#include <cstdint>

#include "game/ai/autopilot.h"
#include "game/campaign/game_entry.h"
#include "game/cockpit/cockpit_damage.h"
#include "game/cockpit/hud_display.h"
#include "game/cockpit/hud_messages.h"
#include "game/cockpit/readouts.h"
#include "game/combat/hazards.h"
#include "game/combat/weapons.h"
#include "game/flight/camera.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "game/flight/pointing.h"
#include "game/flight/screen_services.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/flight/world_update.h"
#include "game/music/music_scripts.h"
#include "game/music/wave_effects.h"
#include "game/render/palette_colours.h"
#include "game/render/projection.h"
#include "game/render/viewport.h"
#include "game/rooms/training_simulator.h"
#include "game/runtime/game_startup.h"
#include "port/graphics/interpolation.h"
#include "port/graphics/video.h"
#include "remake/flight/nrv_flight.h"

namespace {

// Advances the flight world by one update and turns it into a picture. Update_Kelvra does the
// house-keeping, moves the objects, then sets the camera and counts the frame.
// RenderSpaceViewFrame draws into the space buffer through Draw_Kelvra_Frame, adds messages and
// readouts, copies the result to the screen and clears the buffer for the next picture. Drawing
// may skip frames while the world keeps moving, so the two counts differ. While the remake's
// flight is active, camera, music and hit glare take their own branches.
constexpr int16_t kNavPointTestPeriod = 32;
constexpr int16_t kHazardTestPeriod = 16;
constexpr int16_t kFadeStep = 4;
constexpr int32_t kNrvCameraModeOwnMusic = 16;
constexpr int32_t kVideoModeEga = 13;
constexpr int32_t kVideoModeVga16 = 9;
constexpr int32_t kSimulatorHomeRange = 10000;
constexpr int16_t kLetterboxTop = 24;
constexpr int16_t kLetterboxBottom = 152;

// The mask needs a period that is a power of two: 32 gives mask 31, true at frames 0, 32 and 64.
// It also holds once the int16 counter has wrapped to negative values.
bool EveryNth(int16_t frame, int16_t period) { return (frame & (period - 1)) == 0; }

// The first nav point of kind 1 whose radius holds the slot, or -1.
int16_t NavPointInRange(int16_t slot) {
  for (int16_t n = 0; n < kFileNavPointCount; ++n) {
    const NavPointRecord* record = &aMissionNavPoints[n];
    if (GetNavPointField(record, kNpKind) != kNavPointKindNavPoint) continue;
    FixedVector position;
    GetNavPointPosition(record, &position);
    // A slot exactly on the radius is outside.
    if (distance_between_points(&aShipPositionsArray[slot], &position) <
        GetNavPointField(record, kNpRadius)) {
      return n;
    }
  }
  return -1;
}

// Takes 4 off and stops at 0, so 10 goes to 6, 2 and then 0.
int16_t Faded(int16_t red) { return red > kFadeStep ? static_cast<int16_t>(red - kFadeStep) : 0; }

bool HasPixels(const Viewport& viewport) { return viewport.pPixels != nullptr; }

}  // namespace

// Where radii overlap, the lower index wins, not the shorter distance. A slot that is no object,
// or one outside every radius, gets the current nav point.
int16_t FindNearestNavPoint(int16_t slot) {
  if (!IsObjectSlot(slot)) return nCurrentNavigationPoint;
  const int16_t n = NavPointInRange(slot);
  return n != -1 ? n : nCurrentNavigationPoint;
}

// The test stops at the first nav point in range, even when that is the current one.
void ReleaseStaleNavTarget() {
  const int16_t n = NavPointInRange(kPlayerSlot);
  if (n != -1 && n != nCurrentNavigationPoint) set_up_action_sphere(n);
}

void house_keep() {
  // Canned scenes and the simulator skip both tests. On frames where both fall due, such as 32, a
  // sphere change comes before the hazard check.
  if (nCannedSceneMode == 0 && nTrainSimActive == 0) {
    if (EveryNth(nCurrentSpaceFrameValue, kNavPointTestPeriod)) ReleaseStaleNavTarget();
    if (nCurrentHazardFieldTotal != 0 && EveryNth(nCurrentSpaceFrameValue, kHazardTestPeriod)) {
      check_hazards();
    }
  }
  if (SdlNrvFlightActive()) return;
  // Outside the front view the damage alarm is silenced and its light goal cleared. Zeroing the
  // handle makes the flush happen only once, and the return leaves the shield lights unfaded until
  // the front view is back.
  if (nCameraViewMode != 0) {
    if (nCurrentDamageAlarmSfxHandle != 0) {
      FlushSoundEffectsAndLog(nCurrentDamageAlarmSfxHandle, 1);
      nCurrentDamageAlarmSfxHandle = 0;
    }
    abCockpitLightGoalArray[kDamageAlarmLight] = 0;
    return;
  }
  for (int light = 0; light < kShieldHitLightCount; ++light) {
    PaletteRgbWords& entry = aPaletteFadeEntries[light];
    // Lights already dark are passed over, which saves writing their palette entries again.
    if (entry.red == 0) continue;
    entry = PaletteRgbWords{Faded(entry.red), 0, 0};
    SetPaletteEntry(kFirstShieldHitEntry + light, &entry);
  }
}

void Update_Kelvra() {
  house_keep();
  // Comes before the landing test below, so the object house-keeping goes on even while the world
  // is frozen.
  house_keep_objects();
  // While the remake flies, a landing freezes the world where it is.
  if (SdlNrvFlightActive() && nCannedSceneMode == 0 && nArcadeState == kFlightLanded) return;
  update_objects_in_space();
  if (SdlNrvFlightActive()) {
    SdlUpdateNrvFlightCamera();
    if (nCameraViewMode != kNrvCameraModeOwnMusic) SdlUpdateNrvFlightMusic();
  } else {
    // The eye is set after the objects have moved, so the picture uses this update's positions,
    // not the last one's.
    set_eye_direction_and_position();
    servicetrack();
  }
  nCurrentSpaceFrameValue = static_cast<int16_t>(nCurrentSpaceFrameValue + 1);
}

void UpdateSpacePaletteFade() {
  // The call that brings red down to 0 still writes the palette entry, so nothing is left to do
  // from here on.
  if (asDamageFlashColour[0] == 0) return;
  if (nVideoMode == kVideoModeVga16 || nVideoMode == kVideoModeEga) {
    // These modes don't fade: the whole buffer is painted red once and the flash ends at the same
    // call.
    if (HasPixels(stSpaceBufferViewport)) ClearViewport(&stSpaceBufferViewport, cRedColour);
    asDamageFlashColour[0] = 0;
  } else if (nVideoMode == kVideoMode320x200x256) {
    asDamageFlashColour[0] = Faded(asDamageFlashColour[0]);
    const PaletteRgbWords colour{asDamageFlashColour[0], asDamageFlashColour[1],
                                 asDamageFlashColour[2]};
    // The entry recoloured is the one that clears the view buffer, so the empty background glows.
    // Only red fades; the other two parts are passed on as they are.
    SetPaletteEntry(cPrimaryViewBufferColour, &colour);
  }
}

void TriggerPlayerHitPaletteFlash() {
  if (SdlNrvFlightActive()) {
    if (bNrvExplosionGlare == 0) nNrvSpaceGlareTicks = 4;
    return;
  }
  // Only views 0 to 3 flash; UpdateSpacePaletteFade then runs the red down by 4 a call.
  if (nCameraViewMode >= 0 && nCameraViewMode <= 3) asDamageFlashColour[0] = kDamageFlashRed;
}

int Draw_Kelvra_Frame() {
  // Runs before the skip test, so the flash fades at the same pace whatever the frame skip is.
  UpdateSpacePaletteFade();
  const int16_t counter = nFrameSkipCounter;
  nFrameSkipCounter = static_cast<int16_t>(counter - 1);
  // With nFrameSkip at 3 the counter reads 3 and 2 on two skipped calls, then 1 on the call that
  // draws and reloads it, so one call in three draws.
  if (counter >= 2) return 0;
  nFrameSkipCounter = nFrameSkip;
  nRenderedSpaceFrame = static_cast<int16_t>(nRenderedSpaceFrame + 1);
  transform_objects_to_your_view();
  SdlSnapshotFlightTransform();
  update_star_field();
  place_exhaust_on_ships();
  SdlSnapshotFlightChildren();
  reposition_fixed_child_objects();
  // Sorting waits until exhausts and child objects have their places, and drawing follows the
  // sorted order.
  sort_object_depth();
  SdlBeginSpaceFrame(pScreenViewGeometry, cScreenViewMode, bCockpitlessView,
                     cPrimaryViewBufferColour);
  draw_sorted_objects_to_buffer();
  if (nCameraViewMode == 0) overlay_head_up_display();
  return 1;
}

void dump_buffer_to_screen() {
  SdlCompleteSpaceFrame();
  if (HasPixels(stSpaceBufferViewport) && HasPixels(stScreenView)) {
    if (bCockpitlessView || cScreenViewMode == 5) {
      CopyViewportContents(&stSpaceBufferViewport, &stScreenView);
    } else if (cScreenViewMode == 4) {
      // A local copy with narrower bounds: it shares the screen's pixels, while stScreenView keeps
      // its own top and bottom.
      Viewport letterbox = stScreenView;
      letterbox.top = kLetterboxTop;
      letterbox.bottom = kLetterboxBottom;
      CopyViewportContents(&stSpaceBufferViewport, &letterbox);
    } else {
      // The other views go through the scanline runs of pScreenViewGeometry instead of a plain
      // rectangle.
      BlitViewportScanlineRuns(&stSpaceBufferViewport, &stScreenView, pScreenViewGeometry);
    }
  }
  ShowMemoryStatusDebug();
}

namespace {

// The simulator's wave bonus shows over the view; when its countdown ends the next wave is
// due, or the flight is won.
void RunArcadeBonusCountdown() {
  // The strip is cleared on every call, also when no countdown is running.
  if (HasPixels(stSpaceBufferViewport)) {
    DrawFilledViewportRect(&stSpaceBufferViewport, 10, 10, stSpaceBufferViewport.right, 17,
                           cPrimaryViewBufferColour);
  }
  if (nArcadeBonusCountdown <= 0) return;
  nArcadeBonusCountdown = static_cast<int16_t>(nArcadeBonusCountdown - 1);
  // Passes only on the step from 1 to 0; later calls stop at the test above, so the bonus is added
  // once.
  if (nArcadeBonusCountdown != 0) return;
  // A player who has strayed beyond the range is put back at the origin before the next wave.
  if (!IsVectorWithinRange(&aShipPositionsArray[kPlayerSlot], kSimulatorHomeRange)) {
    zero_vector(&aShipPositionsArray[kPlayerSlot]);
  }
  AddArcadeWaveBonus();
  if (nCurrentWave == -1) {
    nArcadeState = kFlightLanded;
  } else {
    nArcadeWave = static_cast<int16_t>(nArcadeWave + 1);
  }
  clear_view_buffer();
}

}  // namespace

int RenderSpaceViewFrame() {
  // A skipped frame stops here, so the screen keeps the last picture.
  if (!Draw_Kelvra_Frame()) return 0;
  check_message();
  UpdateArcadeScoreDisplay();
  RestoreCockpitExplosionIfVisible();
  dump_buffer_to_screen();
  // Has to wait until the buffer has been copied to the screen.
  if (nCameraViewMode == 0) RestoreTransientCockpitGraphics();
  if (!bCockpitlessView && nTrainSimActive != 0) RunArcadeBonusCountdown();
  clear_view_buffer();
  return 1;
}

void RefreshCockpitStatus() {
  Update_Kelvra();
  // A counter of 1 or less means the next call will draw, so the buffer is cleared only then. The
  // picture stays in the buffer; nothing here copies it to the screen.
  if (nFrameSkipCounter <= 1) clear_view_buffer();
  Draw_Kelvra_Frame();
}
