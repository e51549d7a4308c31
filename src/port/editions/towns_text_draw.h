// Drawing one glyph of the FM Towns font, shared by the Japanese text and the text field.
#pragma once

#include <cstdint>

struct TextContext;

// Draws the glyph's columns (4 or 8, width) at the context's cursor inside its viewport (bits set:
// the foreground colour, clear: the background colour, 255 not drawn) and advances the cursor.
void TownsDrawGlyph(TextContext* context, int32_t glyph, int32_t width);
