// The campaign's conversations with talking heads: briefing, debriefing and the office.
#pragma once

#include <cstdint>

// Who gives the debriefing after the current series' missions (the series record's first field).
extern int16_t nDebriefingPersonality;

// The briefing of a series and mission (it also loads the mission's briefing data).
void Briefing(int32_t series, int32_t mission);
// The debriefing of the flown series and mission.
void DeBriefing(int32_t series, int32_t mission);
// A visit to the commanding officer.
void Office();
