// Stand-in for the hi-res HUD text until it is built: the option is kept, no glyph is recorded.
#include "port/graphics/hires_hud.h"

namespace {
int32_t bHiResHudFontsChosen = 0;
}  // namespace

void SdlSetHiResHudFonts(int32_t enabled) { bHiResHudFontsChosen = enabled; }
int SdlBeginHiResGlyph(const Viewport*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                       int32_t, int32_t) {
  return 0;
}
void SdlEndHiResGlyph() {}
void SdlCopyHiResGlyphs(const Viewport*, const Viewport*) {}
void SdlCopyHiResGlyphRuns(const Viewport*, const Viewport*, int32_t, int32_t) {}
void SdlResetHiResHudFont() {}
void SdlBeginHiResHudFlight() {}
void SdlEndHiResHudFlight() {}
