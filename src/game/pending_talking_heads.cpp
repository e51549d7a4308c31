// Stand-in for the briefing, debriefing and office until the talking heads are built: nothing
// is shown.
#include "game/talking_heads.h"

int16_t nDebriefingPersonality = 0;

void Briefing(int32_t, int32_t) {}
void DeBriefing(int32_t, int32_t) {}
void Office() {}
