// Stand-in for landing, ejection, stranding and funerals until they are built: nothing is
// shown, and a line over a funeral shows only its text for its time. The animation demo loop has no animations yet, so it leaves at once through the exit
// routine, as the demo loop does when it is left.
#include "game/rooms/landing.h"

#include "game/input/key_wait.h"
#include "game/runtime/game_exit.h"
#include "game/scenes/scene_director.h"

void ShowCarrierLaunchSequence(int8_t) {}
void landing(int16_t) {}
void ejection_sequence() {}
void stranded_sequence() {}
void funeral_sequence(int32_t) {}
void funeral_wingman(const char* text, int16_t sixtieths) {
  ShowConversationText(text);
  WaitForSceneAdvance(sixtieths);
}
void RunAnimationDemoLoop(int32_t) { QuitSquadron("animation demo"); }
