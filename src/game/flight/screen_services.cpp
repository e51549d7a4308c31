// Screen services: the space view and scene buffers, the conversation area, the pointer over
// menu regions, a fade of a picture toward one colour and the objective lookup.
#include "game/flight/screen_services.h"

#include <cstdint>
#include <cstring>

#include "game/campaign/game_entry.h"
#include "game/cockpit/comm_menu.h"
#include "game/cockpit/hud_messages.h"
#include "game/flight/mission_records.h"
#include "game/input/mouse_cursor.h"
#include "game/render/frame_layer.h"
#include "game/render/palette_colours.h"
#include "game/render/text_draw.h"
#include "game/rooms/room_menus.h"
#include "game/rooms/training_simulator.h"
#include "game/runtime/game_exit.h"
#include "game/runtime/game_startup.h"
#include "game/runtime/guarded_memory.h"
#include "game/runtime/packet_load.h"

// Keeps two off-screen buffers and their screen areas in step, and adds pointer, palette and
// objective helpers around them. The space buffer is made by initialize_view_buffer and freed by
// GetScreenUpdateFlag; SetSpaceViewBufferSize calls both when the size changes. The scene buffer
// lives from InitializeConversationViewport to ResetScreenClipToFullHeight, which also narrow and
// restore stScreenView, and RefreshMemoryStatusOverlay copies it to the screen in between. A null
// pPixels means that a buffer does not exist.
int32_t bViewBufferEnabled = 0;
uint8_t bMessageSpeed = 0;
char szHudMessageBuf[96] = {};
Viewport stCurrentConvTextViewport = {};
TextContext stCurrentConvTxtCtx = {};

namespace {

constexpr int16_t kConversationTop = 24;
constexpr int16_t kConversationBottom = 151;
constexpr int16_t kConversationTextTop = 152;
constexpr int16_t kSceneBufferWidth = 320;
constexpr int16_t kSceneBufferHeight = 128;

// All four edges belong to the region: with left 10 and right 20, both x = 10 and x = 20 are
// inside.
bool Contains(const MenuRegion& region, int16_t x, int16_t y) {
  return x >= region.left && x <= region.right && y >= region.top && y <= region.bottom;
}

}  // namespace

void ResetScreenServices() {
  bViewBufferEnabled = 0;
  bMessageSpeed = 0;
  szHudMessageBuf[0] = '\0';
  stCurrentConvTextViewport = Viewport{};
  stCurrentConvTxtCtx = TextContext{};
}

// Returns nothing despite its name: it is the teardown half of a pair with initialize_view_buffer,
// used around size changes and shape loading.
void GetScreenUpdateFlag() {
  if (message_showing()) EndCommMenu();
  free_viewport(&stSpaceBufferViewport);
}

void initialize_view_buffer() {
  // Makes repeated calls harmless: an existing buffer is kept instead of being overwritten and
  // lost, and nothing is allocated while buffering is off.
  if (!bViewBufferEnabled || stSpaceBufferViewport.pPixels != nullptr) return;
  if (!AllocateViewport(&stSpaceBufferViewport, cPrimaryViewBufferColour,
                        kSpaceViewAllocationFlags)) {
    ReportOutOfMemoryAndExit("SPACE BUFFER");
  }
}

void SetSpaceViewBufferSize(int32_t width, int32_t height) {
  Viewport& buffer = stSpaceBufferViewport;
  const bool sameSize = buffer.left == 0 && buffer.top == 0 && buffer.right == width - 1 &&
                        buffer.bottom == height - 1;
  if (sameSize) return;
  // Remembered before the free, because only a buffer that existed is made again; otherwise just
  // the bounds change. The bounds are inclusive, so 320 x 128 gives right 319 and bottom 127.
  const bool allocated = buffer.pPixels != nullptr;
  if (allocated) GetScreenUpdateFlag();
  buffer.left = 0;
  buffer.top = 0;
  buffer.right = static_cast<int16_t>(width - 1);
  buffer.bottom = static_cast<int16_t>(height - 1);
  if (allocated) initialize_view_buffer();
}

