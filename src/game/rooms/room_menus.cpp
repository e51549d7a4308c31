// Room menus: the current menu's regions and labels, the label line, the lookup of a point and
// the viewports of a room.
#include "game/rooms/room_menus.h"

#include <algorithm>

#include "game/input/joystick_input.h"
#include "game/input/mouse_cursor.h"
#include "game/render/palette_colours.h"
#include "game/runtime/event_manager.h"
#include "game/runtime/packet_load.h"
#include "game/scenes/formatted_text.h"

// Holds the single room menu that a room makes current and draws its label. InitializeRoomMenu
// binds regions, labels and a text context. Selecting or clearing a label just changes the
// remembered pointer, and nothing appears until RefreshRoomMenuLabel draws it. The point lookup
// works on the list it is handed, not on the current menu.
RoomMenu stCurrentRoomMenu = {};
Viewport stRoomScreenViewport = {};
Viewport stRoomPointerScreenViewport = {};
Viewport stRoomPointerSceneViewport = {};

namespace {

constexpr const char* kBlankLabel = " ";
constexpr int16_t kRoomWidth = 320;
constexpr int16_t kRoomHeight = 200;

}  // namespace

void InitializeRoomViewports() {
  stRoomScreenViewport = stScreenView;
  free_viewport(&stSceneBuffer);
  stSceneBuffer.left = 0;
  stSceneBuffer.top = 0;
  stSceneBuffer.right = kRoomWidth - 1;
  stSceneBuffer.bottom = kRoomHeight - 1;
  // The scene buffer is the room's whole picture; without it the room cannot be drawn at all.
  if (!AllocateViewport(&stSceneBuffer, cBlackColour, 0)) {
    ReportPacketLoadError(nullptr, 0, 0, 0, "AB");
  }
  // The pointer copies are taken after the allocation, so they carry the bounds and buffer the
  // scene viewport has just received.
  stRoomPointerScreenViewport = stRoomScreenViewport;
  stRoomPointerSceneViewport = stSceneBuffer;
  SetEventManagerPump(PollMenuInputDevices);
}

void InitializeRoomMenu(MenuRegion* regions, const char* const* labels, int16_t labelCount,
                        Viewport* viewport, char* buffer, uint32_t bufferSize, uint8_t alignment) {
  RoomMenu& menu = stCurrentRoomMenu;
  menu.nCursorShape = 0;
  menu.pRegions = regions;
  menu.papszLabels = labels;
  menu.nLabelCount = labelCount;
  menu.pszShownLabel = kBlankLabel;
  TextContext& context = menu.stTextContext;
  context = TextContext{};
  context.pViewport = viewport;
  context.pTextBuffer = buffer;
  context.pTextWrite = buffer;
  context.nTextBufferSize = bufferSize;
  if (buffer != nullptr && bufferSize > 0) buffer[0] = '\0';
  context.cAlignment = alignment;
  // The caller's text context is put back after the font setup, so opening a menu does not
  // redirect text being written elsewhere.
  TextContext* const previous = pCurTextContext;
  InitializeTextContextFromFont(&context, 0, cViewportClearColour, kTransparentBackground);
  pCurTextContext = previous;
}

void ClearRoomMenuLabel() { stCurrentRoomMenu.pszShownLabel = nullptr; }

// An index outside the table, or a null entry, leaves the previous label in place.
void SelectRoomMenuLabel(int16_t index) {
  const RoomMenu& menu = stCurrentRoomMenu;
  if (index < 0 || index >= menu.nLabelCount || menu.papszLabels == nullptr) return;
  if (menu.papszLabels[index] != nullptr) stCurrentRoomMenu.pszShownLabel = menu.papszLabels[index];
}

void RefreshRoomMenuLabel() {
  RoomMenu& menu = stCurrentRoomMenu;
  if (menu.stTextContext.pViewport == nullptr) return;
  const char* label = menu.pszShownLabel != nullptr ? menu.pszShownLabel : kBlankLabel;
  TextContext* const previous = pCurTextContext;
  pCurTextContext = &menu.stTextContext;
  FormatTextBufferFromStart("%X%Y%s%P", 0, kRoomMenuLabelY, label);
  pCurTextContext = previous;
}

// Edges are inclusive and the first match wins, so where regions overlap the earlier one takes the
// point. The count bound ends the search after 32 entries even without an end mark.
int16_t FindMenuRegionAtPoint(int16_t x, int16_t y, const MenuRegion* regions) {
  if (regions == nullptr) return -1;
  for (int16_t i = 0; i < kRoomMenuRegions && regions[i].nKind != -1; ++i) {
    const MenuRegion& r = regions[i];
    if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) return i;
  }
  return -1;
}

// The result is built before it is stored, so destination may be a or b. (0,0,10,10) and
// (5,5,20,8) give (0,0,20,10).
void UnionRectBounds(ShortRect* destination, const ShortRect* a, const ShortRect* b) {
  const ShortRect joined = {std::min(a->left, b->left), std::min(a->top, b->top),
                            std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
  *destination = joined;
}

void ResetRoomMenus() {
  stCurrentRoomMenu = RoomMenu{};
  stRoomScreenViewport = Viewport{};
  stRoomPointerScreenViewport = Viewport{};
  stRoomPointerSceneViewport = Viewport{};
}
