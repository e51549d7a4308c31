// Hot regions of the full-screen menus and the one current room menu.
#pragma once

#include <cstdint>

struct RLEShape;

constexpr int kRoomMenuRegions = 32;

// One hot region: its pointer kind (the cursor shape frame) and inclusive screen rectangle;
// kind -1 ends a list.
struct MenuRegion {
  int16_t nKind;
  int16_t left;
  int16_t top;
  int16_t right;
  int16_t bottom;
};

struct RoomMenu {
  MenuRegion aRegions[kRoomMenuRegions];  // ended by kind -1
  int16_t nCursorShape;                   // the pointer frame outside every region
  int16_t nSelectedLabel;                 // the label shown, -1 none
};

extern MenuRegion aTrainSimMissionRegions[kRoomMenuRegions];  // ended by kind -1
extern RoomMenu stCurrentRoomMenu;

// Index of the first region in list order (ended by kind -1) whose rectangle holds (x, y); -1
// when none.
int16_t FindMenuRegionAtPoint(int16_t x, int16_t y, const MenuRegion* regions);
// Shows the label of region index of the current room menu (-1 clears it).
void SelectRoomMenuLabel(int16_t index);
