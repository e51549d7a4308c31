// Stand-in for the hangar scramble and the carrier launch until they are built: no scene is
// shown, and the launch is taken as skipped, so the flight starts in the front cockpit view.
#include "game/rooms/scramble.h"

#include "game/ai/autopilot.h"
#include "game/flight/camera.h"
#include "port/input/event_pump.h"

void PlayScrambleHangarScene() {}
void scramble() {}

// A skipped launch still leaves what the flight relies on: the cockpit's view and its space
// view buffer set up (without them the cockpit flight shows nothing), no scripted flight and
// no pending Escape.
void LaunchPlayerShip() {
  force_view(kViewFront, 0);
  nCannedSceneMode = 0;
  bEscapePressedFlag = 0;
}
