// Drawing the remake HUD: the glare, the lead pip, target and speaker boxes with the lock
// brackets, the cross-hair, enemy arrow and nav marker, the text HUD and the damage layer.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "game/campaign/campaign_state.h"
#include "game/cockpit/cockpit_damage.h"
#include "game/cockpit/comm_menu.h"
#include "game/cockpit/missile_lock.h"
#include "game/cockpit/objectives.h"
#include "game/combat/damage.h"
#include "game/flight/camera.h"
#include "game/flight/mission_records.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"
#include "game/flight/pointing.h"
#include "game/flight/space_flight.h"
#include "port/input/joystick_buttons.h"
#include "remake/flight/nrv_cockpit_state.h"
#include "remake/flight/nrv_flight.h"

namespace {

// Turns the cockpit state and the shared flight state into draw calls for the glare, the target
// markers, the text and the damage layer. Each drawing entry point that gets past its early
// checks, except NrvDrawTargetBox, clears nDrawResult, and the later ones return it after their
// helpers have run. SdlDrawNrvHud must copy the cockpit offset to anDrawOffset before any text,
// since the text helpers read it through Ox and Oy. Positions in space are taken from the view
// centre, while text and damage art use the model's layout or fixed places.
constexpr int32_t kLabel = 129;
constexpr int32_t kValue = 132;
constexpr int32_t kWeaponName = 176;
constexpr int32_t kEnemyBox = 212;
constexpr int32_t kFriendBox = 239;
constexpr int32_t kSpeakerBox = 129;
// A message in this colour stays active but its text is not drawn.
constexpr int32_t kNoText = 253;
constexpr int32_t kNoPip = 32767;
constexpr int kMenuLines = 7;

// The order follows the indexes of acPlayerComponentDamageList, so entries can't be moved on their
// own.
const char* const kComponents[kNrvComponentCount] = {"Ion drv",    "Pwr plant", "Shld gen'r", "Computer", "InterCom",
                                                     "Targetting", "Accel",     "Ejector",    "Repair"};
const char* const kLevels[5] = {"Ok", "Light", "Moderate", "Heavy", "Destroyed"};
constexpr int32_t kLevelColours[5] = {194, 132, 159, 212, 176};
const char* const kGuns[3] = {"Lasers", "Neutron", "Mass Drv"};
const char* const kReleaseWeapons[6] = {"DF Missile", "HS Missile", "FF Missile", "IR Missile", "Torpedo", "Mine"};
const char* const kAces[4] = {"Vozhem", "Zhormek", "Qirrha", "Mhorvaan"};

int32_t Ox() { return stNrvCockpit.anDrawOffset[0]; }
int32_t Oy() { return stNrvCockpit.anDrawOffset[1]; }

// Returns -1 without drawing when NrvCockpitDrawing() is false, so a run of text calls needs no
// checks between them.
int Text(int32_t x, int32_t y, int32_t colour, const char* text) {
  if (!NrvCockpitDrawing()) return -1;
  return NrvHoldDrawFailure(SdlDrawNrvProportionalText(stNrvCockpit.pRenderer, &stNrvCockpit.stFont, x, y,
                                                       NrvCockpitTextColour(colour), text));
}

// A label and its value after the label's width.
void LabelValue(int32_t x, int32_t y, const char* label, int32_t valueColour, const char* value) {
  Text(x, y, kLabel, label);
  // Labels ending in a space make their own gap. "Range:" has none because NrvRangeText starts its
  // text with one.
  Text(x + SdlNrvTextWidth(&stNrvCockpit.stFont, label), y, valueColour, value);
}

void ViewCentre(int32_t cockpitless, int32_t* cx, int32_t* cy) {
  *cx = cockpitless ? 160 : nrvCockpitViewCenter[0];
  *cy = cockpitless ? 100 : nrvCockpitViewCenter[1];
}

const char* GunName() {
  const int32_t type = eSelectedGunType;
  // This test must precede the 0x80 test: -1 has that bit set as well and would read as "FULL".
  if (type == -1) return "NONE";
  if (type & 0x80) return "FULL";
  return type >= 24 && type <= 26 ? kGuns[type - 24] : "NONE";
}

const char* ReleaseName() {
  const int32_t mount = nSelectedReleaseWeaponIndex;
  const ShipWeaponLoadout& loadout = aShipWeaponsTable[kPlayerSlot];
  if (mount < 0 || mount >= LoadoutMountCount(loadout)) return "NONE";
  const int32_t type = loadout.aMounts[mount].eWeaponType;
  return type >= 28 && type <= 33 ? kReleaseWeapons[type - 28] : "NONE";
}

// A pilot's call sign is returned in one static buffer, so the text lasts only until the next call
// that fills it. Ships without a named pilot fall back to their type name, or to empty text.
const char* TargetName(int32_t slot) {
  static char name[kPilotNameSize + 1];
  const int32_t type = aeObjectTypeList[slot];
  // As a signed byte, 255 becomes -1 and fails the roster tests instead of indexing past the pilot
  // table.
  const int8_t roster = static_cast<int8_t>(acShipRating[slot]);
  if (aeObjectClass[slot] == kClassFighter) {
    if (roster >= 0 && roster < kWingmanCount) {
      // In one mission of the first data set, roster entry 0 is shown under a fixed name in place
      // of its stored call sign.
      if (roster == 0 && nCampaignDataSet == 0 && stCampaignState.cSeries == 6 && stCampaignState.cMission == 0) {
        return "Sorvenna";
      }
      // The precision stops the read at the field's size, even if the call sign fills it with no
      // terminator.
      std::snprintf(name, sizeof name, "%.*s", static_cast<int>(kPilotNameSize), aPilotEntriesList[roster].szCallSign);
      return name;
    }
    if (roster >= 9 && roster <= 12) return kAces[roster - 9];
  }
  const char* typeName = GetObjectTypeName(type);
  return typeName != nullptr ? typeName : "";
}

// Shows the target and its range, or the current objective when there is no valid target. With
// neither, the column stays empty.
void RightColumn() {
  const int32_t target = acShipTargetTable[kPlayerSlot];
  char value[24];
  if (!NrvValidTarget(target)) {
    if (!NrvObjectiveValid()) return;
    // Called before nCurObjectiveRangeValue is read below, so the range shown follows this call.
    set_objective_range(0);
    LabelValue(200 + Ox(), 94 + Oy(), "Dest: ", kValue, objective_name(cCurrentObjective));
    NrvRangeText(nCurObjectiveRangeValue, value, sizeof value);
    LabelValue(200 + Ox(), 105 + Oy(), "Range:", kValue, value);
    return;
  }
  LabelValue(200 + Ox(), 110 + Oy(), "Target: ", kValue, TargetName(target));
  const int32_t range = distance_between_points(&aShipPositionsArray[kPlayerSlot], &aShipPositionsArray[target]);
  NrvRangeText(range, value, sizeof value);
  LabelValue(200 + Ox(), 121 + Oy(), "Range:", kValue, value);
}

void CommMenu() {
  if (!IsCommChoiceMenuOpen()) return;
  // Clamped to 0 to 7 lines. The box grows with it: seven choices make it 34 + 77 = 111 pixels
  // high, and the last choice starts at row 111.
  const int count = nCommMenuChoiceCount < 0 ? 0 : nCommMenuChoiceCount > kMenuLines ? kMenuLines : nCommMenuChoiceCount;
  if (SDL_SetRenderDrawColor(stNrvCockpit.pRenderer, 0, 0, 0, 255) != 0) {
    NrvHoldDrawFailure(-1);
    return;
  }
  const SDL_Rect box = {10, 12, 300, 34 + 11 * count};
  NrvHoldDrawFailure(SDL_RenderFillRect(stNrvCockpit.pRenderer, &box));
  const char* heading = pszCommMenuHeading != nullptr ? pszCommMenuHeading : "";
  int32_t y = 23;
  // Choices start at row 45, so the heading has room for two lines, at 23 and 34; further lines
  // are dropped.
  while (*heading != '\0' && y < 45) {
    const size_t length = std::strcspn(heading, "\r\n");
    char line[80];
    std::snprintf(line, sizeof line, "%.*s", static_cast<int>(length < 63 ? length : 63), heading);
    Text(16 + Ox(), y + Oy(), kLabel, line);
    // Skips the whole source line, not just the 63 characters drawn, so a long line is cut rather
    // than wrapped.
    heading += length;
    // One line ends at each carriage return or line feed; a CR LF pair ends one line.
    if (heading[0] == '\r' && heading[1] == '\n') ++heading;
    if (*heading != '\0') ++heading;
    y += 11;
  }
  for (int i = 0; i < count; ++i) {
    char line[80];
    const char* choice = apszCommMenuChoiceTextTable[i] != nullptr ? apszCommMenuChoiceTextTable[i] : "";
    std::snprintf(line, sizeof line, "%d. %s", i + 1, choice);
    Text(16 + Ox(), 45 + 11 * i + Oy(), i == g_nSdlCommunicationMenuSelection ? kLabel : kValue, line);
  }
  nCommMenuReuseMode = 1;
}

}  // namespace

