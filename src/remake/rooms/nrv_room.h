// The working record the remake's carrier screens and full-screen sequences share, and its
// services: one frame's input from SDL's events, the 23 art sets read lazily from the chunk
// files, the present step with its dimmed overlay, the fade and the two layers of star points.
#pragma once

#include <cstddef>
#include <cstdint>

#include "port/paths.h"
#include "remake/data/nrv_chunk_file.h"
#include "remake/data/nrv_speech.h"
#include "remake/flight/nrv_computer.h"
#include "remake/output/nrv_fonts.h"
#include "remake/output/nrv_screen_result.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

constexpr int kNrvArtSets = 23;
constexpr int kNrvDimmedArtSets = 21;      // sets 0-20 carry a dimmed palette ('clut' id + 10)
constexpr int kNrvRoomShapes = 16;         // shapes a set holds
constexpr uint32_t kNrvLargestShapeFrames = 128;
constexpr int kNrvFadeMilliseconds = 167;
constexpr int kNrvRoomTextBytes = 32;      // typed text, the terminating NUL included
constexpr int kNrvParallaxStars = 45;
constexpr int kNrvShardKinds = 15;

// One frame's input. Cancel and confirm count on the release of a key pressed with focus.
struct RoomInput {
  int32_t quit;
  int32_t cancel;
  int32_t confirm;
  int32_t click;
  int32_t moved;
  int32_t step;       // +1 Tab, Right, Down; -1 Shift+Tab, Left, Up
  int32_t flyBy;      // "@" or Shift+2 pressed
  int32_t arrow;      // key code of the last arrow key pressed
  int32_t space;      // the released confirm key was Space
  char text[kNrvRoomTextBytes];
  int32_t backspaces;
};

struct RoomShape {
  char tag[4];
  uint32_t id;
  NrvCMChunk chunk;
  uint32_t frames;              // 1-128
  SDL_Texture** textures;       // one per frame, made on first draw
  int32_t (*rects)[4];          // x, y, width, height of each frame on the 320 x 240 screen
};

struct RoomArtSet {
  NrvCMFile file;               // closed (no image) until the set is first used
  uint8_t palette[256 * 4];
  uint8_t dimmed[256 * 4];
  RoomShape shapes[kNrvRoomShapes];
  int32_t shapeCount;
};

struct ParallaxField {
  int32_t originX;
  int32_t originY;
  int32_t width;
  int32_t height;
  int32_t count;
  int32_t scene;                // the scene interpreter draws the stars behind a shot
  int32_t far[kNrvParallaxStars][2];
  int32_t farFrames[kNrvParallaxStars];
  int32_t near[kNrvParallaxStars][2];
  int32_t nearSpeeds[kNrvParallaxStars];  // negative pixels a tick
  int32_t nearFrames[kNrvParallaxStars];
};

// One per call of a room screen, zero-filled at its start (NrvInitRoomContext) and owned by it.
struct RoomContext {
  SDL_Window* window;
  SDL_Renderer* renderer;
  SDL_Texture* hudFont;
  NrvTextFont textFont;         // size 14
  NrvTextFont smallFont;        // size 10, made on first use
  NrvMap map;                   // the briefing map shot's markers
  SDL_Texture* room;            // 320 x 240 render target: everything is drawn here
  SDL_Texture* overlay;         // 320 x 240 streaming, alpha-blended: the dimmed copy
  int32_t lastSet;
  int32_t shown;
  RoomInput pending;            // held back by a fade, delivered by the next poll
  const NrvMouthMark* speechMarks;
  size_t speechMarkCount;
  int32_t speechMarksOwned;
  char resourcePath[kSdlPathSize];
  RoomArtSet sets[kNrvArtSets];
  uint8_t* story;
  size_t storySize;
  int32_t heldKey;
  int32_t heldButton;
  int32_t mouse[2];
  int32_t focus;
  int32_t textInput;
  int32_t error;
  int32_t visitKind;            // 6 stored as 0
  ParallaxField parallax;
};

// The chunk file of each art set in "CMFs/" and its 'clut' id in the application's resources.
extern const char* const apszNrvArtSetFiles[kNrvArtSets];
extern const int32_t anNrvArtSetPalettes[kNrvArtSets];
extern const int32_t nrvShardFrames[kNrvShardKinds];
extern const int32_t nrvShardSpeeds[kNrvShardKinds];

// Whether the window has the input focus (the remake loops' own test, NrvWindowFocused).
int NrvCarrierWindowFocused(SDL_Window* window);

// Zero-fills the context, sets the window, renderer and resource path, the mouse at (-1, -1)
// and the focus as the window has it.
void NrvInitRoomContext(RoomContext* context, SDL_Window* window, SDL_Renderer* renderer, const char* resourcePath);
// Makes the room and overlay textures and the fonts: 0, or -1 with SDL's error text.
int NrvCreateRoomSurfaces(RoomContext* context);
// Frees every art set (textures, frame tables, chunks, files), the fonts and the two textures.
void NrvFreeRoomContext(RoomContext* context);

void NrvPollCarrier(RoomContext* context, RoomInput* input);
// The shape of the set by tag and id, loaded on first use; null (the error field set) on failure.
RoomShape* NrvGetRoomArt(RoomContext* context, int32_t set, const char* tag, uint32_t id);
int NrvDrawRoomArt(RoomContext* context, int32_t set, const char* tag, uint32_t id, int32_t frame, int32_t dx,
                   int32_t dy);
// The same with the frame's colours multiplied by rgb (0xRRGGBB).
int NrvDrawRoomArtTinted(RoomContext* context, int32_t set, const char* tag, uint32_t id, int32_t frame, int32_t dx,
                         int32_t dy, uint32_t rgb);
int NrvPresentRoom(RoomContext* context, int32_t opacity);
// 0, 2 when the player quit, or -1 with SDL's error text.
int NrvFadeRoom(RoomContext* context, int32_t direction);
// The dimmed picture of pixels (ARGB8888) through the two palettes, in place.
void NrvDimRoomPixels(uint32_t* pixels, size_t count, const uint8_t* palette, const uint8_t* dimmed);

void NrvInitParallax(ParallaxField* field, int32_t height, int32_t density);
void NrvStepParallax(ParallaxField* field);
int NrvDrawParallax(RoomContext* context, int32_t set);
