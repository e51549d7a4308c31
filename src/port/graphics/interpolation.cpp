// Frame interpolation: the option, the capture points of each step, holding the finished frame
// back and pacing its in-between frames until the step's deadline, the scene overlays, and the
// regions of the flight state that an in-between frame saves.
#include "port/graphics/interpolation.h"

#include <cstdio>
#include <cstring>

#include "game/cockpit/cockpit.h"
#include "game/cockpit/hud_display.h"
#include "game/cockpit/hud_messages.h"
#include "game/cockpit/missile_lock.h"
#include "game/flight/camera.h"
#include "game/flight/player_controls.h"
#include "game/flight/space_flight.h"
#include "game/input/mouse_cursor.h"
#include "game/render/frame_layer.h"
#include "game/render/projection.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/rooms/training_simulator.h"
#include "port/graphics/interpolation_state.h"
#include "port/win32_calls.h"

// The state below joins two poses of the world: the one SdlCaptureFlightPoses stores at the start
// of a step, and the live game tables after it. Snapshots taken while the step is drawn supply
// what a redraw cannot derive again. SdlDeferFlightFrame then decides whether the finished frame
// is held, and SdlPresentInterpolatedFlightFrames draws blends of the two poses until the
// deadline.
bool g_bFrameInterpolation = false;
bool g_bInterpolatedPass = false;
bool g_bFlightFrameDeferred = false;
bool g_bFlightLoopStep = false;
// Pose arrays are indexed by object slot and count only while g_bPreviousPosesValid is set. Class
// and type are kept so that a slot reused by another object in the meantime is not blended with
// its former occupant.
int32_t g_aePreviousClass[kSpaceObjectSlotCount];
int32_t g_aePreviousType[kSpaceObjectSlotCount];
uint16_t g_awPreviousScales[kSpaceObjectSlotCount];
FixedVector g_aPreviousPositions[kSpaceObjectSlotCount];
FixedVector g_aPreviousVelocities[kSpaceObjectSlotCount];
FixedVector g_aPreviousFwd[kSpaceObjectSlotCount];
FixedVector g_aPreviousRight[kSpaceObjectSlotCount];
FixedVector g_aPreviousUp[kSpaceObjectSlotCount];
bool g_bPreviousPosesValid = false;
// -1 and 255 stand for no view yet. The eye is blended only when the captured mode and view object
// equal the current ones, so a change of view cuts instead of gliding.
int32_t g_nCapturedView = -1;
uint8_t g_cCapturedViewObject = 255;
int32_t g_aeTransformedClass[kSpaceObjectSlotCount];
FixedVector g_aTransformedPositions[kSpaceObjectSlotCount];
int16_t g_asChildScreenX[kSpaceObjectSlotCount];
int16_t g_asChildScreenY[kSpaceObjectSlotCount];
int16_t g_asChildDistance[kSpaceObjectSlotCount];
int32_t g_aeDrawnClass[kSpaceObjectSlotCount];
int16_t g_asDrawnScales[kSpaceObjectSlotCount];
bool g_bDrawnScalesValid = false;
int16_t g_asPreviousDrawnScales[kSpaceObjectSlotCount];
bool g_bPreviousDrawnScalesValid = false;
uint8_t g_abHiddenInBetween[kSpaceObjectSlotCount];
int32_t g_nDrawnView = -1;
uint8_t g_cDrawnViewObject = 255;
uint8_t g_abStepViewBackground[kSdlFramePixels];
bool g_bStepViewBackgroundValid = false;
Viewport g_stStepViewBuffer = {};
bool g_bDrawingSnapshot = false;
bool g_bFlightViewCaptured = false;
uint8_t g_abFlightViewScreen[kSdlFramePixels];
uint8_t g_abFlightStepScreen[kSdlFramePixels];
// Each byte must be 0 or 0xFF, because the overlays are merged eight pixels at a time with this
// array as a bit mask.
uint8_t g_abFlightOverlayMask[kSdlFramePixels];
uint8_t g_abPassViewBuffer[kSdlFramePixels];
int32_t g_nStepPresents = 1;
int32_t g_nStepPresentsMade = 0;
uint32_t g_dwInterpolatedPresentMs = 1;
uint32_t g_dwInBetweenFrames = 0;
// Runs on the SdlGetTicks clock, in microseconds. After a reset the 0 normally lies far in the
// past, so the first frame starts a new count of refreshes.
int64_t g_llInBetweenDueUs = 0;
char g_szOverlaySubtitle[kSdlOverlayTextBytes] = {};
// Null means no subtitle is drawn; otherwise it points into the buffer above, so the caller's
// string need not outlive the call.
const char* g_pszOverlaySubtitle = nullptr;
int32_t g_nOverlaySubtitleColour = 0;
bool g_bOverlayLogo = false;
int32_t g_nOverlayLogoFrom = 0;
int32_t g_nOverlayLogoTo = 0;
int32_t g_nOverlayLogoY = 0;
char g_szOverlayZoomText[kSdlOverlayTextBytes] = {};
const char* g_pszOverlayZoomText = nullptr;
int32_t g_nOverlayZoomX = 0;
int32_t g_nOverlayZoomY = 0;
int32_t g_nOverlayZoomFrom = 0;
int32_t g_nOverlayZoomTo = 0;
OverlaySprite g_aOverlaySprites[kSdlOverlaySprites];
int32_t g_nOverlaySprites = 0;
OverlaySprite g_aPreviousOverlaySprites[kSdlOverlaySprites];
int32_t g_nPreviousOverlaySprites = 0;

