// Autopilot, canned sequences, landing clearance and the wingman requests.
#pragma once

#include <cstdint>

constexpr int32_t kCannedModeNone = 0;
constexpr int32_t kCannedModeScripted = 2;   // canned sequences drive the ships
constexpr int32_t kCannedModeAutopilot = 4;  // no AI runs
constexpr int16_t kCannedCommandNone = -1;   // the sequence has run to its end

// A canned sequence: int16 words, each command its number and its operands (0 wait n; 1 steer
// yaw, pitch, roll, speed; 2 explode; 3 fire; 4 afterburner). The mission-ship record of a
// ship of mission type 8 points to one.
struct CannedSequence {
  const int16_t* pWords;
  int32_t nWordCount;
};

// Requests (communication commands) to a ship.
constexpr int32_t kRequestAttackMyTarget = 1;
constexpr int32_t kRequestHelpMe = 2;
constexpr int32_t kRequestReturnToBase = 3;
constexpr int32_t kRequestFirstTaunt = 4;
constexpr int32_t kRequestLastTaunt = 6;
constexpr int32_t kRequestBreakAndAttack = 7;
constexpr int32_t kRequestKeepFormation = 8;
constexpr int32_t kRequestFormOnMyWing = 9;
constexpr int32_t kRequestRadioSilence = 10;
constexpr int32_t kRequestBroadcast = 11;
constexpr int32_t kRequestLanding = 12;

// 0 normal flight, 2 canned sequences drive the ships, 4 autopilot (no AI runs).
extern int32_t nCannedSceneMode;
extern uint8_t bLandingAuthorized;  // 1 once the carrier cleared the player to land
extern uint8_t bRadioSilence;       // 1 while the wing keeps radio silence
// Ships of the player's group that come along in the queue behind the player on an autopilot
// jump (the wingman not counted).
extern int16_t nAutopilotFormationShipCount;
// Per ship slot: the canned sequence, the word its next command starts at, and the command
// being carried out (0 at set-up, kCannedCommandNone after the sequence's end).
extern const CannedSequence* apShipCannedSequences[10];
extern int16_t asCannedSequencePositions[10];
extern int16_t asCannedCommands[10];

// Puts the autopilot's, the sequences' and the requests' globals back to their start state.
void ResetAutopilot();

// The autopilot jump to the route objective at the player's route position.
void auto_pilot_sequence();
// Places a ship of the group around the player; counter counts the queue ships placed.
void auto_position(int16_t slot, int16_t* counter);
// The outside view of a departure: frames world steps shown in view mode view.
void visit_the_cinema(int32_t view, int16_t argument, int32_t frames);

// Starts the next command of the ship's canned sequence.
void advance_canned_sequence(int16_t ship);
// One frame of the ship's canned sequence.
void update_canned_sequence(int16_t ship);

// A communication command from sender to ship.
void request(int16_t sender, int16_t ship, int32_t command);
// Marks the objectives the flight has achieved so far.
void cleanup_objectives();
// 1 when the carrier may clear the player to land.
int can_land();
