// The radio speech of the mission's pilots: eleven lines per speech set, read from the
// communication file when a mission's cockpit is set up.
#pragma once

#include <cstdint>

#include "game/cockpit/comm_menu.h"

constexpr int32_t kSpeechLineBytes = 80;
constexpr int32_t kSpeechSetBytes = kSpeechLineBytes * kSpeechLineCount;  // 880
constexpr int32_t kSpeechBufferBytes = 84;
constexpr int16_t kCommunicationFile = 13;
constexpr int16_t kDw2CommunicationFile = 82;

// Line texts per speech set, in tagged blocks; null where none was read.
extern char* aapszPilotSpeeches[kSpeechSetCount][kSpeechLineCount];

// Loads the speech of every mission pilot and the two generic sets.
void init_personalities();
// Reads the eleven lines of a speech set and its portrait.
void get_pilot_talk(int16_t face);
// Releases every loaded line.
void ReleasePilotSpeeches();
