// The remake's flight presentation: the projection of the object slots into the eye's view,
// the star and dust field, the cameras, the flight art of each object type and the drawing of
// one flight frame in depth order with the cockpit and HUD on top.
#pragma once

#include <cstdint>

#include "remake/data/nrv_chunk_file.h"
#include "remake/flight/nrv_session.h"

struct SDL_Renderer;
struct SDL_Texture;

constexpr int32_t kNrvViewCockpit = 0;
constexpr int32_t kNrvViewChase = 4;
constexpr int32_t kNrvViewCinema = 12;
constexpr int32_t kNrvViewGroup = 14;
constexpr int32_t kNrvViewScene = 16;
constexpr int32_t kNrvOutsideCockpitView = 4;  // cScreenViewMode of every view but the cockpit

// The sort distance of each slot in the frame being drawn.
extern int32_t nrvObjectDistances[64];
// The simulation frame whose exhaust flames are in place, -1 none.
extern int32_t nrvExhaustFrame;
// The exhaust flames' offsets from their owners (screen x, y, depth) as the last new frame
// placed them, so that in-between frames keep them in place.
extern int32_t nrvExhaustOffsets[64][3];

void NrvTransformObjectsToView();
void NrvGenerateStars();
// Once per simulation step.
void NrvUpdateStarField();
void NrvSelectFlightView(int32_t mode);
// The view centre of the frame (x, y): 160 and the cockpit model's row in the cockpit views,
// 160, 100 in outside views and without the cockpit.
void NrvFlightViewCentre(int32_t cockpitless, int32_t* x, int32_t* y);

// Fills an empty image set of the object type from its chunk (the cockpit file or the space
// file): 0, or -1 with SDL's error text. A filled or absent set is left alone.
int NrvLoadFlightImages(NrvCMFile* cockpit, NrvCMFile* space, int32_t type, NrvFlightImageSet* set);
// Draws one flight frame (not presented): 0, or -1 with SDL's error text. The outside scenes
// pass no cockpit texture and cockpitless 1.
int NrvDrawFlight(SDL_Renderer* renderer, SDL_Texture* cockpitTexture, NrvCMFile* cockpit, NrvCMFile* space,
                  const uint8_t* palette, NrvFlightImageSet* sets, int32_t cockpitless);
// An in-between frame at the step accumulator's fraction of the interval (milliseconds), drawn
// and presented: the drawing's result, 0 when the frame was not begun.
int NrvPresentInBetweenFrame(SDL_Renderer* renderer, SDL_Texture* cockpitTexture, NrvCMFile* cockpit,
                             NrvCMFile* space, const uint8_t* palette, NrvFlightImageSet* sets, int32_t cockpitless,
                             uint32_t accumulator, uint32_t interval);
// The fraction (0-256) of an in-between frame: the accumulator's low 24 bits x 256 / interval.
int32_t NrvInBetweenFraction(uint32_t accumulator, uint32_t interval);
