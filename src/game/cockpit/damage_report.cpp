// The damage report of the left VDU (mode 2): the ship outline, and each damaged component in
// turn with its severity and a marker where it sits.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "game/cockpit/cockpit.h"
#include "game/cockpit/cockpit_damage.h"
#include "game/cockpit/hud_messages.h"
#include "game/cockpit/vdu_modes.h"
#include "game/cockpit/weapon_display.h"
#include "game/combat/damage.h"
#include "game/flight/space_flight.h"
#include "game/render/palette_colours.h"
#include "game/render/rle_shape.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "port/editions/translations.h"

// Shows the player's damaged components one after another on the left VDU. show_damage_disp draws
// the standing part: header, ship outline and number of damaged units. UpdateDamageDisplay then
// counts ticks and alternates between showing a component and erasing it. SelectNextComponent
// fills the shared text, frame and position, and these must stay as they are until the erasing
// step has used them. When the number of damaged components changes, the whole mode is drawn
// again.
uint8_t cDamagedComponentCount = 0;
// The component shown last; the search for the next one starts behind it.
uint8_t cDamageDisplayComponentValue = 0;
int32_t nDisplayedComponentDamage = 0;
int16_t nCurrentDmgDispTicks = 0;
// What the next expired countdown does in the cockpit view: 1 shows the next component, 0 erases
// the one showing.
int32_t nDamageDisplayPhase = 1;
uint8_t cDamageDisplayFrame = 0;
// Already includes the weapon display's position, so it is used as it stands for drawing,
// capturing and restoring.
CockpitPoint stDamageSpritePos = {};
char szDmgStateText[kDamageStateTextSize] = {};

namespace {

// Ticks are calls of UpdateDamageDisplay that find damage.
constexpr int16_t kShowTicks = 50;
constexpr int16_t kGapTicks = 2;
constexpr uint8_t kMarkerLineColour = 169;
constexpr int16_t kLineFromX = 36;
constexpr int16_t kLineFromY = 22;
constexpr int16_t kTextDown = 7;
constexpr int16_t kNoDamageDown = 20;
constexpr int kUnitsTextBytes = 40;

const char* Text(const char* text) { return SdlTranslateText("", text); }

RLEShape* WeaponShape() { return static_cast<RLEShape*>(pCockpitWeaponShapePtr); }

// Also serves to erase: the same text drawn again in black. The context's own colour is put back
// afterwards.
void DrawMarkerText(uint8_t colour) {
  TextContext* context = &stLeftVduTextContext;
  const uint8_t foreground = context->cForeground;
  context->cForeground = colour;
  DrawTextAt(context, stLeftVdu.left + 1, stLeftVdu.top + kTextDown, szDmgStateText,
             kCentredAlignment);
  context->cForeground = foreground;
}

void DrawMarkerLine(uint8_t colour) {
  DrawViewportLine(&stLeftVdu, stLeftVdu.left + kLineFromX, stLeftVdu.top + kLineFromY,
                   stDamageSpritePos.x, stDamageSpritePos.y, colour);
}

void DrawMarker() {
  DrawSpriteDefault(&stLeftVdu, stDamageSpritePos.x, stDamageSpritePos.y, WeaponShape(),
                    cDamageDisplayFrame);
}

// Moves the report on to the next damaged component: its text, marker frame and place.
void SelectNextComponent() {
  const int32_t component = NextDamagedComponent(cDamageDisplayComponentValue);
  cDamageDisplayComponentValue = static_cast<uint8_t>(component);
  nCurrentDmgDispTicks = kShowTicks;
  nDisplayedComponentDamage = acPlayerComponentDamageList[component];
  // A level outside the names' range (a damaged save or a stray write) shows the nearest name.
  const int32_t severity =
      std::clamp<int32_t>(nDisplayedComponentDamage, 0, kDamageSeverityCount - 1);
  std::snprintf(szDmgStateText, sizeof szDmgStateText, SdlTranslateFormat("", "%s\nDamage: %s"),
                Text(apszComponentNames[component]), Text(apszDamageSeverityNames[severity]));
  cDamageDisplayFrame = abDamageDisplayFrames[component];
  // Relies on stWeaponDisplayPosition, which show_damage_disp computes whenever there is damage.
  stDamageSpritePos = CockpitPoint{
      static_cast<int16_t>(stWeaponDisplayPosition.x + aDamageDisplayPositions[component].x),
      static_cast<int16_t>(stWeaponDisplayPosition.y + aDamageDisplayPositions[component].y)};
}

}  // namespace

int32_t CountDamagedComponents() {
  int32_t count = 0;
  for (int8_t level : acPlayerComponentDamageList) count += level > 0 ? 1 : 0;
  return count;
}

