// Mission set-up: the player's ship, the flight group in formation, each ship's place, plan and
// decision turn.
#include "game/flight/mission_setup.h"

#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/ai/autopilot.h"
#include "game/ai/mission_ai.h"
#include "game/ai/steering.h"
#include "game/campaign/campaign_state.h"
#include "game/cockpit/cockpit.h"
#include "game/combat/damage.h"
#include "game/combat/hazards.h"
#include "game/flight/mission_data.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/player_controls.h"
#include "game/flight/ship_shapes.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/rooms/training_simulator.h"
#include "game/runtime/game_startup.h"
#include "game/runtime/packet_load.h"
#include "port/expansion_rules.h"

// Place 0 is the zero offset in all five formations, so subtracting the place of a top leader
// standing there leaves a follower's own offset unchanged. set_formation_position relies on
// subtracting two of these rows.
const int16_t aaFormationPositions[kFormationCount][kFormationPlaces][3] = {
    {{0, 0, 0}, {-750, 0, 0}, {750, 0, 0}, {0, 0, -750}, {0, 0, 750}, {-750, 0, -750},
     {750, 0, -750}, {0, 0, -1500}},
    {{0, 0, 0}, {750, 0, 0}, {-750, -100, -250}, {1500, -100, -250}, {-1500, -200, -500},
     {-2250, -300, -750}, {2250, -200, -500}, {3000, -300, -750}},
    {{0, 0, 0}, {750, 0, -500}, {-750, 0, -500}, {0, 0, -1000}, {-1500, 0, -1000},
     {-750, 0, -1500}, {1500, 0, -1000}, {750, 0, -1500}},
    {{0, 0, 0}, {750, 0, -250}, {0, 325, -500}, {750, -325, -750}, {0, 325, -500},
     {750, -325, -750}, {0, 0, -1000}, {750, 0, -1250}},
    {{0, 0, 0}, {0, 0, -750}, {-750, 0, -500}, {-750, 0, -1250}, {750, 0, -500},
     {750, 0, -1250}, {0, 500, -500}, {0, 500, -1250}},
};

// Indexed by pilot number. The interval also sets how many distinct turn numbers
// find_next_ship_turn_slot can deal out: pilot 0 has five to share, pilot 9 has one.
const uint8_t anPilotTurnInterval[kPilotNumberCount] = {5, 5, 4, 4, 3, 3, 3, 2, 2,
                                                        1, 3, 3, 3, 3, 2, 2, 2, 1};

int16_t aShipFormationDeltaList[kShipSlotCount][3];
int16_t nEnemySighting = 32767;
// 48 is one past the last record, so this must be tested before it is used as an index.
int16_t nCarrierMissionShipIndexValue = kMissionShipCount;
int16_t nStartNavPointOverride = -1;
int32_t bInitialFormationSetup = 0;
int32_t nSceneResourceBudgetValue = 0;

namespace {

constexpr uint8_t kNoByte = 255;
constexpr int32_t kGenericReplacementPilot = 3;
constexpr int32_t kCannedPilotLevel = 2;
constexpr int32_t kDormantTactic = 7;
constexpr int16_t kNoEnemySighted = 32767;

// There is no range check here, so the ship number must already be known to be 0-47.
MissionShipRecord* Record(int32_t ship) { return &aMissionShips[ship]; }
int32_t Field(int32_t ship, MissionShipField field, int index = 0) {
  return GetMissionShipField(Record(ship), field, index);
}
int32_t Header(int word) { return stCurrentMissionHeader.asWords[word]; }

// A record's nav point (0-19), or none for a byte past the records: such a ship is placed at
// its offset from the world's centre rather than read beside the nav points.
void NavPointPositionOf(int32_t navPoint, FixedVector* out) {
  if (IsNavPointIndex(navPoint)) {
    GetNavPointPosition(&aMissionNavPoints[navPoint], out);
  } else {
    zero_vector(out);
  }
}

// The place comes from the nav point byte stored in the record, so that byte must be set before a
// ship is put in its slot.
void RecordPosition(const MissionShipRecord* record, FixedVector* out) {
  GetMissionShipPosition(record, GetMissionShipField(record, kMsNavPoint), out);
}

// Yaw and pitch are applied with the opposite sign to the record, roll as it stands. Turns do not
// commute, so the order yaw, pitch, roll is part of what the angles mean.
void TurnToRecordAngles(int16_t slot, const MissionShipRecord* record) {
  alter_yaw(-GetMissionShipField(record, kMsAngles, 0), slot);
  alter_pitch(-GetMissionShipField(record, kMsAngles, 1), slot);
  alter_roll(GetMissionShipField(record, kMsAngles, 2), slot);
}

// The place of a formation, or the formation's centre for a record outside the table (a
// leader that flies no formation of its own).
const int16_t* FormationOffset(int32_t formation, int32_t place) {
  static const int16_t kCentre[3] = {0, 0, 0};
  if (formation < 0 || formation >= kFormationCount || place < 0 || place >= kFormationPlaces) {
    return kCentre;
  }
  return aaFormationPositions[formation][place];
}

// A pilot number outside the table gets interval 1.
uint8_t TurnIntervalOf(int32_t pilot) {
  return pilot >= 0 && pilot < kPilotNumberCount ? anPilotTurnInterval[pilot] : 1;
}

int32_t PilotOf(int32_t ship) { return Field(ship, kMsPilot); }

}  // namespace

