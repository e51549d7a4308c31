// Stand-in for the scripted views until the scenes are built: no view script runs and no
// transition is shown.
#include "game/scenes/scripted_views.h"

void update_scripted_view() {}
void ShowMeanwhileTransition(int32_t, int32_t) {}
