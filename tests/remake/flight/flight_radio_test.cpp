// The remake's quick radio commands to the carrier, the wingman and the target: what each key
// asks of whom, by the target, the wingman and the enemy's range, as the player's own spoken
// line and the answer the recipient queues; and the keys pressed in flight, answered on the radio.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "fixtures/flight_world.h"
#include "fixtures/nrv_flight_data.h"
#include "fixtures/nrv_flight_stage.h"
#include "game/ai/ai_predicates.h"
#include "game/ai/autopilot.h"
#include "game/ai/mission_ai.h"
#include "game/cockpit/comm_menu.h"
#include "game/cockpit/vdu_modes.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_world.h"
#include "game/rooms/training_simulator.h"
#include "remake/flight/nrv_cockpit.h"
#include "remake/flight/nrv_cockpit_state.h"
#include "flight_loop_script.h"

namespace {

using zv_fixtures::NrvFlightStage;
using zv_fixtures::Units;

constexpr int32_t kCarrierType = 8;
constexpr int32_t kEnemyType = 9;
constexpr int32_t kFirstLine = 482;  // the player's line of command n is sound 482 + n
constexpr int32_t kYes = 0;
constexpr int32_t kNotCleared = 9;
constexpr int32_t kNone = -1;

// The flight mission with the player's wingman (mission ship 3, pilot 5: the first named pilot,
// roster 0) in formation beside it, and the enemy fighter 9,000 units behind, out of sight,
// within 14,000 of the player, holding station where it is (an escort of itself, at rest).
zv_fixtures::RemakeInstallOptions WingMission() {
  zv_fixtures::NrvMissionSource m = zv_fixtures::FixtureNrvFlightMission();
  m.header[3] = 3;
  m.navs[0].ships = {1, 2, 3, -1, -1, -1, -1, -1, -1, -1};
  m.ships[0].bytes[zv_fixtures::kNrvShipFormation] = 0;
  m.ships[2].values[zv_fixtures::kNrvShipMissionType] = kMissionTypeEscort;
  m.ships[2].bytes[zv_fixtures::kNrvShipTarget] = 2;
  m.ships[2].values[8] = -9000 * 256;
  zv_fixtures::NrvShipSource& wingman = m.ships[3];
  wingman = m.ships[0];
  wingman.values[zv_fixtures::kNrvShipMissionType] = kMissionTypeWingman;
  wingman.values[zv_fixtures::kNrvShipPilot] = 5;
  wingman.values[zv_fixtures::kNrvShipPlace] = 1;
  wingman.bytes = {0, 0, 0, 255};
  zv_fixtures::RemakeInstallOptions o;
  o.missions[{1, 0}] = m;
  return o;
}

int16_t SlotOf(int32_t type) {
  for (int16_t s = 1; s < kShipSlotCount; ++s) {
    if (aeObjectClass[s] != kClassFree && aeObjectTypeList[s] == type) return s;
  }
  return kNoSlot;
}

// Who hears what of one quick command, set up by hand from the mission's start: the player's
// target, the wingman's objective, the enemy's distance from the player (less both radii) and
// whether it attacks the player.
TEST(NrvQuickCommands, EachKeyAsksItsRecipientByTargetWingmanAndRange) {
  NrvFlightStage stage(WingMission());
  ASSERT_TRUE(stage.ok()) << stage.error();
  enum Target { kNoTarget, kTargetCarrier, kTargetEnemy };
  enum Recipient { kNobody, kToCarrier, kToWingman, kToEnemy };
  const struct {
    const char* name;
    int32_t kind;  // 0 B, 1 R, 2 H, 3 E
    Target target;
    int32_t wingmanObjective;
    int32_t enemyRange;
    bool enemyAttacks;
    bool cleared;       // landing already authorised
    bool anonymous;     // the wingman's pilot has no name
    bool wingmanGone;
    bool simulator;
    int32_t command;    // the player's line (482 + it), -1 none; 4 for any taunt 4-6
    Recipient to;
    int32_t answer;     // the message the recipient queues, -1 none
    int32_t objective;  // the recipient's objective afterwards, -2 not looked at
    bool targetsPlayer;  // the recipient's target is the player
  } cases[] = {
      {"R, the carrier targeted", 1, kTargetCarrier, kAiObjectiveFormation, 9000, false, false, false,
       false, false, 12, kToCarrier, kNotCleared, -2, false},
      {"R, cleared, the wingman fighting", 1, kTargetCarrier, kAiObjectiveDogfight, 9000, false, true,
       false, false, false, 9, kToWingman, kYes, kAiObjectiveFormation, false},
      {"R, cleared, the wingman in formation", 1, kTargetCarrier, kAiObjectiveFormation, 9000, false,
       true, false, false, false, kNone, kNobody, -1, -2, false},
      {"R without a target", 1, kNoTarget, kAiObjectiveDogfight, 9000, false, false, false, false,
       false, kNone, kNobody, -1, -2, false},
      {"H, the enemy attacking the player", 2, kNoTarget, kAiObjectiveFormation, 9000, true, false,
       false, false, false, 2, kToWingman, kYes, kAiObjectiveDogfight, false},
      {"H, the enemy 13,999 away", 2, kNoTarget, kAiObjectiveDogfight, 13999, false, false, false,
       false, false, 2, kToWingman, kYes, kAiObjectiveFormation, false},
      {"H, the enemy 14,000 away", 2, kNoTarget, kAiObjectiveDogfight, 14000, false, false, false,
       false, false, kNone, kNobody, -1, -2, false},
      {"H, an anonymous wingman", 2, kNoTarget, kAiObjectiveDogfight, 9000, false, false, true, false,
       false, kNone, kNobody, -1, -2, false},
      {"H, the wingman gone", 2, kNoTarget, kAiObjectiveDogfight, 9000, false, false, false, true,
       false, kNone, kNobody, -1, -2, false},
      {"E, the enemy targeted", 3, kTargetEnemy, kAiObjectiveFormation, 9000, false, false, false,
       false, false, 4, kToEnemy, -1, kAiObjectiveDogfight, true},
      {"E, the carrier targeted", 3, kTargetCarrier, kAiObjectiveFormation, 9000, false, false, false,
       false, false, kNone, kNobody, -1, -2, false},
      {"B, the wingman in formation", 0, kNoTarget, kAiObjectiveFormation, 9000, false, false, false,
       false, false, 7, kToWingman, kYes, kAiObjectiveBurst, false},
      {"B, the wingman fighting, the enemy targeted", 0, kTargetEnemy, kAiObjectiveDogfight, 9000,
       false, false, false, false, false, 1, kToWingman, -1, -2, false},
      {"B, the wingman fighting, no target", 0, kNoTarget, kAiObjectiveDogfight, 9000, false, false,
       false, false, false, kNone, kNobody, -1, -2, false},
      {"B, the enemy 14,000 away", 0, kNoTarget, kAiObjectiveFormation, 14000, false, false, false,
       false, false, kNone, kNobody, -1, -2, false},
      {"B in the simulator", 0, kNoTarget, kAiObjectiveFormation, 9000, false, false, false, false,
       true, kNone, kNobody, -1, -2, false},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(stage.StartMission(1, 0)) << stage.error();
    const int16_t wingman = nYourWingman;
    const int16_t carrier = SlotOf(kCarrierType);
    const int16_t enemy = SlotOf(kEnemyType);
    ASSERT_GT(wingman, 0) << c.name;
    ASSERT_GT(carrier, 0) << c.name;
    ASSERT_GT(enemy, 0) << c.name;
    for (int16_t s = 0; s < kShipSlotCount; ++s) acWingmanMessageStatesArray[s] = kNoSlotByte;
    const int32_t radii = asObjectCollisionRadius[kPlayerSlot] + asObjectCollisionRadius[enemy];
    aShipPositionsArray[enemy] = Units(0, 0, -(c.enemyRange + radii));
    acShipTargetTable[enemy] = c.enemyAttacks ? kPlayerSlot : kNoSlotByte;
    reset_objective(wingman, c.wingmanObjective);
    acShipTargetTable[kPlayerSlot] = c.target == kTargetCarrier ? static_cast<uint8_t>(carrier)
                                     : c.target == kTargetEnemy ? static_cast<uint8_t>(enemy)
                                                                : kNoSlotByte;
    bLandingAuthorized = c.cleared ? 1 : 0;
    if (c.anonymous) acShipRating[wingman] = kNoSlotByte;
    if (c.wingmanGone) remove_object(wingman);
    nTrainSimActive = c.simulator ? 1 : 0;

    SdlNrvCommunicate(c.kind);
    nTrainSimActive = 0;

    const int32_t voice = stNrvCockpit.nPlayerVoice;
    if (c.command == 4) {
      EXPECT_GE(voice, kFirstLine + 4) << c.name << ": a taunt, 4 to 6";
      EXPECT_LE(voice, kFirstLine + 6) << c.name << ": a taunt, 4 to 6";
    } else {
      EXPECT_EQ(voice, c.command < 0 ? -1 : kFirstLine + c.command) << c.name;
    }
    const int16_t to = c.to == kToCarrier ? carrier : c.to == kToWingman ? wingman : c.to == kToEnemy ? enemy : kNoSlot;
    if (to == kNoSlot) {
      if (!c.wingmanGone) {
        EXPECT_EQ(aeShipObjectiveList[wingman], c.wingmanObjective) << c.name << ": the wingman was not asked";
      }
      continue;
    }
    if (c.answer >= 0) {
      EXPECT_EQ(acWingmanMessageStatesArray[to], c.answer) << c.name;
    }
    if (c.objective != -2) {
      EXPECT_EQ(aeShipObjectiveList[to], c.objective) << c.name;
    }
    if (c.targetsPlayer) {
      EXPECT_EQ(acShipTargetTable[to], kPlayerSlot) << c.name << ": the taunted enemy turns on the player";
    }
    if (c.command == 1) {
      EXPECT_EQ(acShipTargetTable[wingman], enemy) << c.name << ": the wingman takes the player's target";
    }
  }
}

class RadioKeys : public zv_remake_tests::FlightLoop {
 protected:
  RadioKeys() : FlightLoop(WingMission()) {}
};

// In flight, once the wingman's first call is over: T targets the carrier (the enemy is out of
// sight behind), R asks it to land and it answers over the radio that the player is not cleared
// (the enemy lies within 20,000): an anonymous pilot of the player's side speaks from voice row
// 12, message 9, sound 247, with portrait 12 on the right display in its video mode. B sends the
// wingman in formation out (its objective 9) and it answers yes from its own row 0, sound 90;
// H then brings it back into formation (no enemy attacks the player), again with a yes.
TEST_F(RadioKeys, TheKeysAreAnsweredOnTheRadio) {
  const int16_t carrier = SlotOf(kCarrierType);
  ASSERT_GT(carrier, 0);
  const int16_t wingman = nYourWingman;
  ASSERT_GT(wingman, 0);
  struct Heard {
    int16_t speaker = kNoSlot;
    int32_t sound = -1;
    int16_t portrait = -1;
    int32_t mode = -1;
    int32_t objective = -2;
  };
  Heard heard[3];
  int phase = 0;
  int targetPresses = 0;
  const auto quiet = [] { return stNrvCockpit.nRadioSound == -1 && stNrvCockpit.nPlayerVoice == -1; };
  const auto note = [&](Heard* h) {
    if (stNrvCockpit.nRadioSound == -1 || h->speaker != kNoSlot) return false;
    h->speaker = nCommSpeakerObject;
    h->sound = stNrvCockpit.nRadioSound;
    h->portrait = nCommPortraitIndex;
    h->mode = get_mode(kRightVdu);
    h->objective = aeShipObjectiveList[wingman];
    return true;
  };
  pass_ = [&](const NrvFlightLoopState&) {
    switch (phase) {
      case 0:  // the wingman in formation, its call over
        if (nRenderedSpaceFrame >= 3 && aeShipObjectiveList[wingman] == kAiObjectiveFormation && quiet()) {
          Key(SDLK_t);
          ++targetPresses;
          phase = 1;
        }
        break;
      case 1:  // the target the key chose
        if (acShipTargetTable[kPlayerSlot] == carrier) {
          Key(SDLK_r);
          phase = 2;
        } else if (targetPresses < 5) {
          Key(SDLK_t);
          ++targetPresses;
        }
        break;
      case 2:
        if (note(&heard[0])) phase = 3;
        break;
      case 3:
        if (quiet()) {
          Key(SDLK_b);
          phase = 4;
        }
        break;
      case 4:
        if (note(&heard[1])) phase = 5;
        break;
      case 5:
        if (quiet()) {
          Key(SDLK_h);
          phase = 6;
        }
        break;
      case 6:
        if (note(&heard[2])) {
          phase = 7;
          Push(SDL_QUIT);
        }
        break;
      default:
        break;
    }
  };
  EXPECT_EQ(Fly(), kNrvFlightQuit);
  ASSERT_EQ(phase, 7) << "the script stopped in phase " << phase;
  EXPECT_EQ(heard[0].speaker, carrier);
  EXPECT_EQ(heard[0].sound, 247);
  EXPECT_EQ(heard[0].portrait, 12);
  EXPECT_EQ(heard[0].mode, kVduModeVideo);
  EXPECT_EQ(heard[1].speaker, wingman);
  EXPECT_EQ(heard[1].sound, 90);
  EXPECT_EQ(heard[1].portrait, 0);
  EXPECT_EQ(heard[1].objective, kAiObjectiveBurst);
  EXPECT_EQ(heard[2].speaker, wingman);
  EXPECT_EQ(heard[2].sound, 90);
  EXPECT_EQ(heard[2].objective, kAiObjectiveFormation);
}

}  // namespace
