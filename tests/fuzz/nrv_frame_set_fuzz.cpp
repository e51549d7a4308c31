// Fuzz target of the remake's frame sets and raster: the input is a frame set; every frame is
// located and decoded, loaded as a raster image and rasterised onto a quad and a turned quad whose
// corners the frame's own header bytes give.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "remake/data/nrv_frame_set.h"
#include "remake/output/nrv_raster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<uint32_t> frame(kNrvScreenWidth * kNrvScreenHeight);
  static std::vector<uint8_t> colours = [] {
    std::vector<uint8_t> c(1024);
    for (size_t i = 0; i < c.size(); ++i) c[i] = static_cast<uint8_t>(i * 7);
    return c;
  }();
  std::vector<uint8_t> copy(data, data + size);  // the set's bytes as a chunk owns them
  const NrvCMChunk set = {copy.data(), copy.size()};
  uint32_t count = 0;
  if (NrvGetFrameCount(&set, &count) != 0) return 0;
  for (uint32_t i = 0; i < count && i < 64; ++i) {
    NrvFrame f{};
    if (NrvGetFramePtr(&set, i, &f) != 0) break;
    if (f.pPayload < copy.data() || f.pPayload + f.nPayloadSize > copy.data() + copy.size()) std::abort();
    NrvRasterImage image{};
    if (SdlLoadNrvRasterImage(&set, i, &image) != 0) continue;
    const int32_t x = f.nX * 64, y = f.nY * 64;
    const NrvQuad quad = {{{x, y}, {x + f.nWidth * 300, y - 500}, {x + f.nWidth * 200, y + f.nHeight * 400}, {x - 900, y + 700}}};
    int first = 0, end = 0;
    if (NrvRasterizeQuad(&image, colours.data(), &quad, frame.data(), &first, &end) &&
        (first < 0 || end > kNrvScreenHeight || first >= end)) {
      std::abort();
    }
    NrvQuad turned{};
    int32_t bounds[4];
    NrvRotatedQuad(image.nWidth, image.nHeight, f.nX, f.nY, f.nX ^ f.nY, f.nWidth * 7, f.nHeight, &turned, bounds);
    NrvRasterizeQuad(&image, colours.data(), &turned, frame.data(), &first, &end);
    SdlFreeNrvRasterImage(&image);
  }
  return 0;
}
