// Stand-in for the room menus until the scenes are built: no regions, no labels.
#include <cstdint>

#include "game/rooms/room_menus.h"

MenuRegion aTrainSimMissionRegions[kRoomMenuRegions] = {{-1, 0, 0, 0, 0}};
RoomMenu stCurrentRoomMenu = {{{-1, 0, 0, 0, 0}}, 0, -1};

void SelectRoomMenuLabel(int16_t index) { stCurrentRoomMenu.nSelectedLabel = index; }
