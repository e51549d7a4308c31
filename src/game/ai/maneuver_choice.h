// Maneuver selection of a dogfighting ship: the event of a decision turn, the pilot's stress,
// the choice tables and the keep-or-choose rule.
#pragma once

#include <cstdint>

constexpr int kSkillLevelCount = 5;     // anonymous pilots 0-4
constexpr int kRatedPilotCount = 13;    // roster indexes 0-7 wingmen, 8 the player, 9-12 aces
constexpr int kEventCount = 9;          // events 0-8 (-1, the target lost, chooses nothing)
constexpr int kStressColumnCount = 3;   // stress below 15, 15-29, 30 and above
constexpr int kPilotConstantCount = 18;  // pilot numbers 0-17
constexpr int kDefenseListLength = 10;  // the longest list with its end marker

// Dogfight events (aiIntelligenceEvent).
constexpr int32_t kEventTargetLost = -1;
constexpr int32_t kEventNone = 0;
constexpr int32_t kEventTargetStill = 1;
constexpr int32_t kEventFar = 2;
constexpr int32_t kEventOnMyTail = 3;
constexpr int32_t kEventHeadOn = 4;
constexpr int32_t kEventOnItsTail = 5;
constexpr int32_t kEventMissile = 6;
constexpr int32_t kEventHit = 7;
constexpr int32_t kEventTargetBreakingUp = 8;

// One choice: A when a draw is below T, else B; -1 no maneuver. In the anonymous enemies' table
// 45 stands for maneuver 29 and 46 for a random defense maneuver.
struct ManeuverChoice {
  int8_t cThreshold;  // T
  int8_t cFirst;      // A
  int8_t cSecond;     // B
};

// [skill level][event][stress column] of anonymous enemies.
extern const ManeuverChoice aMazrukaiManeuverChoices[kSkillLevelCount][kEventCount]
                                                    [kStressColumnCount];
// [roster index][event][stress column] of named pilots.
extern const ManeuverChoice aRatedManeuverChoices[kRatedPilotCount][kEventCount]
                                                 [kStressColumnCount];
// The remake's row for object type 14 (the same values as roster index 9).
extern const ManeuverChoice aNrvTthovaManeuvers[kEventCount][kStressColumnCount];
// Per pilot number: stress gained and shed per event.
extern const int8_t acPilotAggression[kPilotConstantCount];
extern const int8_t acPilotRecovery[kPilotConstantCount];
// The defense maneuvers of each skill level, each list ended by -1.
extern const int8_t* const apDefenseManeuvers[kSkillLevelCount];

// The event of the last decision of each ship slot, -1 none.
extern int32_t aiIntelligenceEvent[10];

// Puts the events back to their program-start state.
void ResetManeuverChoice();

// Classifies the turn, updates the stress and chooses the ship's maneuver.
void intelligence_events(int16_t ship);
void handle_stress(int16_t ship, int32_t event);
void process_maneuver_node(int16_t ship, int32_t event);
// The maneuver an entry gives, keeping the current one when it may stay.
int32_t pick_from_list(const ManeuverChoice& entry, int16_t ship);
int32_t pick_regular_maneuver(int16_t ship, int32_t event);
int32_t pick_mazrukai_maneuver(int16_t ship, int32_t event);
// A random maneuver of the pilot's defense list; outside the remake the draw can hit the end
// marker and give -1.
int32_t any_defense(int16_t ship);
// The stress column of a stress value.
int StressColumn(int32_t stress);
