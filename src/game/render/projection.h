// The 3-D view: its screen geometry, the projection of the object slots into the eye's view,
// the choice of each ship's pre-drawn frame, the depth order and the drawing of the sprites.
#pragma once

#include <cstdint>

#include "game/flight/object_world.h"
#include "game/flight/vector_types.h"

constexpr int kSortedObjectCount = kSpaceObjectSlotCount;  // anSortedObjects, ended by -1
constexpr int32_t kSortedListEnd = -1;
constexpr int kViewDirectionCount = 62;  // 0 from above, 1-60 five pitch rows of 12, 61 below
constexpr int kViewDirectionSets = 3;    // 0 ships, 1 missiles and type 27, 2 type 21
constexpr int16_t kBackgroundScreenScale = 255;    // a background object whose roll is set
constexpr int32_t kLetterboxViewMode = 4;          // the built-in 320 x 128 view at row 24
constexpr int32_t kFullScreenViewMode = 5;         // the built-in whole-screen view
constexpr int kScreenViewGeometryHeaderBytes = 8;  // width, height, x, y
constexpr int kScreenViewRunBytes = 6;             // start x, row, length

// The view's layout. cScreenViewMode 255 forces a fresh set-up.
extern uint8_t cScreenViewMode;
extern const uint8_t* pScreenViewGeometry;  // ScreenViewGeometry bytes of the current mode
extern int16_t nScreenWidth;                // the 3-D view's size, 320 x 200 at start
extern int16_t nScreenHeight;
extern int16_t nCurrentViewCenterPosX;  // the projection centre in the view buffer
extern int16_t nCurrentViewCenterPosY;
extern int16_t nScreenViewCornerX;  // where the view's top-left corner lies on screen
extern int16_t nScreenViewCornerY;
// The built-in geometries of modes 4 and 5, in that order.
extern const uint8_t aScreenViewportGeometry[2][16];
extern int16_t nClosestVisibleObject;  // nearest object on screen, -1 none

// Per-slot results of drawing, indexed by object slot 0..63.
extern int16_t asObjectDrawPosX[kSpaceObjectSlotCount];  // where the sprite was last drawn
extern int16_t asObjectDrawPosY[kSpaceObjectSlotCount];
// Slots far to near, ended by -1; the flags mark slots already placed while sorting.
extern int32_t anSortedObjects[kSortedObjectCount];
extern int32_t anEventObjectDepthPlacedList[kSortedObjectCount];
// The ship packet file a capital ship's view-frame set was last loaded from.
extern uint8_t cCapitalShipLogicalFile;

// Frame and mirroring (0 none, 1 left-right, 2 top-bottom, 3 both) of each view direction, for
// the three sets one after the other (set x 62 + direction).
extern const int8_t acDirectionShapeFrame[kViewDirectionSets * kViewDirectionCount];
extern const int8_t acDirectionShapeFlip[kViewDirectionSets * kViewDirectionCount];

// The view globals, the drawing results and the sort back to their program-start state.
void ResetProjection();
// Its part for the ship frames: forgets the view-frame sets that could not be loaded.
void ResetShipViewFrames();

// Selects the view geometry of a screen view mode (4 and 5 built in, others from the cockpit's
// view packet) and sets the view's size, centre and corner from it.
void set_up_screen_viewport(int32_t mode);
// Projects slots 0-60 into the eye's view: screen position, distance, scale, and for ships,
// dust and background objects their frame and roll.
void transform_objects_to_your_view();
// Frame, flip and roll of a missile, fighter or capital ship seen along relative (its position
// minus the eye's); a capital ship may change to another view-frame set.
void get_right_shape(int16_t slot, const FixedVector* relative);
// The on-screen roll of a background object seen along relative; its screen scale becomes 255.
void set_background_objects_rotation(int16_t slot, const FixedVector* relative);
// Fills anSortedObjects with the occupied slots on screen, far to near.
void sort_object_depth();
// Draws the sorted objects into the space view buffer, each offered to the OpenGL renderer
// first.
void draw_sorted_objects_to_buffer();
// Paints every object's last drawn sprite in the space view's background colour.
void intro_drawbackgroundships();

// The view direction 0..61 of an object seen from horizontal angle h and vertical angle v
// (whole degrees, as rectangular_to_spherical gives them in the object's frame).
int32_t ViewDirectionOfAngles(int32_t h, int32_t v);
// The screen position handed to the OpenGL renderer for slot, whose sprite is drawn at the
// integer position (x, y) of the view buffer.
void GetExactSpritePosition(int16_t slot, int32_t x, int32_t y, float* exactX, float* exactY);
