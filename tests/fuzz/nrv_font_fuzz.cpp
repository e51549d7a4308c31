// Fuzz target of the remake's Mac fonts: the input is laid out as a font record, and written as
// the font resource file that "NRV_MAC_FONT_RESOURCE" names, from which a proportional font is
// made on SDL's software renderer and text and a subtitle are drawn with it.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_files.h"
#include "remake/output/nrv_fonts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SDL_Renderer* renderer = [] {
    zv_fixtures::EnterFuzzFolder("nrv_font_fuzz");
    setenv("NRV_MAC_FONT_RESOURCE", "Helvetica.rsrc", 1);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_ARGB8888);
    return SDL_CreateSoftwareRenderer(surface);
  }();
  NrvMacFontLayout layout{};
  if (NrvLayoutMacFont(data, size, &layout)) {
    for (const NrvGlyphRect& g : layout.aGlyphs) {
      if (g.x < 0 || g.w < 0 || g.x + g.w > layout.nStrikeWidth) std::abort();
    }
  }
  zv_fixtures::WriteFuzzInput("Helvetica.rsrc", data, size);
  NrvTextFont font{};
  if (SdlCreateNrvTextFont(renderer, &font, 10) != 0) std::abort();
  const std::string text(reinterpret_cast<const char*>(data), size < 200 ? size : 200);
  SdlNrvTextWidth(&font, text.c_str());
  SdlDrawNrvProportionalText(renderer, &font, -20, 40, 0xFFFFFFFF, text.c_str());
  SdlDrawNrvRoomSubtitle(renderer, &font, text.c_str());
  SdlDestroyNrvTextFont(&font);
  return 0;
}
