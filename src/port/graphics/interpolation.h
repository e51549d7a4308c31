// Interpolated in-between flight frames.
#pragma once

#include <cstdint>

struct RLEShape;

void SdlSetFrameInterpolation(int32_t enabled);
// Forgets poses, snapshots, held frames and overlays; flights call it when they start and end.
void SdlResetFrameInterpolation();
// True while a flight step is held back for interpolation (the frame layer then presents
// nothing itself).
bool SdlFlightFrameDeferred();
// Presents the held-back step as in-between frames until the deadline (tick count).
void SdlPresentInterpolatedFlightFrames(int32_t deadline, int32_t interval);
// The capture points of one flight step, in the order the flight loop calls them.
void SdlCaptureFlightPoses();
void SdlSnapshotFlightTransform();
void SdlSnapshotFlightChildren();
void SdlCaptureFlightView();
void SdlDeferFlightFrame(int32_t flightStep);
// Spreads one step over n presents (below 2: one).
void SdlSetFlightStepPresents(int32_t presents);
// The scenes' overlays of a held frame, redrawn in the in-between frames: the subtitle, the
// title logo's sizes and row, the simulator's zooming caption (its centre and the scales of the
// step before and of this one), and sprites (ignored with interpolation off or 24 registered).
void SdlSetViewOverlaySubtitle(int32_t colour, const char* text);
void SdlSetViewOverlayLogo(int32_t from, int32_t to, int32_t row);
void SdlSetViewOverlayZoomText(const char* text, int32_t x, int32_t y, int32_t from, int32_t to);
void SdlSetViewOverlaySprite(int32_t id, RLEShape* shape, int16_t frame, int16_t flip, int16_t x,
                             int16_t y, int16_t scale);
