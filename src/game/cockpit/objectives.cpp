// The mission's objectives as the flight path: their flags and names, the current destination
// and the next one, following ship objectives, sighting and reaching them, and the report of
// a reached objective on the right VDU.
#include "game/cockpit/objectives.h"

#include <cstdint>
#include <cstdio>

#include "game/ai/ai_predicates.h"
#include "game/ai/autopilot.h"
#include "game/cockpit/hud_messages.h"
#include "game/cockpit/missile_lock.h"
#include "game/cockpit/vdu_modes.h"
#include "game/flight/camera.h"
#include "game/flight/mission_records.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/pointing.h"
#include "game/flight/vectors.h"
#include "game/render/palette_colours.h"
#include "game/rooms/training_simulator.h"
#include "port/editions/translations.h"
#include "remake/flight/nrv_flight.h"

// Keeps the player's destination as two linked values, a position on the flight path and the
// objective found there. set_new_objective changes both and refreshes the range.
// update_objective_location follows a ship objective, marks objectives sighted, and calls
// flag_reached when the player is close enough. That marks the visit and, for the current
// destination, moves on through set_next_destination, which relies on the visited flag having been
// set first.
int32_t nCurObjectiveRangeValue = 0;
int32_t nDisplayedObjectiveRange = 0;
// Rewritten by flag_reached with the escorted ship's type; a long name is cut to the buffer's
// size.
char szWaitForEscortText[kWaitForTextSize] = "Wait for ??????????????????";

namespace {

// Ship objectives are kinds 1-4: 1 the ship to land on, 4 a ship to destroy.
constexpr int32_t kKindLanding = 1;
constexpr int32_t kKindShip2 = 2;
constexpr int32_t kKindShip3 = 3;
constexpr int32_t kKindDestroy = 4;
constexpr int32_t kFarReachRange = 6000;   // kinds 3 and 4
constexpr int32_t kNearReachRange = 1500;  // other kinds
constexpr int32_t kEscortWaitingStatus = 1;
constexpr int16_t kReportBlinks = 4;
constexpr int16_t kEscorteeArrivedMessage = 6;
// Passes over the path's start after which cycle_next_objective stops looking.
constexpr int kGiveUpWraps = 3;

const char* Text(const char* text) { return SdlTranslateText("", text); }

const ObjectiveRecord* Record(int32_t objective) { return &aMissionObjectivesArray[objective]; }

int32_t Flags(int32_t objective) {
  // An invalid index reads as no flags, so sighted, visited and achieved answer 0 for it.
  return IsObjectiveIndex(objective) ? GetObjectiveField(Record(objective), kObFlags) : 0;
}

// Neither Kind nor Target checks its index, so callers must have a valid objective.
int32_t Kind(int32_t objective) { return GetObjectiveField(Record(objective), kObKind); }
int32_t Target(int32_t objective) { return GetObjectiveField(Record(objective), kObTarget); }

int32_t MissionShipStatus(int32_t m) {
  // A number that is no mission ship reads as status 0, the same as a ship still waiting.
  return IsMissionShipIndex(m) ? GetMissionShipField(&aMissionShips[m], kMsStatus) : 0;
}

bool StartsWith(const char* text, char c) { return text != nullptr && text[0] == c; }

// The flight-path positions in use: up to the end mark and within the objectives.
int32_t PathLength() {
  int32_t length = 0;
  // Three limits apply, whichever comes first. With four objectives and a path of 0, 2, 1 and then
  // the end mark, the length is 3.
  while (length < kFlightPathLength && length < cMissionObjectiveCountValue &&
         abFlightPathList[length] != kEndOfList) {
    ++length;
  }
  return length;
}

bool PathEntryVisible(int32_t position) {
  return position >= 0 && position < PathLength() && !hidden_objective(abFlightPathList[position]);
}

// The object slot of an objective's ship, -1 while it is not in space.
int16_t ObjectiveShipSlot(int32_t objective) { return find_ship_index(Target(objective)); }

void SetPosition(int32_t objective, const FixedVector& position) {
  ObjectiveRecord* record = &aMissionObjectivesArray[objective];
  SetObjectiveField(record, kObPosition, 0, position.x);
  SetObjectiveField(record, kObPosition, 1, position.y);
  SetObjectiveField(record, kObPosition, 2, position.z);
}

// The escortee's radio line when it arrives at its objective: the queue's rules, but its
// carrier type alone does not make it speak.
void QueueEscorteeMessage(int16_t ship) { QueueRadioMessage(ship, kEscorteeArrivedMessage, false); }

}  // namespace

