// The in-flight music's choice on a flight world placed by hand, its requests read back as the
// request now playing: the mission's own music by mission type and objective, the combat music
// by what is on whose tail and by the player's damage, when combat music starts and ends, when a
// choice is made at all, the training simulator's music, and the cues of kills.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fixtures/flight_world.h"
#include "game/campaign/game_entry.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "game/flight/space_flight.h"
#include "game/music/music_scripts.h"
#include "game/music/wave_effects.h"
#include "game/rooms/training_simulator.h"
#include "port/editions/data_editions.h"

namespace {

using zv_fixtures::PlaceObject;

constexpr int32_t kPlayerType = 1;  // damage points 6, front armour 60
constexpr int32_t kSkarel = 0;      // an enemy fighter
constexpr int32_t kMissile = 29;
constexpr int16_t kTailer = 4;    // an enemy 2,000 behind the player, nose on its tail
constexpr int16_t kAhead = 1;     // an enemy 2,000 ahead of the player, tail to it
constexpr int16_t kFarOff = 5;    // an enemy in the fight, 3,000 above, on nobody's tail
constexpr int16_t kWingman = 2;   // the player's partner
constexpr int16_t kFriend = 6;    // another ship of the player's side

class InflightMusic : public ::testing::Test {
 protected:
  void SetUp() override {
    zv_fixtures::ResetFlightKernel();
    SdlResetDataEditions();
    ResetMusicScripts();
    bUqAudioEnabled = 0;
    nMusicPlaybackMode = 4;
    PlaceObject(kPlayerSlot, kPlayerType, kSidePlayer, 0, 0, 0);
    SetDamage(0, 60, 0);
    aeShipMissionType[kPlayerSlot] = kMissionTypePatrol;
    anShipMissionShips[kPlayerSlot] = -1;
    abFlightPathList[0] = kEndOfList;
    init_inflight_music();
    nMusicTrackComplete = 0;
    nCurrentSpaceFrameValue = 32;
  }
  void TearDown() override {
    ResetMusicScripts();
    zv_fixtures::ResetFlightKernel();
  }

