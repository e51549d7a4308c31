// Screen services of the flight: the space view buffer and the shown message.
#pragma once

#include <cstdint>

// 1 while flight draws into the off-screen space buffer.
extern int32_t bViewBufferEnabled;

// Ends a shown communication message and frees the space buffer.
void GetScreenUpdateFlag();
