// The drive and power of ships: afterburner bursts and brakes, the player's throttle, and the
// per-frame upkeep of gun energy, shields and cruising fuel.
#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/cockpit/cockpit_damage.h"
#include "game/combat/damage.h"
#include "game/combat/weapons.h"
#include "game/flight/flight_model.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/music/wave_effects.h"
#include "game/runtime/fixed_math.h"
#include "game/runtime/random.h"

int16_t nAfterburnerSoundDeadline = 0;

namespace {

constexpr int32_t kBurstFrames = 8;
constexpr int32_t kTopUpFrames = 2;  // a burst about to end is only topped up
constexpr int32_t kBrakeFrames = 10;
constexpr int32_t kBurstSpeedFactor = 1280;  // bursts only below five times the top speed
constexpr int16_t kSoundInterval = 6;
constexpr int32_t kAfterburnerSound = 12;
constexpr int32_t kDriveMalfunctionSound = 3;
constexpr int32_t kMalfunctionStepLoss = 2;
constexpr int16_t kFullEnergy = 100;
constexpr int32_t kCruiseFuel = 5;
constexpr int32_t kPowerFaultOdds = 4;

bool BelowBurstSpeed(int16_t ship) {
  return Vector_magnitude(&aShipVelocity[ship]) < asShipMaximumSpeedArray[ship] * kBurstSpeedFactor;
}

// The counter may have wrapped, or the world restarted under an old deadline: a deadline more
// than the interval ahead can only be stale and counts as passed. This keeps the sound to one
// start in six frames also across the wrap of the 16-bit frame counter.
bool AfterburnerSoundDue() {
  const int16_t frame = nCurrentSpaceFrameValue;
  const int16_t ahead = static_cast<int16_t>(nAfterburnerSoundDeadline - frame);
  if (ahead > kSoundInterval) nAfterburnerSoundDeadline = frame;
  if (static_cast<int16_t>(nAfterburnerSoundDeadline - frame) > 0) return false;
  nAfterburnerSoundDeadline = static_cast<int16_t>(frame + kSoundInterval);
  return true;
}

// A modulo by a figure from the type records: zero (a damaged or swapped record) would divide
// by zero, so it counts as every frame.
bool OnPeriod(int32_t period) {
  if (period == 0) return true;
  return nCurrentSpaceFrameValue % period == 0;
}

}  // namespace

void ResetWeapons() { nAfterburnerSoundDeadline = 0; }

void fire_afterburner(int16_t ship, int32_t frames) {
  if (!IsShipSlot(ship) || !BelowBurstSpeed(ship)) return;
  set_special(ship, kSpecialAfterburner);
  asShipAfterburnerTimer[ship] =
      static_cast<int16_t>(aeSpecialManeuvers[ship] == kSpecialAfterburner ? frames : 0);
}

void fire_super_brake(int16_t ship) {
  if (!IsShipSlot(ship)) return;
  asShipAfterburnerTimer[ship] = kBrakeFrames;
  set_special(ship, kSpecialBrake);
}

void your_afterburner() {
  if (anShipFuelsTable[kPlayerSlot] <= 0) return;
  if (malf(kComponentIonDrive)) {
    PlaySfxWaveFileByNumber(kDriveMalfunctionSound, kNoSlot, 0);
    return;
  }
  int32_t burst = kBurstFrames;
  if (aeSpecialManeuvers[kPlayerSlot] == kSpecialAfterburner) {
    if (asShipAfterburnerTimer[kPlayerSlot] > kTopUpFrames) return;
    if (asShipAfterburnerTimer[kPlayerSlot] >= 1) burst = kTopUpFrames;
  }
  if (BelowBurstSpeed(kPlayerSlot)) {
    set_special(kPlayerSlot, kSpecialAfterburner);
    asShipAfterburnerTimer[kPlayerSlot] =
        static_cast<int16_t>(aeSpecialManeuvers[kPlayerSlot] == kSpecialAfterburner ? burst : 0);
  }
  if (AfterburnerSoundDue()) PlaySfxWaveFileByNumber(kAfterburnerSound, kNoSlot, 0);
}

void accelerate(int32_t step) {
  if (malf(kComponentIonDrive)) {
    step -= kMalfunctionStepLoss;
    if (nCurrentSpaceFrameValue % 3 == 0) {
      PlaySfxWaveFileByNumber(kDriveMalfunctionSound, kNoSlot, 0);
    }
  }
  const int32_t top = asShipMaximumSpeedArray[kPlayerSlot] * 256;
  const int32_t speed = anShipSpeed[kPlayerSlot] + step * 256;
  anShipSpeed[kPlayerSlot] = MaxInt(MinInt(speed, top), 0);
}

void replenish_shields(int16_t ship) {
  if (!IsShipSlot(ship)) return;
  if (ship == kPlayerSlot) {
    const int32_t fault = acPlayerComponentDamageList[kComponentPowerPlant];
    if (fault > 0 && !OnPeriod(fault + 1)) return;
  }
  const int32_t recharge = GetObjectTypeField(aeObjectTypeList[ship], kOtRecharge);
  for (int facing = 0; facing < 2; ++facing) {
    int16_t& shield = aasShipShield[ship][facing];
    const int16_t most = aasShipMaximumShieldTable[ship][facing];
    if (shield > most) {
      shield = most;
    } else if (shield < most && OnPeriod(recharge)) {
      shield = static_cast<int16_t>(shield + 1);
    }
  }
}

void replenish_weapon_energy_bank(int16_t ship) {
  if (!IsShipSlot(ship)) return;
  if (ship == kPlayerSlot &&
      RandomBelowOrEqual(kPowerFaultOdds) < acPlayerComponentDamageList[kComponentPowerPlant]) {
    return;
  }
  int16_t& energy = asShipWpnEnergyList[ship];
  if (energy >= kFullEnergy) return;
  const int32_t shields = aasShipShield[ship][0] + aasShipShield[ship][1];
  const int32_t most = aasShipMaximumShieldTable[ship][0] + aasShipMaximumShieldTable[ship][1];
  const int32_t gain = shields >= most ? 2 : 1;
  energy = static_cast<int16_t>(MinInt(energy + gain, kFullEnergy));
}

void housekeep_power_plant_and_fuel(int16_t ship) {
  if (IsShipSlot(ship) && anShipSpeed[ship] > 0) drain_fuel(ship, kCruiseFuel);
}
