// Stand-in for the autopilot, canned sequences and the wingman requests until they are built:
// the autopilot does not jump, requests get no answer, no sequence runs.
#include <cstdint>

#include "game/ai/autopilot.h"

int32_t nCannedSceneMode = 0;
uint8_t bLandingAuthorized = 0;
uint8_t bRadioSilence = 0;
int16_t asCannedCommands[10] = {};
const void* apShipCannedSequences[10] = {};

void advance_canned_sequence(int16_t) {}
void auto_pilot_sequence() {}
void request(int16_t, int16_t, int32_t) {}
