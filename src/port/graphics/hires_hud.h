// Hi-res HUD text on the OpenGL renderer.
#pragma once

#include <cstdint>

struct Viewport;

void SdlSetHiResHudFonts(int32_t enabled);
// Announces a glyph of fonts 1 and 2: 1 when it will be recorded.
int SdlBeginHiResGlyph(const Viewport* viewport, int32_t x, int32_t y, int32_t width,
                       int32_t height, int32_t character, int32_t foreground, int32_t background,
                       int32_t centred);
void SdlEndHiResGlyph();
// Carries the recorded glyphs along when a viewport or the view's scanline runs are copied.
void SdlCopyHiResGlyphs(const Viewport* source, const Viewport* destination);
void SdlCopyHiResGlyphRuns(const Viewport* source, const Viewport* destination, int32_t offsetX,
                           int32_t offsetY);
// Count flights in and out; the hi-res layer shows only within a flight.
void SdlBeginHiResHudFlight();
void SdlEndHiResHudFlight();
// Forgets the generic font copy and looks at the game's font 2 again; empties both glyph lists,
// the pending glyph and the layer (a translation catalog loaded or dropped, renderer
// shut-down).
void SdlResetHiResHudFont();
// The HUD drew its pointer over the flight view this frame.
void SdlNoteHiResFlightPointer();
// At every present of the OpenGL renderer: finds the recorded glyphs still on screen, erases
// them from the frame to draw and draws them into the 640x400 layer.
void SdlBuildHiResHudLayer(const uint8_t* pixels, uint8_t* frameToDraw);
// The layer (640 x 400 texels of palette index and coverage) while it is shown, else null;
// changed reports whether it changed since it was last taken.
const uint8_t* SdlTakeHiResHudLayer(bool* changed);