namespace {

// Upper limit for the remembered draw time: after a single stall of 200 ms the next frame is
// planned with 50 ms, not 200.
constexpr uint32_t kLongestDrawMs = 50;
// A wait shorter than this before the next in-between frame is not slept: the present waited
// for the display already, and a sleep of the clock's whole milliseconds would only make the
// frame miss a refresh.
constexpr int64_t kShortestWaitUs = 1000;

// Everything an in-between frame may change, saved before it and put back after it. The
// capital ships' view-frame sets are kept with their shapes, so that the two always agree. The
// head-up display's target brackets, the thrusters' exact places and the current text context
// are kept too: the in-between drawing sets them as the step's own drawing does, and the step
// after it would otherwise start from the in-between frame's values.
struct Region {
  void* pAddress;
  int32_t nBytes;
};
// Takes the variable itself, so an array counts with its full size, while a pointer variable saves
// just the pointer and not what it points to.
#define ZV_REGION(name) Region{static_cast<void*>(&name), static_cast<int32_t>(sizeof name)}
// The order of this table is the layout of the saved block, as saving and restoring both walk it.
// A game variable that in-between drawing changes needs an entry here, or the change leaks into
// the next step.
const Region kFlightStateRegions[] = {
    ZV_REGION(aeObjectClass),          ZV_REGION(acObjOwnersTable),
    ZV_REGION(nYourWingman),           ZV_REGION(abHazardObjects),
    ZV_REGION(aShipPositionsArray),    ZV_REGION(aShipFwdVec),
    ZV_REGION(aShipRightVector),       ZV_REGION(aShipUpVector),
    ZV_REGION(asPreviousObjectDistance), ZV_REGION(asObjDistancesTable),
    ZV_REGION(asObjectScreenXList),    ZV_REGION(asObjectScreenYArray),
    ZV_REGION(aObjectViewPositionsList), ZV_REGION(asObjScreenScalesArray),
    ZV_REGION(asObjScreenAngles),      ZV_REGION(asObjectFlipArray),
    ZV_REGION(asObjectViewFrames),     ZV_REGION(apObjShapeArray),
    ZV_REGION(asObjectDrawPosX),       ZV_REGION(asObjectDrawPosY),
    ZV_REGION(anSortedObjects),        ZV_REGION(anEventObjectDepthPlacedList),
    ZV_REGION(nClosestVisibleObject),  ZV_REGION(nNavPointerObject),
    ZV_REGION(cLastTargetObject),      ZV_REGION(wHudClearedFlag),
    ZV_REGION(nStoredMouseCursorPosX), ZV_REGION(nSavedMouseCursorY),
    ZV_REGION(pszPendingHudMessage),   ZV_REGION(nPendingHudMessageColour),
    ZV_REGION(nTargetLockCountdown),   ZV_REGION(nTargetLockMode),
    ZV_REGION(stMouseCursorState),     ZV_REGION(awObjectScales),
    ZV_REGION(stRotationInput),        ZV_REGION(asCapitalShipViewFramesTable),
    ZV_REGION(cCapitalShipLogicalFile), ZV_REGION(stTargetBracketBounds),
    ZV_REGION(stPreviousTargetBracketBounds), ZV_REGION(g_afThrusterScreenX),
    ZV_REGION(g_afThrusterScreenY),    ZV_REGION(pCurTextContext)};
#undef ZV_REGION

void ForgetOverlaySprites() {
  g_nOverlaySprites = 0;
  g_nPreviousOverlaySprites = 0;
}

}  // namespace