// The leading space separates the number from its label. A range of 31999 is printed as a number,
// 32000 and above as FAR.
void NrvRangeText(int32_t range, char* text, size_t size) {
  if (range >= 32000) {
    std::snprintf(text, size, " FAR");
  } else {
    std::snprintf(text, size, " %d", static_cast<int>(range));
  }
}

int SdlDrawNrvSpaceGlare() {
  // The view is tested again here, so a colour left from the last step isn't drawn once the view
  // has changed to an outside one.
  if (stNrvCockpit.nGlareColour == 0 || nCameraViewMode < kViewFront || nCameraViewMode > kViewRear) return 0;
  stNrvCockpit.nDrawResult = 0;
  return NrvDrawTintedFrame(&nrvCockpitShapes[kNrvGlareMask], 0, stNrvCockpit.anGlareOffset[0],
                            stNrvCockpit.anGlareOffset[1], stNrvCockpit.nGlareColour);
}

// Frames a ship with four corner pieces and, for the player's target, the closing lock brackets. A
// slot outside the ship range, a zero width or a ship off screen counts as success with nothing
// drawn.
int NrvDrawTargetBox(int32_t slot, const int32_t box[4], int32_t colour, int32_t brackets, int32_t cx, int32_t cy) {
  if (slot < kFirstShipSlot || slot > kLastShipSlot || box[2] == 0 || !OnScreen(static_cast<int16_t>(slot)) ||
      !NrvCockpitDrawing()) {
    return NrvCockpitDrawing() ? 0 : -1;
  }
  // A target box of 20 by 10 at 100, 50 puts its corner pieces at x 97 and 117 and y 47 and 57.
  // The speaker's are 2 pixels further out on each side, so both boxes can show on one ship.
  const int32_t m = colour == kSpeakerBox ? 5 : 3;
  const int32_t n = colour == kSpeakerBox ? -1 : -3;
  const int32_t x = box[0];
  const int32_t y = box[1];
  // Clockwise from the top left; the index also picks the frame, so the order must match the art.
  const int32_t corners[4][2] = {
      {x - m, y - m}, {x + box[2] + n, y - m}, {x + box[2] + n, y + box[3] + n}, {x - m, y + box[3] + n}};
  for (int k = 0; k < 4; ++k) NrvDrawTintedFrame(&nrvCockpitShapes[kNrvTargetCorners], k, corners[k][0], corners[k][1], colour);
  const int32_t d = nTargetLockCountdown;
  // The count is the brackets' distance in pixels from their closed position: they start 32 or 18
  // out and meet at 0. Once the lock is acquired they blink, drawn on odd frames only.
  if (brackets && d >= 0 && (!bTargetLockAcquired || (nCurrentSpaceFrameValue & 1) != 0)) {
    const int32_t b = cx + asObjectScreenXList[slot] - 14;
    const int32_t c = cy + asObjectScreenYArray[slot] - 14;
    const int32_t at[4][2] = {{b, c - d}, {b + d, c}, {b, c + d}, {b - d, c}};
    for (int k = 0; k < 4; ++k) NrvDrawCockpitFrame(&nrvCockpitShapes[kNrvLockBrackets], k, at[k][0], at[k][1]);
  }
  return NrvCockpitDrawing() ? 0 : -1;
}

