// The bar (rec room) with its figures, its conversations and the kill board.
#pragma once

#include <cstdint>

#include "game/campaign/campaign_state.h"
#include "game/rooms/room_menus.h"

// What the bar answers on leaving.
constexpr int16_t kRecRoomBarracks = 4;
constexpr int16_t kRecRoomTrainingSimulator = 5;

constexpr int kRecRoomRegionCount = 7;     // six regions and the end
constexpr int kRecRoomAnimationCount = 14;  // 0-7 the wingmen, 9-12 the bartender's lists
constexpr int kRecRoomLabelBytes = 64;
constexpr int16_t kBarRosterNobody = -1;

extern MenuRegion aRecRoomMenuRegions[kRecRoomRegionCount];
extern const char* apszRecRoomMenuLabels[kRecRoomRegionCount - 1];
extern char aszRecRoomPilotLabels[2][kRecRoomLabelBytes];  // regions 1 and 2, each visit
// The figures' frame lists, each ended by -1; null for 8 and 13.
extern const int8_t* const apRecRoomAnimations[kRecRoomAnimationCount];
// The kill board's display order of roster entries, kept and re-sorted for the run.
extern int16_t asChalkBoardPilotOrder[kRosterSize];

// One visit of the bar: kRecRoomBarracks or kRecRoomTrainingSimulator.
int16_t RecRoom();
// The kill board until a key or click.
void ShowChalkBoard();

// Who stands at place 0 or 1 of mission (from 0) of series (from 1) in the bar roster section
// of size bytes: -1 nobody, 0-7 a wingman, 11 and 12 the second expansion's own two. A byte
// outside the section counts as nobody.
int16_t ReadBarRosterEntry(const uint8_t* section, uint32_t size, int32_t series,
                           int32_t mission, int32_t place);
// The bartender's next list from two draws of 0-3: the pour only when the second draw is 0,
// else the glass in its place.
int16_t PickBartenderList(int32_t first, int32_t second);
// The kill board's re-sort of order over the roster: kills x 1,000 - sorties, highest first;
// the last position takes part in no comparison.
void SortChalkBoardOrder(int16_t order[kRosterSize], const PilotEntry roster[kRosterSize]);

// The board's order and the labels back to the program start.
void ResetRecRoom();