  static void SetDamage(uint8_t internal, int16_t frontArmour, int16_t accumulated) {
    acShipDmg[kPlayerSlot] = internal;
    aasShipArmor[kPlayerSlot][0] = frontArmour;
    asShipAccumulatedDmg[kPlayerSlot] = accumulated;
  }
  static void PlaceEnemy(int16_t slot) {
    const int32_t z = slot == kTailer ? -2000 : slot == kAhead ? 2000 : 0;
    PlaceObject(slot, kSkarel, kSideEnemy, 0, slot == kFarOff ? 3000 : 0, z);
    if (slot == kTailer) acShipTargetTable[kTailer] = kPlayerSlot;
  }
  static void SetObjectiveKind(int32_t kind) {
    cCurrentObjective = 0;
    SetObjectiveField(&aMissionObjectivesArray[0], kObKind, 0, kind);
  }
  // The request the choice sends this frame, -1 for none.
  static int32_t Chosen() {
    nCurrentMusicTrack = -1;
    gametrack();
    return nCurrentMusicTrack;
  }
  // The request the kill sends, -1 for none.
  static int32_t OnKill(int16_t killer, int16_t victim) {
    nCurrentMusicTrack = -1;
    new_space_music_changes(killer, victim);
    return nCurrentMusicTrack;
  }
};

TEST_F(InflightMusic, TheMissionsOwnMusicFollowsTheMissionTypeAndTheObjective) {
  const int32_t byType[11] = {15, 18, 17, 16, 15, 15, 15, 15, 15, 16, 15};
  for (int32_t type = 0; type <= 10; ++type) {
    aeShipMissionType[kPlayerSlot] = type;
    EXPECT_EQ(Chosen(), byType[type]) << "mission type " << type;
  }
  // At a ship objective its own cue, or once the goal is met the cue of the goal met: 13 for a
  // patrol (every nav point of the route visited), 14 for the others.
  SetObjectiveKind(1);
  aeShipMissionType[kPlayerSlot] = kMissionTypeStrike;
  anShipMissionShips[kPlayerSlot] = 3;  // the target of the strike, still there
  EXPECT_EQ(Chosen(), 12);
  SetMissionShipField(&aMissionShips[3], kMsStatus, 0, kMissionShipDestroyed);
  EXPECT_EQ(Chosen(), 14) << "the strike's target destroyed";
  aeShipMissionType[kPlayerSlot] = kMissionTypePatrol;
  EXPECT_EQ(Chosen(), 13) << "a patrol whose route is flown";
  SetObjectiveKind(0);
  EXPECT_EQ(Chosen(), 15) << "a nav point: the patrol's music";
  EXPECT_EQ(nCombatMusicActive, 0);
}

TEST_F(InflightMusic, CombatMusicFollowsWhatIsOnWhoseTailAndThePlayersDamage) {
  PlaceEnemy(kFarOff);
  nCombatMusicActive = 1;
  struct Case {
    const char* what;
    uint8_t internal;
    int16_t frontArmour;
    int16_t accumulated;
    int32_t request;
  };
  // The damage levels 0 to 3 as the flight's damage grades them (30 / 6 = 5; 8 + 35 = 43;
  // 60 + 2 x 8 = 76).
  const Case byDamage[] = {{"intact", 0, 60, 0, 0},
                           {"damage level 1", 1, 60, 0, 5},
                           {"damage level 2", 0, 0, 7, 4},
                           {"damage level 3", 12, -60, 0, 4}};
  for (const Case& c : byDamage) {
    SetDamage(c.internal, c.frontArmour, c.accumulated);
    EXPECT_EQ(Chosen(), c.request) << c.what;
  }
  SetDamage(12, -60, 0);
  PlaceEnemy(kAhead);
  acShipTargetTable[kPlayerSlot] = kAhead;
  EXPECT_EQ(Chosen(), 2) << "the player on its target's tail, before any damage";
  PlaceEnemy(kTailer);
  EXPECT_EQ(Chosen(), 1) << "an enemy on the player's tail, before the target's tail";
  PlaceObject(7, kMissile, kSideEnemy, 0, 0, -500);
  acShipTargetTable[7] = kPlayerSlot;
  EXPECT_EQ(Chosen(), 3) << "a missile on the player's tail, before everything";
  EXPECT_EQ(nCombatMusicActive, 1) << "enemies remain in the fight";
  EXPECT_EQ(nInitialFlightMusicPending, 0) << "the flight's first cue is made";
}

TEST_F(InflightMusic, CombatMusicStartsWhenEnemiesEngageAndEndsWhenNoneRemain) {
  PlaceEnemy(kFarOff);
  EXPECT_EQ(Chosen(), 15) << "enemies about, but none engaging";
  EXPECT_EQ(nCombatMusicActive, 0);
  aeShipObjectiveList[kFarOff] = 4;
  EXPECT_EQ(Chosen(), 15) << "the choice that starts combat music still sends the mission's";
  EXPECT_EQ(nCombatMusicActive, 1);
  EXPECT_EQ(nInitialFlightMusicPending, 1);
  EXPECT_EQ(Chosen(), 0) << "then the combat music";
  EXPECT_EQ(nInitialFlightMusicPending, 0);

  // Out of the fight: beyond 16,000 units, or fleeing.
  aShipPositionsArray[kFarOff] = zv_fixtures::Units(0, 16500, 0);
  EXPECT_EQ(Chosen(), 0) << "the choice that ends combat music still sends the combat music's";
  EXPECT_EQ(nCombatMusicActive, 0);
  nCombatMusicActive = 1;
  aShipPositionsArray[kFarOff] = zv_fixtures::Units(0, 3000, 0);
  aeShipMissionType[kFarOff] = kMissionTypeFlee;
  Chosen();
  EXPECT_EQ(nCombatMusicActive, 0) << "a fleeing enemy is out of the fight";
}

TEST_F(InflightMusic, AChoiceIsMadeEverySixteenthFrameOrWhenTheMusicHasEnded) {
  nCurrentSpaceFrameValue = 40;
  EXPECT_EQ(Chosen(), -1) << "between choices";
  nMusicTrackComplete = 1;
  EXPECT_EQ(Chosen(), 15) << "the music has ended";
  nMusicTrackComplete = 0;
  nCurrentSpaceFrameValue = 48;
  EXPECT_EQ(Chosen(), 15);
  nMusicPlaybackMode = 3;
  EXPECT_EQ(Chosen(), -1) << "music off";
  nMusicPlaybackMode = 4;
  free_inflight_music();
  EXPECT_EQ(Chosen(), -1) << "after the flight";
}

TEST_F(InflightMusic, TheSimulatorAsksForItsMusicUntilItsStreamSetPlaysIt) {
  nTrainSimActive = 1;
  PlaceEnemy(kTailer);
  nCombatMusicActive = 1;
  nCurrentSpaceFrameValue = 33;
  nMusicStreamSet = 2;
  EXPECT_EQ(Chosen(), 20) << "not a choice frame, and an enemy on the tail: still the simulator's";
  EXPECT_EQ(nMusicStreamSet, 0) << "its stream set opened";
  nCurrentMusicTrack = 5;
  gametrack();
  EXPECT_EQ(nCurrentMusicTrack, 20) << "set 0 open, another request current";
  EXPECT_EQ(OnKill(kPlayerSlot, kTailer), -1) << "kills change nothing in the simulator";
}

TEST_F(InflightMusic, KillsGiveTheirCues) {
  PlaceEnemy(kFarOff);
  PlaceEnemy(kTailer);
  acShipRating[kTailer] = 3;  // a named pilot
  EXPECT_EQ(OnKill(kPlayerSlot, kTailer), 9) << "the player's kill of a named pilot";
  EXPECT_EQ(OnKill(kWingman, kTailer), -1) << "another's kill while enemies remain";
  // An anonymous pilot: 6 unless the draw of 0 to 3 is 0. Both outcomes, each as the draw falls.
  acShipRating[kTailer] = 255;
  bool sawSix = false;
  bool sawNine = false;
  for (unsigned seed = 1; seed < 200 && !(sawSix && sawNine); ++seed) {
    std::srand(seed);
    const int32_t expected = std::rand() % 4 != 0 ? 6 : 9;
    std::srand(seed);
    EXPECT_EQ(OnKill(kPlayerSlot, kTailer), expected) << "seed " << seed;
    (expected == 6 ? sawSix : sawNine) = true;
  }
  EXPECT_TRUE(sawSix && sawNine);

  // The last enemy in the fight: the rout's cue, whoever made the kill.
  aeShipMissionType[kFarOff] = kMissionTypeFlee;
  aeShipMissionType[kTailer] = kMissionTypeFlee;
  EXPECT_EQ(OnKill(kWingman, kTailer), 10);

  PlaceObject(kWingman, kSkarel, kSidePlayer, 0, 0, 500);
  nYourWingman = kWingman;
  EXPECT_EQ(OnKill(kTailer, kWingman), 8) << "the player's partner";
  PlaceObject(kFriend, kSkarel, kSidePlayer, 0, 0, 800);
  nShipMissionIndices[kFriend] = 4;
  struct Case {
    int32_t playersMission;
    int16_t guardedShip;
    int32_t request;
  };
  // The ship the player's escort or defence is for, else any ship of the player's side.
  const Case friends[] = {{kMissionTypeEscort, 4, 11}, {kMissionTypeDefend, 4, 11},
                          {kMissionTypeEscort, 3, 7},  {kMissionTypeStrike, 4, 7},
                          {kMissionTypePatrol, 4, 7}};
  for (const Case& c : friends) {
    aeShipMissionType[kPlayerSlot] = c.playersMission;
    anShipMissionShips[kPlayerSlot] = c.guardedShip;
    EXPECT_EQ(OnKill(kTailer, kFriend), c.request) << "mission " << c.playersMission << ", ship " << c.guardedShip;
  }
  nMusicPlaybackMode = 0;
  EXPECT_EQ(OnKill(kTailer, kFriend), -1) << "music off";
}

}  // namespace
