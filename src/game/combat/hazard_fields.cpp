// The declared hazard fields of a mission: entering and leaving them as the player moves, and
// the twenty entries of live hazard objects kept around the player while inside one.
#include <cstdint>

#include "game/combat/hazards.h"
#include "game/flight/flight_model.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/pointing.h"
#include "game/flight/vectors.h"
#include "game/music/wave_effects.h"
#include "game/runtime/random.h"
#include "game/scenes/title.h"

// Tracks which declared field the player is in and keeps a small table of hazard slots filled
// while that lasts. check_hazards enters a field through start_hazard_field or leaves it through
// remove_all_hazards. While pActiveHazardField is set, update_hazards hands the occupied entries
// of abHazardObjects to manage_hazard and tries to refill at most one empty entry per call. In
// that table kNoSlotByte marks an empty entry.
HazardField aHazardFields[kHazardFieldLimit] = {};
int16_t nCurrentHazardFieldTotal = 0;
HazardField* pActiveHazardField = nullptr;
int16_t nActiveHazards = 0;
int16_t nHazardReferenceSpeed = 0;
// Both bounds are excluded: with view 0, whole pitches from -9 to 3 count as in view.
const int8_t acHazardPitchRange[kHazardCockpitViews][2] = {{-10, 4}, {-8, 8}, {-12, 8}, {-8, 8}};
const int8_t acHazardTravelTimeByView[kHazardCockpitViews] = {56, 52, 75, 73};

namespace {

constexpr int kFirstSeededEntry = 1;  // a field starts with entries 1-3; entry 0 fills later
constexpr int kLastSeededEntry = 3;
constexpr int16_t kTitleSpeed = 100;
constexpr int32_t kNewHazardOdds = 215;  // a new hazard in (speed + 30) of 216 frames
constexpr int32_t kNewHazardBase = 30;

void CountRetired() {
  if (nActiveHazards > 0) --nActiveHazards;
}

// An entry whose value is not a valid object slot is still counted down and emptied; just the
// object calls are skipped for it.
void RetireAll() {
  for (int entry = 0; entry < kHazardObjectCount; ++entry) {
    const uint8_t slot = abHazardObjects[entry];
    if (slot == kNoSlotByte) continue;
    if (IsObjectSlot(slot)) {
      aiSoundEffectSourceActiveArray[slot] = 0;
      remove_object(slot);
    }
    CountRetired();
    abHazardObjects[entry] = kNoSlotByte;
  }
}

// The field takes effect 4300 units beyond its edge: a radius of 5000 gives 9300.
int32_t Margin(const HazardField& field) { return field.sRadius + kHazardKeepDistance; }

bool PlayerNear(const HazardField& field) {
  return IsPointWithinRange(&aShipPositionsArray[kPlayerSlot], &field.vCentre, Margin(field)) != 0;
}

// A free slot and a usable spot make a new hazard in the entry; either missing leaves it empty.
void FillEntry(int entry) {
  const int16_t slot = find_vacant_3d_object();
  FixedVector spot{0, 0, 0};
  int inView = 0;
  // The slot is tested first, so without a free one no spot is drawn and the entry waits for a
  // later call.
  if (slot != kNoSlot && try_far_spot(&spot, &inView)) {
    init_hazard(slot, &spot, inView);
    abHazardObjects[entry] = static_cast<uint8_t>(slot);
  } else {
    abHazardObjects[entry] = kNoSlotByte;
  }
}

}  // namespace

void ResetHazards() {
  for (HazardField& field : aHazardFields) field = HazardField{};
  nCurrentHazardFieldTotal = 0;
  pActiveHazardField = nullptr;
  nActiveHazards = 0;
  nHazardReferenceSpeed = 0;
}

void add_hazard_field(int32_t kind, const FixedVector* centre, int32_t radius, int32_t count) {
  // The total is also the index of the next record, so both ends are checked before it is used.
  if (nCurrentHazardFieldTotal >= kHazardFieldLimit || nCurrentHazardFieldTotal < 0) return;
  HazardField& field = aHazardFields[nCurrentHazardFieldTotal];
  field.eKind = kind;
  field.vCentre = centre != nullptr ? *centre : FixedVector{0, 0, 0};
  field.sRadius = static_cast<int16_t>(radius);
  field.sRadiusCopy = static_cast<int16_t>(radius);
  field.sObjectCount = static_cast<int16_t>(count);
  ++nCurrentHazardFieldTotal;
}

// Leaving and entering take separate calls, since the call that leaves a field returns at once.
// Where fields overlap, the first declared one is entered and stays active until the player has
// left its margin.
void check_hazards() {
  if (bIntroSecondaryScene != 0) return;
  if (pActiveHazardField != nullptr) {
    if (!PlayerNear(*pActiveHazardField)) remove_all_hazards();
    return;
  }
  for (int16_t index = 0; index < nCurrentHazardFieldTotal && index < kHazardFieldLimit; ++index) {
    if (PlayerNear(aHazardFields[index])) {
      start_hazard_field(index);
      return;
    }
  }
}

void start_hazard_field(int16_t index) {
  if (index < 0 || index >= nCurrentHazardFieldTotal || index >= kHazardFieldLimit) return;
  RetireAll();
  // The pointer must be set before the entries are filled, because try_far_spot and init_hazard do
  // nothing without an active field.
  pActiveHazardField = &aHazardFields[index];
  for (int entry = kFirstSeededEntry; entry <= kLastSeededEntry; ++entry) FillEntry(entry);
}

void remove_all_hazards() {
  RetireAll();
  pActiveHazardField = nullptr;
}

void extra_hazard(int16_t slot) {
  if (IsObjectSlot(slot) && aeObjectClass[slot] == kClassDust) remove_object(slot);
}

void update_hazards() {
  if (pActiveHazardField == nullptr) return;
  // In the title scene the player's slot and the field's centre follow the eye, so the hazards
  // appear around the camera. The frame is copied before the velocity, which is taken from the new
  // forward vector.
  if (bIntroSecondaryScene != 0) {
    aShipPositionsArray[kPlayerSlot] = aShipPositionsArray[kEyeSlot];
    copy_frame(kEyeSlot, kPlayerSlot);
    nHazardReferenceSpeed = kTitleSpeed;
    aShipVelocity[kPlayerSlot] = aShipFwdVec[kPlayerSlot];
    SetVectorFixedPoint(&aShipVelocity[kPlayerSlot], kTitleSpeed);
    pActiveHazardField->vCentre = aShipPositionsArray[kEyeSlot];
  } else {
    // Set before the entries are handled, because manage_hazard and the aiming of new asteroids
    // read it.
    nHazardReferenceSpeed = real_velocity(kPlayerSlot);
  }
  int emptyEntry = -1;
  for (int entry = 0; entry < kHazardObjectCount; ++entry) {
    const uint8_t slot = abHazardObjects[entry];
    if (slot == kNoSlotByte) {
      emptyEntry = entry;
    } else {
      manage_hazard(slot, static_cast<int16_t>(entry));
    }
  }
  // The highest empty entry gets the one try. At the title speed of 100 the draw must be below
  // 130; from speed 186 on, each draw from 0 to 215 passes.
  if (emptyEntry != -1 &&
      RandomBelowOrEqual(kNewHazardOdds) < nHazardReferenceSpeed + kNewHazardBase) {
    FillEntry(emptyEntry);
  }
}
