// The campaign state's enemy-ace bytes, as the flight code reads and writes them.
#pragma once

#include <cstdint>

constexpr int kEnemyAceCount = 4;

// The status byte of enemy ace 0-3 in the running campaign (null for another index): 1 alive,
// 2 killed, 4 second first-engage message, 8 message sent this flight, 0x20 may escape once.
uint8_t* CampaignAceStatus(int ace);
