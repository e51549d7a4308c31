// The weapon display of the left VDU (mode 1): the ship outline with its gun, missile and mine
// mounts, the selected weapon and gun, and a released missile rising or a mine dropping.
#include "game/cockpit/weapon_display.h"

#include <cstdint>
#include <cstdio>

#include "game/cockpit/cockpit.h"
#include "game/cockpit/vdu_modes.h"
#include "game/flight/camera.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"
#include "game/render/palette_colours.h"
#include "game/render/rle_shape.h"
#include "game/render/text_draw.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "port/editions/translations.h"
#include "remake/flight/nrv_flight.h"

// Draws the player's ship outline with its weapon mounts on the left VDU and animates a weapon
// leaving its mount. show_weapon_disp computes the display position, from which HardpointAt places
// the mounts using this table. RemovePlayerReleaseWeapon uses the same lookup to set up the
// release state, which fire_computer_graphic_missile then advances one step per call until the
// sprite has left the VDU. Entries 31 to 55 are zero, so those hardpoints sit at the display
// position itself.
const CockpitPoint aWeaponDisplayPositions[kWeaponDisplayPositionCount] = {
    {64, 28}, {8, 28},  {45, 25}, {27, 25}, {36, 23}, {20, 32}, {27, 24}, {31, 31}, {36, 22},
    {41, 31}, {51, 32}, {45, 24}, {8, 32},  {18, 32}, {25, 11}, {26, 32}, {36, 28}, {46, 32},
    {47, 11}, {54, 32}, {64, 32}, {12, 35}, {17, 37}, {26, 16}, {28, 31}, {37, 41}, {37, 29},
    {45, 31}, {47, 16}, {56, 37}, {61, 35}, {},       {},       {},       {},       {},
    {},       {},       {},       {},       {},       {},       {},       {},       {},
    {},       {},       {},       {},       {},       {},       {},       {},       {},
    {},       {},       {26, 27}, {20, 20}, {44, 27}, {18, 24}, {52, 24}, {29, 22}, {41, 22}};

CockpitPoint stWeaponDisplayPosition = {};
int32_t eReleaseWpnDisplayType = 0;
uint8_t cReleaseWeaponDisplayFrame = kReleaseAnimationIdle;
CockpitPoint stReleaseWeaponDisplayPosition = {};
uint8_t cReleaseWeaponDisplayTicks = 0;
uint8_t cReleaseWeaponDisplayState = 0;

namespace {

// Longer lines are cut to 47 characters and the terminator.
constexpr int kLineBytes = 48;
constexpr int16_t kLeaveAbove = 10;  // the sprite leaves this far above the VDU's top

const char* Text(const char* text) { return SdlTranslateText("", text); }

RLEShape* WeaponShape() { return static_cast<RLEShape*>(pCockpitWeaponShapePtr); }

// A type without a name shows as "None", so callers get a printable string even when the lookup
// finds nothing.
const char* TypeName(int32_t type) {
  const char* name = GetObjectTypeName(type);
  return Text(name != nullptr ? name : "None");
}

const char* SelectedWeaponName() {
  const ShipWeaponLoadout& loadout = aShipWeaponsTable[kPlayerSlot];
  const int32_t mount = nSelectedReleaseWeaponIndex;
  // The index can be -1, as RemovePlayerReleaseWeapon sets it, so it is checked before it reaches
  // the mount array.
  if (mount < 0 || mount >= LoadoutMountCount(loadout)) return Text("None");
  return TypeName(loadout.aMounts[mount].eWeaponType);
}

const char* SelectedGunName() {
  // The two special values are handled first because they are not object types and must not reach
  // the name lookup.
  if (eSelectedGunType == kAllGuns) return Text("Full Guns");
  if (eSelectedGunType == -1) return Text("None");
  return TypeName(eSelectedGunType);
}

// The hardpoint's place on the display; a hardpoint outside the table sits at the position.
CockpitPoint HardpointAt(int32_t hardpoint) {
  // From a display position of (10, 40), hardpoint 1 adds (8, 28) and lands at (18, 68).
  CockpitPoint at = stWeaponDisplayPosition;
  if (hardpoint >= 0 && hardpoint < kWeaponDisplayPositionCount) {
    at.x = static_cast<int16_t>(at.x + aWeaponDisplayPositions[hardpoint].x);
    at.y = static_cast<int16_t>(at.y + aWeaponDisplayPositions[hardpoint].y);
  }
  return at;
}

// The format is translated before the value goes in, so a translation has to keep exactly one %s.
void PrintLine(const char* format, const char* value) {
  char line[kLineBytes];
  std::snprintf(line, sizeof line, SdlTranslateFormat("", format), value);
  DrawTextString(line);
}

// Saves or puts back the pixels under the sprite at the current release position and frame. A
// restore must therefore run before the position changes, and a capture after the move but before
// the sprite is drawn.
void ReleaseBackground(bool capture) {
  const CockpitPoint at = stReleaseWeaponDisplayPosition;
  if (capture) {
    CaptureSpriteBackground(&stLeftVdu, static_cast<uint8_t*>(pReleaseWeaponDisplayBackground),
                            nReleaseWeaponBackgroundSize, at.x, at.y, WeaponShape(),
                            cReleaseWeaponDisplayFrame);
  } else {
    RestoreSpriteBackground(&stLeftVdu,
                            static_cast<const uint8_t*>(pReleaseWeaponDisplayBackground),
                            nReleaseWeaponBackgroundSize, at.x, at.y, WeaponShape(),
                            cReleaseWeaponDisplayFrame);
  }
}

}  // namespace