int sighted(int32_t objective) { return (Flags(objective) & kObjectiveSighted) != 0 ? 1 : 0; }
int visited(int32_t objective) { return (Flags(objective) & kObjectiveVisited) != 0 ? 1 : 0; }
int achieved(int32_t objective) { return (Flags(objective) & kObjectiveAchieved) != 0 ? 1 : 0; }

void flag_objective(int32_t objective, int32_t flags) {
  if (!IsObjectiveIndex(objective)) return;
  ObjectiveRecord* record = &aMissionObjectivesArray[objective];
  // Flags are added to those already set; nothing is cleared here.
  SetObjectiveField(record, kObFlags, 0, GetObjectiveField(record, kObFlags) | flags);
}

const char* objective_name(int32_t objective) {
  if (objective < 0 || objective >= cMissionObjectiveCountValue || !IsObjectiveIndex(objective)) {
    return Text("NONE");
  }
  // A note starting with '?' keeps the name secret until the objective has been sighted.
  if (StartsWith(GetObjectiveNote(Record(objective)), '?') && !sighted(objective)) {
    return Text("UNKNOWN");
  }
  const char* name = GetObjectiveName(Record(objective));
  return Text(name != nullptr ? name : "");
}

int hidden_objective(int32_t objective) {
  // An invalid index counts as hidden, which lets callers skip it without a test of their own.
  if (!IsObjectiveIndex(objective)) return 1;
  // A '.' at the start of either the name or the note hides an objective for good. A ship
  // objective is also hidden as soon as its ship's status is no longer 0.
  if (StartsWith(GetObjectiveName(Record(objective)), '.') ||
      StartsWith(GetObjectiveNote(Record(objective)), '.')) {
    return 1;
  }
  return mobile_objective(objective) && MissionShipStatus(Target(objective)) != 0 ? 1 : 0;
}

int mobile_objective(int32_t objective) {
  if (!IsObjectiveIndex(objective)) return 0;
  const auto kind = static_cast<int16_t>(Kind(objective) & 0xFFFF);
  return kind >= kKindLanding && kind <= kKindDestroy ? 1 : 0;
}

void LocateMobileObjective(int32_t objective) {
  if (!mobile_objective(objective)) return;
  FixedVector position;
  // If the ship cannot be located, the recorded position stays as it was.
  if (locate_ship(Target(objective), &position)) SetPosition(objective, position);
}

int objective_lost(int32_t objective) {
  if (!IsObjectiveIndex(objective)) return 0;
  const int32_t status = MissionShipStatus(Target(objective));
  switch (Kind(objective)) {
    // Kinds 2 and 3 are lost once the ship has any status but 0. A ship to destroy is lost only
    // when it is destroyed, and other kinds are not lost at all.
    case kKindShip2:
    case kKindShip3:
      return status != 0 ? 1 : 0;
    case kKindDestroy:
      return status == kMissionShipDestroyed ? 1 : 0;
    default:
      return 0;
  }
}

