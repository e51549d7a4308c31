// The palette indices the cockpit, the scenes and the text code draw with.
#pragma once

#include <cstdint>

extern uint8_t cBlackColour;              // 0
extern uint8_t cDarkGreyColour;           // 7
extern uint8_t cLightGreyColour;          // 11
extern uint8_t cViewportClearColour;      // 15
extern uint8_t cBlueColour;               // 37
extern uint8_t cYellowColour;             // 71
extern uint8_t cRedColour;                // 80
extern uint8_t cOrangeColour;             // 133
extern uint8_t cPrimaryTextColour;        // 166
extern uint8_t cDefaultTextColour;        // 168
extern uint8_t cDarkGreenColour;          // 170
extern uint8_t cMagentaColour;            // 182
extern uint8_t cPrimaryViewBufferColour;  // 191, the space view's background
extern uint8_t cAsteroidColour;           // 245
