// The remake run's published resources and the flight mode flag the shared code asks for.
#include "remake/nrv_session.h"

#include <SDL.h>

#include "game/flight/object_types.h"
#include "game/runtime/guarded_memory.h"
#include "remake/nrv_cockpit.h"
#include "remake/nrv_flight.h"
#include "remake/nrv_fonts.h"
#include "remake/nrv_options.h"

// Defines the run's flight globals, which start empty, and releases what they come to hold.
// Publishing only aims pointers at static storage, so later changes to that storage show through
// them without publishing again. The free functions reset the handles they release, so they can
// run on an empty or partly built presentation; they leave the flight flag and the published
// pointers as they are.
int32_t nrvFlightActive = 0;
SDL_Window* nrvCinemaWindow = nullptr;
SDL_Renderer* nrvCinemaRenderer = nullptr;
NrvCMFile* nrvCinemaCockpitCmf = nullptr;
NrvCMFile* nrvCinemaSpaceCmf = nullptr;
uint8_t* nrvCinemaColors = nullptr;
NrvFlightImageSet* nrvCinemaImages = nullptr;
SDL_Texture* nrvRasterCanvas = nullptr;
NrvTextFont nrvPauseFont = {};
char nrvResourcePath[4096] = {};

NrvCMFile nrvSpaceCmf = {};
NrvCMFile nrvCockpitCmf = {};
uint8_t nrvFlightPalette[256 * 4] = {};
NrvFlightImageSet nrvFlightImages[kNrvFlightImageSets] = {};
SDL_Texture* nrvCockpitTexture = nullptr;
int32_t nrvFlightCockpitModel = -1;
SDL_Texture* nrvStarTextures[kNrvStarTextures] = {};
int32_t nrvStarBounds[kNrvStarTextures][4] = {};

int32_t bNrvWaitingForEscort = 0;

int SdlNrvFlightActive() { return nrvFlightActive; }

bool NrvWindowFocused(SDL_Window* window) {
  if (window == nullptr) return false;
  const uint32_t flags = SDL_GetWindowFlags(window);
  if ((flags & SDL_WINDOW_INPUT_FOCUS) != 0) return true;
  const char* driver = SDL_GetCurrentVideoDriver();
  // Under the dummy driver a minimized window still counts as unfocused.
  return driver != nullptr && SDL_strcmp(driver, "dummy") == 0 && (flags & SDL_WINDOW_SHOWN) != 0 &&
         (flags & SDL_WINDOW_MINIMIZED) == 0;
}

void NrvPublishFlightResources() {
  nrvCinemaCockpitCmf = &nrvCockpitCmf;
  nrvCinemaSpaceCmf = &nrvSpaceCmf;
  nrvCinemaColors = nrvFlightPalette;
  nrvCinemaImages = nrvFlightImages;
}

void NrvFreeFlightImages() {
  for (int type = 0; type < kNrvFlightImageSets; ++type) {
    NrvFlightImageSet& set = nrvFlightImages[type];
    if (set.pImages != nullptr) {
      for (uint32_t i = 0; i < set.nImageCount; ++i) SdlFreeNrvRasterImage(&set.pImages[i]);
      SDL_free(set.pImages);
    }
    if (set.pExhaustTable != nullptr) {
      // Clears the slot only if it refers to this chunk, since it may hold an ordinary animation
      // table. Doing so before the free keeps the record from pointing at released memory.
      if (GetObjectTypeAnimTable(type) == reinterpret_cast<const int32_t*>(set.pExhaustTable)) {
        SetObjectTypeAnimTable(type, nullptr);
      }
      FreeGuardedAllocation(set.pExhaustTable);
    }
    // Also drops the count and the absent mark, so a second call finds nothing to free.
    set = NrvFlightImageSet{};
  }
}

void NrvFreeStarTextures() {
  for (SDL_Texture*& texture : nrvStarTextures) {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    texture = nullptr;
  }
}

// Call it while the renderer exists: SDL_DestroyRenderer frees the renderer's textures too, which
// would leave the handles here dangling.
void NrvFreeFlightPresentation() {
  NrvFreeFlightImages();
  SdlFreeNrvCockpit();
  if (nrvCockpitTexture != nullptr) SDL_DestroyTexture(nrvCockpitTexture);
  nrvCockpitTexture = nullptr;
  nrvFlightCockpitModel = -1;
  if (nrvRasterCanvas != nullptr) SDL_DestroyTexture(nrvRasterCanvas);
  nrvRasterCanvas = nullptr;
  SdlDestroyNrvTextFont(&nrvPauseFont);
  SdlFreeNrvOptions();
  NrvFreeStarTextures();
}