// Gives the point between c and d that the world should have reached when the frame now starting
// is done, taking the last draw time as the estimate. With interval 50, deadline 1050, now 1020,
// last draw 5, c 0 and d 1000, late is 25 and the result 500. The result may exceed d; the caller
// caps it.
int32_t InterpolatedFraction(uint32_t now, int32_t deadline, int32_t interval, uint32_t lastDrawMs,
                             int32_t c, int32_t d) {
  if (interval <= 0) return d;
  // The deadline arrives signed but is a tick count like now, so it is widened as unsigned; a
  // plain conversion would turn counts above 2^31 negative.
  const int64_t late =
      int64_t{interval} + int64_t{now} + int64_t{lastDrawMs} - static_cast<uint32_t>(deadline);
  const int64_t f = c + late * (d - c) / interval;
  // A start before the interval began gives a negative late, and the floor at c keeps the world
  // from running back behind the part already shown.
  return static_cast<int32_t>(f < c ? c : f);
}

int32_t FlightStateBytes() {
  int32_t bytes = 0;
  for (const Region& region : kFlightStateRegions) bytes += region.nBytes;
  return bytes;
}

// The block must hold FlightStateBytes() bytes; the entries lie in it back to back, without
// padding.
void SaveFlightState(uint8_t* block) {
  for (const Region& region : kFlightStateRegions) {
    std::memcpy(block, region.pAddress, static_cast<size_t>(region.nBytes));
    block += region.nBytes;
  }
}

// The block must have been filled by SaveFlightState before, since its contents overwrite the live
// game tables unchecked.
void RestoreFlightState(const uint8_t* block) {
  for (const Region& region : kFlightStateRegions) {
    std::memcpy(region.pAddress, block, static_cast<size_t>(region.nBytes));
    block += region.nBytes;
  }
}

void ForgetViewOverlayTexts() {
  g_pszOverlaySubtitle = nullptr;
  g_bOverlayLogo = false;
  g_pszOverlayZoomText = nullptr;
}

void SdlSetFrameInterpolation(int32_t enabled) { g_bFrameInterpolation = enabled != 0; }

bool SdlFrameInterpolationEnabled() { return g_bFrameInterpolation; }

bool SdlDrawingInterpolatedFrame() { return g_bInterpolatedPass; }

