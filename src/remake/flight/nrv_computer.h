// The remake's nav map and its modal in-flight computer with five pages: the nav map, the
// video-communication menu, the gun and release-weapon loadouts and the ejection control.
#pragma once

#include <cstdint>

#include "remake/output/nrv_fonts.h"

#include "remake/data/nrv_chunk_file.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

constexpr int kNrvMapMarkers = 177;
constexpr int kNrvComputerPages = 5;
constexpr int kNrvCommEntries = 16;

struct NrvMapMarker {
  int32_t x, y, z;        // world units x 256
  int32_t nScreenX, nScreenY;
  int32_t nLabelX, nLabelY;
  char szLabel[33];
  int32_t nKind;          // 0 nav point, 1 first objective kind, 2 other objectives and the player, 3 asteroids, 4 mines
  int32_t nColour;
  int32_t nObjective;     // -1 for markers that are no objective
};

struct NrvMap {
  NrvMapMarker aMarkers[kNrvMapMarkers];
  int32_t nCount;
  int32_t nMinX, nMaxX, nMinZ, nMaxZ;  // whole units
};

struct NrvMapLayout {
  int32_t nWidth, nHeight, x, y, nExtraX, nExtraY;
};
extern const NrvMapLayout kNrvComputerMapLayout;
extern const NrvMapLayout kNrvBriefingMapLayout;

// One frame of the computer's art as a texture, with its placement rectangle x, y, w, h.
struct NrvNavArt {
  SDL_Texture* pTexture;  // null for a frame of size 0
  int32_t anRect[4];
};

// The page shown last, for the next opening.
extern int32_t nrvComputerPage;
// Hardpoint layout of the loadout pages: x, y, scale (1/256) by hardpoint 0-39.
extern const int16_t aNrvComputerWeaponLayout[40][3];

// Builds the markers with screen and label positions (computer layout flag set: with the
// player's marker) or for the briefing layout.
void SdlBuildNrvMap(NrvMap* map, const NrvTextFont* font, int32_t computerLayout);
// 0 closed, 2 the window was asked to close or the program to quit, -1 failure with SDL's error.
int SdlShowNrvComputer(SDL_Window* window, SDL_Renderer* renderer, const char* resources);
// The recipients (recipient -1: slots and names) or the commands for a recipient: the count.
int NrvBuildComputerComms(int32_t recipient, int32_t* values, const char** texts);
// Frame of "CKPT" chunk id of the file as art through the colours: 0, or -1 with SDL's error.
int NrvLoadNavArt(SDL_Renderer* renderer, NrvCMFile* file, const uint8_t* colours, uint32_t id, uint32_t frame,
                  NrvNavArt* out);
// Copies the art at its rectangle moved by (x, y): 0 or -1.
int NrvDrawNavArt(SDL_Renderer* renderer, const NrvNavArt* art, int32_t x, int32_t y);
// With objective -1 moves the destination by step along the flight path to the next entry that
// can be selected; else selects the flight-path entry that holds the objective.
void NrvSelectNavObjective(int32_t step, int32_t objective);
// The computer's silhouette of a ship type (-1 for one it has none of).
int32_t NrvComputerSilhouette(int32_t shipType);
