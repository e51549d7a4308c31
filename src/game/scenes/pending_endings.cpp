// Stand-in for the endings until they are built: nothing is shown.
#include "game/endings.h"

void ShowArdentGaleEscapeScene() {}
void ShowCampaignVictorySequence() {}
void ShowTheEndScreen(int32_t) {}
