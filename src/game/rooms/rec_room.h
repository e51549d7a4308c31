// The bar (rec room), as the campaign step opens it.
#pragma once

#include <cstdint>

// The bar's answer that sends the player to the training simulator; any other goes on to the
// barracks.
constexpr int16_t kRecRoomTrainingSimulator = 5;

// One visit of the bar: what the player chose on leaving.
int16_t RecRoom();
