// The navigation display of the right VDU (mode 5) with its range readout, the autopilot's
// permission, and the queue of the ships' radio messages.
#include <cstdint>
#include <cstdio>

#include "game/ai/autopilot.h"
#include "game/cockpit/cockpit.h"
#include "game/cockpit/hud_messages.h"
#include "game/cockpit/objectives.h"
#include "game/cockpit/readouts.h"
#include "game/cockpit/vdu_modes.h"
#include "game/combat/hazards.h"
#include "game/flight/camera.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/pointing.h"
#include "game/render/palette_colours.h"
#include "game/render/text_draw.h"
#include "game/render/text_fonts.h"
#include "game/rooms/training_simulator.h"
#include "port/editions/translations.h"
#include "remake/flight/nrv_flight.h"

namespace {

constexpr int16_t kRefusalBlinks = 3;
constexpr int kRangeTextBytes = 24;
constexpr int kLineBytes = 64;

const char* Text(const char* text) { return SdlTranslateText("", text); }

bool IsFlyingShip(int16_t slot) {
  // Limits the searches and messages here to fighters and capital ships; slots of other classes
  // are passed over.
  const int32_t objectClass = aeObjectClass[slot];
  return objectClass == kClassFighter || objectClass == kClassCapitalShip;
}

// Readout 0: the range, or "CALCULATING" while it is below one unit.
void DrawObjectiveRange() {
  char text[kRangeTextBytes];
  if (nCurObjectiveRangeValue < 1) {
    std::snprintf(text, sizeof text, "%s", Text("CALCULATING"));
  } else {
    std::snprintf(text, sizeof text, "%d km", static_cast<int>(nCurObjectiveRangeValue));
  }
  DrawCockpitReadout(kObjectiveRangeReadout, text);
  // Recording the value just drawn lets check_objectives redraw when the range changes and not on
  // each call.
  nDisplayedObjectiveRange = nCurObjectiveRangeValue;
}

int Refuse(int32_t show, const char* reason) {
  // Returns 0 whether or not the reason is shown, so auto_pilot_valid can return the result
  // directly; with show at 0 the question is asked silently.
  if (show) CockpitMessage(Text(reason), cYellowColour, kRefusalBlinks);
  return 0;
}

}  // namespace

void check_objectives() {
  if (cMissionObjectiveCountValue != 0) {
    // A lost destination is replaced at once and the display marked for redrawing. The new one is
    // not followed until the next call.
    if (objective_lost(cCurrentObjective)) {
      cycle_next_objective();
      InvalidateVduMode(kRightVdu);
    } else {
      update_objective_location(cCurrentObjective);
    }
  }
  if (nCurObjectiveRangeValue != nDisplayedObjectiveRange) DrawObjectiveRange();
}

void show_navigation_disp() {
  TextContext* context = &stRightVduTxtContext;
  DrawTextAt(context, stRightVduViewport.left, stRightVduViewport.top, Text("COMP NAVIGATION"),
             kCentredAlignment);
  SetTextContext(context);
  char line[kLineBytes];
  // With no objectives, 0 is passed and objective_name answers "NONE", since 0 is not below a
  // count of 0.
  const int32_t shown = cMissionObjectiveCountValue != 0 ? cCurrentObjective : 0;
  std::snprintf(line, sizeof line, SdlTranslateFormat("", "\n\nDESTINATION\n  %s"), objective_name(shown));
  DrawTextString(line);
  DrawTextString(Text("\n\nRANGE\n  "));
  // The readout is set up between the RANGE heading and the next text, while the cursor stands
  // where the figure belongs. The figure is drawn at the end, once the readout exists.
  InitializeCockpitReadout(kObjectiveRangeReadout, context);
  DrawTextString(Text("\n\n(N)ew Objective"));
  DrawObjectiveRange();
}

int someone_coming() {
  for (int16_t slot = 0; slot < kShipSlotCount; ++slot) {
    // A ship returning home counts while its nav point index is not beyond the player's. With the
    // player at 2, ships at 0 to 2 count and one at 3 does not.
    if (IsFlyingShip(slot) && aeShipMissionType[slot] == kMissionTypeReturnHome &&
        abShipNavPtIdx[slot] <= cCurrentNavPtIdx) {
      return 1;
    }
  }
  return 0;
}

int escorting_a_ship() {
  return aeShipMissionType[kPlayerSlot] == kMissionTypeEscort || someone_coming() ? 1 : 0;
}

void send_message(int16_t ship, int16_t number) { QueueRadioMessage(ship, number, true); }

// Anonymous own-side pilots stay silent.
void QueueRadioMessage(int16_t ship, int16_t number, bool carrierSpeaks) {
  // Radio is off in the simulator and in scripted views, and an empty slot has nobody to speak.
  if (nTrainSimActive != 0 || bScriptedView != 0 || !IsShipSlot(ship) ||
      aeObjectClass[ship] == kClassFree) {
    return;
  }
  if (ship == nYourWingman && bRadioSilence != 0) {
    // Under radio silence the wingman's waiting message is dropped as well, not merely the new
    // one.
    acWingmanMessageStatesArray[ship] = kNoSlotByte;
    return;
  }
  if (!IsFlyingShip(ship)) return;
  // A ship speaks if it has a rated pilot, is a carrier and the caller allows it, is the mission
  // ship assigned to the player, or is an enemy.
  const bool speaks = acShipRating[ship] != kNoSlotByte ||
                      (carrierSpeaks && aeObjectTypeList[ship] == kTypeCarrier) ||
                      nShipMissionIndices[ship] == anShipMissionShips[kPlayerSlot] ||
                      aeShipSide[ship] == kSideEnemy;
  // There is one place per ship, so a new message replaces one still waiting. The number is kept
  // in a byte.
  if (speaks) acWingmanMessageStatesArray[ship] = static_cast<uint8_t>(number);
}

int auto_pilot_valid(int32_t show) {
  if (SdlNrvFlightActive()) return SdlNrvAutopilotValid(show) ? 1 : 0;
  // With no valid destination the answer is no, and no reason is shown even when asked for.
  if (cMissionObjectiveCountValue == 0 || !IsObjectiveIndex(cCurrentObjective)) return 0;
  FixedVector destination;
  GetObjectivePosition(&aMissionObjectivesArray[cCurrentObjective], &destination);
  // The tests run in the order distance, enemies, hazard, and the first that fails gives the one
  // message shown. A distance equal to the limit already counts as near.
  if (distance_from_point(kPlayerSlot, &destination) <= kAutopilotNearRange) {
    return Refuse(show, "Already Near");
  }
  if (mazrukai_near(kPlayerSlot, kAutopilotEnemyRange)) return Refuse(show, "Enemy Near");
  if (pActiveHazardField != nullptr) return Refuse(show, "Hazard Near");
  return 1;
}

int mazrukai_near(int16_t slot, int32_t range) {
  if (!IsObjectSlot(slot)) return 0;
  for (int16_t ship = 0; ship < kShipSlotCount; ++ship) {
    // Looks at ships on the enemy side alone; the first one within range settles the answer.
    if (!IsFlyingShip(ship) || aeShipSide[ship] != kSideEnemy) continue;
    if (IsPointWithinRange(&aShipPositionsArray[slot], &aShipPositionsArray[ship], range)) return 1;
  }
  return 0;
}