void ResetMissionSetup() {
  for (auto& delta : aShipFormationDeltaList) delta[0] = delta[1] = delta[2] = 0;
  nEnemySighting = kNoEnemySighted;
  nCarrierMissionShipIndexValue = kMissionShipCount;
  nStartNavPointOverride = -1;
  bInitialFormationSetup = 0;
  nSceneResourceBudgetValue = 0;
}

// Control runs from here through prepare_mission to init_ship for the flight group, then
// Set_up_ship_info, which ends in set_formation_position and init_intelligence_data. A failed read
// returns before any of the later steps, so those work on loaded records.
int init_mission(int32_t series, int32_t mission) {
  if (LoadMissionData(series, mission) != 0) return 1;
  SdlSetCampaignShips();
  init_Kelvra_objects(static_cast<int16_t>(series));
  nSceneResourceBudgetValue =
      LoadPacketResourceList(aMissionResourceDescriptors, 0, nAvailableGameMemory);
  // Type 44 takes whatever shape type 43 has at this moment.
  SetObjectTypeShape(44, GetObjectTypeShape(43));
  prepare_mission();
  InitializeCockpitResources(series == 0 ? kSimulatorCockpit : *CampaignShipType());
  return 0;
}

// Needs loaded records and a player word of 0-47, as the player's record is written unchecked. The
// player goes in before the flight group so that followers can find their leader's slot.
void prepare_mission() {
  *CampaignMissionScore() = 0;
  nMissionMedalScoreValue = 0;
  nWingmanKillCount = 0;
  nPlayerKillTotal = 0;
  nCurrentWingmanKilledThisMission = 0;
  bCurrentPlayerDestroyed = 0;

  const int32_t player = Header(kHeaderPlayerShip);
  const int32_t type = *CampaignShipType();
  SetMissionShipField(Record(player), kMsObjectType, 0, type);
  load_ship(type, 0);
  set_objects_data(kPlayerSlot, type, kNoByte);
  int32_t start = Header(kHeaderStartNavPoint);
  // The override counts only outside the training simulator and only when it names a real nav
  // point; otherwise the header's start stands.
  if (nStartNavPointOverride != -1 && nTrainSimActive == 0 &&
      IsNavPointIndex(nStartNavPointOverride)) {
    start = nStartNavPointOverride;
  }
  // Written before Set_up_ship_info, which works out the player's position from this byte.
  SetMissionShipField(Record(player), kMsNavPoint, 0, start);
  Set_up_ship_info(kPlayerSlot, player, kNoByte);
  for (int8_t& level : acPlayerComponentDamageList) level = 0;

  // While this is 1, set_formation_position also moves ships led by the player into their places.
  // It must go back to 0 after the loop, or later arrivals would be moved there too.
  bInitialFormationSetup = 1;
  nYourWingman = kNoSlot;
  bool wingmanChosen = false;
  for (int word = kHeaderFirstFlightGroupShip; word <= kHeaderLastFlightGroupShip; ++word) {
    const int32_t ship = Header(word);
    if (!IsMissionShipIndex(ship)) continue;
    // A group ship whose pilot is dead is left out here, so it never reaches the replacement pilot
    // that init_ship can give.
    if (!is_alive(PilotOf(ship)) || find_ships_sphere(ship) != kNoSlot) continue;
    const int16_t slot = init_ship(ship, Header(kHeaderStartNavPoint));
    const int32_t pilot = PilotOf(ship);
    // The first named pilot (or the player's own) of the group becomes the wingman; a ship that
    // could not be created leaves the place empty rather than naming the slot filled before.
    if (!wingmanChosen && pilot >= kFirstWingmanPilot && pilot <= kPilotPlayer) {
      wingmanChosen = true;
      nYourWingman = slot;
    }
  }
  bInitialFormationSetup = 0;

  Build_objective_list();
  nCarrierMissionShipIndexValue = kMissionShipCount;
  for (int16_t m = 0; m < kMissionShipCount; ++m) {
    if (Field(m, kMsObjectType) == kTypeCarrier) {
      nCarrierMissionShipIndexValue = m;
      break;
    }
  }
  nTargetLockMode = 0;
  bLandingAuthorized = 0;
}

