// Fuzz target of the remake's flight art: the input is written as a chunk file and opened as the
// cockpit model's file and the space file at once; the art of every object type is loaded from
// it into the run's image sets with the remake's object definitions in place, as the flight
// loads it lazily, one image of each type accepted is drawn turned and scaled, and each fighter
// or missile whose exhaust table was taken is flown in every view frame of its art, with the
// flames placed from the table and fixed to it. A type refused keeps an empty set and the
// animation table it had; one accepted has images of its frames' own sizes, and the flames a
// table gives have frames of the flame art.
#include <SDL.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fixtures/flight_world.h"
#include "fuzz/fuzz_files.h"
#include "game/combat/weapons.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/world_update.h"
#include "remake/flight/nrv_flight_view.h"
#include "remake/flight/nrv_session.h"
#include "remake/flight/nrv_ship_definitions.h"
#include "remake/output/nrv_raster.h"

namespace {

constexpr int16_t kShip = 2;
constexpr int32_t kFlameFrames = 20;  // the art of object type 55
constexpr uint32_t kMostExhaustFrames = 37;

struct Drawing {
  SDL_Renderer* renderer;
  SDL_Texture* canvas;
  uint8_t colours[1024];
};

const Drawing& Draw() {
  static Drawing d = [] {
    Drawing made{};
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kNrvScreenWidth, kNrvScreenHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    made.renderer = SDL_CreateSoftwareRenderer(surface);
    made.canvas = SDL_CreateTexture(made.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    kNrvScreenWidth, kNrvScreenHeight);
    if (made.canvas == nullptr) std::abort();
    SDL_SetTextureBlendMode(made.canvas, SDL_BLENDMODE_BLEND);
    for (size_t i = 0; i < sizeof made.colours; ++i) made.colours[i] = static_cast<uint8_t>(i * 5);
    return made;
  }();
  return d;
}

bool HasChunk(const NrvCMFile& file, const char* type, uint32_t id) {
  for (uint32_t i = 0; i < file.nEntries; ++i) {
    if (std::memcmp(file.pEntries[i].acType, type, 4) == 0 && file.pEntries[i].nId == id) return true;
  }
  return false;
}

void Check(bool holds) {
  if (!holds) std::abort();
}

// The set a type's load left, against what it promises.
void CheckSet(int32_t type, int result, const NrvFlightImageSet& set, const int32_t* tableBefore) {
  const int32_t objectClass = GetObjectTypeField(type, kOtClass);
  const bool exhaust = objectClass == kClassMissile || objectClass == kClassFighter;
  if (result != 0 || set.bAbsent) {
    Check(set.pImages == nullptr && set.nImageCount == 0 && set.pExhaustTable == nullptr);
    Check(GetObjectTypeAnimTable(type) == tableBefore);
    return;
  }
  Check(set.pImages != nullptr && set.nImageCount > 0);
  for (uint32_t i = 0; i < set.nImageCount; ++i) {
    const NrvRasterImage& image = set.pImages[i];
    Check(image.nWidth >= 0 && image.nHeight >= 0);
    Check((image.pPixels == nullptr) == (image.nWidth == 0 || image.nHeight == 0));
  }
  if (!exhaust) {
    Check(set.pExhaustTable == nullptr);
    return;
  }
  const uint32_t n = set.nImageCount < kMostExhaustFrames ? set.nImageCount : kMostExhaustFrames;
  Check(set.pExhaustTable != nullptr && set.nExhaustBytes % 2 == 0 && set.nExhaustBytes >= 2 * n);
  Check(GetObjectTypeAnimTable(type) == reinterpret_cast<const int32_t*>(set.pExhaustTable));
}

// One image of the set, the input's last byte choosing which and how it is turned and scaled.
void DrawImage(NrvFlightImageSet& set, uint8_t seed) {
  const Drawing& d = Draw();
  NrvRasterImage& image = set.pImages[seed % set.nImageCount];
  SdlDrawNrvRotatedImage(d.renderer, d.canvas, &image, d.colours, 160 + seed % 64 - 32, 100, seed * 7, 64 + seed * 3,
                         seed & 0x30, nullptr);
}

// The ship of type flown in each view frame of its art, its flames placed and fixed to it.
void FlyFlames(int32_t type, const NrvFlightImageSet& set, uint8_t seed) {
  for (uint32_t frame = 0; frame < set.nImageCount && frame < kMostExhaustFrames; ++frame) {
    for (int16_t slot = kFirstObjectSlot; slot <= kLastObjectSlot; ++slot) {
      if (aeObjectClass[slot] == kClassExhaust && aeObjectTypeList[slot] == kTypeExhaustFlame) remove_object(slot);
    }
    zv_fixtures::PlaceObject(kShip, type, kSideEnemy, 0, 0, 1000);
    anShipSpeed[kShip] = 20 * 256;
    asObjectScreenXList[kShip] = 12;
    asObjectScreenYArray[kShip] = -3;
    asObjScreenScalesArray[kShip] = 300;
    asObjScreenAngles[kShip] = static_cast<int16_t>(seed * 3 % 360);
    asObjectFlipArray[kShip] = static_cast<int16_t>(seed & 0x30);
    asObjectViewFrames[kShip] = static_cast<int16_t>(frame);
    aeSpecialManeuvers[kShip] = (seed & 1) != 0 ? kSpecialAfterburner : kSpecialNone;
    place_exhaust_on_ships();
    reposition_fixed_child_objects();
    for (int16_t slot = kFirstObjectSlot; slot <= kLastObjectSlot; ++slot) {
      if (aeObjectClass[slot] != kClassExhaust || acObjOwnersTable[slot] != kShip) continue;
      Check(aeObjectTypeList[slot] == kTypeExhaustFlame);
      Check(asObjectViewFrames[slot] >= 0 && asObjectViewFrames[slot] < kFlameFrames);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool entered = (zv_fixtures::EnterFuzzFolder("nrv_flight_art_fuzz"), mkdir("CMFs", 0700), true);
  (void)entered;
  zv_fixtures::WriteFuzzInput("CMFs/Spaceflight.CMF", data, size);
  NrvCMFile file{};
  if (NrvCMOpen("CMFs/Spaceflight.CMF", &file) != 0) return 0;
  zv_fixtures::ResetFlightKernel(1);
  NrvInstallObjectDefinitions();
  nrvFlightActive = 1;
  const uint8_t seed = size > 0 ? data[size - 1] : 0;
  // The run's own image sets, as the flight loads them.
  NrvFlightImageSet* sets = nrvFlightImages;
  bool exhausts[kNrvFlightImageSets] = {};
  for (int32_t type = 0; type < kNrvFlightImageSets; ++type) {
    // Art the data lacks is said once on standard error; the absent ejection pilot is met at
    // each input without its chunk, so it is asked for only when the chunk is there.
    if (type == 56 && !HasChunk(file, "CKPT", 17)) continue;
    const int32_t* tableBefore = GetObjectTypeAnimTable(type);
    const int result = NrvLoadFlightImages(&file, &file, type, &sets[type]);
    CheckSet(type, result, sets[type], tableBefore);
    if (result != 0 || sets[type].pImages == nullptr) continue;
    // A filled set is left alone.
    NrvFlightImageSet again = sets[type];
    if (NrvLoadFlightImages(&file, &file, type, &again) != 0 || std::memcmp(&again, &sets[type], sizeof again) != 0) {
      std::abort();
    }
    DrawImage(sets[type], seed);
    exhausts[type] = sets[type].pExhaustTable != nullptr;
    if (exhausts[type]) FlyFlames(type, sets[type], seed);
  }
  // The run's own release of the art takes the exhaust tables back from the object types.
  NrvFreeFlightImages();
  for (int32_t type = 0; type < kNrvFlightImageSets; ++type) {
    if (exhausts[type]) Check(GetObjectTypeAnimTable(type) == nullptr);
  }
  nrvFlightActive = 0;
  NrvCMClose(&file);
  return 0;
}
