// Autopilot, canned sequences, landing clearance and the wingman requests.
#pragma once

#include <cstdint>

// 0 normal flight, 2 canned sequences drive the ships, 4 autopilot (no AI runs).
extern int32_t nCannedSceneMode;
extern uint8_t bLandingAuthorized;  // 1 once the carrier cleared the player to land
extern uint8_t bRadioSilence;       // 1 while the wing keeps radio silence
extern int16_t asCannedCommands[10];              // current canned command per ship slot
extern const void* apShipCannedSequences[10];     // next canned command per ship slot, null none

// Starts the next command of the ship's canned sequence.
void advance_canned_sequence(int16_t ship);
// The autopilot jump to the next nav point.
void auto_pilot_sequence();
// A communication command (1-12) from sender to ship.
void request(int16_t sender, int16_t ship, int32_t command);