void ReportOutOfMemoryAndExit(const char* name) {
  ShowModalMessage("ERROR: Out of memory for %s", name);
  FatalErrorAndExit("%s", kNotEnoughMemoryText);
}

void clear_view_buffer() {
  if (stSpaceBufferViewport.pPixels != nullptr) {
    ClearViewport(&stSpaceBufferViewport, cPrimaryViewBufferColour);
  }
}

void InitializeConversationViewport() {
  // Cleared before the bounds shrink, so the rows above 24 and below 151 are blanked too. Rows 24
  // to 151 are 128 rows, exactly the height of the scene buffer copied into them.
  ClearViewport(&stScreenView, cBlackColour);
  stScreenView.top = kConversationTop;
  stScreenView.bottom = kConversationBottom;
  stSceneBuffer.left = 0;
  stSceneBuffer.top = 0;
  stSceneBuffer.right = kSceneBufferWidth - 1;
  stSceneBuffer.bottom = kSceneBufferHeight - 1;
  if (!AllocateViewport(&stSceneBuffer, cBlackColour, 0)) {
    ReportPacketLoadError(nullptr, 0, 0, 0, "AB");
  }
}

// Undoes InitializeConversationViewport. Left and right need no restoring because only top and
// bottom were narrowed.
void ResetScreenClipToFullHeight() {
  free_viewport(&stSceneBuffer);
  stScreenView.top = 0;
  stScreenView.bottom = kScreenHeight - 1;
}

void InitializeConversationText() {
  // The copy takes the screen's pixel pointer and its left and right edges, so the text is drawn
  // straight to the screen and no buffer is allocated. Top and bottom are replaced, so it does not
  // matter whether stScreenView is narrowed at this moment.
  stCurrentConvTextViewport = stScreenView;
  stCurrentConvTextViewport.top = kConversationTextTop;
  stCurrentConvTextViewport.bottom = kScreenHeight - 1;
  stCurrentConvTxtCtx.pViewport = &stCurrentConvTextViewport;
  SetTextContextBuffer(&stCurrentConvTxtCtx, szDefaultTxtBuf, sizeof szDefaultTxtBuf);
  stCurrentConvTxtCtx.cAlignment = kCentredAlignment;
  InitializeTextContextFromFont(&stCurrentConvTxtCtx, 0, cViewportClearColour, cBlackColour);
}

void RefreshMemoryStatusOverlay() {
  // Waiting for the vertical blank first keeps the copy from showing as a torn picture.
  DIBwaitForVerticalBlank();
  if (stSceneBuffer.pPixels != nullptr) CopyViewportContents(&stSceneBuffer, &stScreenView);
  ShowMemoryStatusDebug();
}

void UpdateTrainSimMenuCursor() {
  int16_t shape = 0;
  for (const MenuRegion& region : aTrainSimMissionRegions) {
    if (region.nKind == -1) break;
    // The search goes on after a hit, so where regions overlap the last one in the list decides
    // the shape. A kind of -1 ends the list, and shape 0 remains when nothing is hit.
    if (Contains(region, stMouseCursorState.x, stMouseCursorState.y)) shape = region.nKind;
  }
  SetMouseCursorShape(stMouseCursorState.pShape, shape);
}

void ResetMouseCursorFrame() { SetMouseCursorShape(stMouseCursorState.pShape, 0); }

// Starts from no label and the menu's own cursor shape, which stay in force when the pointer is
// over no region or the menu has no region list. As in the training menu, a later region overrides
// an earlier one.
void UpdateRoomMenuCursor() {
  ClearRoomMenuLabel();
  int16_t shape = stCurrentRoomMenu.nCursorShape;
  const MenuRegion* regions = stCurrentRoomMenu.pRegions;
  for (int16_t i = 0; regions != nullptr && i < kRoomMenuRegions; ++i) {
    const MenuRegion& region = regions[i];
    if (region.nKind == -1) break;
    if (!Contains(region, stMouseCursorState.x, stMouseCursorState.y)) continue;
    // Leaves before the cursor is set, so over such a region the pointer keeps the shape it
    // already had, though a label chosen by an earlier overlapping region stays selected.
    if (i > kLastLabelledRoomRegion) return;
    shape = region.nKind;
    SelectRoomMenuLabel(i);
  }
  SetMouseCursorShape(stMouseCursorState.pShape, shape);
}

