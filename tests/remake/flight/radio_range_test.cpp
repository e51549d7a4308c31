// The player's call to the wingman for help (the H key in flight), which goes out only while an
// enemy is within 14,000 units of the player.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "fixtures/input_events.h"
#include "fixtures/nrv_campaign_data.h"
#include "fixtures/nrv_flight_stage.h"
#include "game/ai/mission_ai.h"
#include "game/flight/object_world.h"
#include "game/flight/pointing.h"
#include "game/flight/space_flight.h"
#include "remake/flight/nrv_flight_loop.h"

namespace {

// The fixture's mission (the player leading a wingman at nav point 0) with the wingman's pilot
// the first named one (pilot 6, roster 1) and the enemy fighter brought from nav point 1 to nav
// point 0.
zv_fixtures::RemakeInstallOptions WingmanMission() {
  zv_fixtures::NrvMissionSource m = zv_fixtures::FixtureNrvMission(1, 0);
  m.navs[0].ships = {0, 1, 2, -1, -1, -1, -1, -1, -1, -1};
  m.navs[1].ships = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  m.ships[1].values[zv_fixtures::kNrvShipPilot] = 6;
  m.ships[2].values[zv_fixtures::kNrvShipNav] = 0;
  zv_fixtures::RemakeInstallOptions o;
  o.missions[{1, 0}] = m;
  return o;
}

struct Call {
  int32_t distance = 0;
  int passes = 0;
  int phase = 0;
  int16_t enemy = -1;
  int16_t measured = -1;  // the distance as the game measured it when the key went
  int32_t objectiveBefore = 0;
  int32_t objectiveAfter = 0;
  int16_t timerBefore = 0;
  int16_t timerAfter = 0;
};
Call* pCall = nullptr;

// The distance is the game's own measure: the length between the two ships less both their
// radii; "within" is below it. The wingman has no attacker of the player to turn on, so a call
// that goes out has it form on the player's wing: formation (objective 8) and the engage timer
// set to -150, which nothing else sets while no enemy is within 12,000 of the player.
TEST(RadioRange, TheWingmanHearsACallForHelpOnlyWithAnEnemyNearerThan14000) {
  const struct {
    int32_t distance;
    bool heard;
  } cases[] = {{13000, true}, {13999, true}, {14000, false}, {14999, false}};
  for (const auto& c : cases) {
    zv_fixtures::NrvFlightStage stage(WingmanMission());
    ASSERT_TRUE(stage.ok()) << stage.error();
    ASSERT_GE(nYourWingman, 1) << "the mission starts without a wingman";
    Call call;
    call.distance = c.distance;
    for (int16_t s = 1; s < kShipSlotCount; ++s) {
      if (aeObjectClass[s] != kClassFree && aeShipSide[s] == 1) call.enemy = s;
    }
    ASSERT_GE(call.enemy, 1);
    pCall = &call;
    pNrvFlightPassHook = [](const NrvFlightLoopState& state) {
      Call& k = *pCall;
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      if (++k.passes > 20000) {
        SDL_PushEvent(&quit);
        return;
      }
      const int16_t w = nYourWingman;
      if (k.phase == 0 && nRenderedSpaceFrame >= 3 && state.bFocused && !state.bPaused) {
        // Placed straight ahead of the player, before the pass takes its events.
        const int32_t length =
            k.distance + asObjectCollisionRadius[kPlayerSlot] + asObjectCollisionRadius[k.enemy];
        aShipPositionsArray[k.enemy] = aShipPositionsArray[kPlayerSlot];
        aShipPositionsArray[k.enemy].z += length * 256;
        k.measured = distance_from_object(kPlayerSlot, k.enemy);
        k.objectiveBefore = aeShipObjectiveList[w];
        k.timerBefore = nAutoEngageTimer;
        zv_fixtures::PushKey(SDL_SCANCODE_H, true);
        zv_fixtures::PushKey(SDL_SCANCODE_H, false);
        k.phase = 1;
      } else if (k.phase == 1) {
        k.objectiveAfter = aeShipObjectiveList[w];
        k.timerAfter = nAutoEngageTimer;
        k.phase = 2;
        SDL_PushEvent(&quit);
      }
    };
    const int result = NrvRunFlightLoop(stage.count());
    pNrvFlightPassHook = nullptr;
    pCall = nullptr;
    EXPECT_EQ(result, kNrvFlightQuit) << SDL_GetError();
    ASSERT_EQ(call.phase, 2) << c.distance;
    EXPECT_EQ(call.measured, c.distance);
    EXPECT_NE(call.objectiveBefore, kAiObjectiveFormation) << c.distance;
    EXPECT_NE(call.timerBefore, -150) << c.distance;
    if (c.heard) {
      EXPECT_EQ(call.objectiveAfter, kAiObjectiveFormation) << c.distance;
      EXPECT_EQ(call.timerAfter, -150) << c.distance;
    } else {
      EXPECT_EQ(call.objectiveAfter, call.objectiveBefore) << c.distance;
      EXPECT_EQ(call.timerAfter, call.timerBefore) << c.distance;
    }
  }
}

}  // namespace
