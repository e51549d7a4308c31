// Viewports: the game's 8-bit indexed drawing targets (the screen, the space view, the scene
// buffers), their allocation, their binding to the raster layer and the viewport primitives.
#pragma once

#include <cstdint>

#include "game/render/raster.h"

struct Viewport {
  uint8_t* pPixels;        // palette indices, row after row, right - left + 1 bytes a row
  uint16_t* pRowOffsets;   // one entry per absolute row (values from 64,960 up are negative)
  int16_t left;            // inclusive rectangle covered, absolute coordinates
  int16_t top;
  int16_t right;
  int16_t bottom;
  void* pOwningBlock;      // the pixel block; null for a view onto the screen's pixels
};

constexpr int32_t kScreenWidth = 320;
constexpr int32_t kScreenHeight = 200;
constexpr int32_t kScreenPixelBytes = kScreenWidth * kScreenHeight;
// Row offsets are 16 bits: values from 64,960 up read as -576..-1, so every offset of a viewport
// (the row starts plus the -left of its first row) must stay within -576..64,959.
constexpr int32_t kRowOffsetNegativeFrom = 64960;
constexpr int32_t kViewportMaxLeft = 576;
constexpr int32_t kViewportAllocationSlots = 128;
constexpr int32_t kScreenRowOffsetCount = kScreenHeight + 2;

extern Viewport stScreenView;           // the 320x200 screen, onto the frame layer's pixels
extern Viewport stSpaceBufferViewport;  // the off-screen space view of flight
extern Viewport stSceneBuffer;          // the 320x128 off-screen buffer of scenes
// Pixel blocks of the allocated viewports, entries 0..nViewAllocTotal - 1 in use.
extern void* apViewportAllocations[kViewportAllocationSlots];
extern int32_t nViewAllocTotal;  // 0..kViewportAllocationSlots
// Row table of the screen view: row x 320 for rows 0..199; rows 200 and 201 repeat row 199.
extern uint16_t awScreenRowOffsets[kScreenRowOffsetCount];

// Allocates pixels and the row table for the rectangle the caller has set: 1, or 0 when memory
// was not had, the allocation list is full or the rectangle cannot be addressed through 16-bit
// row offsets (left above 576, a negative top, or more than 64,960 bytes of rows). A clear
// colour of -1 leaves the pixels zero. Outside video mode 19 the program exits with status 1.
int AllocateViewport(Viewport* viewport, int32_t clearColour, int32_t flags);
// Releases a viewport made by AllocateViewport; nothing when it owns no pixel block.
void free_viewport(Viewport* viewport);
// Makes viewport the 320x200 screen view on the frame layer's pixels: 1. Outside video mode 19
// the program exits with status 1.
int InitializeDIBScreenViewport(Viewport* viewport, int32_t colour);
// Forgets every viewport allocation (releasing the blocks) and clears the three viewports.
void ResetViewports();

// The offset of an absolute row in the viewport's pixels, read from its 16-bit table.
int32_t GetViewportRowOffset(const Viewport* viewport, int32_t row);
// 1 when the viewport's pixels are the screen's or an allocated block, its row table is the one
// of those pixels and its rectangle lies inside them; 0 otherwise. Never ends the game.
int ViewportIsUsable(const Viewport* viewport);
// Where the pixel block behind a viewport lies (absolute rectangle, row width in bytes).
struct ViewportPixelArea {
  int32_t left;
  int32_t top;
  int32_t width;
  int32_t height;
};
// The block of the viewport's pixels: the screen's or an allocation's. 1, or 0 when the pixels
// are neither.
int GetViewportPixelArea(const Viewport* viewport, ViewportPixelArea* area);
// 1 when the viewport draws on the frame layer's pixels.
int ViewportIsOnScreen(const Viewport* viewport);
// Binds a viewport to a raster target and clip; marks the frame dirty for the screen's pixels.
// A viewport that is not usable ends the game with "bad vport". Returns 1.
int ValidateViewportBounds(const Viewport* viewport, RasterTarget* target, RasterClip* clip);

// Viewport primitives: absolute coordinates, except the ellipse's centre, which is relative to
// the viewport's top-left corner. Each answers a raster result.
int32_t ClearViewport(Viewport* viewport, int32_t colour);
// The previous pixel value, or a raster result.
int32_t DrawViewportPixel(Viewport* viewport, int32_t x, int32_t y, int32_t colour);
// The pixel value 0..255, or a raster result.
int32_t GetViewportPixel(Viewport* viewport, int32_t x, int32_t y);
int32_t DrawViewportLine(Viewport* viewport, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                         int32_t colour);
int32_t DrawFilledViewportRect(Viewport* viewport, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                               int32_t colour);
int32_t DrawViewportBorder(Viewport* viewport, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                           int32_t colour);
int32_t DrawViewportEllipse(Viewport* viewport, int32_t cx, int32_t cy, int32_t verticalRadius,
                            int32_t horizontalRadius, int32_t colour);
int32_t CopyViewportContents(Viewport* source, Viewport* destination);
// Copies the view window's scanline runs of a screen view geometry (int16 width, height, x, y,
// then runs of int16 start x, int16 row, u16 length, ended by a start x of -1) from the source
// to the destination; each run is cut to what both viewports' pixels hold.
void BlitViewportScanlineRuns(Viewport* source, Viewport* destination, const uint8_t* geometry);
// Video static over the viewport (density, colour).
void snow_viewport(Viewport* viewport, int32_t density, int32_t colour);