// Each type has two neighbouring frames, one per state: type 24 gives 1 and 2, type 33 gives 19
// and 20. Frame 0 is left for the ship outline.
int32_t WeaponDisplayFrame(int32_t type, int32_t state) { return type * 2 - 47 + state; }

void ComputeWeaponDisplayPosition() {
  const CockpitPoint offset = CurrentCockpitLayout().stWeaponDisplayOffset;
  stWeaponDisplayPosition = CockpitPoint{static_cast<int16_t>(stLeftVdu.left + offset.x),
                                         static_cast<int16_t>(stLeftVdu.top + offset.y)};
}

void show_weapon_disp() {
  set_new_vdu(kLeftVdu);
  DrawTextAt(&stLeftVduTextContext, stLeftVdu.left, stLeftVdu.top, Text("WEAPON DISPLAY"),
             kCentredAlignment);
  DrawViewportLine(&stLeftVdu, stLeftVdu.left + 2, stLeftVdu.top + 5, stLeftVdu.right - 2,
                   stLeftVdu.top + 5, cPrimaryTextColour);
  SetTextContext(&stLeftVduTextContext);
  PrintLine("\nWeapon: %s", SelectedWeaponName());
  PrintLine("\nGun: %s", SelectedGunName());
  // This must precede the sprites, since both the outline and HardpointAt read the position it
  // stores.
  ComputeWeaponDisplayPosition();
  DrawSpriteDefault(&stLeftVdu, stWeaponDisplayPosition.x, stWeaponDisplayPosition.y,
                    WeaponShape(), 0);
  const ShipWeaponLoadout& loadout = aShipWeaponsTable[kPlayerSlot];
  const int count = LoadoutMountCount(loadout);
  for (int m = 0; m < count; ++m) {
    const WeaponMount& mount = loadout.aMounts[m];
    const CockpitPoint at = HardpointAt(mount.sHardpoint);
    DrawSpriteDefault(&stLeftVdu, at.x, at.y, WeaponShape(),
                      WeaponDisplayFrame(mount.eWeaponType, mount.cState));
  }
}

void RemovePlayerReleaseWeapon(int16_t mount) {
  const ShipWeaponLoadout& loadout = aShipWeaponsTable[kPlayerSlot];
  if (mount < 0 || mount >= LoadoutMountCount(loadout)) return;
  // The type and, below, the hardpoint are read before remove_weapon, because afterwards this
  // index may stand for another mount or none.
  const int32_t type = loadout.aMounts[mount].eWeaponType;
  if (!SdlNrvFlightActive()) {
    eReleaseWpnDisplayType = type;
    cReleaseWeaponDisplayFrame = static_cast<uint8_t>(WeaponDisplayFrame(type, 0));
    stReleaseWeaponDisplayPosition = HardpointAt(loadout.aMounts[mount].sHardpoint);
    cReleaseWeaponDisplayTicks = static_cast<uint8_t>(kReleaseStartSpeed);
    // Nothing has been captured yet, so the first step must not restore a background.
    cReleaseWeaponDisplayState = 0;
    // Without a buffer for the background the sprite could not be erased again, so the animation
    // is called off while the weapon is still removed.
    if (pReleaseWeaponDisplayBackground == nullptr) {
      cReleaseWeaponDisplayFrame = kReleaseAnimationIdle;
    }
  }
  remove_weapon(kPlayerSlot, mount);
  // The old index no longer fits the changed loadout; -1 leaves no selection until a new one is
  // made.
  nSelectedReleaseWeaponIndex = -1;
  select_new_release_weapon(type);
}

void fire_computer_graphic_missile() {
  if (cReleaseWeaponDisplayFrame == kReleaseAnimationIdle) return;
  const bool visible = nCameraViewMode == kViewFront && get_mode(kLeftVdu) == kVduModeWeapons;
  // The old sprite is erased before the bounds test, so the final call also removes the last
  // picture.
  if (cReleaseWeaponDisplayState != 0) ReleaseBackground(false);
  CockpitPoint& at = stReleaseWeaponDisplayPosition;
  if (at.y <= stLeftVdu.top - kLeaveAbove || at.y >= stLeftVdu.bottom) {
    cReleaseWeaponDisplayFrame = kReleaseAnimationIdle;
    cReleaseWeaponDisplayState = 0;
    return;
  }
  const int16_t step = cReleaseWeaponDisplayTicks;
  // A mine moves down and everything else up. The speed starts at 3 and grows by one per step, so
  // the sprite is 3, 7 and then 12 pixels from its mount.
  at.y = static_cast<int16_t>(eReleaseWpnDisplayType == kTypeMine ? at.y + step : at.y - step);
  cReleaseWeaponDisplayTicks = static_cast<uint8_t>(cReleaseWeaponDisplayTicks + 1);
  // The position advances even while the display is hidden, so a sprite that comes back into view
  // appears further along its path.
  if (visible) {
    ReleaseBackground(true);
    DrawSpriteDefault(&stLeftVdu, at.x, at.y, WeaponShape(), cReleaseWeaponDisplayFrame);
  }
  // Records whether a background was captured in this step, which decides whether the next call
  // restores one.
  cReleaseWeaponDisplayState = visible ? 1 : 0;
}

void ResetWeaponDisplay() {
  stWeaponDisplayPosition = CockpitPoint{};
  eReleaseWpnDisplayType = 0;
  cReleaseWeaponDisplayFrame = kReleaseAnimationIdle;
  stReleaseWeaponDisplayPosition = CockpitPoint{};
  cReleaseWeaponDisplayTicks = 0;
  cReleaseWeaponDisplayState = 0;
}
