// Objectives, destinations and the radio messages of the AI.
#pragma once

#include <cstdint>

// 1 when an enemy ship (slots 0-9, fighter or capital ship, side 1) lies within range of slot.
int mazrukai_near(int16_t slot, int32_t range);
// Queues radio message number (0-10) spoken by ship.
void send_message(int16_t ship, int16_t number);
// 1 when the objective's visited flag (1) is set.
int visited(int32_t objective);
// Makes flight-path position the destination unless it is hidden: 1, or 0 when hidden.
int set_new_objective(int32_t position);
// Moves a ship objective's position to where its mission ship is now.
void LocateMobileObjective(int32_t objective);
// Sets flag bits of an objective.
void flag_objective(int32_t objective, int32_t flags);
// Chooses the next destination after a nav point is reached.
void set_next_destination();
// The objective is reached (silent 1: no message): a nav-point objective is marked visited.
void flag_reached(int32_t objective, int32_t silent);
// 1 when the autopilot may engage; with show set a refusal shows its reason.
int auto_pilot_valid(int32_t show);
