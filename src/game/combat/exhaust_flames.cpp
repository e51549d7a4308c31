// The exhaust flames of the ships on screen, read from each type's exhaust table, and the
// placement of child sprites on their parents' screen positions.
#include <cstdint>

#include "game/combat/weapons.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/render/projection.h"
#include "game/render/rle_shape.h"
#include "game/runtime/fixed_math.h"
#include "game/runtime/packet_bytes.h"
#include "game/runtime/random.h"
#include "port/graphics/video.h"
#include "port/le_bytes.h"
#include "remake/flight/nrv_flight.h"

namespace {

constexpr size_t kRecordBytes = 12;  // six int16: kind, scale, depth, angle, x, y
constexpr int16_t kNoEntry = -1;
constexpr int16_t kMirrorLeftRight = 16;
constexpr int16_t kMirrorTopBottom = 32;
constexpr int32_t kScaleJitter = 32;
constexpr int32_t kColdEngineLoss = 32;
constexpr int32_t kCruiseFrameBase = 12;

struct ExhaustRecord {
  int16_t kind;
  int16_t scale;
  int16_t depth;
  int16_t angle;
  int16_t x;
  int16_t y;
};

// A ship type's exhaust table as loaded from section 2 of its packet file: an int16 byte offset
// per view frame (-1 none), each to a run of records ended by a first value of -1. The offsets
// come from the file, so every one is checked against the section: a frame, an offset or a
// record that does not lie wholly inside it ends the list there. A table whose size is not
// known (not a loaded packet) gives no flames.
class ExhaustList {
 public:
  ExhaustList(const void* table, int32_t frame) {
    bytes_ = static_cast<const uint8_t*>(table);
    size_ = GetPacketByteSize(table);
    if (bytes_ == nullptr || size_ == 0 || frame < 0) return;
    const size_t entry = static_cast<size_t>(frame) * 2;
    if (entry + 2 > size_) return;
    const int16_t offset = static_cast<int16_t>(SdlReadLe16(bytes_, size_, entry));
    if (offset < 0) return;
    next_ = static_cast<size_t>(offset);
    open_ = true;
  }

  bool Next(ExhaustRecord* record) {
    if (!open_ || next_ + 2 > size_) return false;
    if (static_cast<int16_t>(SdlReadLe16(bytes_, size_, next_)) == kNoEntry) return false;
    if (next_ + kRecordBytes > size_) return false;
    int16_t* fields[6] = {&record->kind,  &record->scale, &record->depth,
                          &record->angle, &record->x,     &record->y};
    for (size_t i = 0; i < 6; ++i) {
      *fields[i] = static_cast<int16_t>(SdlReadLe16(bytes_, size_, next_ + 2 * i));
    }
    next_ += kRecordBytes;
    return true;
  }

  bool Exists() const { return open_; }