// The option itself and the last draw time survive. It must not run between the begin and end of
// an in-between pass: with g_bInterpolatedPass cleared, the end returns early and the blended
// world stays in the game tables.
void SdlResetFrameInterpolation() {
  g_bPreviousPosesValid = false;
  g_bDrawnScalesValid = false;
  g_bPreviousDrawnScalesValid = false;
  g_bStepViewBackgroundValid = false;
  g_bDrawingSnapshot = false;
  g_bFlightViewCaptured = false;
  g_bFlightFrameDeferred = false;
  g_bInterpolatedPass = false;
  g_nCapturedView = -1;
  g_cCapturedViewObject = 255;
  g_nDrawnView = -1;
  g_cDrawnViewObject = 255;
  g_nStepPresents = 1;
  g_nStepPresentsMade = 0;
  g_dwInBetweenFrames = 0;
  g_llInBetweenDueUs = 0;
  ForgetOverlaySprites();
  ForgetViewOverlayTexts();
}

// The count is used as a divisor when the step is split, so it is kept at 1 or more.
void SdlSetFlightStepPresents(int32_t presents) { g_nStepPresents = presents < 2 ? 1 : presents; }

void SdlSetViewOverlaySubtitle(int32_t colour, const char* text) {
  g_nOverlaySubtitleColour = colour;
  if (text == nullptr) {
    g_pszOverlaySubtitle = nullptr;
    return;
  }
  // Text longer than the buffer is cut off, and the copy stays terminated.
  std::snprintf(g_szOverlaySubtitle, sizeof g_szOverlaySubtitle, "%s", text);
  g_pszOverlaySubtitle = g_szOverlaySubtitle;
}

void SdlSetViewOverlayLogo(int32_t from, int32_t to, int32_t row) {
  g_bOverlayLogo = true;
  g_nOverlayLogoFrom = from;
  g_nOverlayLogoTo = to;
  g_nOverlayLogoY = row;
}

void SdlSetViewOverlayZoomText(const char* text, int32_t x, int32_t y, int32_t from, int32_t to) {
  if (text == nullptr) {
    g_pszOverlayZoomText = nullptr;
    return;
  }
  std::snprintf(g_szOverlayZoomText, sizeof g_szOverlayZoomText, "%s", text);
  g_pszOverlayZoomText = g_szOverlayZoomText;
  g_nOverlayZoomX = x;
  g_nOverlayZoomY = y;
  g_nOverlayZoomFrom = from;
  g_nOverlayZoomTo = to;
}

// The id pairs a sprite with the one of the previous step, so it must stay the same from step to
// step for the sprite to glide. The shape is kept as a pointer and must remain valid while the
// held frame is being drawn.
void SdlSetViewOverlaySprite(int32_t id, RLEShape* shape, int32_t frame, int32_t flip, int32_t x,
                             int32_t y, int32_t scale) {
  if (!g_bFrameInterpolation || g_nOverlaySprites >= kSdlOverlaySprites) return;
  g_aOverlaySprites[g_nOverlaySprites++] =
      OverlaySprite{id,
                    shape,
                    static_cast<int16_t>(frame),
                    static_cast<int16_t>(flip),
                    static_cast<int16_t>(x),
                    static_cast<int16_t>(y),
                    static_cast<int16_t>(scale)};
}

