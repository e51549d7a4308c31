// The cockpit's limits as a player meets them: a heat seeker's lock at the facing that just
// refuses it, and a hit's glare through each of its four colours to its end.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fixtures/nrv_flight_stage.h"
#include "game/cockpit/missile_lock.h"
#include "game/combat/weapons.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/player_controls.h"
#include "game/flight/pointing.h"
#include "game/flight/space_flight.h"
#include "remake/flight/nrv_cockpit.h"
#include "remake/flight/nrv_cockpit_state.h"
#include "remake/flight/nrv_flight.h"
#include "remake/flight/nrv_flight_view.h"

namespace {

using zv_fixtures::NrvFlightStage;

// The flight mission on the stage: the player at rest at the origin looking along +z, the enemy
// fighter 400 units straight ahead.
class CockpitEdges : public testing::Test {
 protected:
  CockpitEdges() : stage_(zv_fixtures::NrvFlightMissionInstall()) {}
  void SetUp() override {
    ASSERT_TRUE(stage_.ok()) << stage_.error();
    for (int16_t s = 1; s < kShipSlotCount; ++s) {
      if (aeObjectClass[s] != kClassFree && aeObjectTypeList[s] == 9) enemy_ = s;
    }
    ASSERT_GE(enemy_, 0);
  }
  NrvFlightStage stage_;
  int16_t enemy_ = -1;
};

// The enemy dead ahead with its nose turned away from the player by about 50 degrees: its
// facing toward the player is the dot product of the unit vector from it to the player,
// (0, 0, -256), and its forward axis (x, 0, z), that is -z, times 100 / 256 rounded down.
// -164 gives -64.06, so -65: below -64, the heat seeker locks. -163 (-63.67) and -162 (-63.28)
// give -64 itself, which refuses it, as -161 (-62.9, so -63) does.
TEST_F(CockpitEdges, AHeatSeekerLocksOnlyBelowAFacingOfMinus64) {
  nSelectedReleaseWeaponIndex = 4;  // the Skarel's "HS Missile"
  ASSERT_EQ(aShipWeaponsTable[kPlayerSlot].aMounts[4].eWeaponType, 29);
  const struct {
    int32_t x, z;       // the enemy's forward axis, x 256
    int16_t facing;     // its facing toward the player
    int16_t countdown;  // the lock's countdown after one step: 18 started, -1 refused
  } cases[] = {{196, 165, -65, 18}, {197, 164, -65, 18}, {197, 163, -64, -1},
               {198, 162, -64, -1}, {199, 161, -63, -1}};
  for (const auto& c : cases) {
    SdlNrvLockOff();
    acShipTargetTable[kPlayerSlot] = static_cast<uint8_t>(enemy_);
    nTargetLockMode = 1;
    init_ijk(enemy_);
    aShipFwdVec[enemy_] = FixedVector{c.x, 0, c.z};
    aShipPositionsArray[enemy_] = FixedVector{0, 0, 102400};
    get_facing_range_from_object(kPlayerSlot, enemy_);
    ASSERT_EQ(nTargetFacingValue, c.facing) << c.z;
    NrvTransformObjectsToView();
    SdlUpdateNrvCockpit();
    ASSERT_EQ(asObjectScreenXList[enemy_], 0) << c.z;
    EXPECT_EQ(nTargetLockCountdown, c.countdown) << "forward z " << c.z << ", facing " << c.facing;
  }
}

// A hit on the player glares for four steps, in the hit table's colours from the fourth back
// to the first: 191, 212, 236, 253; the fifth step's frame has none. The glare mask covers the
// space view's top 130 rows; the fixture's palette gives every index a colour of its own.
TEST_F(CockpitEdges, AHitsGlareFadesThroughItsFourColours) {
  const int points[][2] = {{20, 50}, {300, 20}, {60, 120}};
  ASSERT_EQ(stage_.Draw(), 0) << SDL_GetError();
  const std::vector<uint32_t> before = stage_.Read();
  TriggerPlayerHitPaletteFlash();
  const int expected[] = {191, 212, 236, 253, -1};
  for (int step = 0; step < 5; ++step) {
    stage_.Step();
    ASSERT_EQ(stage_.Draw(), 0) << SDL_GetError();
    const std::vector<uint32_t> p = stage_.Read();
    for (const auto& at : points) {
      const size_t i = static_cast<size_t>(at[1]) * 320 + at[0];
      const uint32_t want = expected[step] < 0 ? before[i] : stage_.Colour(expected[step]);
      EXPECT_EQ(p[i], want) << "step " << step + 1 << " at " << at[0] << ", " << at[1];
    }
  }
  EXPECT_EQ(nNrvSpaceGlareTicks, 0);
}

}  // namespace
