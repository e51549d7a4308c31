// Viewport allocation and release, the screen view, and binding viewports to the raster layer.
#include "game/render/viewport.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "game/render/frame_layer.h"
#include "game/runtime/game_exit.h"
#include "game/runtime/game_startup.h"
#include "game/runtime/guarded_memory.h"

Viewport stScreenView = {};
Viewport stSpaceBufferViewport = {};
Viewport stSceneBuffer = {};
void* apViewportAllocations[kViewportAllocationSlots] = {};
int32_t nViewAllocTotal = 0;
uint16_t awScreenRowOffsets[kScreenRowOffsetCount] = {};

namespace {

// What an allocated block covers, kept beside apViewportAllocations (same index) so that a
// viewport's rectangle and row table can be checked against the pixels they address.
struct PixelArea {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
  const uint16_t* pRowOffsets;
};

PixelArea astViewportAllocationAreas[kViewportAllocationSlots] = {};

int32_t AreaBytes(const PixelArea& area) {
  return (area.right - area.left + 1) * (area.bottom - area.top + 1);
}

// The area behind the viewport's pixels: the screen's or an allocation's.
bool FindPixelArea(const Viewport* viewport, PixelArea* area) {
  if (viewport->pPixels == nullptr) return false;
  if (viewport->pPixels == GetDIBPixelBuffer()) {
    *area = {0, 0, kScreenWidth - 1, kScreenHeight - 1, awScreenRowOffsets};
    return true;
  }
  for (int32_t i = 0; i < nViewAllocTotal; ++i) {
    if (apViewportAllocations[i] == viewport->pPixels) {
      *area = astViewportAllocationAreas[i];
      return true;
    }
  }
  return false;
}

// The area behind a usable viewport: its pixels are the screen's or an allocation's, its row
// table is that area's, and its rectangle lies inside the area.
bool FindUsableArea(const Viewport* viewport, PixelArea* area) {
  if (viewport == nullptr || viewport->pRowOffsets == nullptr) return false;
  if (!FindPixelArea(viewport, area)) return false;
  if (viewport->pRowOffsets != area->pRowOffsets) return false;
  // An empty rectangle may sit just past the area's edge, where the table still has entries.
  return viewport->left >= area->left && viewport->top >= area->top &&
         viewport->right <= area->right && viewport->bottom <= area->bottom &&
         viewport->left <= area->right + 1 && viewport->top <= area->bottom + 1;
}

void Unlist(int32_t index) {
  --nViewAllocTotal;
  apViewportAllocations[index] = apViewportAllocations[nViewAllocTotal];
  astViewportAllocationAreas[index] = astViewportAllocationAreas[nViewAllocTotal];
  apViewportAllocations[nViewAllocTotal] = nullptr;
  astViewportAllocationAreas[nViewAllocTotal] = {};
}

void RequireVideoMode19() {
  if (nVideoMode != kVideoMode320x200x256) std::exit(1);
}

}  // namespace

int AllocateViewport(Viewport* viewport, int32_t clearColour, int32_t) {
  RequireVideoMode19();
  if (viewport == nullptr) return 0;
  const int32_t width = viewport->right - viewport->left + 1;
  const int32_t height = viewport->bottom - viewport->top + 1;
  // The table is indexed by absolute row, and its largest entry, (height + 1) x width - left,
  // must read back as positive: larger viewports were silently addressed wrong.
  if (width < 1 || height < 1 || viewport->top < 0 || viewport->left > kViewportMaxLeft) return 0;
  if (static_cast<int64_t>(height + 1) * width - viewport->left >= kRowOffsetNegativeFrom) return 0;
  if (nViewAllocTotal >= kViewportAllocationSlots) return 0;

  void* pixels = AllocateGuardedMemory(static_cast<uint32_t>(width * height));
  if (pixels == nullptr) return 0;
  const int32_t rows = viewport->top + height + 2;
  auto* table = static_cast<uint16_t*>(AllocateGuardedMemory(static_cast<uint32_t>(rows) * 2));
  if (table == nullptr) {
    FreeGuardedAllocation(pixels);
    return 0;
  }
  for (int32_t i = 0; i <= height + 1; ++i) {
    table[viewport->top + i] = static_cast<uint16_t>(i * width - viewport->left);
  }
  apViewportAllocations[nViewAllocTotal] = pixels;
  astViewportAllocationAreas[nViewAllocTotal] = {viewport->left, viewport->top, viewport->right,
                                                 viewport->bottom, table};
  ++nViewAllocTotal;
  viewport->pPixels = static_cast<uint8_t*>(pixels);
  viewport->pOwningBlock = pixels;
  viewport->pRowOffsets = table;
  if (clearColour != -1) ClearViewport(viewport, clearColour);
  return 1;
}

