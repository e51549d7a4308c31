// The per-frame animation of objects: the animation-table interpreter and the sparks that a
// damaged fighter trails.
#include <cstdint>

#include "game/flight/animation_tables.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/flight/world_update.h"
#include "game/music/wave_effects.h"
#include "game/runtime/packet_bytes.h"
#include "game/runtime/random.h"
#include "remake/flight/nrv_flight.h"

namespace {

// Advances each object's look by one frame. animate_object chooses by object class: table-driven
// classes go to animate_shape, which waits out the object's delay, reads the code at its saved
// index, follows a jump or removes the object at an end code, and lets ApplyCode change the view
// or scale. Fighters use no table here and may trail a spark instead. The index and delay live in
// per-slot arrays, so objects that share a table run independently.
constexpr int32_t kCodeMask = 0xFFFF;
constexpr int32_t kEndNibble = 0xA;
constexpr int32_t kJumpNibble = 0x9;
constexpr int32_t kJumpTargetMask = 0xFFF;
constexpr int32_t kScaleStepMask = 0xC00;
constexpr int32_t kStepAmountMask = 0x3F;
constexpr int32_t kGlareExplosionType = 49;
constexpr int16_t kGlarePosition = 19;
constexpr int32_t kGlareTicks = 8;
constexpr int32_t kDebrisSheet = 43;
constexpr int32_t kDebrisWing = 44;
constexpr int32_t kDebrisTumbleSound = 13;
constexpr int32_t kFirstSparkType = 52;
constexpr int32_t kSparkSound = 7;
constexpr int32_t kSparkSpread = 20;

// A table loaded from the data lies in a packet whose size bounds it (a step past its end ends
// the animation); the built-in tables end or jump back within themselves.
bool ReadCode(const int32_t* table, int32_t position, int32_t* code) {
  if (position < 0) return false;
  // A size of 0 means the table is not a loaded packet and goes unchecked. A packet of 44 bytes
  // holds 11 entries, so position 11 is refused.
  const uint32_t bytes = GetPacketByteSize(table);
  if (bytes != 0 && static_cast<uint32_t>(position) >= bytes / sizeof(int32_t)) return false;
  *code = table[position] & kCodeMask;
  return true;
}

void ApplyCode(int16_t slot, int32_t code) {
  const uint16_t scale = awObjectScales[slot];
  // The step is a number of 64ths of the current scale: at scale 256, code 0x406 adds 4 x 6 = 24
  // and gives 280. A scale below 64 yields a step of 0 and no longer changes.
  const uint16_t step = static_cast<uint16_t>((scale >> 6) * (code & kStepAmountMask));
  switch (code & kScaleStepMask) {
    case kAnimShrink:
      awObjectScales[slot] = static_cast<uint16_t>(scale - step);
      break;
    case kAnimGrow:
      awObjectScales[slot] = static_cast<uint16_t>(scale + step);
      break;
    default:
      asObjectViewFrames[slot] = static_cast<int16_t>(code & kStepAmountMask);
      break;
  }
  // Mirror bits 0x40 and 0x80 become flip bits 0x10 and 0x20. This runs for scale steps too, so a
  // grow or shrink code without mirror bits clears an earlier flip while the view frame stays.
  asObjectFlipArray[slot] = static_cast<int16_t>((code >> 2) & 0x30);
}

void TrailSpark(int16_t fighter) {
  const int32_t type = aeObjectTypeList[fighter];
  // Sparks come on every fourth rendered frame, once damage reaches about half of what the type
  // can take: with 100 damage points the threshold is 50 - 1 = 49.
  if (!OnScreen(fighter) || (nRenderedSpaceFrame & 3) != 0 ||
      asShipAccumulatedDmg[fighter] < (GetObjectTypeField(type, kOtDamagePoints) >> 1) - 1) {
    return;
  }
  const int16_t spark = find_vacant_3d_object();
  if (spark == kNoSlot) return;
  FixedVector position = aShipPositionsArray[fighter];
  // The negative distance puts the spark at the tail, one collision radius behind the centre.
  position_relative(&position, &aShipFwdVec[fighter], -asObjectCollisionRadius[fighter]);
  FixedVector spread;
  FillFixedVectorWithRandomComponents(kSparkSpread, &spread);
  AddFixedVectors(&position, &spread, &position);
  set_objects_data(spark, kFirstSparkType + RandomBelowOrEqual(2), fighter);
  // The slot can still be free after the setup; filling in its position and scale would then
  // describe no object.
  if (aeObjectClass[spark] == kClassFree) return;
  aShipPositionsArray[spark] = position;
  zero_vector(&aShipVelocity[spark]);
  awObjectScales[spark] = awObjectScales[fighter];
  if (RandomBelowOrEqual(3) == 0) PlaySfxWaveFileByNumber(kSparkSound, fighter, 0);
}

}  // namespace

void animate_object(int16_t slot) {
  switch (aeObjectClass[slot]) {
    case kClassExplosion:
    case kClassDebris:
    case kClassExhaust:
    case kClassAsteroid:
    case kClassMine:
      animate_shape(slot);
      break;
    case kClassGunShot:
      // Outside this flight mode gun shots keep the view they were created with.
      if (SdlNrvFlightActive()) animate_shape(slot);
      break;
    case kClassFighter:
      if (IsShipSlot(slot)) TrailSpark(slot);
      break;
    default:
      break;
  }
}

void animate_shape(int16_t slot) {
  if (!IsObjectSlot(slot)) return;
  const int32_t type = aeObjectTypeList[slot];
  const int32_t* table = GetObjectTypeAnimTable(type);
  if (table == nullptr) return;
  asObjectAnimationDelay[slot] = static_cast<int16_t>(asObjectAnimationDelay[slot] - 1);
  if (asObjectAnimationDelay[slot] > 0) return;
  // The delay is reloaded from the type's pitch rate field. A value of 3 gives a step on every
  // third call, and 0 or 1 a step on each call.
  asObjectAnimationDelay[slot] = static_cast<int16_t>(GetObjectTypeField(type, kOtPitchRate));
  int32_t position = asObjectAnimIndexes[slot];
  int32_t code = 0;
  if (!ReadCode(table, position, &code)) {
    remove_object(slot);
    return;
  }
  // Tested after the delay, so the glare is started when this step is reached and not again while
  // the step is held.
  if (SdlNrvFlightActive() && type == kGlareExplosionType && OnScreen(slot) &&
      position == kGlarePosition) {
    bNrvExplosionGlare = 1;
    nNrvSpaceGlareTicks = kGlareTicks;
  }
  if ((code >> 12) == kEndNibble) {
    remove_object(slot);
    return;
  }
  if ((code >> 12) == kJumpNibble) {
    // The target's code is applied in the same call, so a jump takes no frame of its own: a table
    // of four views and a jump goes from the fourth view straight to the first. The target is not
    // tested for another jump or an end, so it must be a plain step.
    position = code & kJumpTargetMask;
    if (!ReadCode(table, position, &code)) {
      remove_object(slot);
      return;
    }
    if ((type == kDebrisSheet || type == kDebrisWing) && OnScreen(slot)) {
      PlaySfxWaveFileByNumber(kDebrisTumbleSound, slot, 0);
    }
  }
  ApplyCode(slot, code);
  asObjectAnimIndexes[slot] = static_cast<int16_t>(position + 1);
}
