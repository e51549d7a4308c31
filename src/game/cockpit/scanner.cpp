// The 3-D scanner of the cockpit panel: one pixel per ship in range, placed by its direction
// from the nose, the player's target blinking, and the destination's marker while the right VDU
// shows navigation.
#include <cstdint>
#include <initializer_list>

#include "game/cockpit/cockpit.h"
#include "game/cockpit/cockpit_layout.h"
#include "game/cockpit/missile_lock.h"
#include "game/cockpit/objectives.h"
#include "game/cockpit/vdu_modes.h"
#include "game/flight/mission_records.h"
#include "game/flight/object_world.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/render/palette_colours.h"
#include "game/render/rle_shape.h"
#include "game/render/viewport.h"
#include "remake/flight/nrv_flight.h"

// Contacts are erased and redrawn without repainting the panel, by saving what lies under them.
// draw_3d_scanner first has clear_head_up_display put the old background back, then places the
// ships, saves the pixel under each and draws it, followed by the destination marker and the
// blinking target. The arrays are indexed by contact number, which for ships is the object slot,
// and an x of 0 means nothing is shown. Saving must come before drawing, and erasing must undo the
// drawing in reverse order.
int16_t asScannerObjectPositionX[kScannerContactCount] = {};
int16_t asScannerObjectY[kScannerContactCount] = {};
// Meaningful only while the contact's x is not 0; ForgetContacts leaves old values here.
int16_t asScannerBackgroundColour[kScannerContactCount] = {};
int16_t nScannerCursorX = 0;
int16_t nScannerCursorY = 0;
int16_t nScannerTargetObject = -1;

