// Fuzz target of the exhaust-table reader: the first byte picks the ship's view frame, the rest
// is section 2 of a ship packet file as loaded (a block of its own size), whose offsets the
// flames are placed from; the flames are then fixed to the ship on screen.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fixtures/flight_world.h"
#include "game/combat/weapons.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/world_update.h"
#include "game/runtime/guarded_memory.h"

namespace {

constexpr int32_t kFighter = 1;
constexpr int16_t kShip = 2;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint32_t tableSize = static_cast<uint32_t>(size - 1);
  auto* table = static_cast<uint8_t*>(AllocateGuardedMemory(tableSize == 0 ? 1 : tableSize));
  if (table == nullptr) return 0;
  if (tableSize > 0) std::memcpy(table, data + 1, tableSize);

  zv_fixtures::ResetFlightKernel(1);
  zv_fixtures::PlaceObject(kShip, kFighter, kSideEnemy, 0, 0, 1000);
  anShipSpeed[kShip] = 20 * 256;
  asObjectScreenXList[kShip] = 12;
  asObjectScreenYArray[kShip] = -3;
  asObjScreenScalesArray[kShip] = 300;
  asObjScreenAngles[kShip] = static_cast<int16_t>(data[0] * 3);
  asObjectFlipArray[kShip] = static_cast<int16_t>(data[0] & 0x30);
  asObjectViewFrames[kShip] = static_cast<int16_t>(data[0] % 40);
  aObjectViewPositionsList[kShip] = FixedVector{2560, -1280, 256000};
  SetObjectTypeAnimTable(kFighter, reinterpret_cast<const int32_t*>(table));
  place_exhaust_on_ships();
  reposition_fixed_child_objects();
  house_keep_objects();
  SetObjectTypeAnimTable(kFighter, nullptr);
  FreeGuardedAllocation(table);
  return 0;
}
