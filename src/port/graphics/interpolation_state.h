// The frame interpolation's state, shared by its files (capturing and pacing the steps;
// blending and drawing the in-between frames).
#pragma once

#include <cstdint>

#include "game/flight/object_world.h"
#include "game/flight/vector_types.h"
#include "game/render/viewport.h"
#include "port/graphics/interpolation.h"
#include "port/graphics/video.h"

struct OverlaySprite {
  int32_t nId;
  RLEShape* pShape;
  int16_t nFrame;
  int16_t nFlip;
  int16_t nX;
  int16_t nY;
  int16_t nScale;
};

constexpr int32_t kSdlOverlayTextBytes = 128;

extern bool g_bFrameInterpolation;   // the option
extern bool g_bInterpolatedPass;     // an in-between frame is being drawn
extern bool g_bFlightFrameDeferred;  // a drawn frame is held back
extern bool g_bFlightLoopStep;       // the held frame came from the flight loop, not a scene

// Poses at the start of the step, per slot 0..63.
extern int32_t g_aePreviousClass[kSpaceObjectSlotCount];
extern int32_t g_aePreviousType[kSpaceObjectSlotCount];
extern uint16_t g_awPreviousScales[kSpaceObjectSlotCount];
extern FixedVector g_aPreviousPositions[kSpaceObjectSlotCount];
extern FixedVector g_aPreviousVelocities[kSpaceObjectSlotCount];
extern FixedVector g_aPreviousFwd[kSpaceObjectSlotCount];
extern FixedVector g_aPreviousRight[kSpaceObjectSlotCount];
extern FixedVector g_aPreviousUp[kSpaceObjectSlotCount];
extern bool g_bPreviousPosesValid;
extern int32_t g_nCapturedView;        // view mode and object in force for those poses
extern uint8_t g_cCapturedViewObject;

// The real frame: what its projection used, and what its drawing left per slot.
extern int32_t g_aeTransformedClass[kSpaceObjectSlotCount];
extern FixedVector g_aTransformedPositions[kSpaceObjectSlotCount];
extern int16_t g_asChildScreenX[kSpaceObjectSlotCount];
extern int16_t g_asChildScreenY[kSpaceObjectSlotCount];
extern int16_t g_asChildDistance[kSpaceObjectSlotCount];
extern int32_t g_aeDrawnClass[kSpaceObjectSlotCount];
extern int16_t g_asDrawnScales[kSpaceObjectSlotCount];
extern bool g_bDrawnScalesValid;
extern int16_t g_asPreviousDrawnScales[kSpaceObjectSlotCount];
extern bool g_bPreviousDrawnScalesValid;
extern uint8_t g_abHiddenInBetween[kSpaceObjectSlotCount];
extern int32_t g_nDrawnView;
extern uint8_t g_cDrawnViewObject;
extern uint8_t g_abStepViewBackground[kSdlFramePixels];  // the view buffer before any object
extern bool g_bStepViewBackgroundValid;
extern Viewport g_stStepViewBuffer;
extern bool g_bDrawingSnapshot;  // the real frame's drawing was snapshot this step
extern bool g_bFlightViewCaptured;

extern uint8_t g_abFlightViewScreen[kSdlFramePixels];   // the screen right after the view
extern uint8_t g_abFlightStepScreen[kSdlFramePixels];   // the finished screen
// 0xFF where overlays changed the view, else 0 (a byte mask, so that putting them back blends
// whole words)
extern uint8_t g_abFlightOverlayMask[kSdlFramePixels];
extern uint8_t g_abPassViewBuffer[kSdlFramePixels];     // the view buffer around a pass

extern int32_t g_nStepPresents;
extern int32_t g_nStepPresentsMade;
extern uint32_t g_dwInterpolatedPresentMs;  // the last in-between frame's drawing, 1..50 ms
extern uint32_t g_dwInBetweenFrames;        // in-between frames presented since the reset
// When the next in-between frame is due: one display refresh after the last one's, in
// microseconds of the game's clock (0 = at once). It runs on from step to step.
extern int64_t g_llInBetweenDueUs;

extern char g_szOverlaySubtitle[kSdlOverlayTextBytes];
extern const char* g_pszOverlaySubtitle;  // null when none
extern int32_t g_nOverlaySubtitleColour;
extern bool g_bOverlayLogo;
extern int32_t g_nOverlayLogoFrom;
extern int32_t g_nOverlayLogoTo;
extern int32_t g_nOverlayLogoY;
extern char g_szOverlayZoomText[kSdlOverlayTextBytes];
extern const char* g_pszOverlayZoomText;  // null when none
extern int32_t g_nOverlayZoomX;
extern int32_t g_nOverlayZoomY;
extern int32_t g_nOverlayZoomFrom;
extern int32_t g_nOverlayZoomTo;
extern OverlaySprite g_aOverlaySprites[kSdlOverlaySprites];
extern int32_t g_nOverlaySprites;
extern OverlaySprite g_aPreviousOverlaySprites[kSdlOverlaySprites];
extern int32_t g_nPreviousOverlaySprites;

// The fraction of the step at which a frame started now will be on screen: the slice's start c
// plus the part of its width d - c that the step's time has run, counting the last drawing
// time; d without an interval, and never below c.
int32_t InterpolatedFraction(uint32_t now, int32_t deadline, int32_t interval, uint32_t lastDrawMs,
                             int32_t c, int32_t d);
// The subtitle, logo and zoom text go with the held frame.
void ForgetViewOverlayTexts();
// The number of bytes of the flight state an in-between frame saves, and saving or restoring
// it in or from a block of that size.
int32_t FlightStateBytes();
void SaveFlightState(uint8_t* block);
void RestoreFlightState(const uint8_t* block);
// The cockpit view of a flight with the pilot's hand, which in-between frames draw anew.
bool InterpolatedPilotHand();