// Blocks that this list never handed out (the screen's frame) are not released here.
void free_viewport(Viewport* viewport) {
  if (viewport == nullptr || viewport->pOwningBlock == nullptr) return;
  void* block = viewport->pOwningBlock;
  int32_t index = -1;
  for (int32_t i = 0; i < nViewAllocTotal; ++i) {
    if (apViewportAllocations[i] == block) index = i;
  }
  if (index < 0) return;
  uint16_t* table = const_cast<uint16_t*>(astViewportAllocationAreas[index].pRowOffsets);
  Unlist(index);
  FreeGuardedAllocation(table);
  FreeGuardedAllocation(block);
  viewport->pPixels = nullptr;
  viewport->pOwningBlock = nullptr;
  viewport->pRowOffsets = nullptr;
  for (Viewport* other : {&stScreenView, &stSceneBuffer}) {
    if (other->pPixels == block) other->pPixels = nullptr;
    if (other->pOwningBlock == block) other->pOwningBlock = nullptr;
    if (other->pRowOffsets == table) other->pRowOffsets = nullptr;
  }
}

int InitializeDIBScreenViewport(Viewport* viewport, int32_t) {
  viewport->left = 0;
  viewport->top = 0;
  viewport->right = kScreenWidth - 1;
  viewport->bottom = kScreenHeight - 1;
  RequireVideoMode19();
  viewport->pPixels = GetDIBPixelBuffer();
  // The table has two entries past the 200 rows; the game filled them with 64,000 and 64,320,
  // which point past the frame's 64,000 bytes. They repeat the last row instead, so a reader
  // that runs one or two rows over stays inside the frame.
  for (int32_t row = 0; row < kScreenRowOffsetCount; ++row) {
    const int32_t kept = row < kScreenHeight ? row : kScreenHeight - 1;
    awScreenRowOffsets[row] = static_cast<uint16_t>(kept * kScreenWidth);
  }
  viewport->pRowOffsets = awScreenRowOffsets;
  return 1;
}

void ResetViewports() {
  while (nViewAllocTotal > 0) {
    const int32_t last = nViewAllocTotal - 1;
    void* block = apViewportAllocations[last];
    uint16_t* table = const_cast<uint16_t*>(astViewportAllocationAreas[last].pRowOffsets);
    Unlist(last);
    FreeGuardedAllocation(table);
    FreeGuardedAllocation(block);
  }
  stScreenView = {};
  stSpaceBufferViewport = {};
  stSceneBuffer = {};
}

int32_t GetViewportRowOffset(const Viewport* viewport, int32_t row) {
  const int32_t value = viewport->pRowOffsets[row];
  return value >= kRowOffsetNegativeFrom ? value - 65536 : value;
}

int ViewportIsUsable(const Viewport* viewport) {
  PixelArea area;
  return FindUsableArea(viewport, &area) ? 1 : 0;
}

int GetViewportPixelArea(const Viewport* viewport, ViewportPixelArea* area) {
  PixelArea found;
  if (viewport == nullptr || !FindPixelArea(viewport, &found)) return 0;
  *area = {found.left, found.top, found.right - found.left + 1, found.bottom - found.top + 1};
  return 1;
}

int ViewportIsOnScreen(const Viewport* viewport) {
  return viewport != nullptr && viewport->pPixels != nullptr &&
                 viewport->pPixels == GetDIBPixelBuffer()
             ? 1
             : 0;
}

int ValidateViewportBounds(const Viewport* viewport, RasterTarget* target, RasterClip* clip) {
  PixelArea area;
  if (!FindUsableArea(viewport, &area)) exit_squadron("bad vport");
  if (ViewportIsOnScreen(viewport)) DIBslam();
  const int32_t first = GetViewportRowOffset(viewport, viewport->top);
  const int64_t offset = static_cast<int64_t>(viewport->left) + first;
  // The pointer is formed only inside the block; an empty rectangle never writes through it.
  target->pPixels = offset >= 0 && offset <= AreaBytes(area) ? viewport->pPixels + offset
                                                              : viewport->pPixels;
  // The row width of the pixel block, which is what the next row's offset less this row's gives
  // for every row but the screen's last: its following entry repeats it, so it came out as 0 and
  // a viewport on the screen's bottom row drew nothing.
  target->nMaxX = area.right - area.left;
  target->nMaxY = viewport->bottom - viewport->top;
  clip->pTarget = target;
  clip->x0 = 0;
  clip->y0 = 0;
  clip->x1 = viewport->right - viewport->left;
  clip->y1 = viewport->bottom - viewport->top;
  return 1;
}