void SdlCaptureFlightPoses() {
  if (!g_bFrameInterpolation) return;
  for (int32_t slot = 0; slot < kSpaceObjectSlotCount; ++slot) {
    g_aePreviousClass[slot] = aeObjectClass[slot];
    g_aePreviousType[slot] = aeObjectTypeList[slot];
    g_awPreviousScales[slot] = awObjectScales[slot];
    g_aPreviousPositions[slot] = aShipPositionsArray[slot];
    g_aPreviousVelocities[slot] = aShipVelocity[slot];
    g_aPreviousFwd[slot] = aShipFwdVec[slot];
    g_aPreviousRight[slot] = aShipRightVector[slot];
    g_aPreviousUp[slot] = aShipUpVector[slot];
  }
  // The stored eye belongs to the view last drawn, so that view is recorded, not the current
  // camera mode, which may have changed since.
  g_nCapturedView = g_nDrawnView;
  g_cCapturedViewObject = g_cDrawnViewObject;
  g_bPreviousPosesValid = true;
  // This step's sprites become the previous ones, and the list is emptied for the scene to
  // register anew. Without this hand-over the sprites would pile up until the list is full.
  std::memcpy(g_aPreviousOverlaySprites, g_aOverlaySprites, sizeof g_aOverlaySprites);
  g_nPreviousOverlaySprites = g_nOverlaySprites;
  g_nOverlaySprites = 0;
  // The scales must move over before SdlSnapshotFlightChildren overwrites them with those of the
  // new step.
  std::memcpy(g_asPreviousDrawnScales, g_asDrawnScales, sizeof g_asDrawnScales);
  g_bPreviousDrawnScalesValid = g_bDrawnScalesValid;
  // Cleared until the step really draws its view, so that a step without a drawn view cannot be
  // held back.
  g_bDrawingSnapshot = false;
}

void SdlSnapshotFlightTransform() {
  // During an in-between pass the tables hold blended positions, which must not replace the step's
  // own.
  if (g_bInterpolatedPass) return;
  std::memcpy(g_aeTransformedClass, aeObjectClass, sizeof g_aeTransformedClass);
  std::memcpy(g_aTransformedPositions, aShipPositionsArray, sizeof g_aTransformedPositions);
}

void SdlSnapshotFlightChildren() {
  if (g_bInterpolatedPass) return;
  // An in-between frame does not project exhaust objects anew but puts these screen places and
  // distances back.
  std::memcpy(g_asChildScreenX, asObjectScreenXList, sizeof g_asChildScreenX);
  std::memcpy(g_asChildScreenY, asObjectScreenYArray, sizeof g_asChildScreenY);
  std::memcpy(g_asChildDistance, asObjDistancesTable, sizeof g_asChildDistance);
  std::memcpy(g_aeDrawnClass, aeObjectClass, sizeof g_aeDrawnClass);
  std::memcpy(g_asDrawnScales, asObjScreenScalesArray, sizeof g_asDrawnScales);
  g_bDrawnScalesValid = true;
  for (int32_t slot = 0; slot < kSpaceObjectSlotCount; ++slot) {
    const bool occupied = aeObjectClass[slot] != kClassFree;
    // Compares with the position at SdlSnapshotFlightTransform, so this tells whether the object
    // was moved between the two snapshots.
    const bool moved =
        std::memcmp(&aShipPositionsArray[slot], &g_aTransformedPositions[slot],
                    sizeof(FixedVector)) != 0;
    // Hides objects the in-between projection would show though the step did not place them
    // normally: those whose slot was still free at the transform, and those moved since then and
    // put off the screen. Exhaust is exempt, as its screen place is restored from the copies
    // above.
    g_abHiddenInBetween[slot] =
        occupied && aeObjectClass[slot] != kClassExhaust &&
        (g_aeTransformedClass[slot] == kClassFree ||
         (asObjectScreenXList[slot] == kOffScreen && moved));
  }
  SdlRecordDrawnFlightView();
  const Viewport& buffer = stSpaceBufferViewport;
  // Viewport edges are inclusive, hence the + 1: 0..319 by 0..199 gives 320 * 200 = 64000 pixels.
  // The 64-bit sums keep extreme edges from overflowing.
  const int64_t pixels =
      (int64_t{buffer.right} - buffer.left + 1) * (int64_t{buffer.bottom} - buffer.top + 1);
  g_bStepViewBackgroundValid = buffer.pPixels != nullptr && buffer.top < buffer.bottom &&
                               buffer.left <= buffer.right && pixels <= kSdlFramePixels &&
                               ViewportIsUsable(&buffer);
  // The buffer holds only the background at this point, before the objects are drawn. When it
  // cannot be kept, each in-between frame clears the view buffer instead.
  if (g_bStepViewBackgroundValid) {
    std::memcpy(g_abStepViewBackground, buffer.pPixels, static_cast<size_t>(pixels));
  }
  // Kept for comparison: the saved background is used only while the space buffer still has this
  // same description.
  g_stStepViewBuffer = buffer;
  g_bDrawingSnapshot = true;
}

