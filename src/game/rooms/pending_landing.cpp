// Stand-in for landing, ejection, stranding and funerals until they are built: nothing is
// shown. The animation demo loop has no animations yet, so it leaves at once through the exit
// routine, as the demo loop does when it is left.
#include "game/rooms/landing.h"

#include "game/runtime/game_exit.h"

void ShowCarrierLaunchSequence(int8_t) {}
void landing(int16_t) {}
void ejection_sequence() {}
void stranded_sequence() {}
void funeral_sequence(int32_t) {}
void RunAnimationDemoLoop(int32_t) { QuitSquadron("animation demo"); }