// Generic pilots below 5 never die, and numbers above 17 count as dead. The player, 13, must be
// tested before the aces, or he would be looked up as ace -1.
int is_alive(int32_t pilot) {
  if (pilot < kFirstWingmanPilot) return 1;
  if (pilot == kPilotPlayer) return nArcadeState != kFlightKilled ? 1 : 0;
  if (pilot <= kLastWingmanPilot) {
    // Pilot 9 reads entry 4. A null entry counts as alive, a nonzero value as dead.
    const int32_t* death = CampaignWingmanDeath(pilot - kFirstWingmanPilot);
    return death != nullptr && *death != 0 ? 0 : 1;
  }
  if (pilot <= kLastAcePilot) {
    if (SdlPlayingDw2()) return 1;
    return ace_status(pilot - kFirstAcePilot, kAceAlive) ? 1 : 0;
  }
  return 0;
}

int is_team_member(int32_t ship) {
  // Unused group words hold -1, so without this test -1 would match one and pass as a member.
  if (ship == -1) return 0;
  for (int word = kHeaderPlayerShip; word <= kHeaderLastFlightGroupShip; ++word) {
    if (Header(word) == ship) return 1;
  }
  return 0;
}

void approve_xyz(int16_t, int32_t, int32_t) {}

// Returns -1 for a hazard field as well, although the field has been added, so -1 does not by
// itself mean failure.
int16_t init_ship(int32_t ship, int32_t navPoint) {
  if (!IsMissionShipIndex(ship)) return kNoSlot;
  MissionShipRecord* record = Record(ship);
  const int32_t type = Field(ship, kMsObjectType);
  if (type == kHazardFieldAsteroids || type == kHazardFieldMines) {
    FixedVector centre;
    GetMissionShipPosition(record, navPoint, &centre);
    // The speed field holds the radius less 3000: a stored 2000 gives a radius of 5000. The pilot
    // field is passed on as the last argument.
    add_hazard_field(type, &centre, Field(ship, kMsSpeed) + 3000, Field(ship, kMsPilot));
    return kNoSlot;
  }
  // Keeps a ship from being created twice, and one marked gone or destroyed from coming back.
  if (find_ship_index(ship) != kNoSlot || Field(ship, kMsStatus) != kMissionShipNotCreated) {
    return kNoSlot;
  }
  // A canned ship is exempt because its pilot bytes hold part of a pointer. For the others, a dead
  // pilot 5-8 means no ship, while a dead one from 9 up is replaced in the record by generic pilot
  // 3.
  if (Field(ship, kMsMissionType) != kMissionTypeCanned && !is_alive(PilotOf(ship))) {
    const int32_t pilot = PilotOf(ship);
    if (pilot >= kFirstWingmanPilot && pilot <= 8) return kNoSlot;
    if (pilot >= 9) SetMissionShipField(record, kMsPilot, 0, kGenericReplacementPilot);
  }
  SetMissionShipField(record, kMsNavPoint, 0, navPoint);
  const int16_t slot = initialize_ship(type, kNoByte);
  if (slot == kNoSlot) return kNoSlot;
  Set_up_ship_info(slot, ship, is_team_member(ship) ? kNoByte : navPoint);
  // Must follow Set_up_ship_info, which settles the pilot level that the turn interval is taken
  // from.
  find_next_ship_turn_slot(slot);
  if (aeShipMissionType[slot] == kMissionTypeDormant) {
    // The real class is kept in the counter before it is overwritten. While dormant, the ship is
    // no longer a fighter to find_next_ship_turn_slot, so its turn number does not block others.
    asObjectCounterArray[slot] = static_cast<int16_t>(aeObjectClass[slot]);
    aeObjectClass[slot] = kClassDormantShip;
  }
  return slot;
}

