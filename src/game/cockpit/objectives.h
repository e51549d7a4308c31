// Objectives and destinations: their flags, the current destination and the next one, sighting
// and reaching, the navigation display of the right VDU, the autopilot's permission and the
// queue of the ships' radio messages.
#pragma once

#include <cstdint>

constexpr int kWaitForTextSize = 28;  // "Wait for " and the escortee's ship type
constexpr int32_t kSightingRange = 15999;
constexpr int32_t kAutopilotNearRange = 7999;
constexpr int32_t kAutopilotEnemyRange = 16000;

// The range from the player to the destination in whole units, and the one shown last.
extern int32_t nCurObjectiveRangeValue;
extern int32_t nDisplayedObjectiveRange;
// The status text that "Wait for %s" is formatted into.
extern char szWaitForEscortText[kWaitForTextSize];

// Flag bits 4, 1 and 2 of the objective as 0 or 1.
int sighted(int32_t objective);
int visited(int32_t objective);
int achieved(int32_t objective);
// Sets flag bits of an objective.
void flag_objective(int32_t objective, int32_t flags);
// The translated display name: "NONE" past the last objective, "UNKNOWN" while a note that
// begins with "?" is not sighted yet, else its name.
const char* objective_name(int32_t objective);
// 1 when the name or note begins with ".", or a ship objective's ship left the mission.
int hidden_objective(int32_t objective);
// 1 for kinds 1-4, which follow a mission ship.
int mobile_objective(int32_t objective);
// Moves a ship objective's position to where its mission ship is now.
void LocateMobileObjective(int32_t objective);
// 1 when the objective's ship is gone (kinds 2 and 3) or destroyed (kind 4).
int objective_lost(int32_t objective);
// Makes flight-path position (negative: the last entry) the destination unless it is hidden:
// 1, or 0 when hidden (the path position has moved, the destination has not).
int set_new_objective(int32_t position);
// Refreshes the destination's position and range; with marker set also places the scanner's
// navigation marker.
void set_objective_range(int32_t marker);
// Steps to the next visible destination: 1, or 0 when it fell back to the first entry.
int cycle_next_objective();
// Chooses the next destination after a nav point is reached.
void set_next_destination();
// Follows a ship objective, sights it and tests whether it is reached.
void update_objective_location(int32_t objective);
// The objective is reached (silent 1: no message).
void flag_reached(int32_t objective, int32_t silent);
// Per refresh of the navigation display: the destination's loss or reaching and its range.
void check_objectives();
// Draws the navigation display (mode 5 of the right VDU) in full.
void show_navigation_disp();
// 1 when a ship returning home has not yet passed the player's place on the route.
int someone_coming();
// 1 while the player escorts a ship or someone is coming.
int escorting_a_ship();
// Queues radio message number (0-10) spoken by ship.
void send_message(int16_t ship, int16_t number);
// The queue's rules: nothing in the simulator, for a free slot or in a scripted scene; radio
// silence clears the wingman's message; a ship speaks when it has a named pilot, is the
// carrier (with carrierSpeaks), is the ship the player's mission refers to or is an enemy.
void QueueRadioMessage(int16_t ship, int16_t number, bool carrierSpeaks);
// 1 when the autopilot may engage; with show set a refusal shows its reason.
int auto_pilot_valid(int32_t show);
// 1 when an enemy ship (slots 0-9, fighter or capital ship, side 1) lies within range of slot.
int mazrukai_near(int16_t slot, int32_t range);

// The range figures back to their start.
void ResetObjectiveDisplay();
