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
// Drops the cached hi-res HUD font and the pending glyphs, so that the next HUD text chooses its
// font again (a translation catalog was loaded or dropped).
void SdlResetHiResHudFont();
// Count flights in and out; the hi-res layer shows only within a flight.
void SdlBeginHiResHudFlight();
void SdlEndHiResHudFlight();
