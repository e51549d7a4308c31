// Room menus: the hot regions of the carrier's full-screen rooms, their labels on the bottom
// line, the pointer over them, and the viewports a room draws through.
#pragma once

#include <cstdint>

#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/runtime/fixed_math.h"

// Regions a room may list; the barracks, the largest, has 21 and its end.
constexpr int kRoomMenuRegions = 32;
// Regions past this index never show a label or change the pointer.
constexpr int16_t kLastLabelledRoomRegion = 20;
constexpr int16_t kRoomMenuLabelY = 188;

// One hot region: its pointer kind (the cursor shape frame) and inclusive screen rectangle;
// kind -1 ends a list.
struct MenuRegion {
  int16_t nKind;
  int16_t left;
  int16_t top;
  int16_t right;
  int16_t bottom;
};

// The one current room menu.
struct RoomMenu {
  int16_t nCursorShape;             // the pointer frame outside every region, 0
  MenuRegion* pRegions;             // ended by kind -1; null when no room is current
  const char* const* papszLabels;   // one per region, null for none
  int16_t nLabelCount;              // entries of papszLabels
  const char* pszShownLabel;        // null: none (a single blank is drawn)
  TextContext stTextContext;        // draws the label: font 0, transparent, per-room alignment
};

extern RoomMenu stCurrentRoomMenu;
// The room's screen viewport (a copy of the screen view) and the copies that clip the pointer.
extern Viewport stRoomScreenViewport;
extern Viewport stRoomPointerScreenViewport;
extern Viewport stRoomPointerSceneViewport;

// The room's viewports: the screen copy, the scene buffer as a black 320x200 off-screen
// viewport, the pointer's copies; the input pump becomes the menu devices'.
void InitializeRoomViewports();
// Makes the menu current: no label shown but a blank, the label context bound to font 0 (clear
// colour, transparent) on viewport with buffer (emptied) and alignment; pointer shape 0.
void InitializeRoomMenu(MenuRegion* regions, const char* const* labels, int16_t labelCount,
                        Viewport* viewport, char* buffer, uint32_t bufferSize, uint8_t alignment);
void ClearRoomMenuLabel();
// Shows the label of region index when the table has one; otherwise the shown label stays.
void SelectRoomMenuLabel(int16_t index);
// Draws the shown label (a blank when none) centred on the room's label line.
void RefreshRoomMenuLabel();
// Index of the first region in list order (ended by kind -1) whose rectangle holds (x, y); -1
// when none.
int16_t FindMenuRegionAtPoint(int16_t x, int16_t y, const MenuRegion* regions);
// The smallest rectangle holding both.
void UnionRectBounds(ShortRect* destination, const ShortRect* a, const ShortRect* b);

// No current room menu.
void ResetRoomMenus();
