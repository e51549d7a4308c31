// Tests of the AI's shared predicates: chances, aces, crash times, alerts, states and scans.
#include "game/ai/ai_predicates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>

#include "fixtures/flight_world.h"
#include "game/campaign/campaign_state.h"
#include "game/flight/mission_records.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/pointing.h"
#include "game/rooms/training_simulator.h"

namespace {

using zv_fixtures::PlaceObject;
using zv_fixtures::ResetFlightKernel;
using zv_fixtures::Units;

// Object type number handed to PlaceObject. The radius matters to the expected ranges below: two
// of these ships 2000 apart give a range of 2000 - 100 - 100 = 1800.
constexpr int32_t kSkarel = 0;  // radius 100, cruise 30
constexpr int32_t kCorlan = 7;  // capital ship

// The functions under test read and write global tables indexed by ship slot, so each test starts
// from a reset kernel. Without that, slots filled by an earlier test would show up as extra ships
// in the scans.
class AiPredicates : public ::testing::Test {
 protected:
  void SetUp() override { ResetFlightKernel(); }
};

TEST_F(AiPredicates, ChanceHelpers) {
  for (int n = 0; n < 50; ++n) EXPECT_EQ(signed_random(0), 0);
  std::set<int32_t> seen;
  for (int n = 0; n < 5000; ++n) {
    const int32_t value = signed_random(30);
    ASSERT_GE(value, -30);
    ASSERT_LE(value, 30);
    seen.insert(value);
  }
  // Both ends belong to the range, so a limit of 30 gives 2 * 30 + 1 = 61 values. About 80 draws
  // per value make it practically certain that each reachable one turns up.
  EXPECT_EQ(seen.size(), 61u);

  struct Case {
    int32_t lo, hi, x, ylo, yhi;
    int16_t result;
  };
  // The scaled part is cut toward zero before ylo is added. 250 of 500 over a span of 17 is 8.5,
  // cut to 8, so 8 + 8 = 16. On the falling row 99 * -10 / 100 is -9.9, cut to -9, so the result
  // is 1 and not 0. Outside lo..hi the result is held at the nearer end, and lo equal to hi gives
  // ylo.
  const Case cases[] = {
      {0, 500, 250, 8, 25, 16}, {0, 500, -1, 8, 25, 8},    {0, 500, 501, 8, 25, 25},
      {0, 500, 500, 8, 25, 25}, {100, 200, 199, 10, 0, 1}, {7, 7, 7, 3, 9, 3},  // no spread
  };
  for (const Case& c : cases) {
    EXPECT_EQ(find_ratio(c.lo, c.hi, c.x, c.ylo, c.yhi), c.result)
        << c.lo << ".." << c.hi << " at " << c.x;
  }

  PlaceObject(1, kSkarel, kSideEnemy, 0, 0, 0);
  aiPilotLevel[1] = 3;  // skill 3
  std::srand(11);
  // Seeding twice with the same number lets the test take the very draw that skill_check will
  // take. A difficulty of 5 draws from 0 to 5, and the check passes when the draw is below the
  // pilot's skill of 3. An extra rand() call inside skill_check before its draw would break this
  // prediction.
  const int32_t draw = std::rand() % 6;
  std::srand(11);
  EXPECT_EQ(skill_check(1, 5), draw < 3 ? 1 : 0);
  std::srand(11);
  // A difficulty of 40 is cut to 8 first, so the draw is from 0 to 8 and skill 3 passes three
  // times in nine.
  const int32_t capped = std::rand() % 9;
  std::srand(11);
  EXPECT_EQ(skill_check(1, 40), capped < 3 ? 1 : 0) << "the difficulty is held at 8";
}

TEST_F(AiPredicates, AceStatusBytes) {
  // The pointer leads into the campaign's own status byte, so the checks on *ace see what the
  // functions below write.
  uint8_t* ace = CampaignAceStatus(2);
  *ace = kAceAlive | kAceKilled | kAceMessageSent | 0x10 | 0x40;
  prepare_ace(2);
  // Preparing an ace drops the killed and message bits, adds the escape bit and leaves 0x40 alone.
  // The later calls must preserve that bit too.
  EXPECT_EQ(*ace, kAceAlive | kAceMayEscape | 0x40);
  EXPECT_EQ(ace_status(2, kAceAlive | kAceMayEscape), 1);
  // The ace is alive but not killed, so 0 here shows that each bit of the mask must be set, not
  // just one of them.
  EXPECT_EQ(ace_status(2, kAceAlive | kAceKilled), 0);
  unflag_ace(2, kAceMayEscape);
  EXPECT_EQ(*ace, kAceAlive | 0x40);
  kill_ace(2);
  EXPECT_EQ(*ace, kAceKilled | 0x40);
  kill_ace(2);
  EXPECT_EQ(*ace, kAceKilled | 0x40) << "only a living ace is killed";
  EXPECT_EQ(ace_status(7, kAceAlive), 0) << "no such ace";
}

TEST_F(AiPredicates, FramesToImpact) {
  struct Case {
    const char* pair;
    FixedVector other;
    FixedVector velocity;
    int16_t frames;
  };
  // Ship 1 rests at the origin and ship 2 carries the relative motion. In the first row the
  // distance is 500 at frame 10, 250 at 15 and 150 at 17, the first tried frame within 230. The 34
  // is simply 1730 / 50 cut down, not a searched frame. The last row starts from 200 / 50 = 4 and
  // its first step is half of that. The values from 32000 up are separate answers for pairs that
  // do not meet.
  const Case cases[] = {
      // R = 230, t = 20; the search tries 10, 15 and 17 (the first touching frame is 16).
      {"head-on at 50 a frame", Units(0, 0, 1000), Units(0, 0, -50), 17},
      {"beyond R + 1500", Units(0, 0, 1731), Units(0, 0, -500), 32767},
      {"at R + 1500, 34 frames away", Units(0, 0, 1730), Units(0, 0, -50), 34},
      {"no relative velocity", Units(0, 0, 300), Units(0, 0, 0), 32700},
      {"passing 300 to the side", Units(0, 300, 1000), Units(0, 0, -50), 32000},
      // The search never tries frame 0: a pair touching now reports its first step.
      {"touching already", Units(0, 0, 200), Units(0, 0, -50), 2},
  };
  for (const Case& c : cases) {
    // Each row starts from a clean world, so neither positions nor velocities carry over from the
    // row before.
    ResetFlightKernel();
    PlaceObject(1, kSkarel, kSideEnemy, 0, 0, 0);
    PlaceObject(2, kSkarel, kSidePlayer, 0, 0, 0);
    aShipPositionsArray[2] = c.other;
    aShipVelocity[2] = c.velocity;
    EXPECT_EQ(real_crash_time(1, 2), c.frames) << c.pair;
  }
}

TEST_F(AiPredicates, DetectCollisionsPicksTheSoonestAndCachesIt) {
  PlaceObject(1, kSkarel, kSideEnemy, 0, 0, 0);
  PlaceObject(3, kSkarel, kSidePlayer, 0, 0, 1000);   // 17 frames
  PlaceObject(4, kSkarel, kSidePlayer, 0, 0, -1000);  // 17 frames too: the lower slot wins
  // The missile and the shot close at the same speed from nearer than the two ships, so either
  // would win the search if its type were not skipped.
  PlaceObject(5, 29, kSidePlayer, 0, 0, 300);         // missiles are left out
  PlaceObject(12, 24, kSidePlayer, 0, 0, 250);        // and shots
  aShipVelocity[3] = Units(0, 0, -50);
  aShipVelocity[4] = Units(0, 0, 50);
  aShipVelocity[5] = Units(0, 0, -50);
  aShipVelocity[12] = Units(0, 0, -50);
  // The cache holds times per pair, so it must be cleared after ships are placed or moved before
  // new times can be expected.
  clear_crash_cache();
  EXPECT_EQ(detect_collisions(1), 3);
  EXPECT_EQ(asCollisionPartnerTable[1], 3);
  EXPECT_EQ(asCollisionTimes[1], 17);
  aShipPositionsArray[3] = Units(0, 0, 5000);
  EXPECT_EQ(crash_time(1, 3), 17) << "the cache answers for the rest of the update";
  EXPECT_EQ(crash_time(3, 1), 17) << "also asked the other way round";
  clear_crash_cache();
  // Once measured afresh, 5000 lies beyond the reach of 230 + 1500, which gives the far-away
  // answer.
  EXPECT_EQ(crash_time(1, 3), 32767);

  PlaceObject(20, 34, kSideNone, 0, 0, 250);  // an asteroid, not on screen
  asObjectScreenXList[20] = kOffScreen;
  aShipVelocity[20] = Units(0, 0, -50);
  EXPECT_EQ(crash_time(1, 20), 32767);
  asObjectScreenXList[1] = 100;
  asObjectScreenXList[20] = 100;
  // The asteroid is 250 away at 50 a frame and so comes before ship 4, which is still 17 frames
  // off. The cache is not cleared in between, so the answer given while it was off screen must not
  // hold it back.
  EXPECT_EQ(detect_collisions(1), 20) << "an asteroid on screen is looked at";
}

TEST_F(AiPredicates, CollisionAlerts) {
  PlaceObject(2, kSkarel, kSideEnemy, 0, 0, 0);
  anYawTarget[2] = 30;
  asShipAfterburnerTimer[2] = 6;
  aeSpecialManeuvers[2] = kSpecialCoasting;
  start_collision_alert(2, 14);
  EXPECT_EQ(alert_flag(2, kAlertAvoiding), 1);
  EXPECT_EQ(abCollisionAlertTargets[2], 14);
  EXPECT_EQ(anYawTarget[2], 0) << "a new danger steadies the ship";
  EXPECT_EQ(asShipAfterburnerTimer[2], 0);
  EXPECT_EQ(aeSpecialManeuvers[2], kSpecialNone);
  anYawTarget[2] = 30;
  aeSpecialManeuvers[2] = 7;
  start_collision_alert(2, 14);
  EXPECT_EQ(anYawTarget[2], 30) << "the same danger keeps the goals";
  EXPECT_EQ(aeSpecialManeuvers[2], 7) << "a jump runs on";
  // An alert ends in stages, so that it does not drop the moment the danger passes. Two calls
  // leave it running out with a delay of 1, and the third clears the flags and sets the target to
  // 255, which means none.
  try2end_collision_alert(2);
  try2end_collision_alert(2);
  EXPECT_EQ(alert_flag(2, kAlertRunningOut), 1);
  EXPECT_EQ(asCollisionDelayList[2], 1);
  try2end_collision_alert(2);
  EXPECT_EQ(alert_flag(2, kAlertAvoiding | kAlertRunningOut), 0);
  EXPECT_EQ(abCollisionAlertTargets[2], 255);
}

TEST_F(AiPredicates, SpecialStatePrecedence) {
  PlaceObject(2, kSkarel, kSideEnemy, 0, 0, 0);
  struct Case {
    int32_t from;
    int32_t request;
    int32_t result;
  };
  // In these rows states below 7 replace each other freely, even downward as with 5 to 3. From 7
  // up a state gives way only to a higher one, so 7 refuses 5 but takes 9, and 8 cannot be
  // cancelled with -1.
  const Case cases[] = {{-1, 5, 5}, {5, 3, 3}, {7, 5, 7}, {9, 8, 9}, {7, 9, 9}, {8, -1, 8}};
  for (const Case& c : cases) {
    aeSpecialManeuvers[2] = c.from;
    set_special(2, c.request);
    EXPECT_EQ(aeSpecialManeuvers[2], c.result) << c.from << " asked for " << c.request;
  }
  start_collision_alert(2, 5);
  // Starting an alert can change the special state itself, so it is set to none afterwards. The
  // check then depends on set_special alone.
  aeSpecialManeuvers[2] = kSpecialNone;
  set_special(2, kSpecialOutOfControl);
  EXPECT_EQ(aeSpecialManeuvers[2], kSpecialNone) << "no loss of control while avoiding";
}

TEST_F(AiPredicates, PlanResets) {
  PlaceObject(2, kSkarel, kSideEnemy, 0, 0, 0);
  // Fills every level of ship 2's plan with values that differ from the cleared ones. It runs
  // again before most calls, so that each check shows what one function clears and what it keeps.
  const auto plan = [] {
    aeShipManeuversTable[2] = 12;
    asShipTotal[2] = 40;
    acShipSequence[2] = 3;
    aeShipTacticArray[2] = 6;
    aeShipObjectiveList[2] = 4;
    acShipTargetTable[2] = 7;
    anYawTarget[2] = 20;
    anRollGoal[2] = 5;
  };
  plan();
  // A new objective clears everything beneath it: tactic, maneuver, its counter and sequence, the
  // target and the goals. The alter functions differ from the reset ones in keeping the target.
  reset_objective(2, 8);
  EXPECT_EQ(aeShipObjectiveList[2], 8);
  EXPECT_EQ(aeShipTacticArray[2], -1);
  EXPECT_EQ(aeShipManeuversTable[2], -1);
  EXPECT_EQ(asShipTotal[2], 0);
  EXPECT_EQ(acShipSequence[2], 0);
  EXPECT_EQ(acShipTargetTable[2], 255);
  EXPECT_EQ(no_goal(2), 1);
  plan();
  alter_objective(2, 8);
  EXPECT_EQ(acShipTargetTable[2], 7) << "alter keeps the target";
  plan();
  reset_tactic(2, 11);
  EXPECT_EQ(aeShipTacticArray[2], 11);
  EXPECT_EQ(acShipTargetTable[2], 255);
  EXPECT_EQ(anYawTarget[2], 20) << "goals and objective kept";
  EXPECT_EQ(aeShipObjectiveList[2], 4);
  plan();
  alter_tactic(2, 11);
  EXPECT_EQ(acShipTargetTable[2], 7);
  plan();
  try2reset_maneuver(2, 12);
  EXPECT_EQ(asShipTotal[2], 40) << "the same maneuver changes nothing";
  try2reset_maneuver(2, 13);
  EXPECT_EQ(aeShipManeuversTable[2], 13);
  EXPECT_EQ(asShipTotal[2], 0);
  EXPECT_EQ(no_goal(2), 1);
  plan();
  trim_goals(2, 10);
  EXPECT_EQ(anYawTarget[2], 10);
  EXPECT_EQ(anRollGoal[2], 5) << "the roll goal is not trimmed";
  plan();
  change_mission_type(2, 3);
  EXPECT_EQ(aeShipMissionType[2], 3);
  EXPECT_EQ(aeShipObjectiveList[2], -1);
  plan();
  aeShipObjectiveList[2] = 6;
  change_mission_type(2, 0);
  EXPECT_EQ(aeShipMissionType[2], 0);
  EXPECT_EQ(aeShipManeuversTable[2], 12) << "a dogfight only changes the mission type";
}

TEST_F(AiPredicates, EngageAndTheAcesFirstMessage) {
  PlaceObject(2, kSkarel, kSideEnemy, 0, 0, 0);
  aeShipObjectiveList[2] = 6;
  aeShipManeuversTable[2] = 21;
  acShipRating[2] = 10;  // ace 1
  // The arguments are ship, target and objective. Ship 2 already has objective 6, so only its
  // target changes here, while the next call brings a new objective and with it drops the
  // maneuver.
  engage(2, 0, 6);
  EXPECT_EQ(aeShipManeuversTable[2], 21) << "the same objective keeps the maneuver";
  EXPECT_EQ(acShipTargetTable[2], 0);
  EXPECT_EQ(*CampaignAceStatus(1) & kAceMessageSent, 0);
  engage(2, 4, 4);
  EXPECT_EQ(aeShipObjectiveList[2], 4);
  EXPECT_EQ(aeShipManeuversTable[2], -1);
  EXPECT_EQ(acShipTargetTable[2], 4);
  EXPECT_NE(*CampaignAceStatus(1) & kAceMessageSent, 0) << "the ace has spoken this flight";
  acShipRating[2] = 255;
  engage(2, 4, 6);
  EXPECT_EQ(*CampaignAceStatus(3), kAceAlive) << "anonymous pilots touch no ace";
}

TEST_F(AiPredicates, ScansOverEnemyCandidates) {
  PlaceObject(1, kSkarel, kSidePlayer, 0, 0, 0);
  PlaceObject(3, kSkarel, kSideEnemy, 0, 0, 2000);
  PlaceObject(5, kSkarel, kSideEnemy, 0, 0, -2000);  // as near as slot 3
  PlaceObject(6, kSkarel, kSideEnemy, 0, 0, 1000);
  PlaceObject(7, kSkarel, kSidePlayer, 0, 0, 500);  // same side: never a candidate
  aeSpecialManeuvers[6] = kSpecialBreakingUp;       // breaking up: not a candidate
  EXPECT_EQ(scan_for_enemy(1, 5000), 3) << "a tie goes to the lower slot";
  EXPECT_EQ(nTargetShip, 3);
  EXPECT_EQ(nTgtRange, 1800);
  EXPECT_EQ(nFacingToTargetValue, 100);
  // A stale value is planted to show that a failed scan_for_enemy sets the range to 0. any_enemy
  // behaves differently below: when it fails, it leaves the last range it measured.
  nTgtRange = 55;
  EXPECT_EQ(scan_for_enemy(1, 1000), kNoSlot);
  EXPECT_EQ(nTargetShip, kNoSlot);
  EXPECT_EQ(nTgtRange, 0);

  aeShipSide[6] = kSideNone;
  aeSpecialManeuvers[6] = kSpecialNone;
  aShipPositionsArray[6] = Units(0, 0, 1500);
  EXPECT_EQ(any_enemy(1, 5000), 1);
  EXPECT_EQ(nTargetShip, 3) << "the first in slot order, not the nearest (6)";
  EXPECT_EQ(any_enemy(1, 500), 0);
  EXPECT_EQ(nTargetShip, kNoSlot);
  EXPECT_EQ(nTgtRange, 1300) << "the last distance measured (slot 6)";

  EXPECT_EQ(attacker_in_range(1, 5000), 0);
  acShipTargetTable[5] = 1;
  EXPECT_EQ(attacker_in_range(1, 5000), 1);
  EXPECT_EQ(nTargetShip, 5);
  // Slot 6 at range 1300 is nearer than slot 5 at 1800, so in_danger must compare the attackers
  // and not stop at the first.
  acShipTargetTable[6] = 1;
  EXPECT_EQ(in_danger(1), 1);
  EXPECT_EQ(nTargetShip, 6) << "the nearest attacker";
  EXPECT_EQ(nTgtRange, 1300);

  // The list stays in slot order, with slot 6 last although it is nearest, and ends with 255.
  // Ranges go to a parallel array under the same index. build_squad_list writes the same slot
  // list, so building one replaces the other.
  build_target_list(1, 1900);
  EXPECT_EQ(acFormationMemberLists[0], 3);
  EXPECT_EQ(asTargetListRangesArray[0], 1800);
  EXPECT_EQ(acFormationMemberLists[1], 5);
  EXPECT_EQ(acFormationMemberLists[2], 6);
  EXPECT_EQ(acFormationMemberLists[3], 255);
}

TEST_F(AiPredicates, TailsAndMissiles) {
  PlaceObject(1, kSkarel, kSidePlayer, 0, 0, 0);
  PlaceObject(4, kSkarel, kSideEnemy, 0, 0, -2000);  // behind, nose on our tail
  EXPECT_EQ(detect_enemy_tail(1), kNoSlot) << "it must be targeting us";
  acShipTargetTable[4] = 1;
  EXPECT_EQ(detect_enemy_tail(1), 4);
  EXPECT_EQ(any_enemy_tail(1), 1);
  EXPECT_EQ(nTargetShip, 4);
  // close_behind is given only a distance. It judges the target left in the globals by the
  // any_enemy_tail call before it, so the order of these calls matters.
  EXPECT_EQ(close_behind(2000), 0) << "the tailer faces the asker";
  // The range leaves out both radii: 7400 - 200 = 7200, which is past the limit.
  aShipPositionsArray[4] = Units(0, 0, -7400);
  EXPECT_EQ(any_enemy_tail(1), 0) << "a range of 7000 or more is no tail";
  EXPECT_EQ(nTargetShip, kNoSlot);

  aShipPositionsArray[4] = Units(0, 0, -2000);
  acShipTargetTable[0] = 1;
  aeObjectClass[0] = kClassFighter;
  EXPECT_EQ(is_ship_tailing_player_target(4), 1);
  aeShipManeuversTable[1] = 9;
  EXPECT_EQ(is_ship_tailing_player_target(4), 0) << "the target is in its hard break";

  EXPECT_EQ(missile_on_tail(1), 0);
  PlaceObject(6, 29, kSideEnemy, 0, 0, -500);
  acShipTargetTable[6] = 1;
  EXPECT_EQ(missile_on_tail(1), 1);
  EXPECT_EQ(nTargetShip, 6);
}

TEST_F(AiPredicates, ValidityAndActivity) {
  PlaceObject(1, kSkarel, kSidePlayer, 0, 0, 0);
  PlaceObject(2, kSkarel, kSideEnemy, 0, 0, 900);
  EXPECT_EQ(target_valid(1), 0);
  acShipTargetTable[1] = 2;
  EXPECT_EQ(target_valid(1), 1);
  aeShipManeuversTable[2] = 9;
  EXPECT_EQ(target_valid(1), 0);
  EXPECT_EQ(unactive(2), 1) << "the hard break counts as out of the fight";
  aeShipManeuversTable[2] = 4;
  EXPECT_EQ(unactive(2), 0);
  // The maneuver was put back to 4 just before, so the changed side is the only thing that makes
  // the target invalid.
  aeShipSide[2] = kSidePlayer;
  EXPECT_EQ(target_valid(1), 0);
  EXPECT_EQ(unactive(kNoSlot), 1);
  EXPECT_EQ(unactive(255), 1);
  PlaceObject(3, 29, kSideEnemy, 0, 0, 0);
  EXPECT_EQ(unactive(3), 1) << "a missile";

  EXPECT_EQ(mine_available(1), kNoSlot);
  PlaceObject(4, 10, kSideEnemy, 0, 0, 0);  // the Mozhrin: mines from mount 2
  EXPECT_EQ(mine_available(4), 2);

  anShipFuelsTable[1] = 1000;
  aShipVelocity[1] = Units(0, 0, 42);
  asShipMaximumSpeedArray[1] = 42;
  EXPECT_EQ(normal_speed(1), 1);
  aShipVelocity[1] = Units(0, 0, 43);
  EXPECT_EQ(normal_speed(1), 0);
  // The speed is well under the maximum of 42 here, so the afterburner state alone makes it
  // abnormal.
  aShipVelocity[1] = Units(0, 0, 10);
  aeSpecialManeuvers[1] = kSpecialAfterburner;
  EXPECT_EQ(normal_speed(1), 0);
}

TEST_F(AiPredicates, LeadersSquadsAndBursts) {
  for (int16_t ship = 1; ship <= 4; ++ship)
    PlaceObject(ship, kSkarel, kSideEnemy, ship * 100, 0, 0);
  // Ships 2 and 4 follow 1, and 1 follows 3, which has no leader. When 1 takes over the mission of
  // 3 it also takes over that empty leader entry.
  asShipWingLeaderArray[2] = 1;
  asShipWingLeaderArray[4] = 1;
  asShipWingLeaderArray[1] = 3;
  aeShipMissionType[3] = 2;
  anShipMissionShips[3] = 17;
  aShipMissionSpotArray[3] = Units(7, 8, 9);
  inherit_leader(1);
  EXPECT_EQ(aeShipMissionType[1], 2);
  EXPECT_EQ(anShipMissionShips[1], 17);
  EXPECT_EQ(aShipMissionSpotArray[1].y, 8 * 256);
  EXPECT_EQ(asShipWingLeaderArray[1], -1) << "the old leader's leader";
  // The squad is the leader first and then its followers in slot order. Ship 3 is left out because
  // it does not follow ship 1.
  build_squad_list(1);
  EXPECT_EQ(acFormationMemberLists[0], 1);
  EXPECT_EQ(acFormationMemberLists[1], 2);
  EXPECT_EQ(acFormationMemberLists[2], 4);
  EXPECT_EQ(acFormationMemberLists[3], 255);

  asShipWingLeaderArray[2] = 3;
  aeShipMissionType[3] = 9;
  inherit_leader_mission(2);
  EXPECT_EQ(aeShipMissionType[2], 9);
  EXPECT_EQ(asShipWingLeaderArray[2], -1);

  // The call above left ship 2 without a leader, so it is put back under ship 1 to make a squad of
  // three again.
  asShipWingLeaderArray[2] = 1;
  acShipTargetTable[4] = 3;
  init_formation_burst(1);  // squad 1, 2, 4 at x = 100, 200, 400: centre 233.33
  EXPECT_EQ(aeShipObjectiveList[4], 9);
  EXPECT_EQ(acShipTargetTable[4], 255);
  // Positions are in 1/256 units and the centre is cut to a whole number, 59733, before the offset
  // is multiplied by ten. Dividing last would give other destinations. Ship 4 is 42667 to one side
  // and is sent to 529070, while ship 1 lies on the other side and is sent to -315730.
  const int32_t centre = (100 + 200 + 400) * 256 / 3;
  EXPECT_EQ(aShipDestinationsArray[4].x, 400 * 256 + (400 * 256 - centre) * 10);
  EXPECT_EQ(aShipDestinationsArray[1].x, 100 * 256 + (100 * 256 - centre) * 10);
}

TEST_F(AiPredicates, RoutsAndSuccess) {
  PlaceObject(0, kSkarel, kSidePlayer, 0, 0, 0);
  PlaceObject(2, kSkarel, kSideEnemy, 0, 0, 15000);
  EXPECT_EQ(report_mazrukai_rout(0), 1);
  EXPECT_EQ(report_mazrukai_rout(1), 1);
  EXPECT_EQ(report_mazrukai_rout(2), 0);
  aeShipObjectiveList[2] = 6;
  EXPECT_EQ(report_mazrukai_rout(2), 1);
  aeShipMissionType[2] = 5;
  EXPECT_EQ(report_mazrukai_rout(1), 0) << "a fleeing ship does not count";

  PlaceObject(3, kSkarel, kSidePlayer, 0, 0, 100);
  acShipStressList[3] = 40;
  PlaceObject(5, kCorlan, kSidePlayer, 0, 0, 9000);
  EXPECT_EQ(try2rout(3), 0) << "a capital ship on its side holds it";
  // The refused rout also uses up the pilot's stress.
  EXPECT_EQ(acShipStressList[3], 0);
  // With the capital ship gone, the simulator flag is the only thing left that can hold ship 3
  // back.
  remove_object(5);
  nTrainSimActive = 1;
  EXPECT_EQ(try2rout(3), 0) << "nobody flees the simulator";
  nTrainSimActive = 0;
  EXPECT_EQ(try2rout(3), 1);
  EXPECT_EQ(aeShipMissionType[3], 5);

  aeShipMissionType[3] = 0;
  EXPECT_EQ(triumph(3), 1) << "an empty route is accomplished";
  abFlightPathList[0] = 0;
  abFlightPathList[1] = 1;
  SetObjectiveField(&aMissionObjectivesArray[0], kObFlags, 0, kObjectiveVisited);
  EXPECT_EQ(triumph(3), 0) << "objective 1 is not visited";
  // The extra bit shows that the visited flag is tested as a bit and not by comparing the whole
  // field.
  SetObjectiveField(&aMissionObjectivesArray[1], kObFlags, 0, kObjectiveVisited | 4);
  EXPECT_EQ(triumph(3), 1);
  aeShipMissionType[3] = 2;
  anShipMissionShips[3] = 6;
  EXPECT_EQ(triumph(3), 0);
  SetMissionShipField(&aMissionShips[6], kMsStatus, 0, kMissionShipDestroyed);
  EXPECT_EQ(triumph(3), 1) << "the strike target is destroyed";
  // The same destroyed record that completes a strike (type 2) fails an escort (type 1). Without a
  // mission ship, -1, the escort is not a success either.
  aeShipMissionType[3] = 1;
  EXPECT_EQ(triumph(3), 0) << "the escorted ship is lost";
  anShipMissionShips[3] = -1;
  EXPECT_EQ(triumph(3), 0);
}

TEST_F(AiPredicates, ApproachSpeeds) {
  PlaceObject(2, kSkarel, kSideEnemy, 0, 0, 0);
  anShipFuelsTable[2] = 1000;
  asShipMaximumSpeedArray[2] = 42;
  // Speeds change by at most 819 a call. Half speed is 15 * 256 = 3840, half the cruise speed of
  // 30. The first call takes off a full step and leaves 100 over, and the second lands exactly on
  // the goal instead of passing it.
  anShipSpeed[2] = 15 * 256 + 819 + 100;
  approach_half_speed(2);
  EXPECT_EQ(anShipSpeed[2], 15 * 256 + 100);
  approach_half_speed(2);
  EXPECT_EQ(anShipSpeed[2], 15 * 256);
  anShipSpeed[2] = 1280 + 50;
  approach_min_speed(2);
  EXPECT_EQ(anShipSpeed[2], 1280);
  // Only the speed entry of slot 7 is read, so no ship is placed there. 1280 to 1000 is less than
  // one step and is reached at once; the next calls go a full step up to 1819 and back to 1000.
  anShipSpeed[7] = 1000;
  approach_ship_speed(2, 7);
  EXPECT_EQ(anShipSpeed[2], 1000);
  approach_full_speed(2);
  EXPECT_EQ(anShipSpeed[2], 1819);
  approach_zero_speed(2);
  EXPECT_EQ(anShipSpeed[2], 1000);
}

TEST_F(AiPredicates, SortingTheViableTargets) {
  // The ties are listed with the higher slot first, 7 before 5 and 4 before 2. The expected order
  // keeps them so, which shows that equal distances are not reordered by slot number.
  const uint8_t slots[] = {4, 7, 2, 9, 5};
  const int16_t distances[] = {300, 100, 300, 50, 100};
  for (int n = 0; n < 5; ++n) {
    acViableTargetList[n] = slots[n];
    asViableTgtDistList[n] = distances[n];
  }
  cViableTargetCount = 5;
  sort_viable_target_list();
  const uint8_t sorted[] = {9, 7, 5, 4, 2};
  for (int n = 0; n < 5; ++n) EXPECT_EQ(acViableTargetList[n], sorted[n]) << "place " << n;
  // The distances must move together with their slots, since both arrays share one index.
  EXPECT_EQ(asViableTgtDistList[4], 300);
  cViableTargetCount = 1;
  acViableTargetList[0] = 8;
  sort_viable_target_list();
  EXPECT_EQ(acViableTargetList[0], 8);
}

}  // namespace