void SdlRecordDrawnFlightView() {
  g_nDrawnView = nCameraViewMode;
  g_cDrawnViewObject = cViewObject;
}

void SdlCaptureFlightView() {
  if (!g_bFrameInterpolation || pDIBImage == nullptr) return;
  // Must run after the view has reached the screen and before overlays are drawn on it, because
  // the overlay mask is the difference between this copy and the finished frame.
  std::memcpy(g_abFlightViewScreen, pDIBImage, kSdlFramePixels);
  g_bFlightViewCaptured = true;
}

void SdlDeferFlightFrame(int32_t flightStep) {
  const bool step = flightStep != 0;
  // Holding needs a drawn view to repeat and a screen to present. A flight step also needs the
  // captured view, without which its overlays cannot be told apart; a scene does without it.
  g_bFlightFrameDeferred = g_bFrameInterpolation && g_bDrawingSnapshot && pDIBImage != nullptr &&
                           (!step || g_bFlightViewCaptured);
  g_bFlightLoopStep = step;
  // The capture serves one step only; a later step that misses its own is not compared with this
  // old picture.
  g_bFlightViewCaptured = false;
  g_nStepPresentsMade = 0;
  if (!g_bFlightFrameDeferred) {
    // No in-between frame will use these texts, and left in place they would show up in a later
    // held frame.
    ForgetViewOverlayTexts();
    return;
  }
  if (!step) {
    // A scene's in-between frames draw everything anew.
    std::memset(g_abFlightOverlayMask, 0, sizeof g_abFlightOverlayMask);
    return;
  }
  std::memcpy(g_abFlightStepScreen, pDIBImage, kSdlFramePixels);
  for (int32_t i = 0; i < kSdlFramePixels; ++i) {
    // A pixel of 12 in the view and 40 in the finished frame gets 0xFF and stays 40 in the
    // in-between frames; an unchanged pixel gets 0 and shows the redrawn view.
    g_abFlightOverlayMask[i] = g_abFlightStepScreen[i] != g_abFlightViewScreen[i] ? 0xFF : 0;
  }
  // The hand is drawn anew in each in-between frame, following the stick.
  if (!InterpolatedPilotHand()) return;
  const Viewport& hand = stPilotHandView;
  // The hand's rectangle is cut to the screen so that clearing stays inside the mask: left -4 and
  // right 60 become 0 and 60, 61 bytes a row.
  const int32_t left = hand.left > 0 ? hand.left : 0;
  const int32_t top = hand.top > 0 ? hand.top : 0;
  const int32_t right = hand.right < kSdlFrameWidth - 1 ? hand.right : kSdlFrameWidth - 1;
  const int32_t bottom = hand.bottom < kSdlFrameHeight - 1 ? hand.bottom : kSdlFrameHeight - 1;
  for (int32_t y = top; y <= bottom; ++y) {
    // A rectangle wholly beside the screen leaves right below left, and the negative width would
    // turn into a huge size.
    if (left <= right) {
      std::memset(g_abFlightOverlayMask + y * kSdlFrameWidth + left, 0,
                  static_cast<size_t>(right - left + 1));
    }
  }
}

// Used both when the hand is cut out of the mask and when it is redrawn. The two must agree, or
// the hand would be missing or stay frozen.
bool InterpolatedPilotHand() {
  return nCameraViewMode == kViewFront && bCockpitlessView == 0 && nTrainSimActive == 0 &&
         pCurrentPilotHandShapePtr != nullptr;
}

bool SdlFlightFrameDeferred() { return g_bFlightFrameDeferred; }