// The scan starts again at slot 2 after a clash, as the game's did: slot 1 is looked at only
// on the first pass.
void find_next_ship_turn_slot(int16_t slot) {
  // Spreads the decisions of fighters with the same interval over different turns. With interval 3
  // and other fighters holding 1 and 2, this ship gets 3. If 1 to 3 are all held, the search ends
  // with 4.
  if (!IsShipSlot(slot)) return;
  const uint8_t interval = TurnIntervalOf(aiPilotLevel[slot]);
  int32_t regulator = 1;
  int16_t s = kFirstShipSlot;
  while (s <= kLastShipSlot && regulator <= interval) {
    if (s != slot && aeObjectClass[s] == kClassFighter && acTurnRegulatorsArray[s] == regulator &&
        acTurnIntervalArray[s] == interval) {
      ++regulator;
      // The raised number may belong to a slot already passed, so the scan has to go back.
      s = 2;
      continue;
    }
    ++s;
  }
  acTurnRegulatorsArray[slot] = static_cast<uint8_t>(regulator);
  acTurnIntervalArray[slot] = interval;
}

// The order matters: position, angles and speed come from the ship's own record first, then
// set_formation_position may replace them. init_intelligence_data comes last because it reads the
// side, pilot, mission type and target stored here.
void Set_up_ship_info(int16_t slot, int32_t ship, int32_t spawn) {
  if (!IsShipSlot(slot) || !IsMissionShipIndex(ship)) return;
  const MissionShipRecord* record = Record(ship);
  asCapitalShipViewFramesTable[slot] = -1;
  acWingmanMessageStatesArray[slot] = kNoByte;
  acPreviousAttackers[slot] = kNoByte;
  asActionCounts[slot] = 0;
  abShipExhaustHeatList[slot] = 0;
  asShipAccumulatedDmg[slot] = 0;
  acShipDmg[slot] = 0;
  asCannedCommands[slot] = 0;
  acShipIonDriveDmg[slot] = 0;
  acShipDestroyedWeaponCountArray[slot] = 0;
  acShipCommunicatorArray[slot] = 0;
  apShipCannedSequences[slot] = nullptr;
  asCannedSequencePositions[slot] = 0;

  acShipSpawnNavPt[slot] = static_cast<uint8_t>(spawn);
  nShipMissionIndices[slot] = static_cast<int16_t>(ship);
  acShipPointingModeList[slot] = 1;
  RecordPosition(record, &aShipPositionsArray[slot]);
  TurnToRecordAngles(slot, record);

  aeShipSide[slot] = GetMissionShipField(record, kMsSide);
  // Whole units become x 256: a speed of 30 is stored as 7680.
  anShipSpeed[slot] = GetMissionShipField(record, kMsSpeed) * 256;
  aiPilotLevel[slot] = GetMissionShipField(record, kMsPilot);
  reset_mission_type(slot, GetMissionShipField(record, kMsMissionType));
  // The signed cast turns 255, no target, into -1, which the index checks reject.
  anShipMissionShips[slot] =
      static_cast<int8_t>(static_cast<uint8_t>(GetMissionShipField(record, kMsMissionTarget)));
  const int32_t leader = GetMissionShipField(record, kMsLeader);
  // A leader that is not in a slot yet is not found, so leaders have to be created before their
  // followers.
  asShipWingLeaderArray[slot] = find_ship_index(leader == kNoByte ? -1 : leader);
  set_formation_position(slot, record);
  zero_vector(&aShipVelocity[slot]);
  init_intelligence_data(slot);
}

