// The object and mission AI: the per-frame dispatch of every object with AI, the mission
// handlers of fighters, capital ships and tankers, dormant ships, mines and missiles.
#pragma once

#include <cstdint>

// Objectives (aeShipObjectiveList).
constexpr int32_t kAiObjectiveToChoose = -1;
constexpr int32_t kAiObjectiveApproach = 1;
constexpr int32_t kAiObjectiveRendezvous = 3;
constexpr int32_t kAiObjectiveAttack = 4;
constexpr int32_t kAiObjectiveHold = 5;
constexpr int32_t kAiObjectiveDogfight = 6;
constexpr int32_t kAiObjectiveFormation = 8;
constexpr int32_t kAiObjectiveBurst = 9;

// Per ship slot: a dormant ship's frames asleep, a canned sequence's frames still to wait.
extern int16_t asActionCounts[10];
// The wingman's engage timer: -1 idle, below -1 counting up, above 0 counting down.
extern int16_t nAutoEngageTimer;
// 1 once the player let the wingman engage attackers on its own.
extern uint8_t bEngageAllowed;

// Puts the mission AI's globals back to their program-start state.
void ResetMissionAi();

// Per-frame AI of an object of class above 7.
void object_intelligence(int16_t slot);
// The wake-up test of a dormant ship (class 1), every frame.
void futurion_intelligence(int16_t slot);
void ship_intelligence(int16_t ship);
void capital_ship_intelligence(int16_t ship);
void tanker_intelligence(int16_t ship);
void mine_intelligence(int16_t slot);
void heat_seeking_missile_intelligence(int16_t slot);
void FF_missile_intelligence(int16_t slot);
void orbit_sphere(int16_t ship);

// Mission handlers.
void mazrukai_patrol(int16_t ship);
void patrol_area(int16_t ship);
void escort_mission(int16_t ship);
void strike_mission(int16_t ship);
void approach_and_engage(int16_t ship, int16_t target);
void streak_toward(int16_t ship, int16_t target, int32_t range);
void defend_mission(int16_t ship);
void rendezvous_mission(int16_t ship);
void imperial_wingman(int16_t ship);
void imperial_formation(int16_t ship);
void mazrukai_wingman(int16_t ship);
void run_away(int16_t ship);
void reach_warp(int16_t ship);
void cruise_to_destination(int16_t ship);
void prepare_for_jump(int16_t ship);
void coming_home(int16_t ship);
void cruise_home(int16_t ship);

// The target of the dogfight objectives (255 none).
int16_t check_engage_target(int16_t ship);
int16_t check_destroy_target(int16_t ship);
void allow_engage();
void disallow_engage();

// Steps several handlers share: one dogfight turn (target, events, maneuver), and one turn of
// the formation burst (fly out, then engage from the tenth turn).
void DogfightStep(int16_t ship);
void FormationBurstStep(int16_t ship);
// The condition (percent) above which the ship presses on to its mission target.
int32_t StrikeConditionThreshold(int16_t ship);