// Searches in a circle and tests the starting component last, so a single damaged one is found
// again. With 10 components and a start of 9, the first tested is (9 + 1) % 10 = 0. With no damage
// at all, a start within the list comes back unchanged.
int32_t NextDamagedComponent(int32_t after) {
  int32_t component = after;
  for (int step = 0; step < kPlayerComponentCount; ++step) {
    component = (component + 1) % kPlayerComponentCount;
    if (acPlayerComponentDamageList[component] > 0) return component;
  }
  return component;
}

void DrawDamageReportHeader() {
  DrawTextAt(&stLeftVduTextContext, stLeftVdu.left, stLeftVdu.top, Text("DAMAGE REPORT"),
             kCentredAlignment);
  DrawViewportLine(&stLeftVdu, stLeftVdu.left + 2, stLeftVdu.top + 6, stLeftVdu.right - 2,
                   stLeftVdu.top + 6, cPrimaryTextColour);
}

void show_damage_disp() {
  const int32_t count = CountDamagedComponents();
  set_new_vdu(kLeftVdu);
  DrawDamageReportHeader();
  if (count == 0) {
    DrawTextAt(&stLeftVduTextContext, stLeftVdu.left, stLeftVdu.top + kNoDamageDown,
               Text("NO INTERNAL\n\nDAMAGE"), kCentredAlignment);
    return;
  }
  ComputeWeaponDisplayPosition();
  DrawSpriteDefault(&stLeftVdu, stWeaponDisplayPosition.x, stWeaponDisplayPosition.y,
                    WeaponShape(), 0);
  char units[kUnitsTextBytes];
  // The %c takes a blank or an s: 3 gives "3 Units Damaged", while 1 leaves two blanks before
  // "Damaged".
  std::snprintf(units, sizeof units, SdlTranslateFormat("", "%d Unit%c Damaged"), static_cast<int>(count),
                count == 1 ? ' ' : 's');
  ShowComponentHitHudMessage(units, cPrimaryTextColour, kMessageUntilReplaced);
}

void UpdateDamageDisplay() {
  const int32_t count = CountDamagedComponents();
  // Only the number is compared, so a component that gets worse does not trigger a redraw. Nothing
  // more is drawn in this call, as the panel is due to be drawn afresh.
  if (count != cDamagedComponentCount) {
    cDamagedComponentCount = static_cast<uint8_t>(count);
    InvalidateVduMode(kLeftVdu);
    return;
  }
  if (count == 0) return;
  --nCurrentDmgDispTicks;
  if (bCockpitlessView != 0) {
    // The screen is drawn afresh every frame: what shows is drawn again each time.
    if (nCurrentDmgDispTicks > 0) {
      DrawMarkerText(cPrimaryTextColour);
      DrawMarkerLine(kMarkerLineColour);
      DrawMarker();
    } else {
      SelectNextComponent();
    }
    return;
  }
  if (nCurrentDmgDispTicks > 0) return;
  if (nDamageDisplayPhase == 1) {
    SelectNextComponent();
    DrawMarkerText(cPrimaryTextColour);
    // The background is taken after the text but before the line and the marker, so restoring it
    // removes the marker together with the end of the line beneath it.
    CaptureSpriteBackground(&stLeftVdu, static_cast<uint8_t*>(pDamageDisplayBackground),
                            nDamageDisplayBackgroundSize, stDamageSpritePos.x,
                            stDamageSpritePos.y, WeaponShape(), cDamageDisplayFrame);
    DrawMarkerLine(kMarkerLineColour);
    DrawMarker();
  } else {
    // Uses the position and frame of the component still showing; the text and the rest of the
    // line are then painted over in black.
    RestoreSpriteBackground(&stLeftVdu, static_cast<const uint8_t*>(pDamageDisplayBackground),
                            nDamageDisplayBackgroundSize, stDamageSpritePos.x,
                            stDamageSpritePos.y, WeaponShape(), cDamageDisplayFrame);
    DrawMarkerText(cBlackColour);
    DrawMarkerLine(cBlackColour);
    // A gap of 2 lets one call pass idle, and the second shows the next component.
    nCurrentDmgDispTicks = kGapTicks;
  }
  nDamageDisplayPhase ^= 1;
}

// With the count at 0, the first update that finds damage only asks for a redraw; the following
// one finds the countdown expired and phase 1, and shows a component at once. As the search starts
// behind component 0, that one comes last in the first round.
void ResetDamageReport() {
  cDamagedComponentCount = 0;
  cDamageDisplayComponentValue = 0;
  nDisplayedComponentDamage = 0;
  nCurrentDmgDispTicks = 0;
  nDamageDisplayPhase = 1;
  cDamageDisplayFrame = 0;
  stDamageSpritePos = CockpitPoint{};
  szDmgStateText[0] = '\0';
}
