// Timed messages on the space view.
#pragma once

#include <cstdint>

// Shows text on the space view in a palette colour for a time in flight frames.
void SetHudMessageText(const char* text, int16_t colour, int16_t time);