// Draws the markers that sit over space. boxes is indexed by object slot and must be filled for
// this frame.
int SdlDrawNrvSpaceHud(const int32_t boxes[10][4], int32_t cockpitless) {
  stNrvCockpit.nDrawResult = 0;
  int32_t cx = 0;
  int32_t cy = 0;
  ViewCentre(cockpitless, &cx, &cy);
  NrvCockpitShape* hud = &nrvCockpitShapes[kNrvSpaceHudShape];
  const int32_t target = acShipTargetTable[kPlayerSlot];
  const bool valid = NrvValidTarget(target);
  const int32_t px = stNrvCockpit.anLeadPip[0];
  const int32_t py = stNrvCockpit.anLeadPip[1];
  int32_t crossHair = 0;
  if (stNrvCockpit.bLeadPipActive && valid && nTargetLockMode != 0 && px != kNoPip) {
    // The pip is stored for a view centre of 160, 100, so that is taken off before the actual
    // centre is added.
    NrvDrawCockpitFrame(hud, 5, cx + px - 160, cy + py - 100);
    // The cross-hair changes to frame 4 while the pip is within 9 pixels of 144, 96 on both axes.
    if (px >= 135 && px <= 153 && py >= 87 && py <= 105) crossHair = 4;
  }
  if (valid) {
    const int32_t colour = aeShipSide[target] == aeShipSide[kPlayerSlot] ? kFriendBox : kEnemyBox;
    NrvDrawTargetBox(target, boxes[target], colour, 1, cx, cy);
  }
  const int32_t speaker = nCommSpeakerObject;
  // Either a playing radio sound or an active message with a voice marks the speaker.
  const bool speaking =
      stNrvCockpit.nRadioSound != -1 || (stNrvCockpit.bMessageActive && stNrvCockpit.stCurrent.nVoice >= 0);
  if (speaking && speaker >= kFirstShipSlot && speaker <= kLastShipSlot) {
    NrvDrawTargetBox(speaker, boxes[speaker], kSpeakerBox, 0, cx, cy);
  }
  const int32_t ox = nrvCockpitOffset[0];
  const int32_t oy = nrvCockpitOffset[1];
  NrvDrawCockpitFrame(hud, crossHair, cx - 16 + ox, cy - 4 + oy);
  // Damage in region 0 hides the enemy arrow. Arrow directions use the frames from 6 up.
  if (stNrvCockpit.nEnemyArrow >= 0 && anCockpitDamageState[0] == 0) {
    NrvDrawCockpitFrame(hud, 6 + stNrvCockpit.nEnemyArrow, cx - 16 + ox, cy - 4 + oy);
  }
  const int16_t pointer = nNavPointerObject;
  // The marker is centred by its own frame size, so the frame must be known to exist and have a
  // texture before it is used.
  if (IsObjectSlot(pointer) && OnScreen(pointer) && NrvCockpitDrawing() && hud->nCount > 3) {
    const NrvCockpitFrame& f = hud->pFrames[3];
    if (f.pTexture != nullptr) {
      const SDL_Rect to = {cx + asObjectScreenXList[pointer] - f.w / 2, cy + asObjectScreenYArray[pointer] - f.h / 2,
                           f.w, f.h};
      NrvHoldDrawFailure(SDL_RenderCopy(stNrvCockpit.pRenderer, f.pTexture, nullptr, &to));
    }
  }
  return stNrvCockpit.nDrawResult;
}

