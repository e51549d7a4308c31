// The named palette colours with the indices of the game's palette.
#include "game/render/palette_colours.h"

uint8_t cBlackColour = 0;
uint8_t cDarkGreyColour = 7;
uint8_t cLightGreyColour = 11;
uint8_t cViewportClearColour = 15;
uint8_t cBlueColour = 37;
uint8_t cYellowColour = 71;
uint8_t cRedColour = 80;
uint8_t cOrangeColour = 133;
uint8_t cPrimaryTextColour = 166;
uint8_t cDefaultTextColour = 168;
uint8_t cDarkGreenColour = 170;
uint8_t cMagentaColour = 182;
uint8_t cPrimaryViewBufferColour = 191;
uint8_t cAsteroidColour = 245;
