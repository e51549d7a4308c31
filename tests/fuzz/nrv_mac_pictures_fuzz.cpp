// Fuzz target of the remake's picture, colour table and sound readers: the input is taken as the
// splash 'PICT' 129, the volume dialog's 'PICT' 128, a 'clut' and a 'snd ' resource.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "remake/data/nrv_mac_pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<uint8_t> splash(kNrvSplashWidth * kNrvSplashHeight);
  static std::vector<uint8_t> volume(kNrvSoundControlWidth * kNrvSoundControlHeight);
  uint8_t palette[kNrvPaletteBytes];
  if (NrvDecodeSplash(data, size, splash.data(), palette) == 0 && palette[3] != 255) std::abort();
  if (NrvDecodeSoundControl(data, size, volume.data()) == 0) {
    for (uint8_t pixel : volume) {
      if (pixel > 1) std::abort();
    }
  }
  if (NrvDecodePalette(data, size, palette) == 0 && palette[4 * 255 + 3] != 255) std::abort();
  NrvSound sound{};
  if (NrvReadSound(data, size, &sound) == 0) {
    if (sound.nCount == 0 || sound.nCount > size) std::abort();
    SDL_free(sound.pSamples);
  }
  return 0;
}