int SdlDrawNrvHud() {
  if (stNrvCockpit.nModel < 0) return 0;
  stNrvCockpit.nDrawResult = 0;
  stNrvCockpit.anDrawOffset[0] = nrvCockpitOffset[0];
  stNrvCockpit.anDrawOffset[1] = nrvCockpitOffset[1];
  const int32_t* status = nrvModelLayouts[stNrvCockpit.nModel].anStatusText;
  int32_t x = status[0] + Ox();
  int32_t y = status[1] + Oy();
  char line[80];
  const int32_t shown = stNrvCockpit.nDamageShown;
  // An index outside the component list counts as level 0, which draws no damage line.
  const int32_t level = shown >= 0 && shown < kNrvComponentCount ? acPlayerComponentDamageList[shown] : 0;
  if (level >= 1) {
    // Levels above 4 share the last name and colour, keeping both tables in range.
    const int32_t l = level > 4 ? 4 : level;
    std::snprintf(line, sizeof line, "%s %s", kComponents[shown], kLevels[l]);
    Text(x, y, kLevelColours[l], line);
    // The row moves down only after a line is drawn, so the remaining lines close up without gaps.
    y += 11;
  }
  if (stNrvCockpit.abNoticeVisible[0]) {
    LabelValue(x, y, "GUNS: ", kWeaponName, GunName());
    y += 11;
  }
  if (stNrvCockpit.abNoticeVisible[1]) {
    LabelValue(x, y, "WEAP: ", kWeaponName, ReleaseName());
    y += 11;
  }
  if (stNrvCockpit.bMessageActive && stNrvCockpit.bMessageVisible && stNrvCockpit.stCurrent.cColour != kNoText) {
    Text(x, y, stNrvCockpit.stCurrent.cColour, stNrvCockpit.stCurrent.szText);
  }
  RightColumn();
  CommMenu();
  if (bCurrentPlayerDestroyed || nArcadeState == kFlightKilled) Text(125 + Ox(), 65 + Oy(), kEnemyBox, "SHIP DESTROYED");
  return stNrvCockpit.nDrawResult;
}

