// The remake's visits to the carrier between flights: the rec room and barracks with their hot
// spots, and the fixed visits (debriefing, funerals, the office, a medal ceremony) as scenes.
#pragma once

#include <cstdint>

#include "game/rooms/room_menus.h"
#include "remake/campaign/nrv_campaign.h"

// The visit kinds, the results and SdlRunNrvCarrier itself are declared with the main loop.

constexpr int kNrvBarRegions = 6;
constexpr int kNrvBunkRegions = 11;
// The rooms' hot spots in 320 x 240 room coordinates (id -1 ends each list) and their labels.
extern const MenuRegion nrvBarRegions[kNrvBarRegions + 1];
extern const char* const nrvBarLabels[kNrvBarRegions];
extern const MenuRegion nrvBunkRegions[kNrvBunkRegions + 1];
extern const char* const nrvBunkLabels[kNrvBunkRegions];
