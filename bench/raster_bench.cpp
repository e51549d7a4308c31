// Speed of the raster path: a prepared 64x64 sprite drawn through the run copy, and one whole
// frame converted to ARGB and uploaded, each beside a memcpy of the same bytes.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "fixtures/raster_data.h"
#include "game/render/rle_shape.h"
#include "game/render/viewport.h"
#include "game/runtime/game_startup.h"
#include "port/graphics/video.h"

namespace {

// Sets two pieces of drawing work beside plain copies that serve as their floor. The prepared
// sprite is drawn into the viewport that Target() builds, and the copy beside it writes rows to
// the same square of that viewport. The palette conversion with its upload stands beside a copy of
// its output size and one of its input size. The sprite pair reports pixels and the frame group
// bytes, so rates compare within a group, not across.
constexpr int kSprite = 64;

// A 64x64 frame of literal runs of 14 with two transparent pixels after each, in a tagged block.
RLEShape* MakeSprite() {
  std::vector<uint8_t> picture(kSprite * kSprite);
  for (int y = 0; y < kSprite; ++y) {
    for (int x = 0; x < kSprite; ++x) {
      // Opaque values run from 1 to 77 (x % 16 is at most 13, y at most 63), so none collides with
      // the transparent 255.
      picture[y * kSprite + x] = x % 16 < 14 ? static_cast<uint8_t>(1 + (x % 16 + y) % 200) : 255;
    }
  }
  return zv_fixtures::LoadTaggedShape(zv_fixtures::BuildShapePacket(
      {zv_fixtures::FrameFromPicture(picture, kSprite, kSprite, 32, 32, false)}));
}

Viewport* Target() {
  // Built on the first call and kept, so both sprite benchmarks write to the same pixels.
  static Viewport view = [] {
    nVideoMode = kVideoMode320x200x256;
    Viewport v{};
    v.right = 319;
    v.bottom = 199;
    AllocateViewport(&v, 0, 0);
    return v;
  }();
  return &view;
}

void BM_DrawPreparedSprite64(benchmark::State& state) {
  RLEShape* sprite = MakeSprite();
  Viewport* view = Target();
  PrepareShapeRLEData(sprite);
  for (auto _ : state) {
    DrawSpriteDefault(view, 160, 100, sprite, 0);
    benchmark::ClobberMemory();
  }
  // Counts all 4,096 pixels of the square, though 64 * 56 = 3,584 are opaque, to match the unit of
  // BM_MemcpySprite64.
  state.SetItemsProcessed(state.iterations() * kSprite * kSprite);
}
BENCHMARK(BM_DrawPreparedSprite64);

void BM_MemcpySprite64(benchmark::State& state) {
  Viewport* view = Target();
  std::vector<uint8_t> source(kSprite * kSprite, 7);
  for (auto _ : state) {
    for (int y = 0; y < kSprite; ++y) {
      // The square starts at 128, 68: the draw position 160, 100 less the 32, 32 given to the
      // sprite's frame.
      std::memcpy(view->pPixels + (68 + y) * 320 + 128, source.data() + y * kSprite, kSprite);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSprite * kSprite);
}
BENCHMARK(BM_MemcpySprite64);

// A real software renderer on SDL's dummy video driver.
bool StartVideo() {
  // Kept across calls because the benchmark library may run a function several times while it
  // settles the iteration count.
  static SDL_Window* window = nullptr;
  if (window != nullptr) return true;
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  window = SDL_CreateWindow("bench", 0, 0, 960, 720, SDL_WINDOW_HIDDEN);
  return window != nullptr && SdlInitializeVideo(window) == 1;
}

void BM_ConvertAndUploadFrame(benchmark::State& state) {
  if (!StartVideo()) {
    state.SkipWithError("no SDL video");
    return;
  }
  std::vector<uint8_t> frame(kSdlFramePixels);
  std::vector<uint8_t> palette(1024);
  // As 13 is odd, the pattern passes through all 256 palette indices before it repeats.
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 13);
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint8_t>(i * 7);
  for (auto _ : state) benchmark::DoNotOptimize(SdlUploadIndexedFrame(frame.data(), palette.data()));
  // Four output bytes a pixel, the same count as BM_MemcpyArgbFrame.
  state.SetBytesProcessed(state.iterations() * kSdlFramePixels * 4);
}
BENCHMARK(BM_ConvertAndUploadFrame);

void BM_MemcpyArgbFrame(benchmark::State& state) {
  std::vector<uint32_t> from(kSdlFramePixels, 0xFF102030u);
  std::vector<uint32_t> to(kSdlFramePixels);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kSdlFramePixels * 4);
}
BENCHMARK(BM_MemcpyArgbFrame);

void BM_MemcpyIndexedFrame(benchmark::State& state) {
  std::vector<uint8_t> from(kSdlFramePixels, 9);
  std::vector<uint8_t> to(kSdlFramePixels);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kSdlFramePixels);
}
BENCHMARK(BM_MemcpyIndexedFrame);

}  // namespace
