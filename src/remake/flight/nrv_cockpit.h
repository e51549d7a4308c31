// The remake's cockpit while it flies: the six cockpit models and their instruments, the HUD
// with the target box, the missile lock, the lead pip, glare and cockpit damage, and the radio
// messages with the autopilot and objective rules. The shared cockpit code keeps its logic and
// hands drawing and these decisions over through the hooks of nrv_flight.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "remake/data/nrv_chunk_file.h"
#include "remake/output/nrv_raster.h"

struct SDL_Renderer;
struct SDL_Texture;

constexpr int kNrvCockpitModels = 6;
constexpr int kNrvCockpitShapeSlots = 17;
constexpr int kNrvMessageRing = 16;
constexpr int kNrvMessageTextBytes = 35;
constexpr int kNrvCommPortraits = 14;
constexpr int kNrvTransmitRows = 25;
constexpr int kNrvTransmitMessages = 11;
constexpr int kNrvComponentCount = 9;

// One instrument picture: its texture in the cockpit colours, its placement rectangle from
// the frame header and the frame as a raster image for the VDU quads.
struct NrvCockpitFrame {
  SDL_Texture* pTexture;
  int32_t x;
  int32_t y;
  int32_t w;
  int32_t h;
  NrvRasterImage image;
};

struct NrvCockpitShape {
  NrvCockpitFrame* pFrames;  // owned, null until loaded
  uint32_t nCount;
};

// A queued cockpit text message (44 bytes in memory as the remake kept it).
struct NrvCockpitMessage {
  char szText[kNrvMessageTextBytes];  // cut to 34 characters
  uint8_t cColour;                    // 253: no text shown
  int32_t nFlash;                     // non-zero blinks
  int32_t nVoice;                     // -1 none, else message voice v, sound 79 + v
};

// The model's view centre (x, y), copied at set-up.
extern int32_t nrvCockpitViewCenter[2];
// The sway of the whole cockpit (x, y).
extern int32_t nrvCockpitOffset[2];
extern NrvCockpitShape nrvCockpitShapes[kNrvCockpitShapeSlots];
// The radio voice of each row and message (0 none).
extern const int16_t nrvTransmitSounds[kNrvTransmitRows][kNrvTransmitMessages];
extern NrvCockpitMessage nrvMessages[kNrvMessageRing];
extern int32_t nrvMessageRead;   // the ring's oldest entry
extern int32_t nrvMessageCount;  // queued entries 0-16

// Set-up of a model (0-5): 0, or -1 with SDL's error text.
int SdlInitNrvCockpit(SDL_Renderer* renderer, NrvCMFile* cockpitFile, NrvCMFile* spaceFile, const uint8_t* colours,
                      SDL_Texture* canvas, int32_t model);
// One instrument shape from a chunk of count frames: 0, or -1 with SDL's error text and the
// shape left empty.
int NrvLoadCockpitShape(NrvCMFile* file, const char* name, uint32_t id, uint32_t count, NrvCockpitShape* shape);
// Frees every shape and the font and puts the cockpit, HUD, message and radio state back to idle.
void SdlFreeNrvCockpit();
// Once per flight step.
void SdlUpdateNrvCockpit();
// The instruments: 0, or the first SDL failure of the call.
int SdlDrawNrvCockpit();
// A frame of a shape onto the model's quad of VDU 0 (left), 1 (right) or 2 (portrait).
int NrvDrawVduShape(int vdu, NrvCockpitShape* shape, int32_t frame);

// The HUD: the glare behind the space objects, the space HUD over them (boxes: the screen
// rectangles x, y, width, height of ship slots 0-9), the text HUD and the damage layer.
int SdlDrawNrvSpaceGlare();
int SdlDrawNrvSpaceHud(const int32_t boxes[10][4], int32_t cockpitless);
int NrvDrawTargetBox(int32_t slot, const int32_t box[4], int32_t colour, int32_t brackets, int32_t centreX,
                     int32_t centreY);
int SdlDrawNrvHud();
int SdlDrawNrvCockpitDamage();
// Cancels the missile lock.
void SdlNrvLockOff();
// The arrow (0 up, then clockwise to 7 up-left) towards an enemy blip dx, dy from the scanner's
// centre, -1 when it lies in the centre's box (-2..4 both ways).
int32_t NrvEnemyArrow(int32_t dx, int32_t dy);
// The range readout's value text: " %d", or " FAR" from 32,000 units on.
void NrvRangeText(int32_t range, char* text, size_t size);
// The volume of the lock's counting tone: a fixed audible level wherever the target lies.
int32_t NrvLockCountingToneVolume(int32_t targetScreenX);

// Queues a cockpit message (colour 0 becomes 253) unless an equal one is queued or the ring
// is full.
void SdlNrvCockpitMessage(const char* text, int32_t colour, int32_t flash, int32_t voice);
// The player's spoken line 1-12 when none is pending.
void SdlNrvVocalizeMessage(int32_t line);
// The player's quick radio commands 0-3 of the flight keys.
void SdlNrvCommunicate(int32_t kind);
