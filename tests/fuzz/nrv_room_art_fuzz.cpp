// Fuzz target of the remake's room art: the input after its first byte is written as the chunk
// file of the art set that byte picks, beside the fixtures' application resources with the sets'
// palettes, and a room screen's context (on SDL's software renderer) draws from it as the carrier
// screens do: every shape its directory names (up to one more than a set holds), each frame of
// them, the star layers, and last a frame past a shape's end. A shape taken has 1 to 128 frames
// of at most 640 x 480, each drawn frame with its texture; a failure is kept (every call after it
// does nothing and changes nothing) and says why.
#include <SDL.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fixtures/nrv_installation.h"
#include "fuzz/fuzz_files.h"
#include "remake/rooms/nrv_room.h"

namespace {

constexpr const char* kFork = "NyrovaneDemo.rsrc";

void Check(bool holds) {
  if (!holds) std::abort();
}

SDL_Renderer* Renderer() {
  static SDL_Renderer* renderer = [] {
    zv_fixtures::EnterFuzzFolder("nrv_room_art_fuzz");
    mkdir("CMFs", 0700);
    const std::string fork = zv_fixtures::RemakeApplicationFork();
    zv_fixtures::WriteFuzzInput(kFork, reinterpret_cast<const uint8_t*>(fork.data()), fork.size());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* made = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (made == nullptr) std::abort();
    return made;
  }();
  return renderer;
}

void CheckShape(const RoomShape& shape) {
  Check(shape.frames >= 1 && shape.frames <= kNrvLargestShapeFrames && shape.rects != nullptr);
  for (uint32_t f = 0; f < shape.frames; ++f) {
    const int32_t* r = shape.rects[f];
    Check(r[2] >= 0 && r[2] <= 640 && r[3] >= 0 && r[3] <= 480);
  }
}

struct Name {
  char tag[5];
  uint32_t id;
};

// The distinct shapes the directory names, in its order.
std::vector<Name> Shapes(const NrvCMFile& file) {
  std::vector<Name> names;
  for (uint32_t i = 0; i < file.nEntries && names.size() <= kNrvRoomShapes; ++i) {
    Name n{};
    std::memcpy(n.tag, file.pEntries[i].acType, 4);
    n.id = file.pEntries[i].nId;
    bool seen = false;
    for (const Name& m : names) seen = seen || (std::memcmp(m.tag, n.tag, 4) == 0 && m.id == n.id);
    if (!seen) names.push_back(n);
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SDL_Renderer* renderer = Renderer();
  if (size < 1) return 0;
  const int32_t set = data[0] % kNrvArtSets;
  const std::string path = std::string("CMFs/") + apszNrvArtSetFiles[set];
  zv_fixtures::WriteFuzzInput(path.c_str(), data + 1, size - 1);
  NrvCMFile directory{};
  if (NrvCMOpen(path.c_str(), &directory) != 0) return 0;
  const std::vector<Name> names = Shapes(directory);
  NrvCMClose(&directory);

  static RoomContext context;
  RoomContext* c = &context;
  NrvInitRoomContext(c, nullptr, renderer, kFork);
  if (NrvCreateRoomSurfaces(c) != 0) std::abort();
  const int32_t dx = static_cast<int8_t>(data[0]);
  for (const Name& n : names) {
    RoomShape* shape = NrvGetRoomArt(c, set, n.tag, n.id);
    if (shape == nullptr) break;
    CheckShape(*shape);
    for (uint32_t f = 0; f < shape->frames; ++f) {
      if (NrvDrawRoomArt(c, set, n.tag, n.id, static_cast<int32_t>(f), dx, -dx) != 0) break;
      const int32_t* r = shape->rects[f];
      Check((shape->textures[f] != nullptr) == (r[2] != 0 && r[3] != 0));
    }
    if (c->error != 0) break;
  }
  if (c->error == 0) {
    NrvInitParallax(&c->parallax, 120, 100);
    NrvStepParallax(&c->parallax);
    NrvDrawParallax(c, set);
  }
  if (c->error == 0 && !names.empty()) {
    RoomShape* shape = NrvGetRoomArt(c, set, names[0].tag, names[0].id);
    Check(shape != nullptr);
    Check(NrvDrawRoomArt(c, set, names[0].tag, names[0].id, static_cast<int32_t>(shape->frames), 0, 0) != 0);
  }
  Check(c->error == 0 || c->error == -1);
  if (c->error != 0) {
    Check(SDL_GetError()[0] != '\0');
    const int32_t count = c->sets[set].shapeCount;
    for (const Name& n : names) {
      Check(NrvGetRoomArt(c, set, n.tag, n.id) == nullptr);
      Check(NrvDrawRoomArt(c, set, n.tag, n.id, 0, 0, 0) != 0);
    }
    Check(c->sets[set].shapeCount == count);
  }
  for (int32_t s = 0; s < kNrvArtSets; ++s) Check(c->sets[s].shapeCount <= kNrvRoomShapes);
  NrvFreeRoomContext(c);
  return 0;
}
