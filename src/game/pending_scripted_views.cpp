// Stand-in for the scripted views until the scenes are built: no view script runs.
#include "game/scripted_views.h"

void update_scripted_view() {}
