// Viewports: the game's 8-bit indexed drawing targets (the screen, the space view, the scene
// buffers) and their allocation.
#pragma once

#include <cstdint>

struct Viewport {
  uint8_t* pPixels;        // palette indices, row after row, right - left + 1 bytes a row
  uint16_t* pRowOffsets;   // one entry per absolute row (values from 64,960 up are negative)
  int16_t left;            // inclusive rectangle covered, absolute coordinates
  int16_t top;
  int16_t right;
  int16_t bottom;
  void* pOwningBlock;      // the pixel block; null for a view onto the screen's pixels
};

extern Viewport stScreenView;           // the 320x200 screen, onto the frame layer's pixels
extern Viewport stSpaceBufferViewport;  // the off-screen space view of flight
extern Viewport stSceneBuffer;          // the 320x128 off-screen buffer of scenes

// Allocates pixels and the row table for the rectangle the caller has set: 1, or 0 when
// memory was not had. A clear colour of -1 leaves the pixels zero.
int AllocateViewport(Viewport* viewport, int32_t clearColour, int32_t flags);
// Releases a viewport made by AllocateViewport; nothing when it owns no pixel block.
void free_viewport(Viewport* viewport);
