// The SDL event pump that feeds the game's input queue.
#pragma once

#include <cstdint>

// Receives the new flight frame rate in half frames per second when an in-flight change ends.
using SdlFlightFpsSaver = void (*)(uint32_t halves);

// Marks the main window alive; called once after the frame layer is installed.
void SdlStartEventPump();
// Turns pending SDL events into the game's input events; a close request ends the program.
void SdlPumpEvents();
void SdlSetFlightFpsSaver(SdlFlightFpsSaver saver);
// Grabs (1) or releases (0) the mouse.
void SdlSetMouseGrab(int32_t grab);
// One pump while the frame throttle waits, so that the drawn pointer follows the mouse.
void SdlPumpEventsWhileWaiting();
// Set when the game moved the pointer itself, so that the motion the warp causes is ignored.
extern int32_t bPtrMovedByKeyboardState;
// Modal prompts lift the grab while they wait and put it back after (balanced pairs).
void SdlSuspendMouseGrab();
void SdlResumeMouseGrab();
// Set by a press of Escape; the scenes and the flight clear it.
extern int32_t bEscapePressedFlag;
