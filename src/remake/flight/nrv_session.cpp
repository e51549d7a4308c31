// The remake run's published resources and the flight mode flag the shared code asks for.
#include "remake/flight/nrv_session.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "game/flight/object_types.h"
#include "game/flight/space_flight.h"
#include "game/input/input_queue.h"
#include "game/input/mouse_cursor.h"
#include "game/render/viewport.h"
#include "game/rooms/training_simulator.h"
#include "game/runtime/guarded_memory.h"
#include "port/input/joystick_flight.h"
#include "port/input/polled_input.h"
#include "port/paths.h"
#include "port/program_entry.h"
#include "remake/flight/nrv_cockpit.h"
#include "remake/flight/nrv_flight.h"
#include "remake/flight/nrv_flight_loop.h"
#include "remake/flight/nrv_mission_start.h"
#include "remake/flight/nrv_ship_definitions.h"
#include "remake/output/nrv_fonts.h"
#include "remake/output/nrv_music.h"
#include "remake/output/nrv_options.h"
#include "remake/output/nrv_sound.h"

// Owns the state and the resources of a remake flight and brings them up and down.
// NrvStartFlightSession sets the active flag, publishes the resources, saves the shared object
// type table and replaces its contents; NrvStartFlightOutput then adds sound, music and the
// window. NrvStopFlightOutput, NrvFreeFlightPresentation and NrvEndFlightSession undo this. The
// table saved at the start must be handed back at the end, or the flight's definitions stay in
// place.
int32_t nrvFlightActive = 0;
SDL_Window* nrvCinemaWindow = nullptr;
SDL_Renderer* nrvCinemaRenderer = nullptr;
NrvCMFile* nrvCinemaCockpitCmf = nullptr;
NrvCMFile* nrvCinemaSpaceCmf = nullptr;
uint8_t* nrvCinemaColors = nullptr;
NrvFlightImageSet* nrvCinemaImages = nullptr;
SDL_Texture* nrvRasterCanvas = nullptr;
NrvTextFont nrvPauseFont = {};
char nrvResourcePath[kSdlPathSize] = {};

NrvCMFile nrvSpaceCmf = {};
NrvCMFile nrvCockpitCmf = {};
uint8_t nrvFlightPalette[256 * 4] = {};
NrvFlightImageSet nrvFlightImages[kNrvFlightImageSets] = {};
SDL_Texture* nrvCockpitTexture = nullptr;
// -1 means no cockpit model is loaded, so it must be reset whenever the cockpit is freed.
int32_t nrvFlightCockpitModel = -1;
SDL_Texture* nrvStarTextures[kNrvStarTextures] = {};
int32_t nrvStarBounds[kNrvStarTextures][4] = {};

int32_t bNrvWaitingForEscort = 0;

int SdlNrvFlightActive() { return nrvFlightActive; }

// SDL's dummy video driver has no desktop to give focus, so there a window that is shown and not
// minimised counts as focused.
bool NrvWindowFocused(SDL_Window* window) {
  if (window == nullptr) return false;
  const uint32_t flags = SDL_GetWindowFlags(window);
  if ((flags & SDL_WINDOW_INPUT_FOCUS) != 0) return true;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && SDL_strcmp(driver, "dummy") == 0 && (flags & SDL_WINDOW_SHOWN) != 0 &&
         (flags & SDL_WINDOW_MINIMIZED) == 0;
}

// Hands out addresses of the globals above, not copies, so later loading shows through the same
// pointers.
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
      // The shared type table may still point to this exhaust table. It is cleared before the
      // memory goes, but only if it has not been given another table since.
      if (GetObjectTypeAnimTable(type) == reinterpret_cast<const int32_t*>(set.pExhaustTable)) {
        SetObjectTypeAnimTable(type, nullptr);
      }
      FreeGuardedAllocation(set.pExhaustTable);
    }
    // Clears the pointers and the count, so a second call finds nothing to free.
    set = NrvFlightImageSet{};
  }
}

void NrvFreeStarTextures() {
  for (SDL_Texture*& texture : nrvStarTextures) {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    texture = nullptr;
  }
}

// Call this while the renderer still exists, because SDL destroys a renderer's textures along with
// it.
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

// Returns 0 or -1 for the canvas, otherwise the font's own result. After a failure, what was
// created stays for NrvFreeFlightPresentation.
int NrvCreateFlightCanvas(SDL_Renderer* renderer) {
  nrvRasterCanvas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 320, 240);
  if (nrvRasterCanvas == nullptr || SDL_SetTextureBlendMode(nrvRasterCanvas, SDL_BLENDMODE_BLEND) != 0) return -1;
  return SdlCreateNrvTextFont(renderer, &nrvPauseFont, 10);
}

// Returns the number of ship slots, or -1. A failure leaves the flag, the pointers and the new
// definitions set, so NrvEndFlightSession is needed then too.
int NrvStartFlightSession(int32_t shipType, int32_t cockpitless, std::vector<uint8_t>* savedObjectTypes) {
  nrvFlightActive = 1;
  bNrvWaitingForEscort = 0;
  nNrvCinemaResult = 0;
  NrvPublishFlightResources();
  const auto* types = reinterpret_cast<const uint8_t*>(aObjectTypeData);
  // Must come before NrvInstallObjectDefinitions, or the copy would hold the flight's table.
  savedObjectTypes->assign(types, types + sizeof aObjectTypeData);
  NrvInstallObjectDefinitions();
  // A fixed seed starts rand() at the same point for every flight, before any ship is placed.
  std::srand(1);
  const int ships = NrvStartMissionShips();
  if (ships < 0) return -1;
  if (NrvInitializeCockpit(shipType, nrvResourcePath) != 0) return -1;
  nrvCockpitless = cockpitless;
  SdlLoadNrvOptions(nrvResourcePath);
  return ships;
}

int NrvStartFlightOutput() {
  if (SdlInitNrvSound(nrvResourcePath) != 0) return -1;
  pCurrentEventManagerPump = nullptr;
  stMouseCursorState.pViewport = &stSpaceBufferViewport;
  bCockpitlessView = 0;
  stSpaceBufferViewport.left = 0;
  stSpaceBufferViewport.top = 0;
  // The edges are inclusive: 0 to 319 and 0 to 199 make 320 by 200 pixels.
  stSpaceBufferViewport.right = 319;
  stSpaceBufferViewport.bottom = 199;
  if (SdlInitNrvMusic() != 0) return -1;
  SDL_ShowWindow(nrvCinemaWindow);
  SDL_RaiseWindow(nrvCinemaWindow);
  SDL_PumpEvents();
  return 0;
}

void NrvStopFlightOutput() {
  nTrainSimActive = 0;
  SdlFreeNrvSound();
  SdlSetKeyboardSnapshot(nullptr);
  FlushInputEvents();
  NrvResetFlightInput();
  SdlEndJoystickSpaceflight();
}

void NrvEndFlightSession(const std::vector<uint8_t>& savedObjectTypes) {
  nrvFlightActive = 0;
  nrvCinemaCockpitCmf = nullptr;
  nrvCinemaSpaceCmf = nullptr;
  nrvCinemaColors = nullptr;
  nrvCinemaImages = nullptr;
  // An empty copy means no session saved the table, so it is left alone. The copy's size sets the
  // length, so pass back the vector unchanged.
  if (!savedObjectTypes.empty()) std::memcpy(aObjectTypeData, savedObjectTypes.data(), savedObjectTypes.size());
}