// Follows the leader links to the top and places the ship relative to that record. A ship without
// a leader is its own top: its delta is zero and it stays at its record's place. Formation 255
// returns at once and leaves the slot's delta as it was.
void set_formation_position(int16_t slot, const MissionShipRecord* record) {
  if (!IsShipSlot(slot)) return;
  const int32_t formation = GetMissionShipField(record, kMsFormation);
  if (formation == kNoByte) return;
  const MissionShipRecord* top = record;
  int32_t topIndex = -1;
  // The chain is bounded by the records it can pass: the data's leaders were checked when the
  // mission was read, a chain set up by other code is cut off rather than followed round.
  for (int steps = 0; steps < kMissionShipCount; ++steps) {
    const int32_t leader = GetMissionShipField(top, kMsLeader);
    if (leader == kNoByte || !IsMissionShipIndex(leader)) break;
    topIndex = leader;
    top = Record(leader);
  }
  const int16_t leaderSlot = top == record ? slot : find_ship_index(topIndex);
  const int16_t* own = FormationOffset(formation, GetMissionShipField(record, kMsFormationPlace));
  const int16_t* lead = FormationOffset(GetMissionShipField(top, kMsFormation),
                                        GetMissionShipField(top, kMsFormationPlace));
  for (int axis = 0; axis < 3; ++axis) {
    // With the ship at place 1 of formation 0 and its top leader at place 2, x is -750 - 750 =
    // -1500.
    aShipFormationDeltaList[slot][axis] = static_cast<int16_t>(own[axis] - lead[axis]);
  }
  // The delta is already stored, so a ship joining the player later knows its place but starts
  // from its own record's position.
  if (leaderSlot == kPlayerSlot && bInitialFormationSetup == 0) return;
  if (leaderSlot == kNoSlot) {
    // The top leader is not in flight, so its heading is rebuilt from its record, starting from a
    // fresh frame because the turns add to the present one.
    init_ijk(slot);
    TurnToRecordAngles(slot, top);
  } else {
    copy_frame(leaderSlot, slot);
  }
  // The position comes from the top leader's record, not from where that ship is now. The frame
  // had to be set first, since the delta is right, up and forward.
  RecordPosition(top, &aShipPositionsArray[slot]);
  offset_location(slot, aShipFormationDeltaList[slot], &aShipPositionsArray[slot]);
  anShipSpeed[slot] = GetMissionShipField(top, kMsSpeed) * 256;
}

void init_intelligence_data(int16_t slot) {
  if (!IsShipSlot(slot)) return;
  abShipTurnList[slot] = 0;
  clear_alert(slot);
  aeSpecialManeuvers[slot] = kSpecialNone;
  acShipStressList[slot] = 0;
  // This is the default spot, which the cases below may replace; mission types without a case keep
  // it.
  NavPointPositionOf(nCurrentNavigationPoint, &aShipMissionSpotArray[slot]);
  switch (aeShipMissionType[slot]) {
    case kMissionTypeJumpOut:
      // For this mission type the target is a nav point number; -1 gives the world's centre.
      NavPointPositionOf(anShipMissionShips[slot], &aShipMissionSpotArray[slot]);
      break;
    case kMissionTypeDormant:
      reset_tactic(slot, kDormantTactic);
      reset_maneuver(slot, 0);
      // An enemy keeps the current nav point as its spot; other sides get the home base.
      if (aeShipSide[slot] != kSideEnemy) {
        locate_ship(Header(kHeaderHomeBase), &aShipMissionSpotArray[slot]);
      }
      break;
    case kMissionTypeReturnHome:
      locate_ship(Header(kHeaderHomeBase), &aShipMissionSpotArray[slot]);
      break;
    case kMissionTypeCanned:
      if (IsMissionShipIndex(nShipMissionIndices[slot])) {
        apShipCannedSequences[slot] = static_cast<const CannedSequence*>(
            GetMissionShipCannedSequence(Record(nShipMissionIndices[slot])));
      }
      // The pilot field shares its bytes with the sequence pointer, so the level read from it
      // earlier is meaningless and is replaced. This must come before the rating below, which then
      // becomes 255.
      aiPilotLevel[slot] = kCannedPilotLevel;
      advance_canned_sequence(slot);
      break;
    default:
      break;
  }
  // Generic pilots have no rating and get 255. Wingman 5 becomes 0, the player 8 and ace 17
  // becomes 12.
  acShipRating[slot] = aiPilotLevel[slot] < kFirstWingmanPilot
                           ? kNoByte
                           : static_cast<uint8_t>(aiPilotLevel[slot] - kFirstWingmanPilot);
}
