// Stand-in for the briefing, debriefing and office until the talking heads are built: nothing
// is shown, but the briefing loads its mission as the real one does, since the campaign step
// takes the player's ship type from the mission it loaded.
#include "game/scenes/talking_heads.h"

#include "game/flight/mission_data.h"
#include "port/input/event_pump.h"

int16_t nDebriefingPersonality = 0;

void Briefing(int32_t series, int32_t mission) {
  bEscapePressedFlag = 0;
  LoadMissionData(series, mission);
  bEscapePressedFlag = 0;
}
void DeBriefing(int32_t, int32_t) {}
void Office() {}
