// What the remake's screens report when they return, in one place: every film and sequence,
// carrier screen and visit, outside scene and modal flight screen ends with one of these four,
// and the main loop acts on them. An interface may add values of its own above them (the
// carrier's visits, the title's continue, a bunk's loaded game), never in place of them.
#pragma once

#include <cstdint>

constexpr int kNrvScreenFailed = -1;   // it could not go on; SDL's error text says why
constexpr int kNrvScreenFinished = 0;  // it ran to its end, or the player left it the usual way
constexpr int kNrvScreenSkipped = 1;   // the player cut it short, where it allows that
constexpr int kNrvScreenQuit = 2;      // the window was closed or the program asked to quit

// The flight loop is no screen: it flies until an outcome, and its results say so.
constexpr int kNrvFlightFailed = -1;  // the run ends with an error (SDL's error text set)
constexpr int kNrvFlightQuit = 0;     // the window was closed: the run ends normally
constexpr int kNrvFlightOver = 1;     // an outcome or the ship's destruction ended the flight

// The autopilot's departure view (SdlNrvVisitCinema), which the shared autopilot stores for the
// flight loop: any value but finished ends the jump, and a failure is never positive, which the
// loop would take for a quit.
constexpr int32_t kNrvCinemaFailed = -1;
constexpr int32_t kNrvCinemaFinished = 0;
constexpr int32_t kNrvCinemaQuit = 1;
