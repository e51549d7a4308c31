// The mission's backdrop: up to four far planets and nebulae placed from the campaign's
// backdrop definitions.
#include <cstdint>

#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/ship_shapes.h"
#include "game/flight/vectors.h"
#include "game/rooms/training_simulator.h"
#include "game/runtime/packet_bytes.h"
#include "game/runtime/packet_file.h"
#include "game/runtime/packet_load.h"
#include "port/le_bytes.h"

// Sets up and tears down a mission's far scenery. init_constellation loads a shared shape, finds
// the definition for the given number and gives each used entry an object slot, which
// InitializeConstellationObject fills with a direction, a fixed distance and a shape.
// free_constellation releases all of it. The shared shape pointer doubles as the sign that a
// backdrop is loaded, so the next one can be set up only after free_constellation.
void* pConstellationDefinitionsPtr = nullptr;
void* pCurrentConstellationShape = nullptr;
// One slot per definition entry, with -1 for an unused entry or one that found no free slot.
int16_t asConstellationObjectIndices[kBackdropObjectCount] = {-1, -1, -1, -1};

namespace {

constexpr int32_t kEntryBytes = 8;
constexpr int32_t kBackdropDistance = 7680000;  // 30000 units
constexpr int16_t kBackdropScreenScale = 255;
constexpr int16_t kFirstPlanetFileShape = 12;
constexpr const char* kPlanetsFile = "PLANETS1.VGA";

// Counts in signed 16-bit words, so word 3 starts at byte 6 and is the last of an 8-byte entry.
int16_t EntryWord(const uint8_t* entry, int word) {
  return static_cast<int16_t>(SdlReadLe16(entry, kEntryBytes, 2 * word));
}

}  // namespace

// The definitions come from the campaign file: a backdrop number past its end places no
// objects rather than reading beyond the block.
void init_constellation(int16_t n) {
  if (pCurrentConstellationShape != nullptr) return;
  pCurrentConstellationShape = FetchDiskPacketRetrying(kBackdropFile, 0, kShapeLoadFlags);
  // The shared shape stays loaded even when no objects are placed, so free_constellation is still
  // needed.
  if (n <= 0 || nTrainSimActive != 0) return;
  const auto* definitions = static_cast<const uint8_t*>(pConstellationDefinitionsPtr);
  // Backdrops are numbered from 1: number 3 ends at three definition sizes and starts at two.
  // Comparing the end with the packet size lets the last definition finish exactly at the end of
  // the block.
  const uint64_t end = uint64_t{static_cast<uint16_t>(n)} * kBackdropDefinitionBytes;
  if (definitions == nullptr || end > GetPacketByteSize(definitions)) return;
  const uint8_t* definition = definitions + end - kBackdropDefinitionBytes;
  for (int e = 0; e < kBackdropObjectCount; ++e) {
    const uint8_t* entry = definition + e * kEntryBytes;
    asConstellationObjectIndices[e] = kNoSlot;
    if (EntryWord(entry, 0) == -1) continue;
    const int16_t slot = find_vacant_3d_object();
    if (slot != kNoSlot) InitializeConstellationObject(entry, slot);
    asConstellationObjectIndices[e] = slot;
  }
}

void InitializeConstellationObject(const uint8_t* definition, int16_t slot) {
  if (!IsObjectSlot(slot)) return;
  const int16_t shape = EntryWord(definition, 0);
  aeObjectClass[slot] = kClassBackdrop;
  // The scratch frame serves as a pointer into the sky: it is reset, turned by the entry's angles,
  // and its forward vector, stretched to the backdrop distance, becomes the position. Without the
  // reset, the turns of the previous entry would add up.
  init_ijk(kScratchFrameSlot);
  alter_yaw(-EntryWord(definition, 1), kScratchFrameSlot);
  alter_pitch(-EntryWord(definition, 2), kScratchFrameSlot);
  alter_roll(EntryWord(definition, 3), kScratchFrameSlot);
  ScaleFixedVector(&aShipFwdVec[kScratchFrameSlot], kBackdropDistance, &aShipPositionsArray[slot]);
  asObjScreenScalesArray[slot] = kBackdropScreenScale;
  asObjScreenAngles[slot] = 0;
  asObjectViewFrames[slot] = 0;
  aeObjectTypeList[slot] = 0;
  apObjShapeArray[slot] =
      shape < kFirstPlanetFileShape
          ? FetchDiskPacketRetrying(kBackdropFile, shape + 1, kShapeLoadFlags)
          : PacketLoad(kPlanetsFile, shape - kFirstPlanetFileShape, nullptr, kShapeLoadFlags);
}

void free_constellation() {
  ReleasePacketHandle(pCurrentConstellationShape);
  pCurrentConstellationShape = nullptr;
  for (int16_t& slot : asConstellationObjectIndices) {
    // The shape handle is released before the slot is given up, and the index is then cleared so
    // that a second call does not release it again.
    if (IsObjectSlot(slot)) {
      ReleasePacketHandle(apObjShapeArray[slot]);
      remove_object(slot);
    }
    slot = kNoSlot;
  }
}