// In-between frames come no faster than the display shows them: one a refresh, the refreshes
// counted on from step to step. A present that waits for the display's refresh keeps that by
// itself (a frame that starts before its refresh is due takes its own start as the refresh);
// where the present does not wait (no vertical sync, a compositor that does not block) a sleep
// keeps it, else they would follow one another as fast as the processor draws them. A frame
// that starts more than half a refresh late counts the refreshes anew, so that frames never
// crowd in to catch up. Every step shows at least one.
void SdlPresentInterpolatedFlightFrames(int32_t deadline, int32_t interval) {
  if (!g_bFlightFrameDeferred) return;
  const int32_t m = g_nStepPresentsMade;
  const int32_t n = g_nStepPresents;
  // Part m of n covers the fractions c to d: with n = 2 the first call runs from 0 to half and the
  // second from half to the whole step.
  const int32_t c = kSdlFractionOne * m / n;
  const int32_t d = kSdlFractionOne * (m + 1) / n;
  ++g_nStepPresentsMade;
  // The last part releases the frame. The overlay texts are still needed by the loop below and are
  // dropped only after it.
  if (m + 1 >= n) g_bFlightFrameDeferred = false;
  // At 60 Hz this is 16666 microseconds.
  const int64_t refreshUs = 1000000 / SdlDisplayRefreshRate(hDIBParentWindow);
  const int64_t end = static_cast<uint32_t>(deadline);
  for (bool shown = false;; shown = true) {
    uint32_t now = SdlGetTicks();
    const int64_t waitUs = g_llInBetweenDueUs - int64_t{now} * 1000;
    if (waitUs >= kShortestWaitUs) {
      // Rounded up to whole milliseconds so that the sleep does not end before the refresh is due:
      // 1500 microseconds become 2 ms.
      const auto wait = static_cast<uint32_t>((waitUs + 999) / 1000);
      // The frame must still be drawable after the wait: with the deadline at 1020, now 1003, a
      // wait of 7 and a last draw of 4, 10 ms remain and it fits.
      const bool fits = end - (now + int64_t{wait}) >= int64_t{g_dwInterpolatedPresentMs};
      // Without room the loop ends if this call has shown a frame; otherwise it draws at once,
      // without sleeping.
      if (!fits && shown) break;
      if (fits) {
        SdlSleep(wait);
        now = SdlGetTicks();
      }
    }
    const int64_t startUs = int64_t{now} * 1000;
    // With 16666 microseconds a refresh, a start 5 ms late keeps the old rhythm, while one 9 ms
    // late exceeds the half of 8333 and sets a new one.
    if (startUs < g_llInBetweenDueUs || startUs - g_llInBetweenDueUs > refreshUs / 2) {
      g_llInBetweenDueUs = startUs;
    }
    const int32_t fraction =
        InterpolatedFraction(now, deadline, interval, g_dwInterpolatedPresentMs, c, d);
    // A late start can push the fraction past d, which would carry objects beyond this part's end.
    const int32_t drawn = fraction < d ? fraction : d;
    SdlDrawInterpolatedFlightFrame(drawn);
    ++g_dwInBetweenFrames;
    g_llInBetweenDueUs += refreshUs;
    // The measured time includes the present, so any wait for the display counts towards the next
    // estimate. Clamped to 1..50 ms, it always reserves some time before the deadline.
    uint32_t took = SdlGetTicks() - now;
    if (took == 0) took = 1;
    if (took > kLongestDrawMs) took = kLongestDrawMs;
    g_dwInterpolatedPresentMs = took;
    // Ends once this part's final pose is shown, or when the time left is shorter than another
    // draw: with 3 ms left and a last draw of 4, it stops.
    if (drawn == d || end - SdlGetTicks() < int64_t{g_dwInterpolatedPresentMs}) break;
  }
  // While parts of the step are outstanding the texts stay, since the next call draws them again.
  if (!g_bFlightFrameDeferred) ForgetViewOverlayTexts();
}
