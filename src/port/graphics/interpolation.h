// Interpolated in-between flight frames: a drawn flight step is held back, and while the frame
// layer waits for the step's deadline the 3-D view is drawn again with every object placed
// between its poses of the previous and this step; the world is put back exactly afterwards.
#pragma once

#include <cstdint>

struct RLEShape;

constexpr int32_t kSdlOverlaySprites = 24;  // scene overlay sprites of one step
constexpr int32_t kSdlFractionOne = 256;    // a whole step, in 256ths

void SdlSetFrameInterpolation(int32_t enabled);
bool SdlFrameInterpolationEnabled();
// True while an in-between frame is drawn, so that per-step work (sounds, one-shot effects) is
// skipped.
bool SdlDrawingInterpolatedFrame();
// Forgets poses, snapshots, held frames, overlay sprites, subtitle, logo and zoom text; one
// present per step. Flights and scenes call it when they start and end.
void SdlResetFrameInterpolation();
// Spreads one step over n presents (below 2: one).
void SdlSetFlightStepPresents(int32_t presents);

// Scene overlays redrawn at blended places in the in-between frames of a step.
void SdlSetViewOverlaySubtitle(int32_t colour, const char* text);
void SdlSetViewOverlayLogo(int32_t from, int32_t to, int32_t row);
void SdlSetViewOverlayZoomText(const char* text, int32_t x, int32_t y, int32_t from, int32_t to);
// Ignored with interpolation off or once 24 sprites of the step are registered.
void SdlSetViewOverlaySprite(int32_t id, RLEShape* shape, int32_t frame, int32_t flip, int32_t x,
                             int32_t y, int32_t scale);

// The capture points of one flight step, in the order the flight loop calls them.
void SdlCaptureFlightPoses();
void SdlSnapshotFlightTransform();
void SdlSnapshotFlightChildren();
void SdlCaptureFlightView();
// The finished frame: held back when interpolation can draw in-between frames (flightStep 1
// for the flight loop's own steps, 0 for scenes).
void SdlDeferFlightFrame(int32_t flightStep);
// Records the view mode and view object drawn (the remake's flight).
void SdlRecordDrawnFlightView();

// True while a step is held back (the frame layer then presents nothing itself).
bool SdlFlightFrameDeferred();
// Presents the held-back step as in-between frames until the deadline (tick count).
void SdlPresentInterpolatedFlightFrames(int32_t deadline, int32_t interval);

// Saves the flight state and sets the world to the fraction of the step (0..256): 1, or 0
// with interpolation off or without memory for the save.
int SdlBeginInterpolatedFlightFrame(int32_t fraction);
// Puts the saved flight state back.
void SdlEndInterpolatedFlightFrame();
// Draws and presents the in-between frame at the fraction, then puts the world back.
void SdlDrawInterpolatedFlightFrame(int32_t fraction);