// Fades just the colours that the viewport uses; the rest of the palette keeps its values. In
// other video modes there is no fade, only the two closing DIB calls.
void FadeViewportPaletteToColour(Viewport* viewport, int32_t colour) {
  if (nVideoMode != kVideoMode320x200x256) {
    DIBslam();
    DIBslamReal();
    return;
  }
  auto* indices = static_cast<uint8_t*>(AllocateGuardedMemory(kPaletteEntries));
  const int32_t count =
      indices != nullptr ? CollectActivePaletteIndices(viewport, indices, kPaletteEntries) : 0;
  // Red, green and blue of each collected index, and of the target colour beside each.
  const uint32_t bytes = static_cast<uint32_t>(count > 0 ? count : 1) * 3 * sizeof(int16_t);
  // With no colours collected, room for one is still requested, so a null result means a failed
  // allocation and not an empty request. Ten colours need 10 * 3 * 2 = 60 bytes.
  auto* values = static_cast<int16_t*>(AllocateGuardedMemory(bytes));
  auto* targets = static_cast<int16_t*>(AllocateGuardedMemory(bytes));
  // A single failed allocation gives up the fade with the palette untouched, releasing whatever
  // the other requests obtained.
  if (indices == nullptr || values == nullptr || targets == nullptr) {
    FreeGuardedAllocation(indices);
    FreeGuardedAllocation(values);
    FreeGuardedAllocation(targets);
    return;
  }
  PaletteRgbWords target;
  GetPaletteEntryAsWords(colour, &target);
  for (int32_t i = 0; i < count; ++i) {
    PaletteRgbWords entry;
    GetPaletteEntryAsWords(indices[i], &entry);
    values[3 * i] = entry.red;
    values[3 * i + 1] = entry.green;
    values[3 * i + 2] = entry.blue;
    targets[3 * i] = target.red;
    targets[3 * i + 1] = target.green;
    targets[3 * i + 2] = target.blue;
  }
  // SetWholePaletteFromTriplets takes the full palette, so the current colours are captured first;
  // without them the entries outside the fade would be overwritten with garbage.
  uint8_t triplets[kPaletteTripletBytes];
  for (int32_t i = 0; i < kPaletteEntries; ++i) {
    PaletteRgbWords entry;
    GetPaletteEntryAsWords(i, &entry);
    triplets[3 * i] = static_cast<uint8_t>(entry.red);
    triplets[3 * i + 1] = static_cast<uint8_t>(entry.green);
    triplets[3 * i + 2] = static_cast<uint8_t>(entry.blue);
  }
  while (StepPaletteTransition(values, targets, count * 3)) {
    for (int32_t i = 0; i < count; ++i) {
      for (int c = 0; c < 3; ++c) {
        // Maps the packed list back to palette positions: if indices[2] is 37, values 6 to 8 go to
        // triplet bytes 111 to 113.
        triplets[3 * indices[i] + c] = static_cast<uint8_t>(values[3 * i + c]);
      }
    }
    SetWholePaletteFromTriplets(triplets);
  }
  FreeGuardedAllocation(indices);
  FreeGuardedAllocation(values);
  FreeGuardedAllocation(targets);
  DIBslam();
  DIBslamReal();
}

int16_t find_objective(int32_t kind, int32_t target) {
  // Bounded by the array size as well as the mission's count, so a larger count cannot read past
  // the records.
  for (int16_t i = 0; i < cMissionObjectiveCountValue && i < kMissionObjectiveCount; ++i) {
    const ObjectiveRecord* objective = &aMissionObjectivesArray[i];
    if (GetObjectiveField(objective, kObKind) != kind) continue;
    // The first match wins, so duplicates give the lowest index. Since -1 accepts any target, it
    // cannot be used to look for a stored target of -1.
    if (target == -1 || GetObjectiveField(objective, kObTarget) == target) return i;
  }
  return -1;
}
