// The remake's visits to the carrier between flights: the rec room and barracks with their hot
// spots, and the fixed visits (debriefing, funerals, the office, a medal ceremony) as scenes.
#pragma once

#include <cstdint>

#include "game/rooms/room_menus.h"

struct SDL_Renderer;
struct SDL_Window;

// Visit kinds.
constexpr int32_t kNrvVisitOrdinary = 0;
constexpr int32_t kNrvVisitDebriefing = 1;
constexpr int32_t kNrvVisitPlayerFuneral = 2;
constexpr int32_t kNrvVisitWingmanFuneral = 3;
constexpr int32_t kNrvVisitOffice = 4;
constexpr int32_t kNrvVisitCeremony = 5;
constexpr int32_t kNrvVisitAfterSimulator = 6;

// Results beside -1, 0, 1 and 2.
constexpr int kNrvCarrierSimulator = 3;
constexpr int kNrvCarrierCancel = 4;
constexpr int kNrvCarrierLoaded = 5;

constexpr int kNrvBarRegions = 6;
constexpr int kNrvBunkRegions = 11;
// The rooms' hot spots in 320 x 240 room coordinates (id -1 ends each list) and their labels.
extern const MenuRegion nrvBarRegions[kNrvBarRegions + 1];
extern const char* const nrvBarLabels[kNrvBarRegions];
extern const MenuRegion nrvBunkRegions[kNrvBunkRegions + 1];
extern const char* const nrvBunkLabels[kNrvBunkRegions];

// One visit of the kind: 0 the visit is over (an ordinary visit: the briefing's result), 1 a
// fixed scene was cancelled, 2 the window was closed, 3 the simulator was chosen, 4 cancel in
// the rec room, 5 a saved game was loaded, -1 with SDL's error text "NRV carrier: ...".
int SdlRunNrvCarrier(SDL_Window* window, SDL_Renderer* renderer, const char* dataPath, const char* resourcePath,
                     int32_t kind);
