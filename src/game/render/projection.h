// The 3-D view: its screen geometry, the projection of the object slots and their drawing.
#pragma once

#include <cstdint>

extern uint8_t cScreenViewMode;        // screen layout of the view, 255 forces a fresh set-up
extern int16_t nClosestVisibleObject;  // nearest object on screen, -1 none
extern const uint8_t* pScreenViewGeometry;  // the view's geometry and scanline runs
extern int16_t nScreenWidth;                // the 3-D view's size
extern int16_t nScreenHeight;
extern int16_t nCurrentViewCenterPosX;      // the projection centre in the view buffer
extern int16_t nCurrentViewCenterPosY;

// Selects the view geometry of a screen view mode and the view's size and centre.
void set_up_screen_viewport(int32_t mode);
// Projects slots 0-60 into the eye's view.
void transform_objects_to_your_view();
// Orders the visible objects far to near.
void sort_object_depth();
// Draws the sorted objects into the space view buffer.
void draw_sorted_objects_to_buffer();
// Erases last frame's objects from the space view buffer without clearing it (the title).
void intro_drawbackgroundships();
