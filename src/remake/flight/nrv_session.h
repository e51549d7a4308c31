// What the remake's run owns and publishes to its flight, cockpit and scene code: the flight
// mode flag, the window and renderer, the two chunk files of flight art, the flight palette and
// the flight image sets, the raster canvas and the pause font.
#pragma once

#include <cstdint>
#include <vector>

#include "port/paths.h"
#include "remake/data/nrv_chunk_file.h"
#include "remake/output/nrv_fonts.h"
#include "remake/output/nrv_raster.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

constexpr int kNrvFlightImageSets = 83;  // one per object type
constexpr int kNrvStarTextures = 10;     // frames 32-41 of "PLNT" / 1

// The flight art of one object type, loaded the first time the type is drawn.
struct NrvFlightImageSet {
  NrvRasterImage* pImages;   // one per frame of the art, owned
  uint8_t* pExhaustTable;    // the type's exhaust chunk (guarded memory, owned), null none
  uint32_t nExhaustBytes;
  uint32_t nImageCount;
  int32_t bAbsent;           // the art does not exist in this data: the type is never drawn
};

// 1 from the moment the renderer, canvas and pause font exist until the run's shut-down; the
// shared game code then takes the remake's variants.
extern int32_t nrvFlightActive;
extern SDL_Window* nrvCinemaWindow;
extern SDL_Renderer* nrvCinemaRenderer;
extern NrvCMFile* nrvCinemaCockpitCmf;  // the current cockpit model's chunk file
extern NrvCMFile* nrvCinemaSpaceCmf;    // "CMFs/Spaceflight.CMF"
extern uint8_t* nrvCinemaColors;        // the flight palette, 256 x 4 bytes
extern NrvFlightImageSet* nrvCinemaImages;  // 83 sets by object type
// The 320 x 240 ARGB streaming texture the software raster draws into.
extern SDL_Texture* nrvRasterCanvas;
// The size-10 text font of the pause message, the retry prompt and the simulator's texts.
extern NrvTextFont nrvPauseFont;
// The application resources (its resource fork) the palettes and dialog pictures come from.
extern char nrvResourcePath[kSdlPathSize];

// The storage behind the published pointers, owned by the run.
extern NrvCMFile nrvSpaceCmf;
extern NrvCMFile nrvCockpitCmf;
extern uint8_t nrvFlightPalette[256 * 4];
extern NrvFlightImageSet nrvFlightImages[kNrvFlightImageSets];
// The cockpit picture of the current model and the model itself (-1 none).
extern SDL_Texture* nrvCockpitTexture;
extern int32_t nrvFlightCockpitModel;
// The star textures, made on first use, and their frame rectangles (x, y offsets from the hot
// spot, width, height).
extern SDL_Texture* nrvStarTextures[kNrvStarTextures];
extern int32_t nrvStarBounds[kNrvStarTextures][4];

// Set while the remake holds the player back for an escorted ship (the autopilot reads it).
extern int32_t bNrvWaitingForEscort;

// Whether the window has the input focus. SDL's dummy video driver gives no window the focus,
// so there a shown window counts as focused and headless runs fly.
bool NrvWindowFocused(SDL_Window* window);
// Points the published pointers at the run's storage.
void NrvPublishFlightResources();
// Frees every image of the 83 sets, their arrays and exhaust tables (the exhaust table's
// reference in the object-type record goes with it); the sets are then empty.
void NrvFreeFlightImages();
// Destroys the ten star textures.
void NrvFreeStarTextures();
// Frees everything the flight presentation made: the image sets, the cockpit and its texture,
// the raster canvas, the pause font, the options and the star textures.
void NrvFreeFlightPresentation();

// The start of a run's flight presentation, in the order the run takes it (the program loads its
// saves between the two halves); each returns -1 with SDL's error.
// Makes the 320 x 240 raster canvas and the pause font on the run's renderer.
int NrvCreateFlightCanvas(SDL_Renderer* renderer);
// Starts the flight session on the loaded mission: the flight mode flag, the published
// resources, the remake's object definitions in place of the game's (the game's bytes kept in
// savedObjectTypes for the shut-down), the mission's ships, the cockpit of the ship type, the
// cockpitless switch and the options. Returns the count of mission ships started.
int NrvStartFlightSession(int32_t shipType, int32_t cockpitless, std::vector<uint8_t>* savedObjectTypes);
// Starts the sound, drops the menus' event pump, gives the pointer the space view (its 320 x 200
// with the cockpit shown), starts the music, then shows and raises the window.
int NrvStartFlightOutput();

// The end of a run's flight presentation, before its window goes.
// Stops the simulator's mode, the sound and the flight's input (the keyboard snapshot, queued
// events, the flight's input state and the joystick's flight mode).
void NrvStopFlightOutput();
// Ends the flight session: the flight mode flag off, the published flight resources unpublished
// and the game's object definitions put back from savedObjectTypes (when they were replaced).
void NrvEndFlightSession(const std::vector<uint8_t>& savedObjectTypes);
