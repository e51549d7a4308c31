// Interpolated in-between flight frames.
#pragma once

#include <cstdint>

void SdlSetFrameInterpolation(int32_t enabled);
// True while an in-between frame is drawn: per-step work (sounds, one-shot effects, the
// missile lock) is skipped then.
bool SdlDrawingInterpolatedFrame();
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