namespace {

constexpr int32_t kNavMarkerFrame = 2;
constexpr int32_t kWideAngle = 45;  // from here on the scale is 1/6 instead of 1/4

// The scanner's rings for the cockpit-less view, where the panel art is missing: per column
// offset 0-18 the row offsets set around the centre (mirrored in both directions).
struct RingColumn {
  // How many of the rows are used; the rest are zero and must not be drawn, since 0 is itself a
  // valid row.
  int8_t nCount;
  int8_t anRows[5];
};
// The index is the column offset. The columns form three nested rings, a little wider than tall:
// they cross the vertical axis at rows 5, 13 and 16 and close at columns 6, 14 and 18.
constexpr RingColumn kRingColumns[] = {
    {3, {5, 13, 16}},     {3, {5, 13, 16}},    {3, {5, 13, 16}},  {3, {4, 13, 16}},
    {3, {4, 12, 16}},     {5, {2, 3, 4, 12, 15}}, {5, {0, 1, 5, 12, 15}}, {3, {6, 11, 15}},
    {3, {7, 11, 14}},     {3, {8, 10, 14}},    {2, {9, 13}},      {2, {8, 13}},
    {3, {6, 7, 12}},      {3, {4, 5, 11}},     {5, {0, 1, 2, 3, 10}}, {1, {9}},
    {2, {7, 8}},          {3, {4, 5, 6}},      {4, {0, 1, 2, 3}},
};

struct ScannerGeometry {
  int32_t cx;
  int32_t cy;
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

// Both sources give the same form, so the callers need not know which flight view is active.
ScannerGeometry Geometry() {
  if (SdlNrvFlightActive()) {
    const NrvScannerGeometry& g = stNrvCockpitScanner;
    return {g.nCentreX, g.nCentreY, g.nLeft, g.nTop, g.nRight, g.nBottom};
  }
  const CockpitLayout& layout = CurrentCockpitLayout();
  return {layout.stScannerCentre.x, layout.stScannerCentre.y, layout.stScannerBox.left,
          layout.stScannerBox.top,  layout.stScannerBox.right, layout.stScannerBox.bottom};
}

int32_t Clamp(int32_t value, int32_t low, int32_t high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

RLEShape* Marks() { return static_cast<RLEShape*>(pTgtLockShapePtr); }

// Erasing and drawing the marker share this test, since both need the shape and the buffer for the
// pixels beneath it.
bool MarkerCanShow() {
  return Marks() != nullptr && pRadarMarkerBackground != nullptr &&
         nRadarMarkerBackgroundSize != 0;
}

void DrawRings() {
  const ScannerGeometry g = Geometry();
  for (int32_t dx = 0; dx < static_cast<int32_t>(sizeof kRingColumns / sizeof kRingColumns[0]);
       ++dx) {
    const RingColumn& column = kRingColumns[dx];
    for (int i = 0; i < column.nCount; ++i) {
      const int32_t dy = column.anRows[i];
      for (int32_t sx : {1, -1}) {
        // Column 0 and row 0 are their own mirror images, so the second pass is skipped. Offset 3,
        // 4 gives four pixels, but 0, 5 gives two.
        if (dx == 0 && sx == -1) continue;
        for (int32_t sy : {1, -1}) {
          if (dy == 0 && sy == -1) continue;
          DrawViewportPixel(&stScreenView, g.cx + sx * dx, g.cy + sy * dy, kScannerRingColour);
        }
      }
    }
  }
}

void PutBackPixel(int contact) {
  // Nothing was drawn for this contact, so there is no background to restore.
  if (asScannerObjectPositionX[contact] == 0) return;
  DrawViewportPixel(&stScreenView, asScannerObjectPositionX[contact], asScannerObjectY[contact],
                    static_cast<uint8_t>(asScannerBackgroundColour[contact]));
}

void ForgetContacts() {
  // Nothing is drawn here; pixels still on the screen must be put back before this, as their
  // positions are lost.
  for (int contact = 1; contact < kScannerContactCount; ++contact) {
    asScannerObjectPositionX[contact] = 0;
    asScannerObjectY[contact] = 0;
  }
  nScannerTargetObject = -1;
}

}  // namespace

void rotational_pos_to_scanner_pos(int16_t contact, const SphericalPosition* position) {
  if (position == nullptr) return;
  const ScannerGeometry g = Geometry();
  const int32_t h = position->sHorizontalAngle;
  const int32_t v = position->sVerticalAngle;
  // Near the nose an angle of 40 gives 10 pixels, while further out 90 gives 15, which keeps wide
  // angles on the small scanner.
  int32_t x = g.cx + (AbsInt(h) < kWideAngle ? h / 4 : h / 6);
  // Dividing by a negative number turns the axis round, as screen rows grow downwards: an angle of
  // 30 puts the pixel 10 rows above the centre.
  int32_t y = g.cy + v / -3;
  if (SdlNrvFlightActive()) ++x;
  // A contact beyond the box is held at its edge rather than dropped.
  x = Clamp(x, g.left, g.right);
  y = Clamp(y, g.top, g.bottom);
  // Other contact numbers, such as 0, store no contact and just set the cursor position below.
  if (contact >= 1 && contact < kScannerContactCount) {
    asScannerObjectPositionX[contact] = static_cast<int16_t>(x);
    asScannerObjectY[contact] = static_cast<int16_t>(y);
  }
  nScannerCursorX = static_cast<int16_t>(x);
  nScannerCursorY = static_cast<int16_t>(y);
}

// Also decides what appears at all: a result of 0 leaves the colour untouched and keeps the object
// off the scanner.
int get_color(int16_t slot, uint8_t* colour) {
  if (!IsShipSlot(slot) || colour == nullptr) return 0;
  const int32_t side = aeShipSide[slot];
  switch (aeObjectClass[slot]) {
    case kClassFighter:
      *colour = side == kSidePlayer ? cBlueColour
                : side == kSideEnemy ? cRedColour
                                     : cPrimaryTextColour;
      return 1;
    // The enemy test comes first, so an enemy carrier is orange like other enemy capital ships.
    case kClassCapitalShip:
      *colour = side == kSideEnemy                     ? cOrangeColour
                : aeObjectTypeList[slot] == kTypeCarrier ? cViewportClearColour
                                                         : cDarkGreyColour;
      return 1;
    case kClassMissile:
      // A missile shows only while the player is its target.
      if (acShipTargetTable[slot] != kPlayerSlot) return 0;
      *colour = cYellowColour;
      return 1;
    default:
      return 0;
  }
}

void clear_head_up_display() {
  if (ViewportIsUsable(&stScreenView)) {
    // The target was drawn last, on top of the marker, so it is undone first.
    if (nScannerTargetObject >= kFirstShipSlot && nScannerTargetObject <= kLastShipSlot) {
      PutBackPixel(nScannerTargetObject);
    }
    if (asScannerObjectPositionX[kScannerNavMarkerContact] != 0 && MarkerCanShow()) {
      RestoreSpriteBackground(&stScreenView, static_cast<uint8_t*>(pRadarMarkerBackground),
                              nRadarMarkerBackgroundSize,
                              asScannerObjectPositionX[kScannerNavMarkerContact],
                              asScannerObjectY[kScannerNavMarkerContact], Marks(),
                              kNavMarkerFrame);
    }
    // Runs backwards because ships can share a pixel. If slot 2 is drawn and then slot 5 on the
    // same spot, slot 5 has saved slot 2's colour; restoring 5 and then 2 brings back the panel,
    // while the other order would leave slot 2's colour behind.
    for (int contact = kLastShipSlot; contact >= kFirstShipSlot; --contact) PutBackPixel(contact);
  }
  ForgetContacts();
}

// Drops the contacts without touching the screen, unlike clear_head_up_display.
void ResetScannerContacts() { ForgetContacts(); }

void draw_3d_scanner() {
  if (!ViewportIsUsable(&stScreenView)) return;
  // The rings come before the contacts so that the backgrounds saved below include them.
  if (bCockpitlessView != 0) DrawRings();
  clear_head_up_display();
  const uint8_t target = acShipTargetTable[kPlayerSlot];
  // This relies on the order of the class values: those up to the missile class do not count as a
  // target here.
  const bool targetIsShip = IsShipSlot(target) && aeObjectClass[target] > kClassMissile;
  nScannerTargetObject = targetIsShip ? static_cast<int16_t>(target) : -1;
  for (int16_t slot = kFirstShipSlot; slot <= kLastShipSlot; ++slot) {
    uint8_t colour = 0;
    if (!get_color(slot, &colour)) continue;
    SphericalPosition position{};
    rectangular_to_spherical(&aObjectViewPositionsList[slot], &position);
    // The clearing above left this slot's x at 0, so a ship out of range has nothing to erase next
    // time.
    if (position.nRange > kScannerRange) continue;
    rotational_pos_to_scanner_pos(slot, &position);
    const int32_t x = asScannerObjectPositionX[slot];
    const int32_t y = asScannerObjectY[slot];
    // Saved for the target too, although its own pixel waits until the end.
    asScannerBackgroundColour[slot] = static_cast<int16_t>(GetViewportPixel(&stScreenView, x, y));
    if (slot != nScannerTargetObject) DrawViewportPixel(&stScreenView, x, y, colour);
  }
  if (get_mode(kRightVdu) == kVduModeNavigation && cMissionObjectiveCountValue != 0) {
    // Called before the marker's position is read; if its x is still 0 afterwards, no marker is
    // drawn.
    set_objective_range(1);
    const int32_t x = asScannerObjectPositionX[kScannerNavMarkerContact];
    const int32_t y = asScannerObjectY[kScannerNavMarkerContact];
    if (x != 0 && MarkerCanShow()) {
      // The area must be captured before the sprite covers it, or the next erase would put the
      // marker back.
      CaptureSpriteBackground(&stScreenView, static_cast<uint8_t*>(pRadarMarkerBackground),
                              nRadarMarkerBackgroundSize, x, y, Marks(), kNavMarkerFrame);
      DrawSpriteDefault(&stScreenView, x, y, Marks(), kNavMarkerFrame);
    }
  }
  uint8_t colour = 0;
  // An x of 0 here means the target was out of range or not placed.
  if (nScannerTargetObject != -1 && get_color(nScannerTargetObject, &colour) &&
      asScannerObjectPositionX[nScannerTargetObject] != 0) {
    // The target has its colour on odd frames and is black on even ones. Drawn after the marker,
    // it stays visible where they overlap.
    const bool odd = (nCurrentSpaceFrameValue & 1) != 0;
    DrawViewportPixel(&stScreenView, asScannerObjectPositionX[nScannerTargetObject],
                      asScannerObjectY[nScannerTargetObject], odd ? colour : cBlackColour);
  }
}
