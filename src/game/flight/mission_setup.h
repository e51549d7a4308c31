// Mission set-up: the player's ship and flight group, ships and their formations, the
// objective list, action spheres and waves.
#pragma once

#include <cstdint>

#include "game/flight/mission_records.h"

constexpr int kFormationCount = 5;
constexpr int kFormationPlaces = 8;
constexpr int kPilotNumberCount = 18;  // 0-4 generic, 5-12 wingmen, 13 the player, 14-17 aces
constexpr int32_t kPilotPlayer = 13;
constexpr int32_t kFirstWingmanPilot = 5;
constexpr int32_t kLastWingmanPilot = 12;
constexpr int32_t kFirstAcePilot = 14;
constexpr int32_t kLastAcePilot = 17;
// acShipRating is the pilot number less kFirstWingmanPilot.
constexpr int32_t kLastWingmanRating = kLastWingmanPilot - kFirstWingmanPilot;
constexpr int32_t kPlayerRating = kPilotPlayer - kFirstWingmanPilot;
constexpr int32_t kFirstAceRating = kFirstAcePilot - kFirstWingmanPilot;
constexpr int32_t kLastAceRating = kLastAcePilot - kFirstWingmanPilot;
// AI mission types (aeShipMissionType).
constexpr int32_t kMissionTypePatrol = 0;
constexpr int32_t kMissionTypeEscort = 1;
constexpr int32_t kMissionTypeStrike = 2;
constexpr int32_t kMissionTypeDefend = 3;
constexpr int32_t kMissionTypeWingman = 4;
constexpr int32_t kMissionTypeFlee = 5;
constexpr int32_t kMissionTypeJumpOut = 6;
constexpr int32_t kMissionTypeDormant = 7;
constexpr int32_t kMissionTypeCanned = 8;
constexpr int32_t kMissionTypeReturnHome = 10;
constexpr int32_t kHazardFieldAsteroids = 22;
constexpr int32_t kHazardFieldMines = 23;
constexpr int32_t kNavPointKindNavPoint = 1;
constexpr int32_t kNavPointKindFirstWave = 2;
constexpr int32_t kNavPointKindWaveUsed = 255;

// Offsets (right, up, forward; whole units) of the eight places of each formation.
extern const int16_t aaFormationPositions[kFormationCount][kFormationPlaces][3];
// AI decision interval in frames of each pilot number.
extern const uint8_t anPilotTurnInterval[kPilotNumberCount];

extern int16_t aShipFormationDeltaList[10][3];  // place relative to the top leader's, per ship slot
extern int16_t nEnemySighting;                   // 32767 after each sphere change
extern int16_t nCarrierMissionShipIndexValue;    // first carrier record, 48 none
extern int16_t nStartNavPointOverride;           // the "as" switch's start nav point, -1 none
extern int32_t bInitialFormationSetup;           // 1 while prepare_mission brings the group in
extern int32_t nSceneResourceBudgetValue;        // what the mission's packets left

// Back to the program-start state.
void ResetMissionSetup();

// 0 on success, 1 when the mission cannot be read.
int init_mission(int32_t series, int32_t mission);
void prepare_mission();
// The slot the mission ship was put in, or -1.
int16_t init_ship(int32_t ship, int32_t navPoint);
void Set_up_ship_info(int16_t slot, int32_t ship, int32_t spawn);
void set_formation_position(int16_t slot, const MissionShipRecord* record);
void init_intelligence_data(int16_t slot);
void find_next_ship_turn_slot(int16_t slot);
int is_alive(int32_t pilot);
int is_team_member(int32_t ship);
void approve_xyz(int16_t ship, int32_t near, int32_t far);

void Build_objective_list();
void set_up_action_sphere(int32_t navPoint);
void set_up_next_wave();
