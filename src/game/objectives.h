// Objectives, destinations and the radio messages of the AI.
#pragma once

#include <cstdint>

// Queues radio message number (0-10) spoken by ship.
void send_message(int16_t ship, int16_t number);
// 1 when the objective's visited flag (1) is set.
int visited(int32_t objective);
