// The AI's shared questions and orders: aces, alerts, crash times, states, goals, scans, route.
#pragma once

#include <cstdint>

#include "game/flight/vector_types.h"

constexpr int kAlertFlagSlots = 12;
constexpr int kAlertSlots = 16;
constexpr int kSlotListLength = 16;
constexpr int32_t kAlertAvoiding = 1;    // a collision alert is in force
constexpr int32_t kAlertRunningOut = 2;  // the alert is running out
constexpr int16_t kNoCrash = 32767;      // frames to impact: not on a collision course
constexpr int16_t kCrashTimeLimit = 30;  // detect_collisions looks this many frames ahead

// Ace status bits (the campaign's byte per enemy ace).
constexpr uint8_t kAceAlive = 1;
constexpr uint8_t kAceKilled = 2;
constexpr uint8_t kAceSecondMessage = 4;
constexpr uint8_t kAceMessageSent = 8;
constexpr uint8_t kAceMayEscape = 0x20;

// Collision alerts, per ship slot.
extern int32_t anShipAlertFlags[kAlertFlagSlots];     // kAlertAvoiding, kAlertRunningOut
extern int16_t asCollisionDelayList[kAlertSlots];     // frames of alert left after the danger
extern uint8_t abCollisionAlertTargets[kAlertSlots];  // object the alert is about, 255 none
// The crash cache of one world update, per ship slot 0-9.
extern int16_t asCollisionPartnerTable[10];  // object it will hit soonest, -1 none
extern int16_t asCollisionTimes[10];         // frames to that hit

// Search answers, read right after the call.
extern int16_t nTargetShip;               // the ship a search found, -1 none
extern int16_t nLogicLastFoundShipValue;  // the last answer of find_ship_index

// Slot lists ended by 255.
extern uint8_t acFormationMemberLists[kSlotListLength];   // the last squad or target list
extern int16_t asTargetListRangesArray[kSlotListLength];  // ranges of a target list
extern uint8_t acViableTargetList[kSlotListLength];       // homing and target-cycling list
extern int16_t asViableTgtDistList[kSlotListLength];      // its distances
extern uint8_t cViableTargetCount;                        // its length

// Puts the alerts, the cache, the answers and the lists back to their program-start state.
void ResetAiPredicates();

// Aces and chance.
int ace_status(int ace, uint8_t mask);
void unflag_ace(int ace, uint8_t mask);
void kill_ace(int ace);
void prepare_ace(int ace);
int32_t signed_random(int32_t n);  // -n..n
// A draw 0..top, or 0..top - 1 while the remake flies (the AI's two ranges).
int32_t AiRandomUpTo(int32_t top);
int16_t find_ratio(int32_t lo, int32_t hi, int32_t x, int32_t ylo, int32_t yhi);
int skill_check(int16_t ship, int32_t difficulty);

// Collision alerts and frames to impact.
int alert_flag(int16_t ship, int32_t mask);
void clear_alert(int16_t ship);
void start_collision_alert(int16_t ship, int16_t object);
void try2end_collision_alert(int16_t ship);
int16_t real_crash_time(int16_t a, int16_t b);
int16_t crash_time(int16_t a, int16_t b);
int16_t detect_collisions(int16_t ship);
void clear_crash_cache();

// States and goals.
void set_special(int16_t ship, int32_t state);
int normal_speed(int16_t ship);
int no_goal(int16_t ship);
void trim_goals(int16_t ship, int32_t n);
void reset_objective(int16_t ship, int32_t objective);
void alter_objective(int16_t ship, int32_t objective);
void reset_tactic(int16_t ship, int32_t tactic);
void alter_tactic(int16_t ship, int32_t tactic);
void reset_maneuver(int16_t ship, int32_t maneuver);
void try2reset_maneuver(int16_t ship, int32_t maneuver);
void reset_mission_type(int16_t ship, int32_t mission);
void change_mission_type(int16_t ship, int32_t mission);
void engage(int16_t ship, int16_t target, int32_t objective);
void inherit_leader_mission(int16_t ship);
void inherit_leader(int16_t ship);
void init_formation_burst(int16_t ship);
void build_squad_list(int16_t leader);

// Speeds, through approach_speed.
void approach_zero_speed(int16_t ship);
void approach_min_speed(int16_t ship);
void approach_half_speed(int16_t ship);
void approach_cruise_speed(int16_t ship);
void approach_full_speed(int16_t ship);
void approach_ship_speed(int16_t ship, int16_t other);

// Questions about other ships (over the enemy candidates unless said otherwise).
int16_t scan_for_enemy(int16_t ship, int32_t r);
int any_enemy(int16_t ship, int32_t r);
int attacker_in_range(int16_t ship, int32_t r);
int in_danger(int16_t ship);
int any_enemy_tail(int16_t ship);
int16_t detect_enemy_tail(int16_t ship);
int is_ship_tailing_player_target(int16_t ship);
int missile_on_tail(int16_t ship);
void build_target_list(int16_t ship, int32_t r);
int close_behind(int32_t a);
int target_valid(int16_t ship);
int unactive(int16_t slot);
void fire_when_ready(int16_t ship);
int16_t mine_available(int16_t ship);
int report_mazrukai_rout(int32_t kind);
int try2rout(int16_t ship);
int triumph(int16_t ship);

// Mission ships and the route.
int16_t find_ship_index(int32_t m);
int gone_ship(int32_t m);
int16_t find_ships_sphere(int32_t m);
int locate_ship(int32_t m, FixedVector* out);
int hostile_sphere(int16_t ship, int32_t n);
int abandoned(int16_t ship, int16_t watcher);
void get_follow_point(int16_t ship, FixedVector* out);
void get_first_follow_point(int16_t ship, FixedVector* out);
void get_front_spot(int16_t ship, int32_t d, FixedVector* out);

// Orders the viable target list nearest first.
void sort_viable_target_list();
