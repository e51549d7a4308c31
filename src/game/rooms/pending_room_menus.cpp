// Stand-in for the room menus until the rooms are built: no regions, no labels; the lookup of
// a point among regions is the plain test the title menu needs.
#include <cstdint>

#include "game/rooms/room_menus.h"

MenuRegion aTrainSimMissionRegions[kRoomMenuRegions] = {{-1, 0, 0, 0, 0}};
RoomMenu stCurrentRoomMenu = {{{-1, 0, 0, 0, 0}}, 0, -1};

int16_t FindMenuRegionAtPoint(int16_t x, int16_t y, const MenuRegion* regions) {
  if (regions == nullptr) return -1;
  for (int16_t i = 0; i < kRoomMenuRegions && regions[i].nKind != -1; ++i) {
    const MenuRegion& r = regions[i];
    if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) return i;
  }
  return -1;
}

void SelectRoomMenuLabel(int16_t index) { stCurrentRoomMenu.nSelectedLabel = index; }