// Draws from back to front: damaged regions, the hand, the speed lever and the spark, which must
// stay on top.
int SdlDrawNrvCockpitDamage() {
  if (stNrvCockpit.nModel < 0) return 0;
  stNrvCockpit.nDrawResult = 0;
  const NrvModelLayout& layout = nrvModelLayouts[stNrvCockpit.nModel];
  const int32_t ox = nrvCockpitOffset[0];
  const int32_t oy = nrvCockpitOffset[1];
  for (int region = 0; region < 3; ++region) {
    if (anCockpitDamageState[region] == 0) continue;
    NrvDrawCockpitFrame(&nrvCockpitShapes[kNrvDamageOverlays], region, layout.aanDamage[region][0] + ox,
                        layout.aanDamage[region][1] + oy);
  }
  if (stNrvCockpit.nHandFrame >= 0) {
    NrvDrawCockpitFrame(&nrvCockpitShapes[kNrvHand], stNrvCockpit.nHandFrame, layout.anHand[0] + ox,
                        layout.anHand[1] + oy);
  }
  if (stNrvCockpit.nModel == 5) {
    const int64_t most = int64_t{GetObjectTypeField(aeObjectTypeList[kPlayerSlot], kOtMaxSpeed)} * 256;
    // The table speed is multiplied by 256 to match anShipSpeed. Half of top speed gives 3.5, cut
    // to 3, so frame 19 of 16 to 23 is drawn; a top speed of 0 leaves the lever at 16.
    int64_t lever = most > 0 ? int64_t{anShipSpeed[kPlayerSlot]} * 7 / most : 0;
    lever = lever < 0 ? 0 : lever > 7 ? 7 : lever;
    NrvDrawCockpitFrame(&nrvCockpitShapes[kNrvHand], static_cast<int32_t>(16 + lever), layout.anHand[0] + ox,
                        layout.anHand[1] + oy);
  }
  if (stNrvCockpit.nSparkFrame >= 0) {
    NrvDrawCockpitFrame(&nrvCockpitShapes[kNrvSpark], stNrvCockpit.nSparkFrame, stNrvCockpit.anSpark[0] - 20 + ox,
                        stNrvCockpit.anSpark[1] - 20 + oy);
  }
  return stNrvCockpit.nDrawResult;
}