int set_new_objective(int32_t position) {
  const int32_t length = PathLength();
  // A negative position means the last one, and anything past the end goes to the first: with
  // length 4, -1 gives 3 and 7 gives 0. An empty path also ends at 0.
  if (position < 0) position = length - 1;
  if (position < 0 || position >= length) position = 0;
  // The path position is stored before the objective is checked. When a hidden one makes this
  // return 0, the position has moved but cCurrentObjective has not.
  cCurrentNavPtIdx = static_cast<uint8_t>(position);
  const uint8_t objective = abFlightPathList[position];
  if (!IsObjectiveIndex(objective) || hidden_objective(objective)) return 0;
  cCurrentObjective = objective;
  aeShipObjectiveList[kPlayerSlot] = Kind(objective);
  set_objective_range(0);
  return 1;
}

void set_objective_range(int32_t marker) {
  const int32_t objective = cCurrentObjective;
  if (!IsObjectiveIndex(objective)) return;
  // The ship's position must be refreshed before it is read, or the range would point to where it
  // used to be.
  LocateMobileObjective(objective);
  FixedVector position;
  GetObjectivePosition(Record(objective), &position);
  FixedVector towards;
  SubtractFixedVectors(&position, &aShipPositionsArray[kPlayerSlot], &towards);
  FixedVector local;
  // The difference is turned into the player's own frame, so the direction is relative to the
  // ship's nose, as the scanner needs it.
  transform_to_objects_frame(&towards, &local, kPlayerSlot);
  SphericalPosition direction;
  rectangular_to_spherical(&local, &direction);
  if (marker) rotational_pos_to_scanner_pos(kScannerNavMarkerContact, &direction);
  // Drops the 256ths: 1280000 gives a range of 5000.
  nCurObjectiveRangeValue = direction.nRange >> 8;
}

int cycle_next_objective() {
  const int32_t length = PathLength();
  if (length == 0) return 0;
  // Read with a sign, so a stored 255 is -1 and steps to 0, while 254 is -2 and starts at the last
  // position.
  int32_t position = static_cast<int8_t>(cCurrentNavPtIdx);
  int wraps = 0;
  for (;;) {
    if (position <= -2) {
      position = length - 1;
    } else {
      ++position;
      if (position >= length) position = 0;
    }
    if (PathEntryVisible(position)) {
      set_new_objective(position);
      return 1;
    }
    // Counts arrivals at a start that cannot be shown. With three hidden entries and a start at 0
    // the search goes 1, 2, 0 three times and then stops, so a path without visible entries cannot
    // loop forever.
    if (position == 0 && ++wraps >= kGiveUpWraps) break;
  }
  cCurrentNavPtIdx = 0;
  // After giving up, the first entry is taken even though it is hidden, and the range is not
  // refreshed.
  cCurrentObjective = abFlightPathList[0];
  return 0;
}

void set_next_destination() {
  cCurrentNavPtIdx = 0;
  if (PathEntryVisible(0)) set_new_objective(0);
  const int32_t length = PathLength();
  bool found = false;
  for (int32_t position = 0; position < length && !found; ++position) {
    if (!PathEntryVisible(position)) continue;
    // Each visible entry is made current in turn until an unvisited one is found. With 0 and 1
    // visited, the walk ends at 2.
    set_new_objective(position);
    found = !visited(abFlightPathList[position]);
  }
  if (!found) {
    cCurrentNavPtIdx = 0;
    if (PathEntryVisible(0)) set_new_objective(0);
    // When everything visible has been visited, the search restarts from position 0 and takes the
    // next visible entry after it.
    cycle_next_objective();
  }
  InvalidateVduMode(kRightVdu);
}

