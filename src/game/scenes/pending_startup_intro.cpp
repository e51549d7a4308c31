// Stand-in for the DOS startup intro until it is built: nothing is shown.
#include "game/scenes/startup_intro.h"

void SdlPlayDosStartupIntro() {}