 private:
  const uint8_t* bytes_ = nullptr;
  uint32_t size_ = 0;
  size_t next_ = 0;
  bool open_ = false;
};

bool WantsFlames(int16_t ship) {
  if (aeObjectClass[ship] <= kClassMine || !OnScreen(ship)) return false;
  const bool afterburning = aeSpecialManeuvers[ship] == kSpecialAfterburner;
  if (anShipSpeed[ship] == 0 && !(SdlNrvFlightActive() && afterburning)) return false;
  return aeSpecialManeuvers[ship] != kSpecialCoasting;
}

int16_t FlameAngle(int16_t ship, int16_t angle) {
  int32_t a = angle;
  if (asObjectFlipArray[ship] & kMirrorLeftRight) a = 180 - a;
  if (asObjectFlipArray[ship] & kMirrorTopBottom) a = -a;
  a = (a + asObjScreenAngles[ship]) % 360;
  if (a < 0) a += 360;
  return static_cast<int16_t>(a);
}

int16_t FlameFrame(int16_t ship, int16_t kind) {
  const bool nrv = SdlNrvFlightActive() != 0;
  const bool hot =
      aeSpecialManeuvers[ship] == kSpecialAfterburner ||
      (nrv && aeObjectClass[ship] == kClassMissile && IsShipSlot(acObjOwnersTable[ship]) &&
       aeShipSide[acObjOwnersTable[ship]] == kSideEnemy);
  if (hot) return static_cast<int16_t>(kind * 3 + RandomBelowOrEqual(nrv ? 1 : 2));
  return static_cast<int16_t>(kind * 2 + kCruiseFrameBase + (nrv ? 0 : RandomBelowOrEqual(1)));
}

// false when no slot was left for the flame.
bool PlaceFlame(int16_t ship, const ExhaustRecord& record) {
  const int16_t flame = find_vacant_3d_object();
  if (flame == kNoSlot) return false;
  set_objects_data(flame, kTypeExhaustFlame, ship);
  int32_t scale = record.scale - RandomBelowOrEqual(SdlNrvFlightActive() ? 31 : kScaleJitter);
  if (abShipExhaustHeatList[ship] == 0) scale -= kColdEngineLoss;
  awObjectScales[flame] = static_cast<uint16_t>(scale);
  asObjDistancesTable[flame] = record.depth;
  asObjScreenAngles[flame] = FlameAngle(ship, record.angle);
  asObjectFlipArray[flame] = 0;
  asObjectScreenXList[flame] = record.x;
  asObjectScreenYArray[flame] = record.y;
  asObjectViewFrames[flame] = FlameFrame(ship, record.kind);
  return true;
}

int32_t Sine(int32_t degrees) {
  return SdlNrvFlightActive() ? SdlNrvCos(90 - degrees) : SinFixed(degrees);
}

int32_t Cosine(int32_t degrees) {
  return SdlNrvFlightActive() ? SdlNrvCos(degrees) : CosFixed(degrees);
}

// The presentation layer draws the flame at the exact point its owner's projection gives.
void ReportFlamePosition(int16_t flame, int16_t owner, float sx, float sy) {
  const FixedVector& view = aObjectViewPositionsList[owner];
  if (view.z == 0) return;
  const float half = static_cast<float>((nScreenWidth / 2) & ~1);
  int32_t c = 0;
  int32_t s = 0;
  GetRLETransformTrig(asObjScreenAngles[owner] * 10, &c, &s);
  const float cf = static_cast<float>(c) / 65536.0f;
  const float sf = static_cast<float>(s) / 65536.0f;
  const float fx = sx / 256.0f;
  const float fy = sy / 256.0f;
  const float x = static_cast<float>(view.x) * half / static_cast<float>(view.z) +
                  static_cast<float>(nCurrentViewCenterPosX) + fx * cf - fy * sf;
  const float y = static_cast<float>(view.y) * half / static_cast<float>(view.z) +
                  static_cast<float>(nCurrentViewCenterPosY) + fy * cf + fx * sf;
  SdlSetThrusterScreenPosition(flame, x, y);
}

}  // namespace

void place_exhaust_on_ships() {
  for (int16_t ship = 0; ship < kShipSlotCount; ++ship) {
    if (!WantsFlames(ship)) continue;
    ExhaustList list(GetObjectTypeAnimTable(aeObjectTypeList[ship]), asObjectViewFrames[ship]);
    if (!list.Exists()) continue;
    ExhaustRecord record{};
    while (list.Next(&record)) {
      if (!PlaceFlame(ship, record)) return;
    }
  }
}

void reposition_fixed_child_objects() {
  for (int16_t slot = kFirstObjectSlot; slot <= kLastObjectSlot; ++slot) {
    if (aeObjectClass[slot] != kClassExhaust) continue;
    const int16_t owner = acObjOwnersTable[slot];
    if (!IsObjectSlot(owner)) continue;
    const int32_t type = aeObjectTypeList[slot];
    if (type == kTypeExhaustFlame || type == kTypeCapitalGun) {
      // Offsets and scales come from the data: 64-bit products cannot overflow.
      int64_t sx = static_cast<int64_t>(asObjectScreenXList[slot]) * asObjScreenScalesArray[owner];
      int64_t sy = static_cast<int64_t>(asObjectScreenYArray[slot]) * asObjScreenScalesArray[owner];
      if (asObjectFlipArray[owner] & kMirrorLeftRight) sx = -sx;
      if (asObjectFlipArray[owner] & kMirrorTopBottom) sy = -sy;
      const int32_t a = asObjScreenAngles[owner];
      const int64_t c = Cosine(a);
      const int64_t s = Sine(a);
      const int64_t x = (sx * c / 256 - sy * s / 256) / 256;
      const int64_t y = (sy * c / 256 + sx * s / 256) / 256;
      asObjectScreenXList[slot] = static_cast<int16_t>(asObjectScreenXList[owner] + x);
      asObjectScreenYArray[slot] = static_cast<int16_t>(asObjectScreenYArray[owner] + y);
      asObjDistancesTable[slot] =
          static_cast<int16_t>(asObjDistancesTable[slot] + asObjDistancesTable[owner]);
      if (type == kTypeExhaustFlame && !SdlNrvFlightActive()) {
        ReportFlamePosition(slot, owner, static_cast<float>(sx), static_cast<float>(sy));
      }
    }
    asObjScreenScalesArray[slot] =
        static_cast<int16_t>(awObjectScales[slot] * asObjScreenScalesArray[owner] / 256);
  }
}