void update_objective_location(int32_t objective) {
  if (!IsObjectiveIndex(objective)) return;
  const bool mobile = mobile_objective(objective) != 0;
  int16_t slot = kNoSlot;
  if (mobile) {
    LocateMobileObjective(objective);
    slot = ObjectiveShipSlot(objective);
  }
  // Nothing more can change for an objective both sighted and visited, unless it is the current
  // one. The test comes after the ship's position was refreshed, so a ship is still followed.
  if (sighted(objective) && visited(objective) && objective != cCurrentObjective) return;
  FixedVector position;
  GetObjectivePosition(Record(objective), &position);
  const int32_t d = distance_between_points(&aShipPositionsArray[kPlayerSlot], &position);
  if (d <= kSightingRange && !sighted(objective)) {
    // A ship in space must also be on screen to be sighted. Fixed places, and ships not in space,
    // need just the distance.
    const bool hiddenShip = mobile && slot != kNoSlot && !OnScreen(slot);
    if (!hiddenShip) flag_objective(objective, kObjectiveSighted);
  }
  bool reachable = false;
  if (mobile) {
    // A ship can be reached only while it is in space; a fixed objective needs a valid nav point
    // of a kind above 0.
    reachable = slot != kNoSlot;
  } else {
    const int32_t navPoint = Target(objective);
    reachable = IsNavPointIndex(navPoint) &&
                GetNavPointField(&aMissionNavPoints[navPoint], kNpKind) > 0;
  }
  if (!reachable) return;
  const int32_t kind = Kind(objective);
  const int32_t range = kind == kKindShip3 || kind == kKindDestroy ? kFarReachRange
                                                                     : kNearReachRange;
  // The limit itself does not count: a ship to destroy is reached at 5999 but not at 6000, and a
  // landing ship at 1499.
  if (d < range) flag_reached(objective, 0);
}

void flag_reached(int32_t objective, int32_t silent) {
  if (SdlNrvFlightActive()) {
    SdlNrvFlagReached(objective, silent);
    return;
  }
  if (!IsObjectiveIndex(objective)) return;
  const int32_t escortee = anShipMissionShips[kPlayerSlot];
  const int16_t escorteeSlot = find_ship_index(escortee);
  const bool destination = objective == cCurrentObjective;
  const int32_t kind = Kind(objective);
  if (destination) {
    // The destination does not count as reached while the escorted ship is still in space, unless
    // that ship is the objective or silent is set. The early returns leave the visited flag and
    // the destination unchanged.
    if (!silent && escorting_a_ship() && escorteeSlot != kNoSlot && Target(objective) != escortee) {
      // At the landing ship, an escorted ship of status 1 holds things up without a message.
      if (kind == kKindLanding && MissionShipStatus(escortee) == kEscortWaitingStatus) return;
      const char* type = GetObjectTypeName(aeObjectTypeList[escorteeSlot]);
      std::snprintf(szWaitForEscortText, sizeof szWaitForEscortText, SdlTranslateFormat("", "Wait for %s"),
                    Text(type != nullptr ? type : ""));
      CockpitMessage(szWaitForEscortText, cYellowColour, kReportBlinks);
      return;
    }
    // Must come before the flag is set below, or a first arrival would read "Already Visited".
    CockpitMessage(Text(visited(objective) ? "Already Visited" : "Objective Reached"),
                   cYellowColour, kReportBlinks);
  }
  // Landing ships are not marked visited here, so set_next_destination keeps finding them as
  // unvisited.
  if (kind != kKindLanding) {
    // Also relies on the flag not being set yet, so the escorted ship reports on the first arrival
    // and not again.
    if (!visited(objective) && Target(objective) == escortee && escorteeSlot != kNoSlot &&
        aeObjectTypeList[escorteeSlot] != kTypeCarrier && nTrainSimActive == 0 &&
        bScriptedView == 0) {
      QueueEscorteeMessage(escorteeSlot);
    }
    flag_objective(objective, kObjectiveVisited);
  }
  // Comes after the flag so that the search passes over the objective just reached. Reaching
  // another objective leaves the destination alone.
  if (destination) set_next_destination();
}

void ResetObjectiveDisplay() {
  // Both ranges are set alike, so check_objectives draws nothing until a real range is worked out.
  nCurObjectiveRangeValue = 0;
  nDisplayedObjectiveRange = 0;
  std::snprintf(szWaitForEscortText, sizeof szWaitForEscortText, "%s",
                "Wait for ??????????????????");
}
