// Stand-in for the endings until they are built: nothing is shown.
#include "game/scenes/endings.h"

void ShowArdentGaleEscapeScene() {}
void ShowCampaignVictorySequence() {}
void ShowTheEndScreen(int32_t) {}
