// Fuzz target of the remake's credits text: the input, once accepted, is scrolled for a few
// thousand steps in a font of glyphs 0 to 12 pixels wide; the held lines must stay within their
// table, their length, the screen's width and their order.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "remake/output/nrv_fonts.h"
#include "remake/rooms/nrv_sequences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (NrvCheckCreditsText(data, size) != 0) return 0;
  static NrvTextFont font;
  for (int g = 0; g < kNrvGlyphCount; ++g) font.anAdvances[g] = g % 13;
  static NrvCredits credits;
  std::memset(&credits, 0, sizeof credits);
  credits.text = data;
  credits.size = size;
  for (int step = 0; step < 3000; ++step) {
    if (NrvFillCredits(&credits, &font) != 0) return 0;
    if (credits.count < 0 || credits.count > kNrvCreditsLines || credits.at > size) std::abort();
    for (int32_t i = 0; i < credits.count; ++i) {
      if (std::strlen(credits.lines[i].text) > kNrvCreditsLineLength) std::abort();
      if (SdlNrvTextWidth(&font, credits.lines[i].text) > 320) std::abort();
      if (i > 0 && credits.lines[i].baseline <= credits.lines[i - 1].baseline) std::abort();
    }
    NrvScrollCredits(&credits);
  }
  return 0;
}
