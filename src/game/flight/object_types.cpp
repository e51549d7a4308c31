// Field access to the byte-packed object-type records.
#include "game/flight/object_types.h"

#include <cstdint>

#include "game/runtime/packed_fields.h"

namespace {

// Offsets, widths and counts of the record's integer fields, in the order of ObjectTypeField.
constexpr PackedField kObjectTypeFields[kObjectTypeFieldCount] = {
    {8, 4, 1, 1, 0},    // kOtClass
    {12, 2, 1, 1, 0},   // kOtRadius
    {14, 2, 0, 1, 0},   // kOtMass
    {16, 2, 0, 1, 0},   // kOtScale
    {18, 2, 1, 1, 0},   // kOtRecharge
    {20, 4, 1, 1, 0},   // kOtFuel
    {24, 2, 1, 1, 0},   // kOtDamagePoints
    {26, 2, 1, 1, 0},   // kOtShockWave
    {28, 2, 1, 1, 0},   // kOtMaxSpeed
    {30, 2, 1, 1, 0},   // kOtCruiseSpeed
    {40, 4, 1, 1, 0},   // kOtAcceleration
    {44, 2, 1, 1, 0},   // kOtYawRate
    {46, 2, 1, 1, 0},   // kOtPitchRate
    {48, 2, 1, 1, 0},   // kOtRollRate
    {50, 2, 1, 1, 0},   // kOtSpinResistance
    {52, 1, 0, 1, 0},   // kOtMountCount
    {53, 4, 1, 10, 7},  // kOtMountType
    {57, 2, 1, 10, 7},  // kOtMountHardpoint
    {59, 1, 0, 10, 7},  // kOtMountState
    {123, 2, 1, 2, 0},  // kOtShield
    {127, 2, 1, 4, 0},  // kOtArmour
};

// Every accessor passes through this check: a type below 0 or above 82 gives null, which readers
// turn into 0 or null and writers into no action, so no other function indexes the table directly.
uint8_t* RecordBytes(int32_t type) {
  if (type < 0 || type >= kObjectTypeCount) return nullptr;
  return aObjectTypeData[type].abBytes;
}

// The enum is int-based, so a cast can carry a value outside its names, and kObjectTypeFieldCount
// is itself an enumerator that would index one past the descriptor table.
bool KnownField(ObjectTypeField field) { return field >= 0 && field < kObjectTypeFieldCount; }

// Offsets such as 135 and 143 are not aligned for a pointer, so the bytes go through the packed
// helper instead of a cast and dereference.
void* ReadPointer(int32_t type, size_t offset) {
  const uint8_t* bytes = RecordBytes(type);
  return bytes == nullptr ? nullptr : ReadPackedPointer(bytes, kObjectTypeRecordSize, offset);
}

void WritePointer(int32_t type, size_t offset, const void* pointer) {
  uint8_t* bytes = RecordBytes(type);
  if (bytes != nullptr) WritePackedPointer(bytes, kObjectTypeRecordSize, offset, pointer);
}

}  // namespace

int32_t GetObjectTypeField(int32_t type, ObjectTypeField field) {
  return GetObjectTypeFieldAt(type, field, 0);
}

// The descriptor gives the place: mount 3's hardpoint is the int16 at 57 + 3 x 7 = 78. A 0 can be
// a stored value or the answer to a bad type or field; the caller cannot tell which.
int32_t GetObjectTypeFieldAt(int32_t type, ObjectTypeField field, int index) {
  const uint8_t* bytes = RecordBytes(type);
  if (bytes == nullptr || !KnownField(field)) return 0;
  return static_cast<int32_t>(
      ReadPackedField(bytes, kObjectTypeRecordSize, kObjectTypeFields[field], index));
}

void SetObjectTypeField(int32_t type, ObjectTypeField field, int32_t value) {
  SetObjectTypeFieldAt(type, field, 0, value);
}

void SetObjectTypeFieldAt(int32_t type, ObjectTypeField field, int index, int32_t value) {
  uint8_t* bytes = RecordBytes(type);
  if (bytes == nullptr || !KnownField(field)) return;
  WritePackedField(bytes, kObjectTypeRecordSize, kObjectTypeFields[field], index, value);
}

const char* GetObjectTypeName(int32_t type) {
  return static_cast<const char*>(ReadPointer(type, kObjectTypeNameOffset));
}

const int32_t* GetObjectTypeAnimTable(int32_t type) {
  return static_cast<const int32_t*>(ReadPointer(type, kObjectTypeAnimTableOffset));
}

void* GetObjectTypeShape(int32_t type) { return ReadPointer(type, kObjectTypeShapeOffset); }

void* GetObjectTypeTargetPicture(int32_t type) {
  return ReadPointer(type, kObjectTypeTargetPictureOffset);
}

// Only 8 bytes lie before kOtClass, room for the pointer but not the text, so the string must
// outlive its use through the record.
void SetObjectTypeName(int32_t type, const char* name) {
  WritePointer(type, kObjectTypeNameOffset, name);
}

void SetObjectTypeAnimTable(int32_t type, const int32_t* table) {
  WritePointer(type, kObjectTypeAnimTableOffset, table);
}

// Shape and target picture lie at 135 and 143, behind the 135-byte image, so swapping that image
// leaves them in place, while the name and animation table travel with it.
void SetObjectTypeShape(int32_t type, void* shape) {
  WritePointer(type, kObjectTypeShapeOffset, shape);
}

void SetObjectTypeTargetPicture(int32_t type, void* picture) {
  WritePointer(type, kObjectTypeTargetPictureOffset, picture);
}

void GetObjectTypeWeapons(int32_t type, ShipWeaponLoadout* out) {
  // The count is kept raw, even above 10; LoadoutMountCount limits it when it is used.
  out->cCount = static_cast<uint8_t>(GetObjectTypeField(type, kOtMountCount));
  // The bound is fixed rather than taken from the count, so a large count byte cannot run past
  // aMounts. Mount 9 ends with its state at 59 + 63 = 122, just before the shields at 123.
  for (int mount = 0; mount < kWeaponMountCount; ++mount) {
    WeaponMount& m = out->aMounts[mount];
    m.eWeaponType = GetObjectTypeFieldAt(type, kOtMountType, mount);
    m.sHardpoint = static_cast<int16_t>(GetObjectTypeFieldAt(type, kOtMountHardpoint, mount));
    m.cState = static_cast<uint8_t>(GetObjectTypeFieldAt(type, kOtMountState, mount));
  }
}

// cCount is unsigned, so only the upper end needs a limit: 4 stays 4, 12 gives 10. The loadout
// itself is not changed.
int LoadoutMountCount(const ShipWeaponLoadout& loadout) {
  return loadout.cCount <= kWeaponMountCount ? loadout.cCount : kWeaponMountCount;
}
